#include "ui/analysisform.h"

#include "app/appstate.h"
#include "ui_analysisform.h"

namespace tegulor::ui {

AnalysisForm::AnalysisForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm6>())
{
    m_ui->setupUi(this);
}

AnalysisForm::~AnalysisForm() = default;

} // namespace tegulor::ui
