/*
 * Binds the main window's BrickLink commands to the BrickLink panel, the data window and the
 * export panel. The constructor places the BrickLink panel on a new page of the given tab widget
 * and registers a factory for the export panel, so that panel exists only once the window's panels
 * build it; exportPanel and dataWindow therefore look the widgets up on each call and may return
 * null. ExportWantedList fills the export panel's table from the last mosaic result and brings the
 * panel forward. ExportXML, reached through the panel's export request, writes the file from those
 * rows and closes the tool window when a file was written.
 */
#include "ui/bricklinkcommands.h"

#include "app/appstate.h"
#include "app/wantedlisttable.h"
#include "core/dialogs.h"
#include "ui/bricklinkform.h"
#include "ui/bricklinkpanel.h"
#include "ui/desktopopener.h"
#include "ui/dockexportpanel.h"
#include "ui/floatingwindow.h"
#include "ui/mainwindow.h"
#include "ui/mosaiccommands.h"
#include "ui/optionpanels.h"
#include "ui/webupdate.h"

#include <QProgressBar>
#include <QTabWidget>

namespace tegulor::ui {

BrickLinkCommands::BrickLinkCommands(MainWindow &window, QTabWidget *pageControl)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("BrickLinkCommands"));
    auto *home = new QWidget;
    home->setObjectName(QStringLiteral("TabBricklink"));
    // The page takes its object name as its tab title, and the BrickLink panel is parented to this
    // page.
    pageControl->addTab(home, home->objectName());
    m_panel = new BrickLinkPanel(window.state(), window.webUpdate().databasePanel(), home);
    connect(&window.webUpdate(), &WebUpdate::catalogueInstalled, this, &BrickLinkCommands::dataLoaded);

    PanelLayout spec;
    spec.number = ExportPanel;
    spec.panel = QStringLiteral("DockExport");
    spec.homePage = QStringLiteral("TabExport");
    spec.sender = QStringLiteral("ExportBtn");
    spec.caption = PanelLayout::Caption::Sender;
    // The window's panels call this when DockExport is first needed; the export request is wired
    // here so the created panel's button reaches ExportXML.
    spec.create = [this](QWidget *home) {
        auto *panel = new DockExportPanel(m_window.state(), home);
        connect(panel, &DockExportPanel::exportRequested, this, &BrickLinkCommands::ExportXML);
        return static_cast<QWidget *>(panel);
    };
    window.panels().add(spec);
}

DockExportPanel *BrickLinkCommands::exportPanel() const
{
    return qobject_cast<DockExportPanel *>(m_window.panels().panel(ExportPanel));
}

BricklinkForm *BrickLinkCommands::dataWindow() const
{
    return qobject_cast<BricklinkForm *>(m_window.secondaryWindow(QStringLiteral("TForm4")));
}

void BrickLinkCommands::dataLoaded()
{
    m_panel->reload();
    if (BricklinkForm *form = dataWindow())
        form->buildData();
    // Rows priced from the old data keep their texts; nothing points into
    // the data, so they stay valid.
}

void BrickLinkCommands::ShowBricklinkPanel()
{
    m_panel->showFloating(&m_window);
}

void BrickLinkCommands::ShowBricklinkColorTable()
{
    if (BricklinkForm *form = dataWindow()) {
        form->show();
        form->raise();
    }
}

bool BrickLinkCommands::exportShown() const
{
    const OptionPanels &panels = m_window.panels();
    // True only when the tool window is open and the export panel currently sits inside it;
    // otherwise ExportWantedList switches the panels to it.
    return panels.toolWindow() && panels.toolWindow()->isOpen() && exportPanel()
           && exportPanel()->parentWidget() == panels.toolWindow();
}

void BrickLinkCommands::ExportWantedList()
{
    AppState &state = m_window.state();
    DockExportPanel *panel = exportPanel();
    if (!panel)
        return;
    const WantedFill filled =
        panel->table().fill(m_window.mosaicCommands().lastResult().mosaic, state.MosaicReady, state.library);
    // Each failed fill shows its message and returns before the panel is brought forward.
    if (filled == WantedFill::NoMosaic) {
        m_window.dialogs().warn(state.texts.it(584));
        return;
    }
    if (filled == WantedFill::ComboSplitFailed) {
        m_window.dialogs().error(state.texts.it(340));
        return;
    }
    if (!exportShown())
        m_window.panels().changeTab(ExportPanel);
}

void BrickLinkCommands::ExportXML()
{
    AppState &state = m_window.state();
    DockExportPanel *panel = exportPanel();
    if (!panel)
        return;
    const QString written = ExportWantedListFile(state, m_window.dialogs(),
                                                 m_window.mosaicCommands().lastResult().mosaic, panel->table().rows());
    // The progress gauge is reset and hidden whether or not a file was written.
    if (auto *gauge = m_window.findChild<QProgressBar *>(QStringLiteral("ProgGauge"))) {
        gauge->setValue(0);
        gauge->hide();
    }
    // A refused or failed export keeps the panel and its edits.
    if (written.isEmpty())
        return;
    // Only a written file is opened with the desktop and only a written file closes the tool
    // window.
    if (panel->openAfterCreation())
        OpenWithDesktop(written);
    m_window.panels().closeToolWindow();
}

} // namespace tegulor::ui
