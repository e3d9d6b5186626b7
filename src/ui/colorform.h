#pragma once
// The colour table editor (TForm2, "Tegulor - ColorForm"): created at start after the main
// window and kept for the whole run of the program.
#include <QWidget>
#include <memory>

namespace Ui {
class TForm2;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class ColorForm : public QWidget {
    Q_OBJECT
public:
    explicit ColorForm(AppState &state, QWidget *parent = nullptr);
    ~ColorForm() override;

private:
    AppState &m_state;
    std::unique_ptr<Ui::TForm2> m_ui;
};

} // namespace tegulor::ui
