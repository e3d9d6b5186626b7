#pragma once
// The print options window (TForm5, "Tegulor - Print options"): created at start after the main
// window and kept for the whole run of the program.
#include <QWidget>
#include <memory>

namespace Ui {
class TForm5;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class PrintOptionsForm : public QWidget {
    Q_OBJECT
public:
    explicit PrintOptionsForm(AppState &state, QWidget *parent = nullptr);
    ~PrintOptionsForm() override;

private:
    AppState &m_state;
    std::unique_ptr<Ui::TForm5> m_ui;
};

} // namespace tegulor::ui
