#include "ui/bricklinkform.h"

#include "app/appstate.h"
#include "ui_bricklinkform.h"

namespace tegulor::ui {

BricklinkForm::BricklinkForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm4>())
{
    m_ui->setupUi(this);
}

BricklinkForm::~BricklinkForm() = default;

} // namespace tegulor::ui
