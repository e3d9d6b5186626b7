#pragma once
// The main window (TForm1, caption "Tegulor"): menu, button bar, source and
// result views, colour list, status bar and the option panels shown in
// floating windows. The window owns no program state: it binds its controls
// to AppState (the options record, the library's colour ticks) and calls the
// core for every command.
//
// Lifecycle: the constructor builds the controls and runs FormCreate (the
// core's StartUp plus the window's own steps); FormActivate runs once, at
// the first activation, after the five other windows exist.
#include "ui/guiprogress.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QTimer;

namespace Ui {
class TForm1;
}

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class BrickLinkCommands;
class DockGridartPanel;
class DockVidPanel;
class MosaicCommands;
class OptionBindings;
class OptionPanels;
class PaintPanel;
class PictureCommands;
class StartupNotice;
class WebUpdate;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int ColourListReserve = 130;

    MainWindow(AppState &state, Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    AppState &state() { return m_state; }
    Dialogs &dialogs() { return m_dialogs; }
    OptionPanels &panels() { return *m_panels; }
    GuiProgress &progress() { return m_progress; }
    // Update checks: connection, start-up check, web-update window, database.
    WebUpdate &webUpdate() { return *m_webUpdate; }
    // BrickLink pages, data window and wanted-list export.
    BrickLinkCommands &bricklink() { return *m_bricklink; }

    // The other five windows, TForm2 .. TForm6, in creation order.
    void setSecondaryWindows(const QList<QWidget *> &windows);
    QWidget *secondaryWindow(const QString &name) const;

    // The first activation (does its work once).
    void FormActivate();
    bool activated() const;

    // What happened at start, in order (for the start-up tests).
    const QStringList &trace() const { return m_trace; }
    void addTrace(const QString &step) { m_trace << step; }

    // --- Language ---
    // The language's captions and lists on this window (LoadLanguage's window part).
    void applyLanguage();
    // Captions of TForm2 .. TForm6 (TranslateWindows).
    void translateWindows();
    // PrepareBuilderWindow: the builder (TForm3) translated again and titled
    // "Tegulor - <text 270> [<picture file>]" for the run about to start.
    void prepareBuilderWindow();
    // Hints of all six windows (SetHints).
    void setHints();
    // Chooses language item k (from 0) of the Language menu.
    void changeLanguage(int k);

    // --- Colour list ---
    // Refills the colour list from the library, selects its second line,
    // sizes it and redraws the chart of active colours.
    void refreshColourList();
    // The list's height for the window's current client height (FormResize).
    void sizeColourList();
    void sizeColourList(int clientHeight);
    // Client height of the window: below the menu bar.
    int clientHeight() const;
    // The chart of active colours (LibCols) and the count behind it.
    void drawLibraryChart();
    int tickedColours() const { return m_tickedColours; }

    // --- Option panels ---
    void changeTab(int number);
    void changeData();

    // --- Window ---
    void applySkin(int index);
    bool leftPanelCollapsed() const { return m_leftPanelCollapsed; }
    int leftPanelRestoreWidth() const { return m_leftPanelWidth; }
    // Every option control again from the options record.
    void refreshOptionControls();
    // The kind of the loaded table on the window (buttons, radio buttons, type label).
    void applyLibraryKind();
    // The sizing state on the window: spin limits, baseplate list, enabled
    // states, the vertical-size warning and the size text of the status bar.
    void showSizing();
    // The library-type and size handlers after a table load (then showSizing).
    void runLibraryType();

    // A result was saved: the Results menu can show it.
    void setSavedMosaic(const QString &file);
    void setSavedSpreadsheet(const QString &folder, const QString &fileName);
    // The result image written last (what "Show saved mosaic" opens).
    const QString &savedMosaic() const { return m_savedMosaic; }

    // Handlers whose feature is not built yet: their menu items and buttons
    // stay disabled. A feature that lands removes its handler from this set.
    static const QSet<QString> &pendingHandlers();

    // The picture and sizing commands, the create-mosaic run and its results.
    PictureCommands &pictures() { return *m_pictures; }
    MosaicCommands &mosaicCommands() { return *m_mosaic; }
    // A picture named on the command line: opened like File > "New picture"
    // once the window has been activated.
    void openStartPicture(const QString &file);

    // Closing the window: floating windows closed, settings written.
    void FormClose();
    bool settingsWritten() const { return m_settingsWritten; }

public Q_SLOTS:
    // Menu commands, named after their handlers.
    void OpenOldPicture();
    void OpenNewPicture();
    void SaveFinalMosaic();
    void PrintMosaic();
    void SaveAsXLSX();
    void PrintSpecial();
    void GridartSavePainting();
    void OpenVideoFile();
    void ExitClick();
    void OpenProject();
    void SaveAsProject();
    void GridartSaveProject();
    void GridartOpenProject();
    void OpenTable();
    void SaveTable();
    void OpenColorsInterface();
    void ChangeTab();
    void ConvertToCsv();
    void OpenAsCsv();
    void ShowBricklinkColorTable();
    void ExportWantedList();
    void ShowBricklinkPanel();
    void ShowStandardPalette();
    // SortColourBox chosen: the colours sorted again (a palette that
    // replaced the table is rebuilt rather than the file reloaded).
    void SortColors();
    void ShowAnalysisForm();
    void OpenFolders();
    void ShowMosaicResult();
    void ShowSpreadsheetResult();
    void ChangeSkin();
    void ChangeLanguage();
    void ChangeData();
    void SetScreenSize();
    void CreateMosaic();
    void ShowBuilder();
    void ShowCostForm();
    void ShowPictureLibrary();
    void ShowWebUpdate();
    void AboutUs();
    void ShowHelp();

    // Window controls.
    void ShowDateTime();
    void HideLeftPanel();
    void ShowFollowMeLabel();
    void ZoomBarChange();
    void ZoomToFit();
    void ZoomTo100();
    void ResetColors();
    void ChangeUnity(const QString &text);
    void FormResize();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class PictureCommands;
    friend class MosaicCommands;
    friend class ProjectCommands;

    void FormCreate();
    void registerPanels();
    DockGridartPanel *createGridartPanel(QWidget *home);
    DockVidPanel *createVideoPanel(QWidget *home);
    void connectCommands();
    void updateCommandStates();
    void fillLanguageMenu();
    void fillRecentPictureMenu();
    // The window's part of every table load: option controls, kind, status
    // panel, colour list and chart, button states.
    void afterTableLoad();
    // A palette or bead set replaced the table.
    void paletteReplaced(const QString &statusText, const QString &editorCaption);
    // The table's name in the status bar.
    void showTableStatus();
    // After a language switch: texts built at run time from numbered texts.
    void showLanguageTexts();
    void placeMaximized();
    void writeSettings();
    void showStartupNotice();
    void closeFloatingWindows();
    QAction *action(const char *name) const;
    // A status panel's text, the panel Round(5.75 x length) pixels wide.
    void setPanelText(QLabel *panel, const QString &text);

    AppState &m_state;
    Dialogs &m_dialogs;
    std::unique_ptr<Ui::TForm1> m_ui;
    OptionPanels *m_panels = nullptr;
    PaintPanel *m_paint = nullptr;
    PictureCommands *m_pictures = nullptr;
    MosaicCommands *m_mosaic = nullptr;
    QString m_startPicture;
    std::vector<OptionBindings *> m_bindings;
    GuiProgress m_progress;
    QTimer *m_dateTimer = nullptr;
    WebUpdate *m_webUpdate = nullptr;
    BrickLinkCommands *m_bricklink = nullptr;
    QActionGroup *m_languageGroup = nullptr;
    QActionGroup *m_recentGroup = nullptr;
    QList<QPointer<QWidget>> m_secondary;
    QPointer<StartupNotice> m_notice;
    QStringList m_trace;

    bool m_created = false;
    bool m_activating = false;
    bool m_leftPanelCollapsed = false;
    int m_leftPanelWidth = 293;
    int m_tickedColours = 0;
    bool m_settingsWritten = false;
    bool m_exiting = false;
    QString m_savedMosaic;
    QString m_spreadsheetFolder;
    QString m_spreadsheetFile;
};

} // namespace tegulor::ui
