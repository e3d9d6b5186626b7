/*
 * Builds the Mosaic size panel and binds its grid size, baseplate, output size, 3-D and display
 * controls to their options fields, with no change handlers connected here. Unlike the other
 * panels it never calls load() on its bindings, so the controls keep their designer values until
 * that load is called.
 */
#include "ui/docksizepanel.h"

#include "app/appstate.h"
#include "ui_docksize.h"

namespace tegulor::ui {

DockSizePanel::DockSizePanel(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::DockSize>())
{
    m_ui->setupUi(this);
    // Shown only for bead tables.
    m_ui->PegBox->setVisible(false);
    Options &o = m_state.options;
    m_bindings.bind(m_ui->HorSize, o.HorSize);
    m_bindings.bind(m_ui->VerSize, o.VerSize);
    m_bindings.bind(m_ui->CBAutoSize, o.CBAutoSize);
    m_bindings.bind(m_ui->CBAutoCrop, o.CBAutoCrop);
    m_bindings.bind(m_ui->CBVer, o.CBVer);
    m_bindings.bind(m_ui->CBSideways, o.CBSideways);
    m_bindings.bind(m_ui->BaseBox, o.BaseBox);
    m_bindings.bind(m_ui->CBBoard, o.CBBoard);
    m_bindings.bind(m_ui->MultSpin, o.MultSpin);
    m_bindings.bind(m_ui->CB3D, o.CB3D);
    m_bindings.bind(m_ui->DepthSpin, o.DepthSpin);
    m_bindings.bind(m_ui->ShadeEdit, o.ShadeEdit);
    m_bindings.bind(m_ui->CBAsBead, o.CBAsBead);
    m_bindings.bind(m_ui->CBShowOrig, o.CBShowOrig);
}

DockSizePanel::~DockSizePanel() = default;

} // namespace tegulor::ui
