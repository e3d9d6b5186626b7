#include "ui/colorform.h"

#include "app/appstate.h"
#include "ui_colorform.h"

namespace tegulor::ui {

ColorForm::ColorForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm2>())
{
    m_ui->setupUi(this);
}

ColorForm::~ColorForm() = default;

} // namespace tegulor::ui
