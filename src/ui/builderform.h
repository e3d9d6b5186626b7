#pragma once
// The mosaic builder (TForm3, "Tegulor - Mosaic Builder"): created at start after the main
// window and kept for the whole run of the program.
#include <QWidget>
#include <memory>

namespace Ui {
class TForm3;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class BuilderForm : public QWidget {
    Q_OBJECT
public:
    explicit BuilderForm(AppState &state, QWidget *parent = nullptr);
    ~BuilderForm() override;

private:
    AppState &m_state;
    std::unique_ptr<Ui::TForm3> m_ui;
};

} // namespace tegulor::ui
