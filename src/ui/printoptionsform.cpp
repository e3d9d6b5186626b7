#include "ui/printoptionsform.h"

#include "app/appstate.h"
#include "ui_printoptionsform.h"

namespace tegulor::ui {

PrintOptionsForm::PrintOptionsForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm5>())
{
    m_ui->setupUi(this);
}

PrintOptionsForm::~PrintOptionsForm() = default;

} // namespace tegulor::ui
