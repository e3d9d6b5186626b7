#include "ui/dockpreppanel.h"

#include "app/appstate.h"
#include "ui_dockprep.h"

namespace tegulor::ui {

DockPrepPanel::DockPrepPanel(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::DockPrep>())
{
    m_ui->setupUi(this);
    m_bindings.bind(m_ui->CBFilter, m_state.options.CBFilter);
}

DockPrepPanel::~DockPrepPanel() = default;

} // namespace tegulor::ui
