/*
 * Sets up the Designer form of the colour panel and binds each option widget to the Options field
 * of the same name, so that OptionBindings carries values between the widgets and AppState's
 * options. The panel adds no other behaviour of its own.
 */
#include "ui/dockcolorpanel.h"

#include "app/appstate.h"
#include "ui_dockcolor.h"

namespace tegulor::ui {

DockColorPanel::DockColorPanel(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::DockColor>())
{
    m_ui->setupUi(this);
    Options &o = m_state.options;
    m_bindings.bind(m_ui->ColourBox, o.ColourBox);
    m_bindings.bind(m_ui->DithMix, o.DithMix);
    m_bindings.bind(m_ui->CBHue, o.CBHue);
    m_bindings.bind(m_ui->CBCartoon, o.CBCartoon);
    m_bindings.bind(m_ui->PosterEdit, o.PosterEdit);
    m_bindings.bind(m_ui->CBLimit, o.CBLimit);
    m_bindings.bind(m_ui->ColLimit, o.ColLimit);
    m_bindings.bind(m_ui->CBIterate, o.CBIterate);
    m_bindings.bind(m_ui->IterQuality, o.IterQuality);
    m_bindings.bind(m_ui->UsedLimit, o.UsedLimit);
    m_bindings.bind(m_ui->UsedLimitPerc, o.UsedLimitPerc);
    m_bindings.bind(m_ui->CBAddCols, o.CBAddCols);
    m_bindings.bind(m_ui->NewCols, o.NewCols);
    m_bindings.bind(m_ui->PaletteBox, o.PaletteBox);
    m_bindings.bind(m_ui->CBOnlyCustom, o.CBOnlyCustom);
    m_bindings.bind(m_ui->SortColourBox, o.SortColourBox);
}

// The destructor is defined here, where Ui::DockColor is a complete type, so the unique_ptr can
// delete it.
DockColorPanel::~DockColorPanel() = default;

} // namespace tegulor::ui
