/*
 * Drives one "create mosaic" run over the shared AppState. CreateMosaic refuses while a run is in
 * progress; otherwise it builds a MosaicRun and calls run(). run() checks the wall bricks, may
 * branch to building a new colour table, and sets the stud pixels, shades and stud pictures. It
 * then takes the pegboard, DUPLO or brick path by the table kind; each path prepares and matches
 * the picture, lays it out, counts the parts and draws. Every dialog passes through RunDialogs,
 * which keeps the run's messages as warnings. Cancellation is read from Progress::active() between
 * steps.
 */
#include "app/mosaicrun.h"

#include "app/appstate.h"
#include "app/costlabel.h"
#include "app/palettecommands.h"
#include "app/tableloading.h"
#include "core/dialogs.h"
#include "core/rounding.h"
#include "app/colourcharts.h"
#include "engine/addcolours.h"
#include "engine/colourlimit.h"
#include "engine/matching/colourmodes.h"
#include "engine/layout/duplolayout.h"
#include "engine/render/flatdrawing.h"
#include "engine/layout/kindtable.h"
#include "engine/layout/layoutdispatcher.h"
#include "engine/layout/ministecklayout.h"
#include "engine/mosaicoperations.h"
#include "engine/parts/partslist.h"
#include "engine/matching/preparedmatching.h"
#include "engine/render/rendersettings.h"
#include "engine/render/shades.h"
#include "engine/render/studdrawing.h"
#include "engine/render/studpictures.h"
#include "engine/layout/walllayout.h"
#include "library/librarykind.h"
#include "modes/pegboardrun.h"
#include "modes/photodrawing.h"
#include "modes/photomatching.h"
#include "output/resultimage.h"
#include "picture/preparepicture.h"
#include "picture/studgridsizing.h"

#include <QElapsedTimer>
#include <algorithm>

namespace tegulor {

namespace {

// Passes every message on and keeps the warnings and notes of the run for its
// result.
class RunDialogs final : public Dialogs {
public:
    // Only a reference to the wrapped dialogs is kept, so they must outlive this object; every
    // call below is forwarded unchanged.
    explicit RunDialogs(Dialogs &inner) : m_inner(inner) {}
    void message(MessageKind kind, const QString &text) override
    {
        // An empty Information message is still passed on but not kept; any warning or other kind
        // is kept even when empty.
        if (kind != MessageKind::Information || !text.isEmpty())
            messages << text;
        m_inner.message(kind, text);
    }
    bool askYesNo(const QString &text) override { return m_inner.askYesNo(text); }
    std::optional<QString> askText(const QString &caption, const QString &prompt,
                                   const QString &initial) override
    {
        return m_inner.askText(caption, prompt, initial);
    }
    QString chooseOpenFile(const QString &caption, const QString &folder, const QString &filter) override
    {
        return m_inner.chooseOpenFile(caption, folder, filter);
    }
    QString chooseSaveFile(const QString &caption, const QString &folder, const QString &filter) override
    {
        return m_inner.chooseSaveFile(caption, folder, filter);
    }
    QString chooseFolder(const QString &caption, const QString &folder) override
    {
        return m_inner.chooseFolder(caption, folder);
    }
    std::optional<QRgb> chooseColour(QRgb initial, const QString &caption = QString()) override
    {
        return m_inner.chooseColour(initial, caption);
    }
    void setClipboardText(const QString &text) override { m_inner.setClipboardText(text); }

    // Read by run() into the result's warnings once every step has finished.
    QStringList messages;

private:
    Dialogs &m_inner;
};

// Everything one run shares between its steps.
class MosaicRun {
public:
    // m_dialogs is bound to m_runDialogs, which is declared just before it and so is constructed
    // first; every dialog of the run therefore goes through the recorder.
    MosaicRun(AppState &state, Dialogs &dialogs, Progress &progress, const MosaicRunHooks &hooks)
        : m_state(state), m_runDialogs(dialogs), m_dialogs(m_runDialogs), m_progress(progress),
          m_hooks(hooks)
    {
    }

    MosaicRunResult run();

private:
    // Turns false once the run is cancelled; each step checks it before the next one starts.
    bool active() const { return m_progress.active(); }
    void show(const QImage &picture)
    {
        // A null picture, such as one from a step that produced nothing, is never passed to the
        // hook.
        if (m_hooks.showPicture && !picture.isNull())
            m_hooks.showPicture(picture);
    }

    bool prepareAndMatch();
    bool matchPictures(QImage &picture);
    void drawPictures();
    void prepareTransparency();
    LayoutResult layOut(bool draw);
    void finishMosaic();
    void duploRun();
    void pegboardRun();
    void brickRun();
    void drawCharts();
    void newTableBranch();
    double outputMegabytes() const;

    void countParts();
    void fillResult();
    void fillCombos(MosaicResult &r);
    // Set by fillCombos and added by run() after the dialog messages.
    QString m_comboWarning;

    AppState &m_state;
    RunDialogs m_runDialogs;
    Dialogs &m_dialogs;
    Progress &m_progress;
    const MosaicRunHooks &m_hooks;
    MosaicRunResult m_result;
    QImage m_transparencyMask;
    StudPictures m_studPictures;
    BuilderStudSize m_builderStuds;
    PartsList m_parts;
    StudPassPictures m_studPass;
    MinisteckRun m_ministeck; // a Ministeck layout's settings and sets and strips
    // Set only by countParts; run() fills the mosaic result only when this is true, so a finished
    // run whose layout never completed returns no mosaic.
    bool m_counted = false;
    PegboardRunOutcome m_pegboard; // a pegboard run's board, code and name
    PhotoMosaicReport m_photo; // what the photo matching and the picture drawing did
};

// Returns true only when the run is still active after matching. The colour-limit steps call it
// again to rematch, so it must leave the grid, stud picture and mask consistent on every call.
bool MosaicRun::prepareAndMatch()
{
    MosaicState &mosaic = m_state.mosaic;
    // std::max(1, ...) keeps the progress range at least one even for a grid of zero height.
    m_progress.start(std::max(1, mosaic.GridHeight), QStringLiteral("Preparing"));
    QImage picture = PreparePicture(m_state.source, m_state.options, mosaic.GridWidth,
                                    mosaic.GridHeight, m_progress, m_state.library.IsBeads);
    // A null picture sets the message only when not cancelled; a cancel leaves the outcome at
    // NotStarted, which run() then reports as Cancelled.
    if (picture.isNull()) {
        if (active()) {
            m_result.outcome = MosaicRunOutcome::NoPicture;
            m_result.message = QStringLiteral("There is no picture to make a mosaic of.");
        }
        return false;
    }
    m_progress.start(std::max(1, mosaic.GridHeight), QStringLiteral("Matching"));
    // With RBMosaic ticked but not every picture present, the ordinary colour matching runs
    // instead.
    if (m_state.options.RBMosaic && m_state.library.AllPicturesPresent) {
        // A photo mosaic matches every stud to a picture instead.
        if (!matchPictures(picture))
            return false;
    } else {
        MatchPreparedPicture(picture, m_state.options, m_state.library, mosaic, m_state.folders.TempFolder,
                             m_progress);
    }
    // A mosaic built from the source analysis takes its result (with the
    // user's changes) in place of this matching.
    if (m_state.UseAnalysisResult && !m_photo.Matched && m_state.AnalysisResultGrid.width() == mosaic.GridWidth
        && m_state.AnalysisResultGrid.height() == mosaic.GridHeight) {
        // Taken only when the analysis grid has exactly the mosaic's width and height and no photo
        // matching ran; an analysis of 40 x 30 is ignored for a 48 x 36 grid. The analysis picture
        // is converted to ARGB32 as it is copied.
        mosaic.MosaicGrid = m_state.AnalysisResultGrid;
        mosaic.StudPicture = m_state.AnalysisResultPicture.convertToFormat(QImage::Format_ARGB32);
    }
    show(mosaic.StudPicture);
    // Rebuilt after each match, so the mask follows the grid through every rematch.
    prepareTransparency();
    return active();
}

// Times the photo matching for the report; returns false when the match is refused or the run was
// cancelled.
bool MosaicRun::matchPictures(QImage &picture)
{
    QElapsedTimer timer;
    timer.start();
    const PhotoMatchOutcome outcome =
        MatchPhotoMosaic(picture, m_state.options, m_state.library, m_state.mosaic, m_state.photo,
                         m_state.folders.TempFolder, m_progress);
    // A refused match stops the run as NotAvailable; the message tells an empty analysis apart
    // from a palette where no colour is ticked.
    if (outcome.noTickedColour) {
        m_result.outcome = MosaicRunOutcome::NotAvailable;
        m_result.message = m_state.photo.analysis.empty()
                               ? QStringLiteral("The picture table has no picture that could be analysed.")
                               : QStringLiteral("No colour of the picture table is ticked.");
        m_dialogs.inform(m_result.message);
        return false;
    }
    // The report fields are written only on success; fillResult copies them into the result.
    m_photo.Matched = true;
    m_photo.MemoHits = outcome.memoHits;
    m_photo.MatchMilliseconds = timer.elapsed();
    return active();
}

// The picture layout: the finished placement drawn with the table's
// pictures; it becomes the result image.
void MosaicRun::drawPictures()
{
    // Without every picture of the table the rendered mosaic stays as the layout drew it.
    if (!m_state.library.AllPicturesPresent)
        return;
    QElapsedTimer timer;
    timer.start();
    PictureLayoutResult drawn = DrawPictureLayout(m_state.mosaic.BrickPlacement, m_state.library,
                                                  m_state.mosaic.StudPixels, m_progress);
    // Replaces the layout's drawing, so the autosave and the result both take the picture layout.
    m_state.mosaic.RenderedMosaic = drawn.Output;
    m_photo.Drawn = true;
    m_photo.MissingPictures = drawn.Missing;
    m_photo.Bricks = std::move(drawn.Bricks);
    m_photo.DrawMilliseconds = timer.elapsed();
    show(m_state.mosaic.RenderedMosaic);
}

void MosaicRun::prepareTransparency()
{
    // Cleared first so a source without transparency never keeps a mask from an earlier match; a
    // null mask is passed to the layout as nullptr.
    m_transparencyMask = QImage();
    if (m_state.source.HasTransparency)
        m_transparencyMask = PrepareTransparencyMask(m_state.source, m_state.options,
                                                     m_state.mosaic.GridWidth,
                                                     m_state.mosaic.GridHeight, m_progress);
}

// With draw false, as in the colour-limit passes, no drawing hooks are set and the Ministeck
// drawing settings stay empty. A NotAvailable layout sets the run's outcome and message here; the
// caller decides whether to show it.
LayoutResult MosaicRun::layOut(bool draw)
{
    MosaicState &mosaic = m_state.mosaic;
    LayoutContext ctx{m_state.library, mosaic, m_progress};
    ctx.Sideways = m_state.options.CBSideways;
    ctx.SizeUpdateLock = m_state.sizing.SizeUpdateLock;
    // Points into this object's member, so it stays valid for the whole layout.
    ctx.TransparencyMask = m_transparencyMask.isNull() ? nullptr : &m_transparencyMask;
    if (draw) {
        // Settings are taken when drawing: a DUPLO layout has expanded the
        // grid and the shapes by then.
        ctx.hooks.drawFlat = [this] {
            const RenderSettings settings = RenderSettings::from(m_state.library, m_state.mosaic,
                                                                 m_state.options, m_state.shades);
            m_progress.start(std::max(1, m_state.mosaic.GridHeight), QStringLiteral("Drawing"));
            DrawFlat(settings, m_state.mosaic, m_progress);
        };
        ctx.hooks.drawStuds = [this] {
            // The flat drawing always runs when drawing; the stud drawing only when CB3D is
            // ticked.
            if (!m_state.options.CB3D)
                return;
            const RenderSettings settings = RenderSettings::from(m_state.library, m_state.mosaic,
                                                                 m_state.options, m_state.shades);
            m_progress.start(std::max(1, m_state.mosaic.GridHeight), QStringLiteral("Studs"));
            // The work pictures stay in memory, in the result.
            DrawStuds(settings, m_state.mosaic, m_studPictures, QString(), m_builderStuds, m_progress,
                      &m_studPass);
        };
    }
    // The Ministeck layout draws its pieces as it lays them.
    m_ministeck = MinisteckRun{MinisteckSettingsFrom(m_state.options), {}};
    // m_ministeck was rebuilt just above on every call, so a tally from a colour-limit pass never
    // reaches countParts; its drawing settings come from the grid as it stands before the layout.
    if (draw)
        m_ministeck.settings.Drawing =
            RenderSettings::from(m_state.library, mosaic, m_state.options, m_state.shades);
    ctx.Ministeck = &m_ministeck;
    m_progress.start(std::max(1, mosaic.GridHeight), QStringLiteral("Laying out"));
    LayoutResult layout = RunLayout(ctx);
    // The message is the kind table's own text for this table kind.
    if (layout.outcome == LayoutOutcome::NotAvailable) {
        m_result.outcome = MosaicRunOutcome::NotAvailable;
        m_result.message =
            QString::fromUtf8(KindEntryFor(m_state.library.kind()).notAvailableText);
    }
    return layout;
}

// The one parts list of the run, built from the finished placement while the
// table stands as the layout used it (a wall's bricks still turned). The
// counts and the cost of the state are set from it, so that the cost label,
// the colour ticks and every later reader agree with it.
void MosaicRun::countParts()
{
    // Must run after a completed layout and, for a wall, before the bricks are turned back.
    MosaicState &mosaic = m_state.mosaic;
    const BrickLibrary &library = m_state.library;
    // A wall is always counted by courses, whatever the kind table gives for the library kind.
    const PartsCounting counting = m_state.options.CBSideways
                                       ? PartsCounting::WallCourses
                                       : KindEntryFor(library.kind()).counting;
    m_parts = PartsList::fromPlacement(mosaic, library, counting);
    m_parts.writeCounts(mosaic.PlacedCount, library.ShapeCount, library.ColourCount);
    // The cost is summed in whole units by the parts list and kept as a double in the state.
    mosaic.TotalCost = static_cast<double>(m_parts.totalCostUnits());
    // A Ministeck table takes its label from the layout's tally cost, not from TotalCost.
    m_result.costLabel = library.kind() == LibraryKind::Ministeck
                             ? EstimatedMinisteckCostText(m_state.texts, m_ministeck.outcome.tally.MinisteckCost,
                                                          m_state.options.CurrencyCode)
                             : EstimatedCostText(m_state.texts, mosaic.TotalCost, library.Unity,
                                                 m_state.options.CurrencyCode);
    m_counted = true;
}

// A table of combinations: the two plates of every colour, split from its
// 1 x 1 picture name. When one colour does not split, no plates are listed
// and the run says so; the plate outputs then refuse rather than list a part
// of the mosaic.
void MosaicRun::fillCombos(MosaicResult &r)
{
    const BrickLibrary &library = m_state.library;
    r.HasCombos = library.HasCombos;
    r.Combos.clear();
    if (!library.HasCombos)
        return;
    // Each colour is split from the picture file name of its 1 x 1 part.
    for (int c = 0; c < library.ColourCount; ++c) {
        const std::optional<ComboSplit> split = SplitCombo(library.pictureFile(c, 1, 1), m_state.bricklink);
        if (!split) {
            // All or nothing: if the third colour of ten fails, the two splits already pushed are
            // dropped as well.
            r.Combos.clear();
            // Kept rather than shown, so run() adds it to the warnings at the end.
            m_comboWarning = m_state.texts.it(340);
            return;
        }
        r.Combos.push_back(*split);
    }
}

// Runs only for a finished run whose parts were counted, after every drawing step, so the pictures
// and settings copied here are the final ones.
void MosaicRun::fillResult()
{
    const MosaicState &mosaic = m_state.mosaic;
    const BrickLibrary &library = m_state.library;
    MosaicResult &r = m_result.mosaic;
    r.valid = true;
    r.PicturePath = m_state.source.File;
    r.PictureSize = m_state.source.Loaded.size();
    // A null crop leaves the result's crop as it was.
    if (!m_state.source.LastCrop.isNull())
        r.Crop = m_state.source.LastCrop;
    r.TableFile = m_state.DataFile;
    r.KindLabel = m_state.TypeLabel;
    r.Kind = library.kind();
    // The unity comes from the parts list, as counted, not from the library.
    r.Unity = m_parts.unity();
    r.ColourCount = library.ColourCount;
    r.ShapeCount = library.ShapeCount;
    r.Colours = library.colours;
    r.Shapes = library.shapes;
    fillCombos(r);
    r.GridWidth = mosaic.GridWidth;
    r.GridHeight = mosaic.GridHeight;
    r.RowHeightFactor = mosaic.RowHeightFactor;
    r.StudPixels = mosaic.StudPixels;
    r.Wall = m_state.options.CBSideways;
    r.Matched = mosaic.MosaicGrid;
    r.Placement = mosaic.BrickPlacement;
    r.ColoursUsed = mosaic.ColourUsed;
    r.UsedColourCount = mosaic.UsedColourCount;
    r.Parts = m_parts;
    r.Ministeck = m_ministeck.outcome.tally;
    r.CurrencyCode = m_state.options.CurrencyCode;
    r.CostLabel = m_result.costLabel;
    r.Pictures.Stud = mosaic.StudPicture;
    r.Pictures.Rendered = mosaic.RenderedMosaic;
    r.Pictures.StudPass = m_studPass;
    r.Pictures.WallBuilder = m_studPass.WallBuilder;
    // Recomputed at the end, from the grid as the layout left it, so a DUPLO result carries its
    // expanded grid.
    r.Drawing = RenderSettings::from(library, mosaic, m_state.options, m_state.shades);
    r.WrittenFiles = m_result.writtenFiles;
    // A finished pegboard run overrides the library's kind with Pegboard.
    if (m_pegboard.status == PegboardRunStatus::Done) {
        r.Kind = LibraryKind::Pegboard;
        r.PegboardPicture = m_pegboard.Pegboard;
        r.PegboardCode = m_pegboard.Code;
        r.PegboardName = m_pegboard.Name;
    }
    r.Photo = m_photo;
}

// The steps run in a fixed order: layout with drawing, parts count, picture layout or display,
// used colours, autosave, then the builder and cost flags.
void MosaicRun::finishMosaic()
{
    const LayoutResult layout = layOut(true);
    // Only this path shows the NotAvailable message; returning here skips counting, so no result
    // is filled.
    if (m_result.outcome == MosaicRunOutcome::NotAvailable) {
        m_dialogs.inform(m_result.message);
        return;
    }
    // A cancel or a layout that did not finish leaves nothing counted.
    if (!active() || layout.outcome != LayoutOutcome::Done)
        return;
    countParts();
    if (m_state.options.RBUsePict)
        drawPictures();
    else
        show(m_state.mosaic.RenderedMosaic);
    // Runs after counting, from the placement the layout finished.
    MarkUsedColours(m_state.mosaic, m_state.library);
    if (m_state.options.CBAutoSave) {
        const QString written = AutoSaveResult(m_state.mosaic.RenderedMosaic, m_state.options,
                                               m_state.results, AutoSaveRun::Mosaic);
        if (!written.isEmpty())
            m_result.writtenFiles << written;
    }
    const double megabytes = outputMegabytes();
    // Strictly greater: with 20 colours used and 12.5 megabytes, 250, a BuilderMax of 300 enables
    // the builder and one of 250 does not.
    m_result.builderEnabled = m_state.options.BuilderMax > m_state.mosaic.UsedColourCount * megabytes;
    m_result.amountCostEnabled = true;
}

// The size estimate the size handlers keep (what the size panel shows);
// worked out from the grid when no handler has run yet.
double MosaicRun::outputMegabytes() const
{
    // A positive stored estimate wins; zero or less falls back to working it out from the stud
    // pixels and the grid.
    if (m_state.sizing.OutputMegabytes > 0)
        return m_state.sizing.OutputMegabytes;
    return OutputMegabytesFor(m_state.mosaic.StudPixels, m_state.mosaic.GridWidth,
                              m_state.mosaic.GridHeight);
}

void MosaicRun::drawCharts()
{
    const double megabytes = outputMegabytes();
    // Uses the count of enabled colours in the library, not the colours the mosaic used.
    m_result.thresholdText =
        ThresholdText(m_state.texts, EnabledColourCount(m_state.library), megabytes);
}

void MosaicRun::brickRun()
{
    Options &options = m_state.options;
    BrickLibrary &library = m_state.library;
    // The wall turn is undone whatever happens below, so a cancelled run
    // never leaves the table's bricks turned.
    const bool wall = options.CBSideways;
    // Turned before matching so the match, the limit passes, the layout and the count all see the
    // turned bricks.
    if (wall)
        TurnWallBricks(library, true);

    if (prepareAndMatch()) {
        // A project being opened restores its placement: nothing to limit.
        if (!m_state.sizing.SizeUpdateLock && (options.CBIterate || options.UsedLimit > 0)) {
            // The limit passes lay out without drawing and rematch, which also rebuilds the
            // transparency mask.
            ColourLimitSteps steps;
            steps.layout = [this] { layOut(false); };
            steps.rematch = [this] { prepareAndMatch(); };
            LimitColours(m_state.mosaic, library, options, steps, m_progress);
        }
        // A cancel during the colour limit skips the final layout and counting.
        if (active())
            finishMosaic();
        // Coverage is checked only for kinds that ask for it and only when a layout was available.
        if (active() && m_result.outcome != MosaicRunOutcome::NotAvailable
            && KindEntryFor(library.kind()).checksCoverage)
            CheckCoverage(m_state.mosaic, !m_transparencyMask.isNull(), m_dialogs, m_state.texts);
    }
    // Reached on every path through this method, including a failed or cancelled match.
    if (wall)
        TurnWallBricks(library, false);
    // Drawn after the bricks are turned back.
    if (active())
        drawCharts();
}

void MosaicRun::duploRun()
{
    BrickLibrary &library = m_state.library;
    MosaicState &mosaic = m_state.mosaic;
    Options &options = m_state.options;
    // Kept to put the table and the grid back when the run stops before the
    // layout has expanded them again.
    const std::vector<BrickShape> shapes = library.shapes;
    // With the shapes above, these are the values put back when the layout does not finish.
    const int width = mosaic.GridWidth;
    const int height = mosaic.GridHeight;
    const double horSize = options.HorSize;
    const double verSize = options.VerSize;
    const bool autoSize = options.CBAutoSize;

    // A project being opened restores a placement kept in studs of the
    // drawing: the table and the grid stay as they are.
    const bool restoring = m_state.sizing.SizeUpdateLock;
    // Halves the table and the grid before matching. The lock was false on this path, so lowering
    // it afterwards leaves it as it was.
    if (!restoring) {
        HalveForDuplo(library);
        m_state.sizing.SizeUpdateLock = true;
        HalveDuploGrid(mosaic, options, m_state.source.Width, m_state.source.Height);
        m_state.sizing.SizeUpdateLock = false;
    }

    bool expanded = false;
    if (prepareAndMatch()) {
        const LayoutResult layout = layOut(true);
        // Counts as expanded once the layout is Done, even when a cancel follows; the saved sizes
        // are then not restored.
        expanded = layout.outcome == LayoutOutcome::Done;
        if (expanded && active()) {
            countParts();
            MarkUsedColours(mosaic, library);
            if (options.RBUsePict)
                drawPictures();
            else
                show(mosaic.RenderedMosaic);
            // Saves the DUPLO views of the rendered mosaic into the temporary folder.
            SaveDuploViews(mosaic.RenderedMosaic, m_state.folders.TempFolder);
            if (options.CBAutoSave) {
                const QString written = AutoSaveResult(mosaic.RenderedMosaic, options,
                                                       m_state.results, AutoSaveRun::Duplo);
                if (!written.isEmpty())
                    m_result.writtenFiles << written;
            }
            const double megabytes = outputMegabytes();
            // A fixed limit here: 8 colours at 100 megabytes, 800, enables the builder; 10 colours
            // at 100 megabytes does not.
            m_result.builderEnabled = mosaic.UsedColourCount * megabytes < 1000;
            m_result.amountCostEnabled = true;
            if (KindEntryFor(library.kind()).checksCoverage)
                CheckCoverage(mosaic, !m_transparencyMask.isNull(), m_dialogs, m_state.texts);
            drawCharts();
        }
    }
    // Restores the table, the shape lookup and the grid and size options after a failed, cancelled
    // or unavailable run; the lookup is rebuilt because the shapes were replaced.
    if (!expanded) {
        library.shapes = shapes;
        library.buildShapeBySize();
        mosaic.GridWidth = width;
        mosaic.GridHeight = height;
        options.HorSize = horSize;
        options.VerSize = verSize;
        options.CBAutoSize = autoSize;
    }
}

// Pegboard mode: the pegs of the chosen board take the place of the stud
// grid. A refused run (no board, a bad board, no ticked colour) leaves the
// last mosaic as it was.
void MosaicRun::pegboardRun()
{
    PegboardRunContext ctx{m_state.source, m_state.options, m_state.library, m_state.mosaic, m_state.shades,
                           m_state.pegboard, m_state.folders.TempFolder, m_progress};
    // The pegboard run does its own preparing, matching and drawing on the state.
    m_pegboard = PegboardRun(ctx);
    // A refused run is shown as a warning and reported as NotAvailable.
    if (m_pegboard.status == PegboardRunStatus::Refused) {
        m_result.outcome = MosaicRunOutcome::NotAvailable;
        m_result.message = m_pegboard.message;
        m_dialogs.warn(m_result.message);
        return;
    }
    // A cancel leaves the outcome at NotStarted, so run() reports Cancelled.
    if (!active())
        return;
    // Any status other than Done or Refused is reported as NoPicture, with no dialog.
    if (m_pegboard.status != PegboardRunStatus::Done) {
        m_result.outcome = MosaicRunOutcome::NoPicture;
        m_result.message = QStringLiteral("The picture could not be prepared for the pegboard.");
        return;
    }
    countParts();
    show(m_state.mosaic.RenderedMosaic);
    MarkUsedColours(m_state.mosaic, m_state.library);
    if (m_state.options.CBAutoSave) {
        const QString written = AutoSaveResult(m_state.mosaic.RenderedMosaic, m_state.options, m_state.results,
                                               AutoSaveRun::Pegboard);
        if (!written.isEmpty())
            m_result.writtenFiles << written;
    }
    // The builder is not offered for a pegboard mosaic, whatever its size.
    m_result.builderEnabled = false;
    m_result.amountCostEnabled = true;
}

// "Add colours on the fly": a new table built from the picture instead of a
// mosaic, and, when the user agrees, loaded as the current table.
void MosaicRun::newTableBranch()
{
    // Set first, so every return below reports NewTable, with or without a message.
    m_result.outcome = MosaicRunOutcome::NewTable;
    const InterfaceTexts &texts = m_state.texts;
    const std::optional<QString> name = m_dialogs.askText(texts.it(310), texts.it(198), QString());
    // A cancelled or blank name ends the branch with no message.
    if (!name || name->trimmed().isEmpty())
        return;
    MosaicState &mosaic = m_state.mosaic;
    if (!m_state.source.isLoaded() || mosaic.GridWidth < 1 || mosaic.GridHeight < 1) {
        m_result.message = QStringLiteral("There is no picture to take colours from.");
        return;
    }
    m_progress.reset();
    // No std::max(1, ...) is needed here: the grid height was checked to be at least one.
    m_progress.start(mosaic.GridHeight, QStringLiteral("Preparing"));
    QImage picture = PreparePicture(m_state.source, m_state.options, mosaic.GridWidth,
                                    mosaic.GridHeight, m_progress, m_state.library.IsBeads);
    // A null picture ends the branch with no message.
    if (picture.isNull())
        return;
    // The colour mode is applied to the prepared picture before its colours are collected.
    ApplyColourMode(picture, m_state.options.ColourBox, m_state.options.DithMix, m_state.library,
                    m_state.folders.TempFolder, m_progress);
    // New colours are snapped to the paint standard chosen in PaletteBox.
    const AddColoursResult built =
        AddColoursOnTheFly({picture, m_state.library, m_state.options,
                            m_state.folders.ColourTablesFolder, name->trimmed(), MatcherPalette(m_state)});
    // Only the two named statuses get a message; any other failure returns without showing
    // anything.
    if (!built.ok) {
        if (built.status == AddColoursStatus::NameRefused)
            m_result.message = QStringLiteral("A table name cannot contain folders: %1").arg(*name);
        else if (built.status == AddColoursStatus::NoStandard)
            m_result.message = QStringLiteral("New colours can only be added to this table when they "
                                              "are snapped to a paint standard.");
        if (!m_result.message.isEmpty())
            m_dialogs.warn(m_result.message);
        return;
    }
    // Both options are cleared once the table was written, so the next run makes a mosaic.
    m_state.options.CBAddCols = false;
    m_state.options.CBOnlyCustom = false;
    // The written table is recorded even if loading it is declined below.
    m_result.writtenFiles << built.tablePath;
    if (!m_dialogs.askYesNo(ConfirmNewTableText(texts, m_state.folders.ColourTablesFolder, name->trimmed())))
        return;
    // The previous table file is kept in OldDataFile before the new one becomes current.
    m_state.OldDataFile = m_state.DataFile;
    m_state.DataFile = built.tablePath;
    LoadCurrentTable(m_state, m_dialogs);
    // Shades are recomputed for the colours of the table just loaded.
    m_state.shades = ComputeShades(m_state.library, m_state.options.DepthSpin, m_state.options.ShadeEdit);
}

MosaicRunResult MosaicRun::run()
{
    Options &options = m_state.options;
    BrickLibrary &library = m_state.library;
    // The wall check comes before anything else; answering No returns Declined with no state
    // changed.
    if (options.CBSideways
        && !CheckWallBricks(library, m_dialogs, m_state.texts, m_state.UnattendedRun)) {
        m_result.outcome = MosaicRunOutcome::Declined;
        return m_result;
    }
    // The add-colours branch returns before the run-started hook and never marks a run in
    // progress.
    if (options.CBAddCols) {
        newTableBranch();
        m_progress.reset();
        return m_result;
    }
    m_progress.reset();
    if (m_hooks.runStarted)
        m_hooks.runStarted();
    m_state.RunInProgress = true;

    // Kept to see whether classifying the table changed the width.
    const double horSize = options.HorSize;
    m_state.TypeLabel = TellLibraryKind(library, m_state.bricklink, options, m_state.texts, m_dialogs);
    if (m_state.Activated && options.HorSize != horSize) {
        // The kind made the width even: let the grid follow. Otherwise the
        // grid stands as it is (after a DUPLO run the size box shows the
        // halved width while the grid holds the drawn one).
        SizingContext sizing = m_state.sizingContext();
        SizeChange(sizing, SizeSender::HorSize);
    }
    ClearExclusions(m_state.mosaic, library);
    // A hook value above zero wins; otherwise MultSpin is rounded and clamped, so 75 gives 60 and
    // 5 gives 8.
    m_state.mosaic.StudPixels =
        m_hooks.studPixels > 0 ? m_hooks.studPixels : std::clamp(Round(options.MultSpin), 8, 60);
    m_state.shades = ComputeShades(library, options.DepthSpin, options.ShadeEdit);
    m_studPictures = StudPictures::load();
    m_builderStuds = BuilderStudSize::forWindow(m_state.mosaic.StudPixels, m_state.mosaic.RowHeightFactor);
    if (m_hooks.prepareBuilder)
        m_hooks.prepareBuilder();

    // No picture or an empty grid skips every path; the outcome is NoPicture.
    if (m_state.mosaic.GridWidth < 1 || m_state.mosaic.GridHeight < 1 || !m_state.source.isLoaded()) {
        m_result.outcome = MosaicRunOutcome::NoPicture;
        m_result.message = QStringLiteral("There is no picture to make a mosaic of.");
    } else if (m_state.pegboard.PegboardMode && library.IsBeads) {
        pegboardRun();
    } else if (library.IsTwoPlus && library.IsDuplo) {
        duploRun();
    } else {
        brickRun();
    }
    if (active()) {
        // BuildBricks: every stud learns its brick, for the builder and the
        // follow-me text.
        m_state.builderGrid = BuildBricks(m_state.mosaic.BrickPlacement);
        if (m_hooks.rebuildBuilderGrid)
            m_hooks.rebuildBuilderGrid();
    }

    // NotStarted means no step set an outcome, so the cancel flag decides between Finished and
    // Cancelled.
    if (m_result.outcome == MosaicRunOutcome::NotStarted)
        m_result.outcome = active() ? MosaicRunOutcome::Finished : MosaicRunOutcome::Cancelled;
    if (m_result.outcome == MosaicRunOutcome::Finished && m_counted)
        fillResult();
    // Copied for every outcome, even when the mosaic itself was not filled.
    m_result.mosaic.Warnings = m_runDialogs.messages;
    if (!m_comboWarning.isEmpty())
        m_result.mosaic.Warnings << m_comboWarning;
    m_progress.finish();
    if (m_hooks.runFinished)
        m_hooks.runFinished();
    m_state.RunInProgress = false;
    // Set after every run that got this far, whatever its outcome.
    m_state.MosaicReady = true;
    m_progress.reset();
    return m_result;
}

} // namespace

MosaicRunResult CreateMosaic(AppState &state, Dialogs &dialogs, Progress &progress,
                             const MosaicRunHooks &hooks)
{
    // A call during a run returns a default result, whose outcome is NotStarted.
    if (state.RunInProgress)
        return {};
    MosaicRun run(state, dialogs, progress, hooks);
    return run.run();
}

} // namespace tegulor
