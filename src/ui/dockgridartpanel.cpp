/*
 * Builds the Gridart panel in code and keeps three things in step: the controls, the gridart
 * settings in AppState and the GridartPainting member. A slider, quota or type change first copies
 * the control values into the settings and refreshes the labels. Only when the activated callback
 * returns true does it then push the settings to the painting, regenerate or recolour it, and show
 * it in the view. Presses and releases on the view become recolour, cut or merge edits, chosen by
 * the mode buttons. An event filter turns clicks on the swatch labels into colour choices and
 * tracks the Control key for the cut cursor. Saving, opening and transferring go through the
 * Dialogs object and the callbacks that the window sets.
 */
#include "ui/dockgridartpanel.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "modes/gridartbitmap.h"
#include "modes/gridartproject.h"
#include "ui/gridartview.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <ctime>

namespace tegulor::ui {

namespace {

// Object names of the five quota spin boxes. Index q here also indexes Quotas in the settings.
const char *const kQuotaNames[5] = {"RedGridart", "BlueGridart", "YellowGridart", "WhiteGridart", "BlackGridart"};

// Sets the Qt object name and returns the same pointer, so a widget can be created and named in
// one expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A horizontal slider whose range is the GridartRange's lo to hi.
QSlider *slider(QWidget *parent, const char *name, GridartRange range)
{
    auto *s = named(new QSlider(Qt::Horizontal, parent), name);
    s->setRange(range.lo, range.hi);
    return s;
}

} // namespace

DockGridartPanel::DockGridartPanel(AppState &state, Dialogs &dialogs, GridartView *view, QWidget *parent)
    : QWidget(parent), m_state(state), m_dialogs(dialogs), m_view(view),
      m_painting(static_cast<std::uint64_t>(std::time(nullptr)))
{
    setObjectName(QStringLiteral("DockGridart"));
    // build must run first, because loadControls writes through the widget pointers that build
    // creates.
    build();
    loadControls();
    // The canvas at the mosaic's size; nothing is generated before the first
    // activation.
    m_painting.setSettings(m_state.gridart);
    // HorSize and VerSize are rounded to give whole canvas dimensions.
    m_painting.setCanvasSize(Round(m_state.options.HorSize), Round(m_state.options.VerSize));
    if (m_view) {
        connect(m_view, &GridartView::canvasPressed, this, &DockGridartPanel::canvasPressed);
        // The release modifiers are dropped, because canvasReleased needs only the point.
        connect(m_view, &GridartView::canvasReleased, this,
                [this](const QPoint &p, Qt::KeyboardModifiers) { canvasReleased(p); });
        // Filtering both the view and its viewport is what lets eventFilter follow Control presses
        // and releases for the cut cursor.
        m_view->installEventFilter(this);
        m_view->viewport()->installEventFilter(this);
    }
    // retranslate replaces the built-in English captions only where a text exists.
    // GridartSetCursor then sets the cursor for the starting Recolour mode.
    retranslate();
    GridartSetCursor();
}

void DockGridartPanel::build()
{
    auto *grid = new QGridLayout(this);
    int row = 0;
    m_type1 = named(new QRadioButton(QStringLiteral(" Type 1"), this), "RBType1");
    m_type2 = named(new QRadioButton(QStringLiteral(" Type 2"), this), "RBType2");
    grid->addWidget(m_type1, row, 0);
    grid->addWidget(m_type2, row++, 1);
    // Each Bar ties a slider member and its label member to their object names and the settings
    // range. The loop fills the members through these pointers-to-pointers.
    struct Bar {
        QSlider **slider;
        QLabel **label;
        const char *name;
        const char *labelName;
        GridartRange range;
    } bars[] = {
        {&m_gridSize, &m_gridLbl, "GridSize", "GridSizeLbl", GridartSettings::GridSizeRange},
        {&m_minBar, &m_minLbl, "MinBar", "MinLbl", GridartSettings::MinBarRange},
        {&m_widthBar, &m_widthLbl, "WidthBar", "WidthLbl", GridartSettings::WidthBarRange},
        {&m_iterBar, &m_iterLbl, "IterBar", "IterLbl", GridartSettings::IterBarRange},
        {&m_ratioBar, &m_ratioLbl, "RatioBar", "RatioLbl", GridartSettings::RatioBarRange},
        {&m_maxCellBar, &m_maxCellLbl, "MaxCellBar", "MaxCellLbl", GridartSettings::MaxCellBarRange},
    };
    for (const Bar &b : bars) {
        *b.label = named(new QLabel(this), b.labelName);
        *b.slider = slider(this, b.name, b.range);
        grid->addWidget(*b.label, row, 0);
        grid->addWidget(*b.slider, row++, 1);
        // All six sliders share GridartBarChange, which reads every slider, not only the one that
        // moved.
        connect(*b.slider, &QSlider::valueChanged, this, &DockGridartPanel::GridartBarChange);
    }
    // The quota boxes are laid out in rows of three: q 0 to 2 go in the current row, q 3 and 4 in
    // the next. For example, q = 4 lands in row + 1, column 1.
    for (int q = 0; q < 5; ++q) {
        m_quotas[q] = named(new QSpinBox(this), kQuotaNames[q]);
        m_quotas[q]->setRange(GridartSettings::QuotaRange.lo, GridartSettings::QuotaRange.hi);
        m_quotas[q]->setSuffix(QStringLiteral("%"));
        grid->addWidget(m_quotas[q], row + q / 3, q % 3);
        connect(m_quotas[q], &QSpinBox::valueChanged, this, &DockGridartPanel::GridartColourChange);
    }
    // The quotas use two rows. The sum label takes the free third cell of the second quota row
    // (row - 1, column 2).
    row += 2;
    m_sumLbl = named(new QLabel(this), "SumLbl");
    grid->addWidget(m_sumLbl, row - 1, 2);
    m_merge = named(new QCheckBox(QStringLiteral(" Pre-merge areas"), this), "CBMerge");
    m_edge = named(new QCheckBox(QStringLiteral(" Draw edge line"), this), "CBEdge");
    m_grid = named(new QCheckBox(QStringLiteral(" Cut to grid"), this), "CBGrid");
    grid->addWidget(m_merge, row, 0);
    grid->addWidget(m_edge, row, 1);
    grid->addWidget(m_grid, row++, 2);
    m_cut = named(new QRadioButton(QStringLiteral(" Cut"), this), "RBCut");
    m_recolourMode = named(new QRadioButton(QStringLiteral(" Recolour"), this), "RBRecolor");
    m_mergeMode = named(new QRadioButton(QStringLiteral(" Merge"), this), "RBMerge");
    // With their own parent widget, the three mode buttons form an exclusive group apart from the
    // Type 1 and Type 2 buttons, which share the panel as parent.
    auto *modes = new QWidget(this); // its own group of radio buttons
    auto *modeLayout = new QHBoxLayout(modes);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton *b : {m_cut, m_recolourMode, m_mergeMode}) {
        b->setParent(modes);
        modeLayout->addWidget(b);
        // Both the button turned off and the button turned on fire toggled, so the cursor is reset
        // on each mode change.
        connect(b, &QRadioButton::toggled, this, &DockGridartPanel::GridartSetCursor);
    }
    m_recolourMode->setChecked(true);
    grid->addWidget(modes, row++, 0, 1, 3);

    // Swatches: Shape1..7 the painting's colours, Shape8..12 the recolour
    // palette, Shape0 the marker beside the chosen recolour colour.
    auto *swatches = new QWidget(this);
    swatches->setMinimumHeight(56);
    // Labels 1 to 7 form the top row at x = 4 + (n - 1) * 26, and labels 8 to 12 the bottom row at
    // x = 10 + (n - 8) * 26, all 22 by 22. For example, Shape9 sits at x 36, y 30. Label 0 gets
    // its place later, in updateSwatches.
    for (int n = 0; n <= 12; ++n) {
        m_shapes[n] = named(new QLabel(swatches), QStringLiteral("Shape%1").arg(n).toLatin1().constData());
        m_shapes[n]->setAutoFillBackground(true);
        m_shapes[n]->setFrameShape(QFrame::Box);
        // Presses on the swatches are handled in eventFilter.
        m_shapes[n]->installEventFilter(this);
        if (n >= 1 && n <= 7)
            m_shapes[n]->setGeometry(4 + (n - 1) * 26, 2, 22, 22);
        else if (n >= 8)
            m_shapes[n]->setGeometry(10 + (n - 8) * 26, 30, 22, 22);
    }
    m_shapes[0]->resize(4, 22);
    grid->addWidget(swatches, row++, 0, 1, 3);

    m_reset = named(new QPushButton(QStringLiteral("Reset"), this), "ResetImg");
    m_create = named(new QPushButton(QStringLiteral("Create painting"), this), "GridartCreateBtn");
    m_undo = named(new QPushButton(QStringLiteral("Undo"), this), "UndoBtn");
    m_save = named(new QPushButton(QStringLiteral("Save Gridart"), this), "SaveGridartBtn");
    m_transfer = named(new QPushButton(QStringLiteral("Use as source"), this), "TransferBtn");
    grid->addWidget(m_reset, row, 0);
    grid->addWidget(m_create, row, 1);
    grid->addWidget(m_undo, row++, 2);
    grid->addWidget(m_save, row, 0);
    grid->addWidget(m_transfer, row++, 1);
    grid->setRowStretch(row, 1);

    connect(m_type1, &QRadioButton::toggled, this, &DockGridartPanel::GridartSetType);
    // The checkboxes write their settings at once but regenerate nothing.
    connect(m_merge, &QCheckBox::toggled, this, [this](bool on) { m_state.gridart.CBMerge = on; });
    connect(m_edge, &QCheckBox::toggled, this, [this](bool on) { m_state.gridart.CBEdge = on; });
    connect(m_grid, &QCheckBox::toggled, this, [this](bool on) { m_state.gridart.CBGrid = on; });
    // "Create painting" reuses GridartBarChange, so it regenerates from the current sliders, but
    // only when activated.
    connect(m_create, &QAbstractButton::clicked, this, &DockGridartPanel::GridartBarChange);
    // Reset changes only the stored colours and the swatches. The painting is not recoloured here.
    connect(m_reset, &QAbstractButton::clicked, this, &DockGridartPanel::GridartResetColours);
    connect(m_undo, &QAbstractButton::clicked, this, &DockGridartPanel::UndoGridart);
    connect(m_save, &QAbstractButton::clicked, this, &DockGridartPanel::GridartSaveProject);
    connect(m_transfer, &QAbstractButton::clicked, this, &DockGridartPanel::TransferPainting);
}

void DockGridartPanel::loadControls()
{
    // m_loading makes the change slots return early. The QSignalBlockers also silence the sliders,
    // spin boxes and type buttons, but not the checkboxes, whose lambdas run and write back the
    // same values.
    m_loading = true;
    const GridartSettings &s = m_state.gridart;
    const std::pair<QSlider *, int> values[] = {{m_gridSize, s.GridSize}, {m_widthBar, s.WidthBar},
                                                {m_ratioBar, s.RatioBar}, {m_minBar, s.MinBar},
                                                {m_iterBar, s.IterBar},   {m_maxCellBar, s.MaxCellBar}};
    for (const auto &[bar, value] : values) {
        const QSignalBlocker block(bar);
        bar->setValue(value);
    }
    for (int q = 0; q < 5; ++q) {
        const QSignalBlocker block(m_quotas[q]);
        m_quotas[q]->setValue(s.Quotas[static_cast<size_t>(q)]);
    }
    {
        const QSignalBlocker b1(m_type1), b2(m_type2);
        // Any Type other than 2 shows as Type 1.
        m_type1->setChecked(s.Type != 2);
        m_type2->setChecked(s.Type == 2);
    }
    m_merge->setChecked(s.CBMerge);
    m_edge->setChecked(s.CBEdge);
    m_grid->setChecked(s.CBGrid);
    // The iteration and ratio controls are enabled only when Type is not 2.
    for (QWidget *w : {static_cast<QWidget *>(m_iterBar), static_cast<QWidget *>(m_ratioBar),
                       static_cast<QWidget *>(m_iterLbl), static_cast<QWidget *>(m_ratioLbl)})
        w->setEnabled(s.Type != 2);
    m_loading = false;
    // Labels and swatches are refreshed after m_loading is cleared, from the settings just loaded.
    updateLabels();
    updateSwatches();
}

void DockGridartPanel::retranslate()
{
    const InterfaceTexts &t = m_state.texts;
    // A button keeps its current caption when text n is empty. The radio buttons and checkboxes
    // get a leading space, as their built-in captions have.
    auto caption = [&](QAbstractButton *b, int n, const QString &prefix) {
        if (!t.it(n).isEmpty())
            b->setText(prefix + t.it(n));
    };
    caption(m_type1, 402, QStringLiteral(" "));
    caption(m_type2, 401, QStringLiteral(" "));
    caption(m_recolourMode, 403, QStringLiteral(" "));
    caption(m_mergeMode, 404, QStringLiteral(" "));
    caption(m_cut, 405, QStringLiteral(" "));
    caption(m_merge, 408, QStringLiteral(" "));
    caption(m_edge, 409, QStringLiteral(" "));
    caption(m_grid, 410, QStringLiteral(" "));
    caption(m_undo, 411, QString());
    caption(m_transfer, 412, QString());
    caption(m_create, 413, QString());
    caption(m_save, 414, QString());
    // The slider labels include language texts, so they are rebuilt too.
    updateLabels();
}

void DockGridartPanel::updateLabels()
{
    const InterfaceTexts &t = m_state.texts;
    const GridartSettings &s = m_state.gridart;
    m_gridLbl->setText(Format("%s: %d", {t.it(399), s.gridStep()}));
    // MinBar is shown in fifths of a percent: a value of 7 reads "1.4%".
    m_minLbl->setText(Format("%s: %2.1f", {t.it(398), s.MinBar / 5.0}) + QStringLiteral("%"));
    m_widthLbl->setText(Format("%s: %d", {t.it(397), s.WidthBar}));
    m_iterLbl->setText(Format("%s: %d", {t.it(396), s.IterBar}));
    m_ratioLbl->setText(Format("%s: %2.1f", {t.it(395), s.divisionFactor()}));
    // Type 2 shows MaxCellBar as a whole percent under text 400. Type 1 shows it in tenths under
    // text 417, so 25 reads "2.5".
    if (s.Type == 2)
        m_maxCellLbl->setText(Format("%s: %d", {t.it(400), s.MaxCellBar}) + QStringLiteral("%"));
    else
        m_maxCellLbl->setText(Format("%s: %2.1f", {t.it(417), s.MaxCellBar / 10.0}));
    m_sumLbl->setText(Format("%d", {s.quotaSum()}) + QStringLiteral("%"));
}

void DockGridartPanel::updateSwatches()
{
    for (int n = 1; n <= 12; ++n) {
        // Swatch n from 1 to 7 shows colour n, and swatch n from 8 to 12 shows colour n - 7. The
        // bottom row therefore repeats colours 1 to 5.
        const QRgb rgb = m_state.gridart.Colours.colour(n <= 7 ? n : n - 7);
        QPalette palette = m_shapes[n]->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(rgb));
        m_shapes[n]->setPalette(palette);
    }
    // m_recolour from 1 to 5 picks swatch 8 to 12, and the 4-pixel marker goes 2 pixels left of it
    // at the same top. For example, m_recolour 2 picks Shape9 at x 36, so the marker's left edge
    // is 36 - 2 - 4 = 30.
    const QRect chosen = m_shapes[7 + m_recolour]->geometry();
    m_shapes[0]->move(chosen.left() - 2 - m_shapes[0]->width(), chosen.top());
    QPalette marker = m_shapes[0]->palette();
    marker.setColor(QPalette::Window, Qt::black);
    m_shapes[0]->setPalette(marker);
}

void DockGridartPanel::showView()
{
    // Shows the widget that holds the view, so a hidden container appears on the first change.
    if (m_view && m_view->parentWidget())
        m_view->parentWidget()->setVisible(true);
}

void DockGridartPanel::showPainting()
{
    if (!m_view)
        return;
    // Only the first image is zoomed to fit; later images keep the user's zoom.
    const bool first = !m_view->hasImage();
    m_view->setImage(m_painting.image());
    if (first)
        m_view->zoomToFit();
}

void DockGridartPanel::GridartBarChange()
{
    if (m_loading)
        return;
    GridartSettings &s = m_state.gridart;
    s.GridSize = m_gridSize->value();
    s.WidthBar = m_widthBar->value();
    s.RatioBar = m_ratioBar->value();
    s.MinBar = m_minBar->value();
    s.IterBar = m_iterBar->value();
    s.MaxCellBar = m_maxCellBar->value();
    // The view is shown and the labels updated even when not activated. The values are stored, but
    // nothing is generated until activation.
    showView();
    updateLabels();
    if (!isActivated())
        return;
    // Settings and canvas size are pushed again each time, so a changed mosaic size takes effect
    // at the next generation.
    m_painting.setSettings(s);
    m_painting.setCanvasSize(Round(m_state.options.HorSize), Round(m_state.options.VerSize));
    m_painting.generate();
    showPainting();
}

void DockGridartPanel::GridartColourChange()
{
    if (m_loading)
        return;
    for (int q = 0; q < 5; ++q)
        m_state.gridart.Quotas[static_cast<size_t>(q)] = m_quotas[q]->value();
    showView();
    updateLabels();
    if (!isActivated())
        return;
    m_painting.setSettings(m_state.gridart);
    // Quota changes call colourAgain rather than generate.
    m_painting.colourAgain();
    showPainting();
}

void DockGridartPanel::GridartSetType()
{
    if (m_loading)
        return;
    // The type is read from m_type1 alone. This slot runs for both the unchecking and the checking
    // toggle, and both give the same result.
    m_state.gridart.Type = m_type1->isChecked() ? 1 : 2;
    for (QWidget *w : {static_cast<QWidget *>(m_iterBar), static_cast<QWidget *>(m_ratioBar),
                       static_cast<QWidget *>(m_iterLbl), static_cast<QWidget *>(m_ratioLbl)})
        w->setEnabled(m_state.gridart.Type == 1);
    // A type change regenerates through GridartBarChange.
    GridartBarChange();
}

void DockGridartPanel::GridartPaintColours(int number)
{
    const std::optional<QRgb> chosen = m_dialogs.chooseColour(m_state.gridart.Colours.colour(number));
    // A cancelled colour dialog changes nothing.
    if (!chosen)
        return;
    // The colour is stored even when not activated; only the repaint of the painting waits for
    // activation.
    m_state.gridart.Colours.setColour(number, *chosen);
    updateSwatches();
    if (!isActivated())
        return;
    m_painting.setSettings(m_state.gridart);
    m_painting.colourAgain();
    showPainting();
}

void DockGridartPanel::GridartResetColours()
{
    // A default-constructed GridartColours holds the reset colours. The settings are not pushed to
    // the painting here.
    m_state.gridart.Colours = GridartColours();
    updateSwatches();
}

void DockGridartPanel::GridartShapeMouseDown(int number)
{
    // The value is clamped to 1 to 5. eventFilter passes 1 to 5 for swatches 8 to 12.
    m_recolour = std::clamp(number, 1, 5);
    updateSwatches();
}

void DockGridartPanel::GridartSetCursor()
{
    if (!m_view)
        return;
    // The cut cursor depends on whether Control is held, as tracked in m_ctrl.
    if (m_cut->isChecked())
        m_view->viewport()->setCursor(GridartCutCursor(m_ctrl));
    else if (m_mergeMode->isChecked())
        m_view->viewport()->setCursor(Qt::SizeAllCursor);
    else
        m_view->viewport()->setCursor(Qt::PointingHandCursor);
}

void DockGridartPanel::canvasPressed(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    // The press point is kept for merge mode, which acts only on release. Recolour and cut act at
    // the press.
    m_press = point;
    bool changed = false;
    if (m_recolourMode->isChecked())
        changed = m_painting.recolourAt(point.x(), point.y(), m_recolour);
    else if (m_cut->isChecked())
        changed = m_painting.cutAt(point.x(), point.y(), modifiers.testFlag(Qt::ControlModifier) || m_ctrl,
                                   m_state.gridart.CBGrid);
    if (changed)
        showPainting();
}

void DockGridartPanel::canvasReleased(const QPoint &point)
{
    // m_press.x() >= 0 means a press was recorded. The merge runs from the press point to the
    // release point. m_press is then reset to -1, -1.
    if (m_mergeMode->isChecked() && m_press.x() >= 0
        && m_painting.mergeAt(m_press.x(), m_press.y(), point.x(), point.y()))
        showPainting();
    m_press = QPoint(-1, -1);
}

void DockGridartPanel::UndoGridart()
{
    if (m_painting.undo())
        showPainting();
}

QString DockGridartPanel::resultFolder() const
{
    // An empty ResultFolder falls back to PicturesFolder.
    return m_state.folders.ResultFolder.isEmpty() ? m_state.folders.PicturesFolder : m_state.folders.ResultFolder;
}

void DockGridartPanel::GridartSavePainting()
{
    QString file = m_dialogs.chooseSaveFile(QStringLiteral("Save file"), resultFolder(),
                                            QStringLiteral("Bitmaps (*.bmp)"));
    if (file.isEmpty())
        return;
    // A file without the .bmp extension has its last suffix replaced or a .bmp added. For example,
    // "art.v2.png" becomes "art.v2.bmp" and "art" becomes "art.bmp".
    if (!file.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive))
        file = QFileInfo(file).path() + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".bmp");
    QString error;
    // On failure, E004 is logged and the file and error are shown. openAsNewPicture is called only
    // after a successful save.
    if (!SaveGridartBitmap(file, m_painting.image(), &error)) {
        WriteLog(LogCode::E004);
        m_dialogs.warn(QStringLiteral("%1: %2").arg(file, error));
        return;
    }
    if (openAsNewPicture)
        openAsNewPicture(file);
}

void DockGridartPanel::GridartSaveProject()
{
    const InterfaceTexts &t = m_state.texts;
    const std::optional<QString> name = m_dialogs.askText(t.it(121), t.it(120), QStringLiteral("MyGridart"));
    // A cancelled name dialog saves nothing.
    if (!name)
        return;
    const QString path = GridartProjectPath(m_state.folders.ProjectsFolder, *name);
    // An empty path from GridartProjectPath is treated as a refused name.
    if (path.isEmpty()) {
        m_dialogs.warn(QStringLiteral("\"%1\": a name may not be empty or hold \"/\", \"\\\" or \"..\".").arg(*name));
        return;
    }
    // An existing project is overwritten only after a Yes. The question joins texts 247, 248 and
    // 249 around the file's base name, with '\r' before 249.
    if (QFileInfo::exists(path)
        && !m_dialogs.askYesNo(t.it(247) + QStringLiteral(" \"") + QFileInfo(path).completeBaseName()
                               + QStringLiteral("\" ") + t.it(248) + QLatin1Char('\r') + t.it(249)))
        return;
    // The mosaic size choices from the options are saved with the project.
    GridartSizeChoices size;
    size.BasePlate = m_state.options.BaseBox;
    size.Board = m_state.options.CBBoard;
    size.AutoSize = m_state.options.CBAutoSize;
    size.AutoCrop = m_state.options.CBAutoCrop;
    QString error;
    const GridartSaveResult result = SaveGridartProject(path, m_painting, size, &error);
    if (result == GridartSaveResult::Saved)
        return;
    // A NotBuilt result is logged as E034 and any other failure as E005. The warning is shown in
    // both cases.
    WriteLog(result == GridartSaveResult::NotBuilt ? LogCode::E034 : LogCode::E005);
    m_dialogs.warn(QStringLiteral("%1: %2").arg(path, error));
}

void DockGridartPanel::GridartOpenProject()
{
    QString file = m_dialogs.chooseOpenFile(QStringLiteral("Open Gridart"), m_state.folders.ProjectsFolder,
                                            QStringLiteral("Gridart projects (*.xml)"));
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    // A suffix other than xml, in any case, is replaced with .xml, as in GridartSavePainting.
    if (info.suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
        file = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xml");
    QString error;
    const std::optional<GridartProject> project = ReadGridartProject(file, m_state.gridart, &error);
    if (!project) {
        m_dialogs.warn(error);
        return;
    }
    m_state.gridart = project->settings;
    // Pre-merge is always switched off after loading, whatever the project holds.
    m_state.gridart.CBMerge = false;
    m_state.options.HorSize = project->Width;
    m_state.options.VerSize = project->Height;
    m_state.options.BaseBox = project->size.BasePlate;
    m_state.options.CBBoard = project->size.Board;
    m_state.options.CBAutoSize = project->size.AutoSize;
    m_state.options.CBAutoCrop = project->size.AutoCrop;
    // The controls are loaded after the settings and options are copied, so they show the project
    // without triggering generation. The painting then loads the stored areas, whether or not the
    // window is activated.
    loadControls();
    m_painting.load(m_state.gridart, project->Width, project->Height, project->areas);
    showView();
    showPainting();
    // The size panel is told to show the loaded width, height and size choices.
    if (sizesChanged)
        sizesChanged();
}

void DockGridartPanel::TransferPainting()
{
    // The transferred painting always uses the same file name in the result folder, so each
    // transfer overwrites the last one.
    const QString file = resultFolder() + QStringLiteral("/Gridart_Painting.bmp");
    QString error;
    if (!SaveGridartBitmap(file, m_painting.image(), &error)) {
        WriteLog(LogCode::E006);
        m_dialogs.warn(QStringLiteral("%1: %2").arg(file, error));
        return;
    }
    if (loadAsSource)
        loadAsSource(file);
}

bool DockGridartPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A press on swatch 1 to 7 opens the colour dialog for that colour. A press on swatch 8 to 12
    // chooses recolour colour 1 to 5. In both cases the press is consumed.
    if (event->type() == QEvent::MouseButtonPress) {
        for (int n = 1; n <= 12; ++n) {
            if (watched != m_shapes[n])
                continue;
            if (n <= 7)
                GridartPaintColours(n);
            else
                GridartShapeMouseDown(n - 7);
            return true;
        }
    }
    // A Control press or release on any watched object updates m_ctrl and the cursor. The event is
    // passed on, not consumed.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control) {
        m_ctrl = event->type() == QEvent::KeyPress;
        GridartSetCursor();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tegulor::ui
