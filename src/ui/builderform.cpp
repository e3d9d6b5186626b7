#include "ui/builderform.h"

#include "app/appstate.h"
#include "ui_builderform.h"

namespace tegulor::ui {

BuilderForm::BuilderForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm3>())
{
    m_ui->setupUi(this);
}

BuilderForm::~BuilderForm() = default;

} // namespace tegulor::ui
