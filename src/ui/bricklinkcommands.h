#pragma once
// The main window's BrickLink commands: the BrickLink pages
// (`BrickPageControl`, floated by "Show Bricklink data"), the data window
// ("Bricklink color table"), and the wanted list: "Export Bricklink wanted
// list" fills the export panel `DockExport` and shows it in the tool window,
// its "Create Wanted List" writes the file. The grids follow the BrickLink
// data when it is read at the first activation and after a new database is
// installed.
#include <QObject>

class QTabWidget;

namespace tegulor::ui {

class BrickLinkPanel;
class BricklinkForm;
class DockExportPanel;
class MainWindow;

class BrickLinkCommands : public QObject {
    Q_OBJECT
public:
    static constexpr int ExportPanel = 10; // DockedPanel number of DockExport

    // Hosts the pages on a home page of `pageControl` (the hidden page
    // control) and registers the export panel with the window's panels.
    BrickLinkCommands(MainWindow &window, QTabWidget *pageControl);

    // The BrickLink data were read or replaced: grids and data window again.
    void dataLoaded();

    void ShowBricklinkPanel();
    void ShowBricklinkColorTable();
    void ExportWantedList();
    void ExportXML();

    BrickLinkPanel *panel() const { return m_panel; }
    DockExportPanel *exportPanel() const;

private:
    BricklinkForm *dataWindow() const;
    bool exportShown() const;

    MainWindow &m_window;
    BrickLinkPanel *m_panel = nullptr;
};

} // namespace tegulor::ui
