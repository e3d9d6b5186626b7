/*
 * Runs the goo-brush panel that takes the result view's place while a picture is reworked over a
 * pegboard outline. GooView paints the editor's picture, the peg overlay layer and the brush
 * circle, and turns mouse input into pressed, moved and released signals. GooPanel connects those
 * signals, the brush-size bar, a 50 ms timer and its buttons to the GooEditor it owns; after each
 * editor change, refreshDirty repaints only the area the editor reports. CreatePegboardGoo starts
 * a fresh editor before it replaces anything, so a failure keeps the current work.
 * GooTransferImage can load the finished picture as the new source, then tears the session down
 * and shows the result view again.
 */
#include "ui/goopanel.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "picture/imageio.h"
#include "picture/loadpicture.h"
#include "ui/colourlist.h"
#include "ui/imageview.h"
#include "ui/mainwindow.h"
#include "ui/floatingwindow.h"
#include "ui/optionpanels.h"
#include "ui/picturecommands.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace tegulor::ui {

namespace {

// Width of the view's viewport and the x centre of the brush-size preview circle; the scroll area
// adds 2 pixels for its frame.
constexpr int ViewWidth = 585;
// Side of each square colour swatch; the palette strip grows by this much for each colour taken.
constexpr int SwatchSize = 20;

// Sets the object name so that findChild lookups by name reach the widget, and returns the same
// pointer so the call can wrap a `new` inline.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// --- GooView ---------------------------------------------------------------

GooView::GooView(GooEditor &editor, QWidget *parent) : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("GooImg32"));
    // The painted circle serves as the pointer, so the system cursor is hidden.
    setCursor(Qt::BlankCursor);
    // Tracking makes moved() fire with no button held, so the circle follows the pointer between
    // strokes.
    setMouseTracking(true);
    // Allowed because paintEvent fills every exposed rect with white before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect GooView::circleRect() const
{
    // The circle's bounding square, padded by 2 px on each side plus 1 for the pen and
    // antialiasing; for example, radius 50 at (100,100) gives a 105×105 square at (48,48).
    return QRect(m_circle - QPoint(m_radius + 2, m_radius + 2), QSize(2 * m_radius + 5, 2 * m_radius + 5));
}

void GooView::setCircle(QPoint centre, int radius)
{
    // The old square is invalidated before the move so the previous circle is erased, and the new
    // square is invalidated after it.
    update(circleRect());
    m_circle = centre;
    m_radius = radius;
    update(circleRect());
}

void GooView::refreshDirty()
{
    // An empty rect means the editor reported no change, so no repaint is asked for.
    const QRect dirty = m_editor.takeDirtyRect();
    if (!dirty.isEmpty())
        update(dirty);
}

void GooView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect r = event->rect();
    // White shows wherever the picture does not reach or is null, which the opaque-paint attribute
    // requires.
    painter.fillRect(r, Qt::white);
    // Drawn from the editor's own picture, never from a copy: a copy would
    // make the next brush step copy the whole picture again.
    const QImage &picture = m_editor.picture();
    if (!picture.isNull()) {
        // Only the exposed part is drawn, at the same position, because picture pixels map one to
        // one onto view coordinates; the layer blends over it with its own alpha.
        painter.drawImage(r.topLeft(), picture, r);
        if (!m_layer.isNull())
            painter.drawImage(r.topLeft(), m_layer, r);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn last so the circle stays above both the picture and the overlay.
    painter.drawEllipse(QPointF(m_circle), m_radius, m_radius);
}

void GooView::mousePressEvent(QMouseEvent *event)
{
    // Only the left button starts a stroke, and only its release ends one, so other buttons
    // neither press nor release.
    if (event->button() == Qt::LeftButton)
        Q_EMIT pressed(event->position().toPoint());
}

void GooView::mouseMoveEvent(QMouseEvent *event)
{
    // Emitted for every move, button or not; the panel checks mouseDown() itself.
    Q_EMIT moved(event->position().toPoint());
}

void GooView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT released();
}

// --- GooPanel --------------------------------------------------------------

GooPanel::GooPanel(MainWindow &window, QWidget *parent)
    : QWidget(parent), m_window(window), m_state(window.state()), m_dialogs(window.dialogs()),
      m_handBack(window.state().folders.TempFolder)
{
    setObjectName(QStringLiteral("GooPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *scroll = named(new QScrollArea(this), "GooScroll");
    // Fixed so the viewport shows ViewWidth by GooDefaultHeight, with the horizontal scrollbar's
    // height added below.
    scroll->setFixedSize(ViewWidth + 2, GooDefaultHeight + 2 + scroll->horizontalScrollBar()->sizeHint().height());
    // The view keeps a reference to the member m_editor, which stays valid when CreatePegboardGoo
    // move-assigns a fresh editor into it.
    m_view = new GooView(m_editor, scroll);
    scroll->setWidget(m_view);
    layout->addWidget(scroll);

    auto *row1 = new QHBoxLayout;
    auto *gooBtn = named(new QPushButton(QStringLiteral("Goo"), this), "GooBtn");
    auto *drawBtn = named(new QPushButton(QStringLiteral("Draw"), this), "DrawBtn");
    m_gooLabel = named(new QLabel(QStringLiteral("Goo"), this), "GooLbl");
    m_brushBar = named(new QScrollBar(Qt::Horizontal, this), "BrushSizeBar");
    // Goo-mode range and default; they match GooSelectGooOrDraw(false).
    m_brushBar->setRange(50, 300);
    m_brushBar->setValue(100);
    m_brushBar->setMinimumWidth(160);
    row1->addWidget(gooBtn);
    row1->addWidget(drawBtn);
    row1->addWidget(m_gooLabel);
    row1->addWidget(m_brushBar, 1);
    layout->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    auto *erase = named(new QPushButton(QStringLiteral("Erase"), this), "GooEraseBtn");
    auto *reset = named(new QPushButton(QStringLiteral("Reset"), this), "GooResetBtn");
    auto *hardReset = named(new QPushButton(QStringLiteral("Start again"), this), "GooHardResetBtn");
    auto *save = named(new QPushButton(QStringLiteral("Save"), this), "GooSaveBtn");
    auto *preview = named(new QPushButton(QStringLiteral("Preview"), this), "GooPreviewBtn");
    auto *ret = named(new QPushButton(QStringLiteral("Use picture"), this), "GooReturnBtn");
    auto *cancel = named(new QPushButton(QStringLiteral("Cancel"), this), "GooCancelBtn");
    for (QPushButton *b : {erase, reset, hardReset, save, preview, ret, cancel})
        row2->addWidget(b);
    row2->addStretch(1);
    layout->addLayout(row2);

    m_palette = named(new QLabel(this), "PaletteImg");
    m_palette->setFixedHeight(SwatchSize);
    m_palette->setVisible(false);
    // Clicks on the palette label reach PaletteImgMouseDown through eventFilter.
    m_palette->installEventFilter(this);
    layout->addWidget(m_palette);
    layout->addStretch(1);

    m_timer = named(new QTimer(this), "GooTimer");
    // Ticks the editor only while the timer runs: started by CreatePegboardGoo and goo mode,
    // stopped in draw mode and on leaving.
    m_timer->setInterval(50);

    connect(gooBtn, &QPushButton::clicked, this, [this] { GooSelectGooOrDraw(false); });
    connect(drawBtn, &QPushButton::clicked, this, [this] { GooSelectGooOrDraw(true); });
    connect(m_brushBar, &QScrollBar::valueChanged, this, [this](int v) {
        GooSetBrushSize(v);
        // While the handle is dragged the brush is rebuilt once, at sliderReleased, instead of on
        // every step; the circle still updates on each value.
        if (!m_brushBar->isSliderDown())
            GooGaugeMouseUp(); // keyboard and clicks beside the handle
    });
    connect(m_brushBar, &QScrollBar::sliderReleased, this, &GooPanel::GooGaugeMouseUp);
    connect(m_timer, &QTimer::timeout, this, &GooPanel::GooUpdate);
    connect(erase, &QPushButton::clicked, this, [this] {
        m_editor.GooEraseCanvas();
        m_view->refreshDirty();
    });
    connect(reset, &QPushButton::clicked, this, &GooPanel::GooReset);
    connect(hardReset, &QPushButton::clicked, this, &GooPanel::HardResetGoo);
    connect(save, &QPushButton::clicked, this, &GooPanel::GooSaveImage);
    // The preview stays open only while the button is held down.
    connect(preview, &QPushButton::pressed, this, [this] { showPreview(true); });
    connect(preview, &QPushButton::released, this, [this] { showPreview(false); });
    connect(ret, &QPushButton::clicked, this, [this] { GooTransferImage(true); });
    connect(cancel, &QPushButton::clicked, this, [this] { GooTransferImage(false); });
    connect(m_view, &GooView::pressed, this, &GooPanel::pressAt);
    connect(m_view, &GooView::moved, this, [this](QPoint p) {
        // The circle follows the pointer at all times; the picture changes only while a stroke is
        // in progress.
        m_view->setCircle(p, m_editor.brushSize() / 2);
        if (!m_editor.mouseDown())
            return;
        m_editor.move(p);
        m_view->refreshDirty();
    });
    connect(m_view, &GooView::released, this, [this] { m_editor.release(); });

    // In draw mode a click in the colour list takes that table colour.
    if (auto *list = m_window.findChild<ColourList *>(QStringLiteral("ColorsList")))
        connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem *item) { takeListColour(list->row(item)); });
}

GooPanel::~GooPanel() = default;

GooPanel *GooPanel::attach(MainWindow &window)
{
    // Without Img_R nothing is created and nullptr is returned.
    auto *result = window.findChild<QWidget *>(QStringLiteral("Img_R"));
    if (!result)
        return nullptr;
    QWidget *parent = result->parentWidget();
    auto *panel = new GooPanel(window, parent);
    // Placed right after Img_R with stretch 1; if the parent's layout is not a box layout, the
    // panel is only a child and is not laid out.
    if (auto *box = qobject_cast<QBoxLayout *>(parent->layout()))
        box->insertWidget(box->indexOf(result) + 1, panel, 1);
    // Hidden until a goo session starts.
    panel->setVisible(false);

    // The start button stands with the left-panel buttons until the bead
    // panel's pegboard group gives it a home.
    auto *start = named(new QPushButton(QStringLiteral("Goo brush"), window.centralWidget()), "GooStartBtn");
    start->setToolTip(QStringLiteral("Rework the picture with the goo brush over a pegboard's outline"));
    // Without GridartBtn the button stays a loose child of the central widget; with a grid layout
    // it takes a new row spanning two columns.
    if (auto *gridart = window.findChild<QWidget *>(QStringLiteral("GridartBtn"))) {
        start->setParent(gridart->parentWidget());
        if (auto *grid = qobject_cast<QGridLayout *>(gridart->parentWidget()->layout()))
            grid->addWidget(start, grid->rowCount(), 0, 1, 2);
        else if (auto *box = qobject_cast<QBoxLayout *>(gridart->parentWidget()->layout()))
            box->addWidget(start);
    }
    // qOverload<> picks the no-argument overload, which finds or asks for the pegboard file.
    connect(start, &QPushButton::clicked, panel, qOverload<>(&GooPanel::CreatePegboardGoo));
    return panel;
}

QWidget *GooPanel::mainChild(const char *name) const
{
    return m_window.findChild<QWidget *>(QString::fromLatin1(name));
}

void GooPanel::showBesideResult(bool show)
{
    setVisible(show);
    // These main-window widgets are hidden while the panel is shown and shown again when it hides;
    // names that are not found are skipped.
    for (const char *name : {"Img_R", "ZoomBar", "CBShowLabel"})
        if (QWidget *w = mainChild(name))
            w->setVisible(!show);
}

void GooPanel::CreatePegboardGoo()
{
    // An unset or empty selection falls back to the file dialog; cancelling it leaves an empty
    // name, so nothing starts.
    QString file = selectedPegboard ? selectedPegboard() : QString();
    if (file.isEmpty())
        file = m_dialogs.chooseOpenFile(QStringLiteral("Pegboard"), m_state.folders.PegboardsFolder, OpenPictureFilter());
    if (!file.isEmpty())
        CreatePegboardGoo(file);
}

bool GooPanel::CreatePegboardGoo(const QString &pegboardFile)
{
    // A loaded source picture is required, since the editor starts from its Working image.
    if (!m_state.source.isLoaded()) {
        m_dialogs.warn(QStringLiteral("Please open a picture before you start the goo brush."));
        return false;
    }
    QString error;
    std::optional<GooPegboard> board = ReadGooPegboard(pegboardFile, &error);
    const QSize size = board ? GooPictureSize(board->size(), GooDefaultHeight, &error) : QSize();
    GooEditor fresh;
    // `error` is filled by whichever step fails: reading the pegboard, sizing the picture, or
    // starting the editor. Nothing has been replaced yet, so any current session is kept.
    if (!board || !size.isValid()
        || !fresh.start(m_state.source.Working, board->size(), GooDefaultHeight, m_brushBar->value(), &error)) {
        m_dialogs.warn(error);
        return false;
    }
    // The overlay picture is also left as the work file "goo~.bmp".
    const QImage overlay = BuildPegOverlay(*board, size);
    // A failed save is only logged; the session still starts.
    if (!overlay.save(m_state.folders.TempFolder + QStringLiteral("/goo~.bmp"), "BMP"))
        WriteLog(LogCode::E039);
    m_pegboard = std::move(board);
    m_editor = std::move(fresh);
    m_editor.setDrawMode(false);
    m_brushBar->blockSignals(true);
    // With signals blocked, Qt clamps a draw-mode value up to at least 50 without running the
    // valueChanged handler; the brush is then built from the clamped value.
    m_brushBar->setRange(50, 300);
    m_brushBar->blockSignals(false);
    m_editor.BuildGooBrush(m_brushBar->value());
    m_gooLabel->setText(QStringLiteral("Goo"));
    m_view->setLayer(PegOverlayLayer(*m_pegboard, size));
    m_view->resize(size);
    m_view->update();
    // The tool window is closed so it does not float over the panel.
    m_window.panels().closeToolWindow();
    showBesideResult(true);
    m_timer->start();
    return true;
}

void GooPanel::GooSelectGooOrDraw(bool draw)
{
    // Ignored when no session is active.
    if (!editing())
        return;
    m_editor.setDrawMode(draw);
    m_gooLabel->setText(draw ? m_state.texts.it(192) : QStringLiteral("Goo"));
    // Signals are blocked so the range and value jumps do not run the valueChanged handler; the
    // brush is rebuilt once below instead.
    m_brushBar->blockSignals(true);
    if (draw) {
        // Draw mode has no timer ticks and uses 5..50 (default 10); goo mode uses 50..300 (default
        // 100) and resumes ticking.
        m_timer->stop();
        m_brushBar->setRange(5, 50);
        m_brushBar->setValue(10);
    } else {
        m_brushBar->setRange(50, 300);
        m_brushBar->setValue(100);
        m_timer->start();
    }
    m_brushBar->blockSignals(false);
    m_editor.BuildGooBrush(m_brushBar->value());
    m_view->refreshDirty();
}

void GooPanel::GooSetBrushSize(int size)
{
    // The preview circle sits at the viewport's centre with half the bar's value as its radius;
    // for example, 100 gives a radius of 50.
    m_view->setCircle(QPoint(ViewWidth / 2, GooDefaultHeight / 2), size / 2);
}

void GooPanel::GooGaugeMouseUp()
{
    m_editor.BuildGooBrush(m_brushBar->value());
}

void GooPanel::GooUpdate()
{
    m_editor.tick();
    m_view->refreshDirty();
}

void GooPanel::pressAt(QPoint p)
{
    // Draw mode with no pen colour yet: the user is told, and nothing is repainted.
    if (m_editor.press(p) == GooPressResult::NeedColour) {
        m_dialogs.inform(QStringLiteral("Please select a colour before drawing"));
        return;
    }
    m_view->refreshDirty();
}

void GooPanel::GooReset()
{
    // The confirmation joins texts 496 and 497 with a carriage return; No leaves the work as it
    // is.
    if (!m_dialogs.askYesNo(m_state.texts.it(496) + QLatin1Char('\r') + m_state.texts.it(497)))
        return;
    m_editor.ResetGoo();
    m_view->refreshDirty();
}

void GooPanel::HardResetGoo()
{
    // Both names are copied first because loadPicture can change the state they are read from.
    const QString project = m_state.source.ProjectPictureFile;
    const QString pegboard = m_pegboard ? m_pegboard->File : QString();
    // The picture the work started from must still load; otherwise the
    // work stays as it is.
    if (project.isEmpty() || !ReadPictureFile(project).ok()) {
        m_dialogs.warn(QStringLiteral("The picture \"%1\" cannot be opened again; the goo picture stays as it is.").arg(project));
        return;
    }
    m_state.SourceFile = project;
    // A failed load returns without restarting, leaving the current session in place.
    if (!m_window.pictures().loadPicture(project, true))
        return;
    // Restarts with the same pegboard on the freshly loaded picture.
    CreatePegboardGoo(pegboard);
}

void GooPanel::GooSaveImage()
{
    const GooSaveResult result = SaveGooPicture(m_editor.picture(), m_state.source.ProjectPictureFile, m_dialogs, m_state.texts);
    // Only a real save renames the source file; any other outcome leaves it unchanged.
    if (result.outcome == GooSaveOutcome::Saved)
        m_state.source.File = result.file;
}

bool GooPanel::GooTransferImage(bool handBack)
{
    // Cancel, or no active session, goes straight to the teardown below.
    if (handBack && editing()) {
        // Written and loaded before anything is freed: a failure keeps the work.
        QString error;
        const QString file = m_handBack.write(m_editor.picture(), &error);
        if (file.isEmpty()) {
            WriteLog(LogCode::E041);
            m_dialogs.warn(QStringLiteral("The goo picture could not be written: %1").arg(error));
            return false;
        }
        // The picture handed back is a temporary copy: the goo picture file
        // keeps naming the one the work started from, for a later hard reset.
        const QString project = m_state.source.ProjectPictureFile;
        // ProjectPictureFile is saved before and restored after loading, since loading the
        // temporary copy may overwrite it.
        const bool loaded = m_window.pictures().loadPicture(file, false);
        m_state.source.ProjectPictureFile = project;
        if (!loaded) {
            WriteLog(LogCode::E007);
            m_dialogs.warn(QStringLiteral("The goo picture could not be loaded as the source picture; the goo picture stays as it is."));
            return false;
        }
    }
    // The timer is stopped before the editor is cleared, so no tick runs on a cleared editor.
    showPreview(false);
    m_timer->stop();
    m_editor.setDrawMode(false);
    m_editor.clear();
    m_pegboard.reset();
    m_view->setLayer(QImage());
    m_palette->setVisible(false);
    m_paletteImage = QImage();
    showBesideResult(false);
    return true;
}

void GooPanel::appendSwatch(QRgb colour)
{
    // A new strip one swatch wider: the old strip is copied at the left and the new colour added
    // at the right end; for example, 60 px wide becomes 80. A repeated colour gets another swatch.
    QImage grown(m_paletteImage.width() + SwatchSize, SwatchSize, QImage::Format_RGB32);
    QPainter painter(&grown);
    if (!m_paletteImage.isNull())
        painter.drawImage(0, 0, m_paletteImage);
    painter.fillRect(QRect(m_paletteImage.width(), 0, SwatchSize, SwatchSize), QColor::fromRgb(colour));
    painter.end();
    m_paletteImage = grown;
    m_palette->setFixedWidth(grown.width());
    m_palette->setPixmap(QPixmap::fromImage(grown));
    m_palette->setVisible(true);
}

void GooPanel::takeListColour(int row)
{
    if (!editing() || !m_editor.drawMode())
        return;
    // A row outside the library's colours is logged as E001 and ignored.
    if (row < 0 || row >= static_cast<int>(m_state.library.colours.size())) {
        WriteLog(LogCode::E001);
        return;
    }
    LibraryColour &colour = m_state.library.colours[static_cast<size_t>(row)];
    // Taking a colour ticks it in the library and refreshes the list's tick marks.
    colour.Ticked = true;
    if (auto *list = m_window.findChild<ColourList *>(QStringLiteral("ColorsList")))
        list->refreshTicks();
    m_editor.setPenColour(colour.Colour32);
    appendSwatch(colour.Colour32);
}

void GooPanel::PaletteImgMouseDown(QPoint point)
{
    // Clicks outside the strip are ignored; the pen takes the pixel under the click.
    if (m_paletteImage.isNull() || !m_paletteImage.rect().contains(point))
        return;
    m_editor.setPenColour(m_paletteImage.pixel(point));
}

void GooPanel::tableLoaded()
{
    if (!m_state.library.colours.empty())
        m_editor.setPenColour(m_state.library.colours.front().Colour32);
}

void GooPanel::showPreview(bool show)
{
    // Any hide request, or no active session, closes an open preview; m_preview becomes null once
    // the window is deleted on close.
    if (!show || !editing() || !m_pegboard) {
        if (m_preview)
            m_preview->close();
        return;
    }
    auto *window = new QLabel(nullptr, Qt::Tool);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("GooPreview"));
    window->setWindowTitle(QStringLiteral("Pegboard preview"));
    window->setPixmap(QPixmap::fromImage(BuildGooPreview(*m_pegboard, m_editor.picture())));
    window->adjustSize();
    const QRect main = m_window.frameGeometry();
    // The preview's right edge is placed 541 px right of the main window's left frame edge, and
    // the preview is centred vertically on the main window.
    window->move(main.left() + 541 - window->width(), main.top() + (main.height() - window->height()) / 2);
    window->show();
    m_preview = window;
}

bool GooPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_palette && event->type() == QEvent::MouseButtonPress)
        PaletteImgMouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
    // The press is not consumed, so the label still receives it.
    return QWidget::eventFilter(watched, event);
}

} // namespace tegulor::ui
