#pragma once
// The source analysis window (TForm6, "Tegulor - Source Analysis"): created at start after the main
// window and kept for the whole run of the program.
#include <QWidget>
#include <memory>

namespace Ui {
class TForm6;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class AnalysisForm : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisForm(AppState &state, QWidget *parent = nullptr);
    ~AnalysisForm() override;

private:
    AppState &m_state;
    std::unique_ptr<Ui::TForm6> m_ui;
};

} // namespace tegulor::ui
