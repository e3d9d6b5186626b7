/*
 * Connects the main window's widgets to the mosaic run. createOrCancel either cancels the run in
 * progress through the window's progress object or calls CreateMosaic with hooks that call back
 * into this object when the run starts, shows a picture and finishes. afterRun then takes the
 * result and updates the labels, the colour list's ticks, the sizing and the flags that gate the
 * amount, cost and builder buttons. Widgets are looked up by objectName on each use, so a missing
 * widget only skips its step. m_last keeps the last result, and m_figures keeps the figures shown
 * when that result holds no valid mosaic.
 */
#include "ui/mosaiccommands.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "app/costlabel.h"
#include "app/costoverview.h"
#include "engine/layout/kindtable.h"
#include "engine/mosaicoperations.h"
#include "app/resultview.h"
#include "ui/colourlist.h"
#include "ui/costoverviewwindow.h"
#include "ui/ministeckoverviewwindow.h"
#include "ui/imageview.h"
#include "ui/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>

namespace tegulor::ui {

MosaicCommands::MosaicCommands(MainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_state(window.state())
    , m_dialogs(window.dialogs())
{
    if (auto *view = find<ImageView>("Img_R")) {
        // The move cursor marks the view as draggable; runStarted swaps it for the wait cursor and
        // runFinished puts it back.
        view->viewport()->setCursor(Qt::SizeAllCursor);
        connect(view, &ImageView::mouseMoved, this, [this](const QPoint &at) { followMe(at); });
    }
}

template <typename T>
T *MosaicCommands::find(const char *name) const
{
    // Searches the main window's whole child tree by objectName and returns nullptr when no child
    // of type T has that name.
    return m_window.findChild<T *>(QString::fromLatin1(name));
}

bool MosaicCommands::running() const
{
    return m_state.RunInProgress;
}

void MosaicCommands::createOrCancel()
{
    if (m_state.RunInProgress) {
        // The button reads "cancel" now: the run's loops see it at the next row.
        m_window.progress().cancel();
        return;
    }
    // The hooks fire during this call, and afterRun sees the final result only after CreateMosaic
    // has returned.
    const MosaicRunResult result = CreateMosaic(m_state, m_dialogs, m_window.progress(), runHooks());
    afterRun(result);
}

MosaicRunHooks MosaicCommands::runHooks()
{
    MosaicRunHooks hooks;
    // Each hook captures this, so the hooks must not outlive this object.
    hooks.runStarted = [this] { runStarted(); };
    hooks.showPicture = [this](const QImage &picture) { showPicture(picture); };
    hooks.runFinished = [this] { runFinished(); };
    hooks.prepareBuilder = [this] { m_window.prepareBuilderWindow(); };
    return hooks;
}

void MosaicCommands::runStarted()
{
    if (auto *button = find<QAbstractButton>("MosaicBtn"))
        button->setText(m_state.texts.it(159) + QStringLiteral("..."));
    if (auto *view = find<ImageView>("Img_R"))
        view->viewport()->setCursor(Qt::WaitCursor);
}

void MosaicCommands::runFinished()
{
    if (auto *button = find<QAbstractButton>("MosaicBtn"))
        button->setText(m_state.texts.it(1));
    if (auto *view = find<ImageView>("Img_R")) {
        view->viewport()->setCursor(Qt::SizeAllCursor);
        view->setVisible(true);
    }
    if (auto *gauge = find<QProgressBar>("ProgGauge")) {
        // At the end the gauge is reset to zero and hidden, the GridartPanel is hidden, and the
        // label check box and the zoom bar are shown.
        gauge->setValue(0);
        gauge->setVisible(false);
    }
    if (auto *gridart = find<QWidget>("GridartPanel"))
        gridart->setVisible(false);
    for (const char *name : {"CBShowLabel", "ZoomBar"}) {
        if (auto *w = find<QWidget>(name))
            w->setVisible(true);
    }
}

void MosaicCommands::showPicture(const QImage &picture)
{
    auto *view = find<ImageView>("Img_R");
    if (!view)
        return;
    // The picture is converted to RGB32 before the view gets it, and the view is then zoomed to
    // fit the new picture.
    view->setImage(picture.convertToFormat(QImage::Format_RGB32));
    m_window.ZoomToFit();
}

void MosaicCommands::afterRun(const MosaicRunResult &result)
{
    // NotStarted leaves everything as it was, m_last included.
    if (result.outcome == MosaicRunOutcome::NotStarted)
        return;
    // Every other outcome replaces m_last, even one without a valid mosaic; showFigures then falls
    // back to m_figures.
    m_last = result;
    if (result.outcome == MosaicRunOutcome::NoPicture && !result.message.isEmpty())
        m_dialogs.inform(result.message);
    // NewTable returns before the figures and buttons are refreshed; the table load and the
    // library-type run redo the window instead.
    if (result.outcome == MosaicRunOutcome::NewTable) {
        // A new table may have been loaded in place of the current one.
        m_window.afterTableLoad();
        m_window.runLibraryType();
        return;
    }
    if (result.outcome == MosaicRunOutcome::NotAvailable) {
        // Nothing was laid out: the previous mosaic's cost, colour count and
        // overviews no longer describe what is on screen.
        m_state.mosaic.UsedColourCount = 0;
        // The figures and both button flags are cleared, so neither the buttons nor the cost line
        // keep anything of the old mosaic.
        m_figures = MosaicResult{};
        m_amountCost = false;
        m_builder = false;
    }
    if (result.mosaic.valid)
        m_figures = result.mosaic;
    // MarkUsedColours ticked exactly the used colours.
    if (auto *list = find<ColourList>("ColorsList"))
        list->refreshTicks();
    showFigures();
    if (auto *type = find<QLabel>("TypePanel"))
        type->setText(m_state.TypeLabel);
    m_window.drawLibraryChart();
    if (!result.thresholdText.isEmpty())
        if (auto *threshold = find<QLabel>("Threshold"))
            threshold->setText(result.thresholdText);
    // The run may have changed the sizes (a DUPLO grid, an even width).
    m_window.showSizing();
    m_window.sizeColourList();
    // Once enabled, the buttons stay so: a cancelled run keeps the last result's.
    m_amountCost = m_amountCost || result.amountCostEnabled;
    // The builder flag follows finished runs only, and there it can turn off as well as on.
    if (result.outcome == MosaicRunOutcome::Finished)
        m_builder = result.builderEnabled;
    // When files were written and showing the mosaic is enabled, setSavedMosaic takes over with
    // the first written file; otherwise the command states are refreshed directly.
    if (!result.writtenFiles.isEmpty() && m_state.results.ShowMosaicEnabled)
        m_window.setSavedMosaic(result.writtenFiles.constFirst());
    else
        m_window.updateCommandStates();
}

void MosaicCommands::showFigures()
{
    // From the last finished run, in the language now loaded (a cancelled
    // run keeps the figures before it); without one the line reads zero in
    // the chosen currency.
    const MosaicResult &shown = m_last.mosaic.valid ? m_last.mosaic : m_figures;
    // With neither m_last nor m_figures valid, the cost line shows zero in the library's unit and
    // the chosen currency.
    if (auto *est = find<QLabel>("EstLbl"))
        est->setText(shown.valid ? CostLabelFor(shown, m_state.texts)
                                 : EstimatedCostText(m_state.texts, 0.0f, m_state.library.Unity,
                                                     m_state.options.CurrencyCode));
    if (auto *used = find<QLabel>("ColorUsedLbl"))
        used->setText(UsedColourLabel(m_state.mosaic));
}

bool MosaicCommands::hasOverview() const
{
    const LibraryKind kind = m_state.library.kind();
    // Ministeck tables always have an overview; every other kind asks the kind table.
    return kind == LibraryKind::Ministeck || KindEntryFor(kind).hasCostOverview;
}

bool MosaicCommands::enabledByRun(const QString &button) const
{
    // Amount and cost need both a run that enabled them and a table kind with an overview; a
    // button not named here gets true, so no run ever restricts it.
    if (button == QLatin1String("AmountBtn") || button == QLatin1String("CostBtn"))
        return m_amountCost && hasOverview();
    if (button == QLatin1String("BuilderBtn"))
        return m_builder;
    return true;
}

CostOverviewWindow *MosaicCommands::showCostForm(bool cost)
{
    if (m_state.library.kind() == LibraryKind::Ministeck) {
        // Ministeck tables have their sets window, counted by the layout.
        const MinisteckOverviewModel model = CreateMinisteckOverview(
            m_state.library, m_state.mosaic.PlacedCount, m_state.texts,
            cost ? CostOverviewMode::Cost : CostOverviewMode::Amount);
        (new MinisteckOverviewWindow(model, &m_window))->show();
        return nullptr;
    }
    if (!KindEntryFor(m_state.library.kind()).hasCostOverview)
        return nullptr;
    // The last run's parts list; a placement that no run of this session
    // made (an opened project) is counted as it stands.
    const PartsList parts = m_last.mosaic.valid
                                ? m_last.mosaic.Parts
                                : PartsList::fromPlacement(m_state.mosaic, m_state.library,
                                                           PartsCounting::ByExtents);
    const CostOverviewModel model =
        CreateLegoCostForm(m_state.library, parts, m_state.texts,
                           cost ? CostOverviewMode::Cost : CostOverviewMode::Amount, m_window.clientHeight(),
                           m_state.options.CBGuides);
    // Each call opens a new window with the main window as its parent.
    auto *overview = new CostOverviewWindow(model, &m_window);
    overview->show();
    return overview;
}

void MosaicCommands::followMe(const QPoint &viewPoint)
{
    auto *check = find<QCheckBox>("CBShowLabel");
    auto *label = find<QLabel>("BrickLbl");
    auto *view = find<ImageView>("Img_R");
    const MosaicState &mosaic = m_state.mosaic;
    // Every condition must hold, including a placement whose size matches the grid; if any fails,
    // the label keeps its text and position.
    if (!check || !label || !view || !check->isChecked() || !m_state.MosaicReady || m_state.RunInProgress
        || !view->hasImage() || mosaic.BrickPlacement.width() != mosaic.GridWidth
        || mosaic.BrickPlacement.height() != mosaic.GridHeight)
        return;
    // The view's zoom, scroll and image offset let StudUnderMouse map the viewport point back to a
    // stud; it gives nullopt when the point is off the grid.
    ViewPlacement placement;
    placement.ZoomPercent = view->zoom();
    placement.ScrollX = view->scrollPosition().x();
    placement.ScrollY = view->scrollPosition().y();
    placement.OffsetX = static_cast<int>(view->imageOffset().x());
    placement.OffsetY = static_cast<int>(view->imageOffset().y());
    const std::optional<QPoint> stud =
        StudUnderMouse(viewPoint.x(), viewPoint.y(), placement, mosaic.StudPixels, mosaic.RowHeightFactor,
                       mosaic.GridWidth, mosaic.GridHeight);
    if (!stud)
        return;
    // The brick covering the stud, as the builder grid holds it (L pieces too).
    if (!m_state.builderGrid.contains(stud->x(), stud->y()))
        return;
    const BuilderCell &b = m_state.builderGrid.at(stud->x(), stud->y());
    if (!b.covered())
        return;
    // The builder cell gives the colour, the extent and the anchor of the brick that covers the
    // stud.
    const std::optional<FollowMeCell> cell = FollowMeCell{b.ColourIndex, b.ExtentX, b.ExtentY, b.AnchorX, b.AnchorY};
    const std::optional<QString> text = FollowMeText(m_state.library, m_state.texts, *cell);
    if (!text)
        return;
    label->setText(*text);
    label->adjustSize();
    // The label is placed from the mouse point, the text's length in characters and the image
    // width, then mapped from viewport coordinates to its parent's and raised above the view.
    const QPoint at = FollowMeLabelPosition(viewPoint.x(), viewPoint.y(), static_cast<int>(text->size()),
                                            view->image().width());
    label->move(view->viewport()->mapTo(label->parentWidget(), at));
    label->raise();
}

} // namespace tegulor::ui
