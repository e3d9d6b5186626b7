/*
 * Builds the Ministeck sets panel from its designer form, ties five of its controls to fields of
 * the shared options record, then loads the record's current values into those controls.
 */
#include "ui/dockcostpanel.h"

#include "app/appstate.h"
#include "ui_dockcost.h"

namespace tegulor::ui {

DockCostPanel::DockCostPanel(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::DockCost>())
{
    m_ui->setupUi(this);
    Options &o = state.options;
    m_bindings.bind(m_ui->CBMini1x1, o.CBMini1x1);
    m_bindings.bind(m_ui->CBMiniOpt, o.CBMiniOpt);
    m_bindings.bind(m_ui->CBMiniLshap, o.CBMiniLshap);
    m_bindings.bind(m_ui->SetPrice, o.SetPrice);
    m_bindings.bind(m_ui->StripPrice, o.StripPrice);
    m_bindings.load();
}

DockCostPanel::~DockCostPanel() = default;

} // namespace tegulor::ui
