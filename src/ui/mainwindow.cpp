/*
 * Builds and drives the main window. It sets up the designed form, registers the option panels
 * with factories that build them on demand, connects menu items and left-panel buttons to slots
 * found by name, and keeps command states in step with the shared AppState. The constructor ends
 * in FormCreate, which runs start-up, language, skin and the first picture. The first show or
 * activation then queues FormActivate, which returns at once while activation is running or done.
 * Most work goes to helper objects and free functions given m_state. After a table change,
 * afterTableLoad and then runLibraryType refresh lists, sizes and enabled states.
 */
#include "ui/mainwindow.h"

#include "app/appstate.h"
#include "app/languagefile.h"
#include "app/recentpicturelist.h"
#include "app/settingsfile.h"
#include "app/gridartsettingsfile.h"
#include "app/startup.h"
#include "app/tableloading.h"
#include "core/textformat.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "output/pdf/pdfblueprintsettings.h"
#include "output/pdf/pegboardblueprint.h"
#include "core/shippeddata.h"
#include "app/colourcharts.h"
#include "picture/studgridsizing.h"
#include "library/libraryedits.h"
#include "ui/aboutbox.h"
#include "ui/analysisform.h"
#include "ui/builderform.h"
#include "library/tableeditcommands.h"
#include "ui/colorform.h"
#include "ui/colourlist.h"
#include "ui/deferredmessages.h"
#include "ui/dockcolorpanel.h"
#include "ui/dockbeadpanel.h"
#include "ui/dockcostpanel.h"
#include "ui/docknewpanel.h"
#include "ui/desktopopener.h"
#include "ui/dockprintpanel.h"
#include "ui/dockvidpanel.h"
#include "ui/goopanel.h"
#include "ui/photomosaicgroup.h"
#include "ui/printoptionsform.h"
#include "ui/projectcommands.h"
#include "ui/dockpreppanel.h"
#include "ui/docktranspanel.h"
#include "ui/docksizepanel.h"
#include "ui/bricklinkcommands.h"
#include "ui/bricklinkform.h"
#include "ui/bricklinkpanel.h"
#include "ui/floatingwindow.h"
#include "ui/dockgridartpanel.h"
#include "ui/gridartview.h"
#include "ui/imageview.h"
#include "ui/languagetables.h"
#include "ui/menutable.h"
#include "ui/mosaiccommands.h"
#include "ui/optionbindings.h"
#include "ui/optionpanels.h"
#include "ui/paintpanel.h"
#include "ui/picturecommands.h"
#include "ui/prefspanelwidget.h"
#include "ui/skins.h"
#include "ui/spreadsheetcommands.h"
#include "ui/startupnotice.h"
#include "ui/statustexts.h"
#include "ui/translator.h"
#include "ui/webupdate.h"
#include "ui_mainwindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <ctime>

namespace tegulor::ui {

namespace {

// The panels shown in the floating tool window: number, panel, home page,
// the command that shows it and where the window caption comes from. The
// panels whose controls arrive later are empty frames of their designed
// size; their commands stay disabled until then.
struct PanelRow {
    // The key that changeTab, builtPanels and the panelShown handler use for the panel.
    int number;
    const char *panel;
    const char *home;
    // The objectName of the control that shows the panel. ChangeTab finds the row by comparing it
    // with the sender's name.
    const char *sender;
    PanelLayout::Caption caption;
    // The width and height are read only by the plain-frame factory in registerPanels.
    int width;
    int height;
};

// Rows 7 and 8 share the home page TabPrint.
constexpr PanelRow kToolPanels[] = {
    {0, "DockSize", "TabSize", "ControlSizeBtn", PanelLayout::Caption::Sender, 0, 0},
    {1, "DockColor", "TabTools", "ControlColorBtn", PanelLayout::Caption::Sender, 0, 0},
    {2, "DockPrep", "TabPre", "ControlPrepBtn", PanelLayout::Caption::Sender, 0, 0},
    {3, "DockVid", "TabVideo", "ControlVideoBtn", PanelLayout::Caption::Sender, 340, 420},
    {4, "DockCost", "TabCost", "MiniCostBtn", PanelLayout::Caption::Sender, 340, 380},
    {5, "DockBead", "TabBead", "BeadsBtn", PanelLayout::Caption::Panel, 340, 360},
    {6, "DockGridart", "TabGridart", "GridartBtn", PanelLayout::Caption::Panel, 300, 520},
    {7, "DockPrint", "TabPrint", "SpecialPrntBtn", PanelLayout::Caption::Panel, 360, 300},
    {8, "DockNew", "TabPrint", "NewTableBtn", PanelLayout::Caption::Panel, 500, 350},
    {9, "DockTrans", "TabTrans", "TransShape", PanelLayout::Caption::Panel, 540, 330},
};

// Panels whose controls are built: their commands are live.
const QSet<int> &builtPanels()
{
    // The set holds all ten panel numbers and the preferences panel, so every panel command shown
    // here is live. The order of the numbers does not matter.
    static const QSet<int> built{0, 1, 3, 4, 5, 6, 7, 8, 2, 9, OptionPanels::PreferencesPanel};
    return built;
}

// The left-panel buttons and the command each runs.
struct ButtonRow {
    const char *button;
    const char *handler;
};

constexpr ButtonRow kButtons[] = {
    {"ControlSizeBtn", "ChangeTab"},   {"ControlColorBtn", "ChangeTab"},
    {"MiniCostBtn", "ChangeTab"},      {"BeadsBtn", "ChangeTab"},
    {"GridartBtn", "ChangeTab"},       {"OpenColorsBtn", "OpenColorsInterface"},
    {"BuilderBtn", "ShowBuilder"},     {"AmountBtn", "ShowCostForm"},
    {"CostBtn", "ShowCostForm"},       {"PictureBtn", "ShowPictureLibrary"},
    {"MosaicBtn", "CreateMosaic"},
};

} // namespace

const QSet<QString> &MainWindow::pendingHandlers()
{
    // Every command has its feature now; a command added before its
    // feature is listed here and shows disabled with a tooltip.
    static const QSet<QString> pending;
    // The set is empty, so no handler counts as pending in updateCommandStates or
    // fillRecentPictureMenu.
    return pending;
}

MainWindow::MainWindow(AppState &state, Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_ui(std::make_unique<Ui::TForm1>())
{
    // setupUi must run first. Everything after it reaches designed children through m_ui or
    // findChild.
    m_ui->setupUi(this);
    // The page control stays hidden. Its pages only serve as homes for the panels.
    m_ui->PageControl1->setVisible(false);
    m_ui->ProgGauge->setVisible(false);
    m_ui->BrickLbl->setVisible(false);
    // The kind radio buttons stay hidden. applyLibraryKind still checks the one for the loaded
    // kind.
    for (QWidget *hidden : {static_cast<QWidget *>(m_ui->RBLego), static_cast<QWidget *>(m_ui->RBDuplo),
                            static_cast<QWidget *>(m_ui->RBMinisteck), static_cast<QWidget *>(m_ui->RBBeads),
                            static_cast<QWidget *>(m_ui->BeadsBtn), static_cast<QWidget *>(m_ui->MiniCostBtn)})
        hidden->setVisible(false);
    // The kind's own button (Ministeck sets, bead colours) takes a row of its
    // own across both columns: the other buttons keep their places and no
    // gap opens, whichever kind is loaded.
    for (QWidget *kindButton : {static_cast<QWidget *>(m_ui->MiniCostBtn), static_cast<QWidget *>(m_ui->BeadsBtn)}) {
        // Both kind buttons move to the same cell, row 1 across two columns. applyLibraryKind
        // shows at most one of them.
        m_ui->LeftButtonsLayout->removeWidget(kindButton);
        m_ui->LeftButtonsLayout->addWidget(kindButton, 1, 0, 1, 2);
    }
    for (QMenu *menu : findChildren<QMenu *>())
        menu->setToolTipsVisible(true);
    // The progress object drives the status bar gauge from here on.
    m_progress.setGauge(m_ui->ProgGauge);
    m_ui->ColorsList->setLibrary(&m_state.library);
    // The filter turns a left click on Label22 into HideLeftPanel.
    m_ui->Label22->installEventFilter(this);

    // The paint palette panel has its own floating window; its home is a
    // page of the hidden page control like the option panels'.
    auto *paintHome = new QWidget;
    paintHome->setObjectName(QStringLiteral("TabPaint"));
    m_ui->PageControl1->addTab(paintHome, QStringLiteral("TabPaint"));
    // The paint panel must exist before registerPanels, because the bead panel's factory
    // dereferences m_paint.
    m_paint = new PaintPanel(m_state, m_dialogs, this, paintHome);
    connect(m_paint, &PaintPanel::libraryReplaced, this, &MainWindow::paletteReplaced);

    // The panels are registered before the commands are connected, so their sender controls and
    // home pages exist when states are set.
    registerPanels();
    // The command helpers exist before connectCommands, whose closing updateCommandStates asks
    // m_mosaic which buttons a run has enabled.
    m_pictures = new PictureCommands(*this);
    m_mosaic = new MosaicCommands(*this);
    connectCommands();
    m_pictures->connectControls();
    GooPanel::attach(*this);

    // The bar's own values.
    auto *statusBindings = new OptionBindings(this);
    statusBindings->bind(m_ui->CBMetric, m_state.options.CBMetric);
    statusBindings->bind(m_ui->CBShowLabel, m_state.options.CBShowLabel);
    // Joining m_bindings lets refreshOptionControls reload these two controls along with the
    // panels' own.
    m_bindings.push_back(statusBindings);

    m_dateTimer = new QTimer(this);
    m_dateTimer->setObjectName(QStringLiteral("DateTimer"));
    // ShowDateTime runs once a second once FormCreate starts the timer.
    m_dateTimer->setInterval(1000);
    connect(m_dateTimer, &QTimer::timeout, this, &MainWindow::ShowDateTime);
    m_webUpdate = new WebUpdate(m_state, m_dialogs, this);
    m_bricklink = new BrickLinkCommands(*this, m_ui->PageControl1);

    // FormCreate comes last, because it loads a picture through m_pictures and reloads every
    // binding.
    FormCreate();
}

// closeEvent and ExitClick both write the settings and set m_settingsWritten. This writes only
// when the window is destroyed without either of them running, and only after FormCreate has
// finished.
MainWindow::~MainWindow()
{
    // The window's destroy event runs the exit path: the settings are
    // written unless a close already wrote them.
    if (m_created && !m_settingsWritten)
        writeSettings();
}

void MainWindow::registerPanels()
{
    // OptionPanels takes the pages of the hidden page control as homes for the panels.
    m_panels = new OptionPanels(this, m_ui->PageControl1);
    for (const PanelRow &row : kToolPanels) {
        PanelLayout spec;
        spec.number = row.number;
        spec.panel = QString::fromLatin1(row.panel);
        spec.homePage = QString::fromLatin1(row.home);
        spec.sender = QString::fromLatin1(row.sender);
        spec.caption = row.caption;
        // The name and size are copied so that the plain-frame factory can capture them by value,
        // since it runs after this loop.
        const QString name = spec.panel;
        const QSize size(row.width, row.height);
        if (row.number == 0) {
            // Each factory gets the home widget and returns the panel. Adding its bindings to
            // m_bindings lets refreshOptionControls reload that panel's controls.
            spec.create = [this](QWidget *home) {
                auto *panel = new DockSizePanel(m_state, home);
                m_bindings.push_back(&panel->bindings());
                return static_cast<QWidget *>(panel);
            };
        } else if (row.number == 1) {
            spec.create = [this](QWidget *home) {
                auto *panel = new DockColorPanel(m_state, home);
                m_bindings.push_back(&panel->bindings());
                // The colour panel also receives the photo mosaic group.
                AddPhotoMosaicGroup(panel, m_state);
                return static_cast<QWidget *>(panel);
            };
        } else if (row.number == 6) {
            spec.create = [this](QWidget *home) { return static_cast<QWidget *>(createGridartPanel(home)); };
        } else if (row.number == 2) {
            spec.create = [this](QWidget *home) {
                auto *panel = new DockPrepPanel(m_state, home, &m_dialogs, this);
                m_bindings.push_back(&panel->bindings());
                // The preparation and transparency panels hand over to each other, 2 to 9 and back
                // from 9 to 2.
                connect(panel, &DockPrepPanel::transparencyRequested, this, [this] { changeTab(9); });
                return static_cast<QWidget *>(panel);
            };
        } else if (row.number == 9) {
            spec.create = [this](QWidget *home) {
                auto *panel = new DockTransPanel(m_state, home, this);
                m_bindings.push_back(&panel->bindings());
                connect(panel, &DockTransPanel::done, this, [this] { changeTab(2); });
                return static_cast<QWidget *>(panel);
            };
        } else if (row.number == 4) {
            spec.create = [this](QWidget *home) {
                auto *panel = new DockCostPanel(m_state, home);
                m_bindings.push_back(&panel->bindings());
                return static_cast<QWidget *>(panel);
            };
        } else if (row.number == 7) {
            spec.create = [this](QWidget *home) {
                // The print panel reads the last mosaic each time it asks. It gets null until
                // MosaicCommands holds a valid result.
                const auto lastMosaic = [this]() -> const MosaicResult * {
                    if (!m_mosaic || !m_mosaic->lastResult().mosaic.valid)
                        return nullptr;
                    return &m_mosaic->lastResult().mosaic;
                };
                auto *panel = new DockPrintPanel(m_state, m_dialogs, lastMosaic, home);
                m_bindings.push_back(&panel->bindings());
                // The print panel's close request closes the tool window, not only the panel.
                connect(panel, &DockPrintPanel::closeRequested, this, [this] { m_panels->closeToolWindow(); });
                return static_cast<QWidget *>(panel);
            };
        } else if (row.number == 5) {
            spec.create = [this](QWidget *home) {
                auto *panel = new DockBeadPanel(m_state, m_dialogs, *m_paint, home);
                m_bindings.push_back(&panel->bindings());
                // Leaving or entering pegboard mode changes whether BuilderBtn can be enabled.
                connect(panel, &DockBeadPanel::pegboardModeChanged, this, [this] { updateCommandStates(); });
                return static_cast<QWidget *>(panel);
            };
        } else if (row.number == 3) {
            spec.create = [this](QWidget *home) { return static_cast<QWidget *>(createVideoPanel(home)); };
        } else if (row.number == 8) {
            spec.create = [this](QWidget *home) {
                // This panel's bindings are not added to m_bindings, so refreshOptionControls does
                // not reload them.
                return static_cast<QWidget *>(new DockNewPanel(m_state, m_dialogs, home));
            };
        } else {
            spec.create = [name, size](QWidget *home) {
                auto *frame = new QWidget(home);
                frame->setObjectName(name);
                frame->resize(size);
                return frame;
            };
        }
        m_panels->add(spec);
    }

    // The preferences panel gets its number from OptionPanels and has no row in the table above.
    PanelLayout prefs;
    prefs.number = OptionPanels::PreferencesPanel;
    prefs.panel = QStringLiteral("PrefsPanel");
    prefs.homePage = QStringLiteral("TabPref");
    prefs.sender = QStringLiteral("PrefsBtn");
    prefs.caption = PanelLayout::Caption::Panel;
    prefs.create = [this](QWidget *home) {
        auto *panel = new PrefsPanelWidget(m_state, home);
        m_bindings.push_back(&panel->bindings());
        connect(panel, &PrefsPanelWidget::unityEdited, this, &MainWindow::ChangeUnity);
        return static_cast<QWidget *>(panel);
    };
    m_panels->add(prefs);

    // The handler runs for each panel shown. Any number other than 6 hides the Gridart panel and
    // brings back the result view, its label box and the zoom bar.
    connect(m_panels, &OptionPanels::panelShown, this, [this](int number) {
        // The Gridart panel stands in place of the result view while its
        // options are shown; the zoom bar and the follow-me box follow the
        // result view.
        const bool gridart = number == 6;
        if (auto *panel = findChild<DockGridartPanel *>(QStringLiteral("DockGridart")); panel && gridart) {
            // The panel's controls are loaded from state before they are translated.
            panel->loadControls();
            panel->retranslate();
        }
        // GridartPanel exists only after the Gridart factory has run GridartView::createBeside.
        if (QWidget *gridartPanel = findChild<QWidget *>(QStringLiteral("GridartPanel")))
            gridartPanel->setVisible(gridart);
        m_ui->Img_R->setVisible(!gridart);
        m_ui->CBShowLabel->setVisible(!gridart);
        m_ui->ZoomBar->setVisible(!gridart);
        // RGBSpin hides only while panel 8 is shown and reappears for any other panel.
        if (QWidget *rgb = findChild<QWidget *>(QStringLiteral("RGBSpin")))
            rgb->setVisible(number != 8);
    });
}

QAction *MainWindow::action(const char *name) const
{
    // Returns null when no child action has that name.
    return findChild<QAction *>(QString::fromLatin1(name));
}

void MainWindow::connectCommands()
{
    // Menu items from the menu table, each to the slot of its handler's name.
    for (const MenuItem &item : MainMenuItems()) {
        // Submenus and items without a handler get no connection. Items whose action or slot
        // cannot be found are skipped without any message.
        if (item.submenu || !item.handler)
            continue;
        QAction *a = action(item.item);
        if (!a)
            continue;
        // indexOfSlot expects the normalized signature, so only slots with no arguments match.
        const QByteArray slot = QByteArray(item.handler) + "()";
        const int index = metaObject()->indexOfSlot(slot.constData());
        if (index < 0)
            continue;
        const QMetaMethod method = metaObject()->method(index);
        // triggered(bool) may drive a slot with no arguments. Qt drops the extra argument.
        connect(a, QMetaMethod::fromSignal(&QAction::triggered), this, method);
    }
    // Left-panel buttons.
    for (const ButtonRow &row : kButtons) {
        auto *button = findChild<QAbstractButton *>(QString::fromLatin1(row.button));
        const QByteArray slot = QByteArray(row.handler) + "()";
        const int index = metaObject()->indexOfSlot(slot.constData());
        if (!button || index < 0)
            continue;
        // The button is found by name and connected to the slot named in kButtons. clicked(bool)
        // reaches a slot with no arguments.
        connect(button, QMetaMethod::fromSignal(&QAbstractButton::clicked), this, metaObject()->method(index));
    }
    connect(m_ui->ResetColorsBtn, &QPushButton::clicked, this, &MainWindow::ResetColors);
    connect(m_ui->Zoom100Btn, &QPushButton::clicked, this, &MainWindow::ZoomTo100);
    connect(m_ui->FitBtn, &QPushButton::clicked, this, &MainWindow::ZoomToFit);
    // ZoomBarChange reads the slider's value itself rather than taking it from the signal.
    connect(m_ui->ZoomBar, &QSlider::valueChanged, this, &MainWindow::ZoomBarChange);
    connect(m_ui->CBShowLabel, &QCheckBox::toggled, this, &MainWindow::ShowFollowMeLabel);
    connect(m_ui->ColorsList, &ColourList::tickChanged, this, [this]() { drawLibraryChart(); });
    connect(m_ui->ColorsList, &QListWidget::itemClicked, this, [this]() { drawLibraryChart(); });
    // activated fires only on a choice made by the user, so refilling the list from the language
    // does not sort the colours.
    if (auto *sort = findChild<QComboBox *>(QStringLiteral("SortColourBox")))
        connect(sort, &QComboBox::activated, this, &MainWindow::SortColors);
    updateCommandStates();
}

void MainWindow::updateCommandStates()
{
    const QSet<QString> &pending = pendingHandlers();
    for (const MenuItem &item : MainMenuItems()) {
        QObject *object = findChild<QObject *>(QString::fromLatin1(item.item));
        QAction *a = qobject_cast<QAction *>(object);
        // A submenu's state lives on its menu action.
        if (auto *menu = qobject_cast<QMenu *>(object))
            a = menu->menuAction();
        if (!a)
            continue;
        // The base state comes from the table. An item with no handler or with a pending handler
        // is disabled. A submenu is forced enabled whatever the table says.
        bool enabled = !item.initiallyDisabled;
        if (!item.handler)
            enabled = false; // the item carries no command
        else if (pending.contains(QString::fromLatin1(item.handler)))
            enabled = false;
        if (item.submenu)
            enabled = true; // the submenu opens; its items carry the state
        a->setEnabled(enabled);
        // An item that waits for a feature says so.
        const bool waiting = !item.submenu
                             && (!item.handler || pending.contains(QString::fromLatin1(item.handler)));
        // Waiting items get language text 598 as their tooltip. Any other item has its tooltip
        // cleared.
        a->setToolTip(waiting ? m_state.texts.it(598) : QString());
    }
    // Panel commands: live only for built panels.
    for (const PanelRow &row : kToolPanels) {
        QObject *sender = findChild<QObject *>(QString::fromLatin1(row.sender));
        if (!sender)
            continue;
        const bool live = builtPanels().contains(row.number);
        if (auto *a = qobject_cast<QAction *>(sender)) {
            a->setEnabled(live);
            a->setToolTip(live ? QString() : m_state.texts.it(598));
        } else if (auto *w = qobject_cast<QWidget *>(sender)) {
            w->setEnabled(live);
            if (!live)
                w->setToolTip(m_state.texts.it(598));
        }
    }
    // The builder and overview buttons wait for a finished run as well.
    static const QSet<QString> afterRun{QStringLiteral("BuilderBtn"), QStringLiteral("AmountBtn"),
                                        QStringLiteral("CostBtn")};
    for (const ButtonRow &row : kButtons) {
        // The ChangeTab buttons already got their state in the panel loop above.
        if (QString::fromLatin1(row.handler) == QLatin1String("ChangeTab"))
            continue;
        const QString name = QString::fromLatin1(row.button);
        auto *button = findChild<QAbstractButton *>(name);
        if (!button)
            continue;
        const bool waiting = pending.contains(QString::fromLatin1(row.handler));
        // Pegboard mode has no builder.
        const bool pegboardOff = name != QLatin1String("BuilderBtn") || !m_state.pegboard.PegboardMode;
        // All four conditions must hold. Run-dependent buttons also need a ready mosaic and
        // MosaicCommands' approval. PictureBtn also needs the sizing flag.
        button->setEnabled(!waiting && pegboardOff
                           && (!afterRun.contains(name)
                               || (m_state.MosaicReady && m_mosaic && m_mosaic->enabledByRun(name)))
                           && (name != QLatin1String("PictureBtn") || m_state.sizing.PictureBtnEnabled));
        if (waiting)
            button->setToolTip(m_state.texts.it(598));
    }
    // "Create mosaic" also waits for a colour table.
    m_ui->MosaicBtn->setEnabled(!pending.contains(QStringLiteral("CreateMosaic"))
                                && m_state.library.ColourCount > 0 && !m_state.VideoRunning);
    // Results: enabled by the first save.
    action("Showmosaic1")->setEnabled(!m_savedMosaic.isEmpty());
    action("Openxls1")->setEnabled(!m_spreadsheetFile.isEmpty());
    action("Exportlist1")->setEnabled(m_state.MosaicReady);
}

// --- Creation and first activation ---------------------------------------

void MainWindow::FormCreate()
{
    addTrace(QStringLiteral("FormCreate"));
    // std::rand is seeded from the current time.
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // Folders, shipped data, log, temp folder, emergency table, settings,
    // language, recent list.
    StartUp(m_state, m_dialogs);
    addTrace(QStringLiteral("StartUp"));
    // The bindings load the option values that start-up has just read.
    refreshOptionControls();

    // The language menu is filled first so that applyLanguage finds the list controls and captions
    // ready.
    fillLanguageMenu();
    applyLanguage();
    applySkin(m_state.options.SkinIndex);
    fillRecentPictureMenu();
    // The first recent picture; one that cannot be read is only logged.
    if (!m_state.SourceFile.isEmpty())
        m_pictures->loadPicture(m_state.SourceFile, false);
    // setChecked does not emit triggered, so SetScreenSize does not run here.
    action("Startmaximized1")->setChecked(m_state.options.ScreenSize);

    ShowDateTime();
    // The panels show a date at once. The timer then renews it every second.
    m_dateTimer->start();
    // The destructor writes settings only after this flag is set.
    m_created = true;
}

void MainWindow::setSecondaryWindows(const QList<QWidget *> &windows)
{
    m_secondary.clear();
    for (QWidget *w : windows) {
        // QPointer entries turn null when their window is destroyed, and the loops over
        // m_secondary skip them.
        m_secondary << QPointer<QWidget>(w);
        if (auto *builder = qobject_cast<BuilderForm *>(w))
            connect(builder, &BuilderForm::mosaicEdited, this, [this](const MosaicResult &edited) {
                // A replaced brick: the cost line, the result view and the
                // last result follow.
                m_mosaic->setLastMosaic(edited);
                // MosaicCommands takes the edited mosaic first, so a later builder or cost request
                // sees the brick that was replaced.
                if (auto *est = findChild<QLabel *>(QStringLiteral("EstLbl")))
                    est->setText(edited.CostLabel);
                // The result view shows the rendered mosaic from m_state in RGB32 form.
                m_ui->Img_R->setImage(m_state.mosaic.RenderedMosaic.convertToFormat(QImage::Format_RGB32));
            });
        if (auto *bricklink = qobject_cast<BricklinkForm *>(w)) {
            bricklink->setDialogs(&m_dialogs);
            connect(bricklink, &BricklinkForm::tableLoaded, this, [this] {
                // The table editor is looked up when the signal fires, so it need not exist when
                // this connection is made.
                if (ColorForm *editor = qobject_cast<ColorForm *>(secondaryWindow(QStringLiteral("TForm2"))))
                    editor->tableReplaced();
                // afterTableLoad followed by runLibraryType is the same sequence that OpenTable,
                // SortColors and paletteReplaced use.
                afterTableLoad();
                runLibraryType();
            });
            connect(bricklink, &BricklinkForm::openTableRequested, this, &MainWindow::OpenTable);
        }
        if (auto *editor = qobject_cast<ColorForm *>(w)) {
            editor->setDialogs(&m_dialogs);
            connect(editor, &ColorForm::tableLoaded, this, [this] {
                afterTableLoad();
                runLibraryType();
            });
            connect(editor, &ColorForm::coloursTicked, this, [this] {
                m_ui->ColorsList->refreshTicks();
                drawLibraryChart();
            });
        }
    }
}

// The colour table editor (TForm2), once the windows exist.
static ColorForm *tableEditorOf(const MainWindow *window)
{
    return qobject_cast<ColorForm *>(window->secondaryWindow(QStringLiteral("TForm2")));
}

QWidget *MainWindow::secondaryWindow(const QString &name) const
{
    for (const QPointer<QWidget> &w : m_secondary) {
        // The first live window with that objectName is returned. Null means none was found or it
        // has been destroyed.
        if (w && w->objectName() == name)
            return w;
    }
    return nullptr;
}

bool MainWindow::activated() const
{
    // activated() stays false while FormActivate runs, so panels that ask during activation treat
    // the window as not ready.
    return m_state.Activated && !m_activating;
}

void MainWindow::FormActivate()
{
    // Message boxes during activation process events, which can queue a second call. This guard
    // turns that call into a no-op.
    if (m_state.Activated || m_activating)
        return;
    m_activating = true;
    addTrace(QStringLiteral("FormActivate"));

    if (QWidget *colourForm = secondaryWindow(QStringLiteral("TForm2")))
        colourForm->hide();

    // BrickLink data, the colour table, the price keys. Messages wait until
    // the window has done its own steps.
    DeferredMessages deferred(m_dialogs);
    FirstActivation(m_state, deferred);
    addTrace(QStringLiteral("FirstActivation"));
    m_bricklink->dataLoaded();
    // The loaded colour table has to reach the list, sizes and commands before the texts are
    // translated.
    afterTableLoad();

    // The secondary windows are translated only now that the language texts are loaded.
    translateWindows();
    setHints();

    if (!m_state.options.NoticeDismissed)
        showStartupNotice();

    // The hidden page control goes back to its first page.
    m_ui->PageControl1->setCurrentIndex(0);
    // showNormal is called only when the window is already visible, so activation never shows a
    // hidden window.
    if (m_state.options.ScreenSize)
        placeMaximized();
    else if (isVisible())
        showNormal();
    sizeColourList();
    // HideLeftPanel restores this width. A panel already 5 pixels wide or less is taken as
    // collapsed, and 293 is used instead.
    m_leftPanelWidth = m_ui->Leftpanel->width() > 5 ? m_ui->Leftpanel->width() : 293;
    for (const ButtonRow &row : kButtons) {
        if (auto *button = findChild<QAbstractButton *>(QString::fromLatin1(row.button)))
            button->setCursor(Qt::PointingHandCursor);
    }
    if (QWidget *analysis = secondaryWindow(QStringLiteral("TForm6")))
        analysis->resize(967, 562);

    // The paint palettes, the matcher's palette list and the pegboards.
    m_paint->listPalettes(findChild<QComboBox *>(QStringLiteral("PaletteBox")));
    if (auto *beads = findChild<DockBeadPanel *>(QStringLiteral("DockBead")))
        beads->loadPegboards();
    // A selectedPegboard already set on the panel is kept.
    if (auto *goo = findChild<GooPanel *>(QStringLiteral("GooPanel")); goo && !goo->selectedPegboard)
        goo->selectedPegboard = [this] { return m_state.pegboard.SelectedFile; };

    // The size handler for HorSize and the library-type handler.
    runLibraryType();
    m_mosaic->showFigures();
    updateCommandStates();
    // m_activating is cleared before the web update, the deferred messages and the start picture.
    // activated() then stops reporting activation as running, so openStartPicture opens files
    // directly.
    m_activating = false;
    addTrace(QStringLiteral("Activated"));

    m_webUpdate->startAfterActivation();
    deferred.flush();
    // std::exchange empties m_startPicture before the picture is opened, so a nested activation
    // cannot open it a second time.
    if (!m_startPicture.isEmpty())
        m_pictures->openNewPicture(std::exchange(m_startPicture, QString()));
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The single shot at 0 ms runs FormActivate from the event loop after the show has finished.
    if (!m_state.Activated && !m_activating) {
        // Once the window is on screen: the activation may show message
        // boxes, which must not run inside the show event.
        QTimer::singleShot(0, this, [this]() { FormActivate(); });
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Activation changes queue FormActivate as well. If both paths queue it, the guard in
    // FormActivate makes the second call return at once.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_state.Activated
        && !m_activating && isVisible())
        QTimer::singleShot(0, this, [this]() { FormActivate(); });
}

void MainWindow::showStartupNotice()
{
    // No second notice is created while m_notice is still set.
    if (m_notice)
        return;
    m_notice = new StartupNotice(m_state, this);
    m_notice->show();
}

// --- Language --------------------------------------------------------------

void MainWindow::fillLanguageMenu()
{
    QMenu *menu = m_ui->Language1;
    menu->clear();
    // menu->clear() removes the old language actions. The old group is deleted before the new one
    // is built.
    delete m_languageGroup;
    m_languageGroup = new QActionGroup(this);
    m_languageGroup->setExclusive(true);
    const LanguageList list = ListLanguages(m_state.folders.LanguagesFolder, m_state.options.LanguageName);
    for (int i = 0; i < list.names.size(); ++i) {
        // Captions are numbered from 1, and list.current counts from 1 as well, so item i is
        // checked when i + 1 equals current.
        QAction *item = menu->addAction(LanguageMenuCaption(i + 1, list.names.at(i)));
        item->setObjectName(QStringLiteral("Language_%1").arg(i + 1));
        item->setCheckable(true);
        // The language file goes in the data, and the index in a property. ChangeLanguage reads
        // the index.
        item->setData(list.files.at(i));
        item->setProperty("languageName", list.names.at(i));
        item->setProperty("languageIndex", i);
        item->setChecked(i + 1 == list.current);
        m_languageGroup->addAction(item);
        connect(item, &QAction::triggered, this, &MainWindow::ChangeLanguage);
    }
}

void MainWindow::applyLanguage()
{
    const InterfaceTexts &texts = m_state.texts;
    // Captions are applied by window and control name from the caption table.
    ApplyCaptions(texts, this);
    // The three lists from the language go back to their first item.
    FillListFromLanguage(findChild<QComboBox *>(QStringLiteral("SortColourBox")), SortColourBoxEntries(), texts);
    FillListFromLanguage(findChild<QComboBox *>(QStringLiteral("ColourBox")), ColourBoxEntries(), texts);
    FillListFromLanguage(findChild<QComboBox *>(QStringLiteral("ResizeBox")), ResizeBoxEntries(), texts);
    if (auto *palettes = findChild<QComboBox *>(QStringLiteral("PaletteBox")); palettes && palettes->count() > 0)
        palettes->setItemText(0, texts.it(551));
    // CBMetric's two entries take language texts 593 and 594.
    m_ui->CBMetric->setItemText(0, texts.it(593));
    m_ui->CBMetric->setItemText(1, texts.it(594));
    if (auto *video = findChild<DockVidPanel *>(QStringLiteral("DockVid")))
        video->FrameCountBarChange();
}

void MainWindow::translateWindows()
{
    for (const QPointer<QWidget> &w : m_secondary) {
        if (w)
            ApplyCaptions(m_state.texts, w);
    }
}

void MainWindow::prepareBuilderWindow()
{
    for (const QPointer<QWidget> &w : m_secondary) {
        if (!w || w->objectName() != QLatin1String("TForm3"))
            continue;
        if (auto *builder = qobject_cast<BuilderForm *>(w.data()))
            builder->prepareForRun();
        ApplyCaptions(m_state.texts, w);
        // The title joins language text 270 with the source picture's file name.
        w->setWindowTitle(Format("Tegulor - %s [%s]",
                                 {m_state.texts.it(270), QFileInfo(m_state.source.File).fileName()}));
    }
}

void MainWindow::setHints()
{
    // The main window gets its hints first, then each live secondary window.
    ApplyHints(m_state.texts, this);
    for (const QPointer<QWidget> &w : m_secondary) {
        if (w)
            ApplyHints(m_state.texts, w);
    }
}

void MainWindow::ChangeLanguage()
{
    auto *item = qobject_cast<QAction *>(sender());
    if (!item)
        return;
    // The index stored by fillLanguageMenu selects the language.
    changeLanguage(item->property("languageIndex").toInt());
}

void MainWindow::changeLanguage(int k)
{
    // Before fillLanguageMenu has run there is no group and no language to change.
    if (!m_languageGroup)
        return;
    const QList<QAction *> items = m_languageGroup->actions();
    // An index outside the menu is ignored.
    if (k < 0 || k >= items.size())
        return;
    QAction *item = items.at(k);
    // The language name is recorded in the options, and the item is checked by hand in case the
    // change did not come from a click.
    m_state.options.LanguageName = item->property("languageName").toString();
    item->setChecked(true);
    // The texts are loaded before any captions or hints are applied, because those read
    // m_state.texts.
    LoadLanguage(m_state.texts, item->data().toString());
    applyLanguage();
    translateWindows();
    setHints();
    // Texts assembled at run time are rebuilt last, in the new language.
    showLanguageTexts();
}

void MainWindow::showLanguageTexts()
{
    // Texts put together from numbered texts at run time: the status bar,
    // the size texts, the cost line and count of the mosaic on screen, the
    // floating windows' titles and the tooltips of waiting commands.
    if (m_state.library.ColourCount > 0)
        showTableStatus();
    showSizing();
    m_mosaic->showFigures();
    m_panels->retitle();
    updateCommandStates();
}

void MainWindow::showTableStatus()
{
    // A palette that replaced the table from Label39 names the table.
    const QString name =
        m_state.PaletteMark.isEmpty() ? QFileInfo(m_state.DataFile).completeBaseName() : m_state.PaletteMark;
    setPanelText(m_ui->StatusPanel, m_state.texts.it(46) + QStringLiteral(": ") + name);
}

// --- Colour list -------------------------------------------------------------

void MainWindow::refreshColourList()
{
    ColourList *list = m_ui->ColorsList;
    list->refill();
    // When the list has at least two rows, the second row becomes current.
    if (list->count() > 1)
        list->setCurrentRow(1);
    sizeColourList();
    drawLibraryChart();
}

int MainWindow::clientHeight() const
{
    const QMenuBar *bar = menuBar();
    // The client height excludes the menu bar only while the bar is visible.
    return height() - (bar && bar->isVisible() ? bar->height() : 0);
}

void MainWindow::sizeColourList()
{
    sizeColourList(clientHeight());
}

void MainWindow::sizeColourList(int clientHeight)
{
    ColourList *list = m_ui->ColorsList;
    // The designed height is computed from the row count, line height and client height, keeping
    // ColourListReserve. It is never below 0.
    const int h = std::max(0, ColourList::designedHeight(list->count(), list->lineHeight(), clientHeight,
                                                         ColourListReserve));
    list->setGeometry(0, 0, m_ui->ColorPanel->width(), h);
    // The label 12 pixels below the list, the count level with it; a long
    // caption wraps rather than pushing the count out of the panel.
    QLabel *label = m_ui->Label18;
    QLabel *count = m_ui->ColorUsedLbl;
    const int countWidth = std::max(36, count->fontMetrics().horizontalAdvance(count->text()) + 4);
    const int natural = label->fontMetrics().horizontalAdvance(label->text()) + 4;
    // The count is at least 36 pixels wide. The label width lies between 20 and its natural width,
    // within the panel minus 12 and the count. Example: panel 280, count 36, natural 300 gives
    // min(300, 232) = 232.
    const int labelWidth = std::max(20, std::min(natural, m_ui->ColorPanel->width() - 12 - countWidth));
    label->setWordWrap(true);
    label->setGeometry(4, h + 12, labelWidth, label->heightForWidth(labelWidth));
    count->setGeometry(4 + labelWidth + 4, h + 12, countWidth, label->fontMetrics().height());
}

void MainWindow::drawLibraryChart()
{
    // The ticked count is taken together with the chart. The threshold line that uses it is set
    // only after activation.
    const QImage chart = DrawColourChart(m_state.library, LibColsWidth, ColourChartHeight);
    m_tickedColours = EnabledColourCount(m_state.library);
    if (auto *libCols = findChild<QLabel *>(QStringLiteral("LibCols")))
        libCols->setPixmap(QPixmap::fromImage(chart));
    if (m_state.Activated)
        m_ui->Threshold->setText(ThresholdText(m_state.texts, m_tickedColours, m_state.sizing.OutputMegabytes));
}

void MainWindow::ResetColors()
{
    const ResetColoursResult result = ResetColours(m_state.library, m_state.options, m_state.RunInProgress);
    // When ResetColours reports nothing done, the list, RBUsePict and the chart stay as they are.
    if (!result.done)
        return;
    m_ui->ColorsList->refreshTicks();
    if (QWidget *usePict = findChild<QWidget *>(QStringLiteral("RBUsePict")))
        usePict->setEnabled(result.RBUsePictEnabled);
    drawLibraryChart();
}

void MainWindow::ChangeUnity(const QString &text)
{
    // The namespace qualifier reaches the free function. Unqualified, the name would resolve to
    // this member and call it again.
    tegulor::ChangeUnity(text, m_state.library, m_state.texts, m_dialogs);
    // The table editor is told its table has changed.
    if (ColorForm *editor = tableEditorOf(this))
        editor->markChanged();
}

void MainWindow::afterTableLoad()
{
    // The builder's layers belong to the old table.
    if (auto *builder = qobject_cast<BuilderForm *>(secondaryWindow(QStringLiteral("TForm3"))))
        builder->tableLoaded();
    m_mosaic->disableBuilder();
    refreshOptionControls();
    applyLibraryKind();
    showTableStatus();
    refreshColourList();
    m_paint->tableLoaded();
    // Pegboards take beads: another table ends pegboard mode and hides the
    // bead panel.
    if (auto *beads = findChild<DockBeadPanel *>(QStringLiteral("DockBead"))) {
        beads->tableLoaded();
        // The tool window closes only when it is the bead panel's window at that moment.
        if (!m_state.library.IsBeads && beads->window() == m_panels->toolWindow())
            m_panels->closeToolWindow();
    }
    // Command states are set last, after every value they read has been renewed.
    updateCommandStates();
}

void MainWindow::paletteReplaced(const QString &statusText, const QString &editorCaption)
{
    if (ColorForm *editor = tableEditorOf(this))
        editor->paletteReplaced(editorCaption);
    afterTableLoad();
    runLibraryType();
    // The palette's status text is written after afterTableLoad, replacing the table status line
    // that call has just set.
    setPanelText(m_ui->StatusPanel, statusText);
}

void MainWindow::SortColors()
{
    // The sort comes from the index stored in the options, not from the combobox itself.
    const std::optional<ColourSort> sort = ColourSortFromIndex(m_state.options.SortColourBox);
    // No sort is done while a run is in progress or when the index names no sort.
    if (!sort || m_state.RunInProgress)
        return;
    if (!SortColours(m_state, *sort, m_dialogs))
        return;
    // A re-sorted table ends the ready mosaic.
    m_state.MosaicReady = false;
    if (ColorForm *editor = tableEditorOf(this)) {
        // The editor gets a plain table reload, or the palette caption built from language text
        // 223 when a palette mark is set.
        if (m_state.PaletteMark.isEmpty())
            editor->tableReplaced();
        else
            editor->paletteReplaced(QStringLiteral("Tegulor - ") + m_state.texts.it(223) + QStringLiteral(": ")
                                    + m_state.PaletteMark);
    }
    afterTableLoad();
    runLibraryType();
}

void MainWindow::OpenTable()
{
    // GuiDialogs' qtFilter turns this filter into "Colour tables (*.xml)".
    const QString path = m_dialogs.chooseOpenFile(QStringLiteral("Open file"), m_state.folders.ColourTablesFolder,
                                                  QStringLiteral("Colour tables (*.xml)|*.xml"));
    // An empty path means the box was cancelled, and nothing changes.
    if (path.isEmpty())
        return;
    tegulor::OpenTable(m_state, path, m_dialogs);
    if (ColorForm *editor = tableEditorOf(this))
        editor->tableReplaced();
    afterTableLoad();
    runLibraryType();
}

// "Save table as ...": the current table written with the writer of its kind
// under a new name, which becomes the current table. A failed write is
// logged by the writer and leaves the current table as it was. With the
// colour table editor it is the editor's "Save as ...": its edits are saved
// too, and the written table is loaded.
void MainWindow::SaveTable()
{
    if (ColorForm *editor = tableEditorOf(this)) {
        editor->SaveAsNewTable();
        return;
    }
    QString path = m_dialogs.chooseSaveFile(QStringLiteral("Save file"), m_state.folders.ColourTablesFolder,
                                            QStringLiteral("Colour tables (*.xml)|*.xml"));
    if (path.isEmpty())
        return;
    // ".xml" is added when missing. "table" becomes "table.xml", while "T.XML" is kept as it is.
    if (!path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        path += QStringLiteral(".xml");
    if (!WriteCurrentTable(m_state, path))
        return;
    // The old name is kept in OldDataFile before the new file becomes the current table.
    m_state.OldDataFile = m_state.DataFile;
    m_state.DataFile = path;
}

void MainWindow::applyLibraryKind()
{
    const BrickLibrary &lib = m_state.library;
    const LibraryKind kind = lib.kind();
    const bool beads = kind == LibraryKind::Beads;
    const bool ministeck = kind == LibraryKind::Ministeck;
    // " Pictures" keeps its place for every kind; the kind decides whether
    // it is enabled (updateCommandStates).
    m_ui->PictureBtn->setVisible(true);
    m_ui->BeadsBtn->setVisible(beads);
    m_ui->MiniCostBtn->setVisible(ministeck);
    // The radio button for the kind is checked. Pegboard and unknown kinds leave the earlier check
    // in place.
    switch (lib.kind()) {
    case LibraryKind::Lego: m_ui->RBLego->setChecked(true); break;
    case LibraryKind::Duplo: m_ui->RBDuplo->setChecked(true); break;
    case LibraryKind::Ministeck: m_ui->RBMinisteck->setChecked(true); break;
    case LibraryKind::Beads: m_ui->RBBeads->setChecked(true); break;
    case LibraryKind::Pegboard:
    case LibraryKind::Unknown: break;
    }
    m_ui->TypePanel->setText(m_state.TypeLabel);
}

void MainWindow::runLibraryType()
{
    // The library type is set first. Then the size handling runs as if HorSize had changed, and
    // the option controls and texts follow.
    SizingContext ctx = m_state.sizingContext();
    SetLibraryType(ctx);
    SizeChange(ctx, SizeSender::HorSize);
    refreshOptionControls();
    showSizing();
}

void MainWindow::showSizing()
{
    if (m_state.Activated) {
        // Every change of the grid ends here: the texts tell the grid that
        // stands now (a typed size, the automatic height, a run), in the
        // language now loaded.
        SizingContext ctx = m_state.sizingContext();
        UpdateSizeTexts(ctx);
    }
    const StudGridSizing &s = m_state.sizing;
    auto setLimits = [](QSpinBox *spin, const SpinLimits &limits) {
        if (!spin)
            return;
        // Changing a range can clamp the value and emit valueChanged. The blocker keeps that from
        // reaching the bindings.
        const QSignalBlocker blocker(spin);
        spin->setRange(limits.Min, limits.Max);
        spin->setSingleStep(limits.Step);
    };
    setLimits(findChild<QSpinBox *>(QStringLiteral("HorSize")), s.HorSizeLimits);
    setLimits(findChild<QSpinBox *>(QStringLiteral("VerSize")), s.VerSizeLimits);
    setLimits(findChild<QSpinBox *>(QStringLiteral("MultSpin")), s.MultSpinLimits);
    if (auto *base = findChild<QComboBox *>(QStringLiteral("BaseBox")); base && !s.BaseBoxItems.isEmpty()) {
        const QSignalBlocker blocker(base);
        // The items are replaced only when they differ from the list, so an unchanged list keeps
        // its current choice.
        if (base->count() != s.BaseBoxItems.size()
            || [&]() {
                   for (int i = 0; i < base->count(); ++i)
                       if (base->itemText(i) != s.BaseBoxItems.at(i))
                           return true;
                   return false;
               }()) {
            base->clear();
            base->addItems(s.BaseBoxItems);
        }
        base->setMinimumWidth(s.BaseBoxWidth);
    }
    auto enable = [this](const char *name, bool on) {
        if (QWidget *w = findChild<QWidget *>(QString::fromLatin1(name)))
            w->setEnabled(on);
    };
    if (QWidget *peg = findChild<QWidget *>(QStringLiteral("PegBox")))
        peg->setVisible(s.PegBoxVisible);
    // A photo mosaic drawn with pictures has no studs to shade.
    enable("CB3D", s.CB3DEnabled && !m_state.options.RBUsePict);
    enable("CBSideways", s.CBSidewaysEnabled);
    enable("CBAutoSize", s.CBAutoSizeEnabled);
    enable("CBAutoCrop", s.CBAutoCropEnabled);
    enable("VerSize", s.VerSizeEnabled);
    // An empty Label7 text from the sizing leaves the label as it was. A warning shows it in red.
    if (auto *label7 = findChild<QLabel *>(QStringLiteral("Label7")); label7 && !s.Label7.isEmpty()) {
        label7->setText(s.Label7);
        label7->setStyleSheet(s.Label7Warning ? QStringLiteral("color: red") : QString());
    }
    if (!s.SizePanel.isEmpty())
        m_ui->SizePanel->setText(s.SizePanel);
    // The bindings reload last, so the controls show the values the sizing has just produced.
    refreshOptionControls();
    drawLibraryChart();
}

// --- Option panels ------------------------------------------------------------

void MainWindow::ChangeTab()
{
    QObject *from = sender();
    if (!from)
        return;
    for (const PanelRow &row : kToolPanels) {
        // The sender's objectName picks the panel. A sender with no row is ignored.
        if (from->objectName() == QLatin1String(row.sender)) {
            changeTab(row.number);
            return;
        }
    }
}

void MainWindow::changeTab(int number)
{
    m_panels->changeTab(number);
}

void MainWindow::ChangeData()
{
    changeData();
}

void MainWindow::changeData()
{
    m_panels->changeData();
}

void MainWindow::refreshOptionControls()
{
    // Each binding loads its controls from the options. Then the follow-me label follows its check
    // box.
    for (OptionBindings *b : m_bindings)
        b->load();
    ShowFollowMeLabel();
}

// --- Window --------------------------------------------------------------------

void MainWindow::applySkin(int index)
{
    // The index is normalized by ValidSkin and stored back before the skin is applied.
    m_state.options.SkinIndex = ValidSkin(index);
    ApplySkin(m_state.options.SkinIndex);
}

void MainWindow::ChangeSkin()
{
    bool ok = false;
    const QStringList names = SkinNames();
    // The menu caption without its '&' serves as both title and prompt. The list is not editable,
    // and the current skin is preselected.
    const QString chosen = QInputDialog::getItem(this, CaptionOf(action("skin1")).remove(QLatin1Char('&')),
                                                 CaptionOf(action("skin1")).remove(QLatin1Char('&')), names,
                                                 ValidSkin(m_state.options.SkinIndex), false, &ok);
    if (ok)
        applySkin(static_cast<int>(names.indexOf(chosen)));
}

void MainWindow::ShowDateTime()
{
    const QString date = DatePanelText(QDateTime::currentDateTime());
    setPanelText(m_ui->DatePanel, date);
    m_ui->RAMPanel->setText(MemoryPanelText(WorkingSetBytes(), AvailablePhysicalBytes()));
    // processEvents runs once per tick after the panels change, so they repaint during long
    // stages.
    QCoreApplication::processEvents();
}

void MainWindow::setPanelText(QLabel *panel, const QString &text)
{
    panel->setText(text);
    // The width depends only on the text. The font then shrinks, 1 pixel at a time and not below 8
    // pixels, until the text plus the frame fits. Example: 110 pixels of text at 12 px in a width
    // of 100 with a frame of 4 tries 11 px, then 10 px, and so on.
    const int width = PanelWidthFor(text);
    panel->setFixedWidth(width);
    // The panel's width is fixed by the text's length; the font shrinks
    // until the text fits in it.
    QFont font = m_ui->StatusBar->font();
    const int frame = 2 * panel->frameWidth() + 2;
    for (int px = QFontInfo(font).pixelSize(); px > 8; --px) {
        if (QFontMetrics(font).horizontalAdvance(text) + frame <= width)
            break;
        font.setPixelSize(px - 1);
    }
    panel->setFont(font);
}

void MainWindow::HideLeftPanel()
{
    // Collapsing leaves a 5-pixel strip. Label22 shows ">" to open the panel again.
    m_leftPanelCollapsed = !m_leftPanelCollapsed;
    if (m_leftPanelCollapsed) {
        m_ui->Leftpanel->setFixedWidth(5);
        m_ui->Label22->setText(QStringLiteral(">"));
    } else {
        m_ui->Leftpanel->setFixedWidth(m_leftPanelWidth);
        m_ui->Label22->setText(QStringLiteral("<"));
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A left release on Label22 toggles the panel and is consumed. Other events go on as usual.
    if (watched == m_ui->Label22 && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            HideLeftPanel();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ShowFollowMeLabel()
{
    m_ui->BrickLbl->setVisible(m_ui->CBShowLabel->isChecked());
}

void MainWindow::ZoomBarChange()
{
    // The slider's whole-number value becomes the zoom percent.
    m_ui->Img_R->setZoom(m_ui->ZoomBar->value());
}

void MainWindow::ZoomToFit()
{
    // Down, never up: a zoom rounded up would not fit and bring a scroll bar.
    const int fit = static_cast<int>(std::floor(m_ui->Img_R->fitZoom()));
    m_ui->Img_R->setZoom(fit);
    // The bar only shows the zoom; a fit beyond its range must not be clamped.
    const QSignalBlocker blocker(m_ui->ZoomBar);
    // The blocker keeps ZoomBarChange from setting the clamped value as the zoom. A fit of 5 with
    // a bar minimum of 10 leaves the zoom at 5 and the bar at 10.
    m_ui->ZoomBar->setValue(std::clamp(fit, m_ui->ZoomBar->minimum(), m_ui->ZoomBar->maximum()));
}

void MainWindow::ZoomTo100()
{
    m_ui->Img_R->setZoom(100);
    // setValue triggers ZoomBarChange, and that second setZoom(100) returns at once because the
    // zoom is already 100.
    m_ui->ZoomBar->setValue(100);
}

void MainWindow::placeMaximized()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // The window is not put in the maximized state. It fills the screen's available area less 6
    // pixels on each side.
    setWindowState(Qt::WindowNoState);
    setGeometry(area.adjusted(6, 6, -6, -6));
}

void MainWindow::SetScreenSize()
{
    // The item is a check item: the trigger has toggled its mark.
    const bool checked = action("Startmaximized1")->isChecked();
    // The option follows the check mark, and the window is placed to match.
    m_state.options.ScreenSize = checked;
    if (checked)
        placeMaximized();
    else
        showNormal();
}

void MainWindow::FormResize()
{
    sizeColourList();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void MainWindow::fillRecentPictureMenu()
{
    QMenu *menu = m_ui->Openpicture1;
    menu->clear();
    delete m_recentGroup;
    m_recentGroup = new QActionGroup(this);
    m_recentGroup->setExclusive(true);
    const bool live = !pendingHandlers().contains(QStringLiteral("OpenOldPicture"));
    for (int k = 1; k <= m_state.RecentPictures.size(); ++k) {
        // Items are numbered from 1. The first is checked, and recentIndex carries the number to
        // OpenOldPicture.
        QAction *item = menu->addAction(RecentPictureList::caption(k, m_state.RecentPictures.at(k - 1)));
        item->setObjectName(QStringLiteral("Recent_%1").arg(k));
        item->setCheckable(true);
        item->setChecked(k == 1);
        item->setEnabled(live);
        item->setProperty("recentIndex", k);
        m_recentGroup->addAction(item);
        connect(item, &QAction::triggered, this, &MainWindow::OpenOldPicture);
    }
}

// --- Folders, results, about, help ---------------------------------------------

void MainWindow::OpenFolders()
{
    QObject *from = sender();
    if (!from)
        return;
    // The sender's objectName picks the folder. Any other sender leaves it empty, and nothing
    // opens.
    const QString name = from->objectName();
    const AppFolders &f = m_state.folders;
    QString folder;
    if (name == QLatin1String("OpenProjFldr"))
        folder = f.ProjectsFolder;
    else if (name == QLatin1String("OpenSourcefolder1"))
        folder = f.SourceFolder;
    else if (name == QLatin1String("OpenBricksfolder1"))
        folder = f.BricksFolder;
    else if (name == QLatin1String("OpenResultsfolder1"))
        folder = f.ResultFolder;
    if (!folder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void MainWindow::setSavedMosaic(const QString &file)
{
    m_savedMosaic = file;
    // Showmosaic1 is enabled by a non-empty saved file.
    updateCommandStates();
}

void MainWindow::setSavedSpreadsheet(const QString &folder, const QString &fileName)
{
    m_spreadsheetFolder = folder;
    m_spreadsheetFile = fileName;
    updateCommandStates();
}

void MainWindow::ShowMosaicResult()
{
    if (!m_savedMosaic.isEmpty())
        m_pictures->showSavedMosaic(m_savedMosaic);
}

void MainWindow::ShowSpreadsheetResult()
{
    // The workbook saved last; failing that, its ".xlsx" form in the same
    // folder.
    const QFileInfo name(m_spreadsheetFile);
    // Example: "mosaic.xls" tries folder/mosaic.xls, then folder/mosaic.xlsx. When neither exists
    // nothing happens.
    QString file = m_spreadsheetFolder + QLatin1Char('/') + name.fileName();
    if (!QFileInfo::exists(file))
        file = m_spreadsheetFolder + QLatin1Char('/') + name.completeBaseName() + QStringLiteral(".xlsx");
    if (!QFileInfo::exists(file))
        return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        m_dialogs.error(QStringLiteral("No program is associated with the file type of ") + file);
}

void MainWindow::AboutUs()
{
    // A new box is made for each call, parented to the window and showing language text 109.
    auto *about = new AboutBox(m_state.texts.it(109), this);
    about->show();
}

void MainWindow::ShowHelp()
{
    // Help opens the shipped index page in the system's viewer.
    QDesktopServices::openUrl(QUrl::fromLocalFile(ShippedFile(QStringLiteral("help/index.html"))));
}

// --- Closing -----------------------------------------------------------------------

void MainWindow::writeSettings()
{
    // The program settings and the Gridart settings are written to the settings file, and the flag
    // checked by the destructor is set.
    WriteSettings(m_state);
    WriteGridartSettingsFile(m_state.folders.settingsFile(), m_state.gridart);
    m_settingsWritten = true;
}

void MainWindow::closeFloatingWindows()
{
    m_panels->closeToolWindow();
    // The start-up notice closes only while it has not been dismissed.
    if (m_notice && !m_state.options.NoticeDismissed)
        m_notice->close();
    if (QWidget *bricklink = secondaryWindow(QStringLiteral("TForm4")))
        bricklink->close();
    if (FloatingWindow *pages = m_bricklink->panel()->window(); pages && pages->isOpen())
        pages->close();
    m_panels->closePreferencesWindow();
    if (m_paint->windowOpen())
        m_paint->paintWindow()->close();
}

// The web update window closes first, then the floating windows, and the settings are written
// last.
void MainWindow::FormClose()
{
    m_webUpdate->closeWindow();
    closeFloatingWindows();
    writeSettings();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    FormClose();
    // The close is accepted. Each live secondary window is then closed with it.
    event->accept();
    // The other windows live as long as the main window.
    for (const QPointer<QWidget> &w : m_secondary) {
        if (w)
            w->close();
    }
}

void MainWindow::ExitClick()
{
    // close() runs closeEvent, and its FormClose writes the settings and closes the floating
    // windows once more. quit then ends the event loop.
    writeSettings();
    closeFloatingWindows();
    m_exiting = true;
    close();
    QCoreApplication::quit();
}

// --- Picture, mosaic and results ---------------------------------------------------

void MainWindow::OpenNewPicture()
{
    m_pictures->openNewPicture();
}

void MainWindow::OpenOldPicture()
{
    if (auto *item = qobject_cast<QAction *>(sender()))
        m_pictures->openOldPicture(item->property("recentIndex").toInt());
}

void MainWindow::openStartPicture(const QString &file)
{
    // Before activation, the file waits in m_startPicture, and FormActivate opens it at the end.
    if (activated())
        m_pictures->openNewPicture(file);
    else
        m_startPicture = file;
}

void MainWindow::SaveFinalMosaic()
{
    m_pictures->saveFinalMosaic();
}

void MainWindow::CreateMosaic()
{
    // A video mosaic in the making holds the program's mosaic machinery.
    if (m_state.VideoRunning)
        return;
    m_mosaic->createOrCancel();
}

void MainWindow::ShowBuilder()
{
    if (auto *builder = qobject_cast<BuilderForm *>(secondaryWindow(QStringLiteral("TForm3"))))
        builder->showBuilder(m_mosaic->lastResult().mosaic, m_dialogs);
}

void MainWindow::ShowCostForm()
{
    const QObject *from = sender();
    // The flag is true only for CostBtn. AmountBtn and menu items pass false.
    m_mosaic->showCostForm(from && from->objectName() == QLatin1String("CostBtn"));
}

// --- Colour table editor and CSV ------------------------------------------------

void MainWindow::OpenColorsInterface()
{
    if (ColorForm *editor = tableEditorOf(this)) {
        // The editor is given the main window's client height before it opens.
        editor->setMainClientHeight(clientHeight());
        editor->OpenColorsInterface(this);
    }
}

void MainWindow::ConvertToCsv()
{
    // The CSV path is derived from the current table file.
    ExportTableCsv(m_state.library, m_state.DataFile, CsvPathFor(m_state.DataFile), m_state.texts, m_dialogs);
}

void MainWindow::OpenAsCsv()
{
    const QString path = m_dialogs.chooseOpenFile(QStringLiteral("Open CSV file"), m_state.folders.ColourTablesFolder,
                                                  QStringLiteral("CSV files (*.csv)|*.csv"));
    if (path.isEmpty())
        return;
    ColorForm *editor = tableEditorOf(this);
    // The editor's tables are passed only when the editor exists. A failed import changes nothing
    // further here.
    if (!ImportTableCsvFile(path, m_state.library, m_state.DataFile, m_state.texts, m_dialogs,
                            editor ? &editor->editor() : nullptr)
             .ok())
        return;
    // Shades are recomputed from DepthSpin and ShadeEdit before the list is refilled.
    m_state.shades = ComputeShades(m_state.library, m_state.options.DepthSpin, m_state.options.ShadeEdit);
    refreshColourList();
}

// --- Commands of features that are not built yet -----------------------------------
// Each stays disabled (pendingHandlers) until its feature arrives.

void MainWindow::PrintMosaic()
{
    const MosaicResult &result = m_mosaic->lastResult().mosaic;
    // Without a ready and valid mosaic there is nothing to print.
    if (!m_state.MosaicReady || !result.valid)
        return;
    auto *form = qobject_cast<PrintOptionsForm *>(secondaryWindow(QStringLiteral("TForm5")));
    if (!form)
        return;
    // The print form is set up with the rendered mosaic picture before it is shown and raised.
    form->FormInitiate(result.Pictures.Rendered);
    form->show();
    form->raise();
}
void MainWindow::SaveAsXLSX()
{
    const MosaicResult &result = m_mosaic->lastResult().mosaic;
    if (!result.valid) {
        m_dialogs.inform(QStringLiteral("There is no mosaic to save yet."));
        return;
    }
    const QString folder = m_state.folders.DocumentsFolder;
    const QString file = m_dialogs.chooseSaveFile(QStringLiteral("Save file"), folder,
                                                  QStringLiteral("All Excel files (*.xls;*.xlsx)|*.xls;*.xlsx"));
    if (file.isEmpty())
        return;
    // An empty result means nothing was written. Otherwise the written file's folder and name
    // enable Openxls1.
    const QString written = SpreadsheetCommands(m_state, m_dialogs).writeOpen(result, file);
    if (!written.isEmpty())
        setSavedSpreadsheet(QFileInfo(written).path(), QFileInfo(written).fileName());
}
void MainWindow::PrintSpecial()
{
    // Nothing to print before a mosaic stands.
    const MosaicResult &result = m_mosaic->lastResult().mosaic;
    if (!m_state.MosaicReady || !result.valid)
        return;
    if (result.isPegboard()) {
        // A pegboard's blueprint has no choices to make: written and opened at once.
        const QString path = BlueprintPathFor(m_state, &result);
        const PdfPaper paper = PdfBlueprintOptionsFrom(m_state.options, QString()).Paper;
        // A blueprint that cannot be written stops here. One that is written but cannot be opened
        // logs E038.
        if (WritePegboardBlueprint(result, path, m_state.texts, paper) && !OpenWithDesktop(path))
            WriteLog("Error E038");
        return;
    }
    // For other mosaics, the print panel is shown and then asked to work out its pages.
    changeTab(7);
    if (auto *panel = findChild<DockPrintPanel *>(QStringLiteral("DockPrint")))
        panel->CalculateSpecialPages();
}
void MainWindow::GridartSavePainting()
{
    if (auto *panel = findChild<DockGridartPanel *>(QStringLiteral("DockGridart")))
        panel->GridartSavePainting();
}
void MainWindow::OpenVideoFile()
{
    if (auto *panel = findChild<DockVidPanel *>(QStringLiteral("DockVid")))
        panel->OpenVideoFile();
}

DockVidPanel *MainWindow::createVideoPanel(QWidget *home)
{
    auto *panel = new DockVidPanel(m_state, m_dialogs, home);
    // A frame that cannot be loaded is told by the panel (message 244).
    panel->loadAsSource = [this](const QString &file) { return m_pictures->loadPicture(file, false); };
    // Each converted frame replaces the source view when it is not null, and the result view in
    // RGB32 form.
    connect(panel, &DockVidPanel::frameConverted, this, [this](const QImage &source, const QImage &mosaic) {
        if (auto *view = findChild<ImageView *>(QStringLiteral("Img_L")); view && !source.isNull())
            view->setImage(source);
        if (!mosaic.isNull())
            m_ui->Img_R->setImage(mosaic.convertToFormat(QImage::Format_RGB32));
    });
    // At the end of a run, the source view shows the working source and its chart is redrawn.
    // Command states follow each change of running, including MosaicBtn, which reads VideoRunning.
    connect(panel, &DockVidPanel::runningChanged, this, [this](bool running) {
        if (!running) {
            // The source picture now is the last frame converted.
            if (auto *view = findChild<ImageView *>(QStringLiteral("Img_L")))
                view->setImage(m_state.source.Working);
            m_pictures->drawPictureChart();
        }
        updateCommandStates();
    });
    return panel;
}
void MainWindow::OpenProject()
{
    ProjectCommands(*this).openProject();
}
void MainWindow::SaveAsProject()
{
    ProjectCommands(*this).saveAsProject();
}
void MainWindow::GridartSaveProject()
{
    if (auto *panel = findChild<DockGridartPanel *>(QStringLiteral("DockGridart")))
        panel->GridartSaveProject();
}
void MainWindow::GridartOpenProject()
{
    if (auto *panel = findChild<DockGridartPanel *>(QStringLiteral("DockGridart")))
        panel->GridartOpenProject();
}

DockGridartPanel *MainWindow::createGridartPanel(QWidget *home)
{
    // The painting view stands beside the result view and takes its place
    // while the panel is shown.
    auto *panel = new DockGridartPanel(m_state, m_dialogs, GridartView::createBeside(m_ui->Img_R), home);
    panel->activated = [this]() { return activated(); };
    panel->openAsNewPicture = [this](const QString &file) { return m_pictures->openNewPicture(file); };
    // The file name is recorded as the source file before it is loaded with true as the second
    // argument.
    panel->loadAsSource = [this](const QString &file) {
        m_state.SourceFile = file;
        return m_pictures->loadPicture(file, true);
    };
    // A change of grid sizes reloads the option controls and the size texts.
    panel->sizesChanged = [this]() {
        refreshOptionControls();
        showSizing();
    };
    // The shortcut belongs to the main window, so Ctrl+Z reaches UndoGridart while that window is
    // active, whether or not the panel is shown.
    auto *undo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), this);
    connect(undo, &QShortcut::activated, panel, &DockGridartPanel::UndoGridart);
    return panel;
}
void MainWindow::ShowBricklinkColorTable()
{
    m_bricklink->ShowBricklinkColorTable();
}
void MainWindow::ExportWantedList()
{
    m_bricklink->ExportWantedList();
}
void MainWindow::ShowBricklinkPanel()
{
    m_bricklink->ShowBricklinkPanel();
}
void MainWindow::ShowStandardPalette()
{
    m_paint->ShowStandardPalette();
}
void MainWindow::ShowAnalysisForm()
{
    // The analysis form receives the main window itself.
    if (auto *form = qobject_cast<AnalysisForm *>(secondaryWindow(QStringLiteral("TForm6"))))
        form->ShowAnalysisForm(*this);
}
void MainWindow::ShowWebUpdate()
{
    // The web update window opens with false as its only argument.
    m_webUpdate->ShowWebUpdate(false);
}

} // namespace tegulor::ui
