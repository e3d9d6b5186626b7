#pragma once
// The BrickLink data window (TForm4, "Tegulor - Bricklink Data"): created at start after the main
// window and kept for the whole run of the program.
#include <QWidget>
#include <memory>

namespace Ui {
class TForm4;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class BricklinkForm : public QWidget {
    Q_OBJECT
public:
    explicit BricklinkForm(AppState &state, QWidget *parent = nullptr);
    ~BricklinkForm() override;

private:
    AppState &m_state;
    std::unique_ptr<Ui::TForm4> m_ui;
};

} // namespace tegulor::ui
