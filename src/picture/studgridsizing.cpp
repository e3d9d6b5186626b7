/*
 * Works out the stud grid's size and the sizing panel's state from the options record, the loaded
 * brick library and the source picture. SizeStudGrid is a pure path from a picture size, a
 * GridTable and SizingSettings to a StudGrid, and it shares AutomaticRows and the row height
 * constants with the window handlers. Those handlers work through a SizingContext of references.
 * SizeChange is the hub: it clamps and snaps HorSize and VerSize, copies them into GridWidth and
 * GridHeight, and rewrites the megabyte estimate, the size text and the Label7 caption;
 * SetBoardSize, SetLibraryType and SizeEditExit end in it. SizeUpdateLock stops SizeChange and
 * SetBoardSize, and Activated stops SizeChange and SetAutomaticSize.
 */
#include "picture/studgridsizing.h"

#include "core/interfacetexts.h"
#include "core/options.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "library/bricklibrary.h"
#include "picture/baseplates.h"
#include "picture/sourcepicture.h"

#include <algorithm>
#include <cmath>

namespace tegulor {

namespace {

bool isMinisteck(const BrickLibrary &library)
{
    return library.kind() == LibraryKind::Ministeck;
}

bool isMetric(const Options &options)
{
    // CBMetric is compared with 1 only, so any other value, 0 included, gives inch texts.
    return options.CBMetric == 1;
}

// Assigning a spin's value keeps it inside the spin's limits, as the control
// itself does.
double spinValue(double value, const SpinLimits &limits)
{
    // Example with limits 8..1296: 1300 becomes 1296, and 5 becomes 8.
    return std::clamp(value, static_cast<double>(limits.Min), static_cast<double>(limits.Max));
}

// The picture's rows per stud column for the automatic vertical size:
// Round(Height / Width x across / RowHeightFactor). No picture: no answer.
bool automaticRows(const SizingContext &ctx, int across, int *rows)
{
    // Both sides must be positive. Returning false lets SetAutomaticSize leave VerSize as it is,
    // instead of writing the 0 that AutomaticRows would give.
    if (ctx.source.Width <= 0 || ctx.source.Height <= 0)
        return false;
    *rows = AutomaticRows(QSize(ctx.source.Width, ctx.source.Height), across, ctx.RowHeightFactor);
    return true;
}

// The switch-off part of "Bricked like a wall".
void sidewaysOff(SizingContext &ctx)
{
    Options &o = ctx.options;
    // Undoes the on-branch of SetSidewaysMosaic: rows go back to the normal factor, the CB3D
    // control that a wall disables is enabled again, and the auto-crop that ApplyWallOptions
    // cleared is set again.
    ctx.RowHeightFactor = NormalRowHeight;
    ctx.sizing.CB3DEnabled = true;
    o.CBAutoCrop = true;
    if (isMinisteck(ctx.library))
        o.CB3D = false;
}

void sidewaysEnabledStates(SizingContext &ctx)
{
    // A wall forces automatic height and no crop, so while CBSideways is set the three controls
    // that could contradict it are disabled, and they are enabled again when it is cleared.
    const bool free = !ctx.options.CBSideways;
    ctx.sizing.CBAutoSizeEnabled = free;
    ctx.sizing.CBAutoCropEnabled = free;
    ctx.sizing.VerSizeEnabled = free;
}

} // namespace

float RowHeightFactorFor(bool sideways, const BrickLibrary &library)
{
    if (!sideways)
        return NormalRowHeight;
    float factor = WallRowHeight;
    // The checks run in this order, so a library that is both IsTwoPlus and IsPlates ends up with
    // the plate factor.
    if (library.IsTwoPlus)
        factor = EvenBrickWallRowHeight;
    if (library.IsPlates)
        factor = PlateWallRowHeight;
    return factor;
}

double StudPitchCm(const BrickLibrary &library, int pegBox)
{
    if (isMinisteck(library))
        return 0.3;
    if (library.IsBeads) {
        // PegBox 1 and 2 select the other bead pitches; any other value, 0 included, falls back to
        // 0.25 cm.
        switch (pegBox) {
        case 1:
            return 0.26;
        case 2:
            return 0.5;
        default:
            return 0.25;
        }
    }
    if (library.IsDuplo)
        return 1.6;
    return 0.8;
}

double OutputMegabytesFor(int studPixels, int gridWidth, int gridHeight)
{
    // The product is formed in double so that large grids cannot overflow int. Example: 48 x 36
    // studs at 10 pixels per stud gives 17280, and 10 x 17280 / 1000 / 1024 x 3 is about 0.51 MB.
    const double pixels = static_cast<double>(gridWidth) * gridHeight * studPixels;
    return studPixels * pixels / 1000.0 / 1024.0 * 3.0;
}

int MultSpinMaximumFor(int n)
{
    // Above 256 studs the maximum drops fast: n = 257 gives Round(6221 x 0.000676) = Round(4.21) =
    // 4. SizeChange then also resets MultSpin to its minimum.
    if (n <= 256)
        return 60;
    return Round(6221.0 * std::pow(0.972, n));
}

// Copies only the four library facts that SizeStudGrid reads, so the pure sizing path never needs
// the whole library.
GridTable GridTable::of(const BrickLibrary &library)
{
    GridTable t;
    t.Kind = library.kind();
    t.EvenSided = library.IsTwoPlus;
    t.Duplo = library.IsDuplo;
    t.Plates = library.IsPlates;
    return t;
}

SizingSettings SizingSettings::from(const Options &options, const BrickLibrary &library)
{
    SizingSettings s;
    // HorSize and VerSize are rounded here to whole studs.
    s.Across = Round(options.HorSize);
    s.Down = Round(options.VerSize);
    s.AutoSize = options.CBAutoSize;
    s.Wall = options.CBSideways;
    s.Baseplates = options.CBBoard;
    // The plate sides are filled only when baseplates are on; otherwise the 32 x 32 defaults stay,
    // and nothing reads them.
    if (s.Baseplates) {
        const BaseplateSize plate = ChosenBaseplate(BaseplateGroupOf(library), options.BaseBox);
        s.PlateWidth = plate.width;
        s.PlateHeight = plate.height;
    }
    return s;
}

StudGrid SizeStudGrid(QSize picture, const GridTable &table, const SizingSettings &settings)
{
    StudGrid g;
    // A wall needs a Lego or Duplo kind. With any other kind, Wall is ignored and the row factor
    // stays 1.0. An accepted wall always sizes its height automatically, whatever AutoSize says.
    const bool legoBricks = table.Kind == LibraryKind::Lego || table.Kind == LibraryKind::Duplo;
    const bool wall = settings.Wall && legoBricks;
    const bool autoSize = settings.AutoSize || wall;
    if (wall) {
        g.RowHeightFactor = WallRowHeight;
        if (table.EvenSided)
            g.RowHeightFactor = EvenBrickWallRowHeight;
        if (table.Plates)
            g.RowHeightFactor = PlateWallRowHeight;
    }
    // These floors of 8 studs and one plate keep the lower bound of every clamp below its upper
    // bound, even when MaxStuds or a plate side arrives as 0 or below 8.
    const int maxStuds = std::max(8, settings.MaxStuds);
    const int plateW = std::max(1, settings.PlateWidth);
    const int plateH = std::max(1, settings.PlateHeight);

    int width = std::clamp(settings.Across, 8, maxStuds);
    if (settings.Baseplates)
        width = std::clamp(width / plateW * plateW, std::min(plateW, maxStuds), maxStuds);
    if (table.EvenSided && width % 2 != 0)
        width = width + 1 <= maxStuds ? width + 1 : width - 1;
    g.Width = width;

    const bool hasPicture = picture.width() > 0 && picture.height() > 0;
    if (autoSize && hasPicture) {
        const int rows = AutomaticRows(picture, width, g.RowHeightFactor);
        // Rows beyond MaxStuds are cut to MaxStuds and flagged in HeightLimited. A very flat
        // picture that rounds to 0 rows still gets 1.
        g.HeightLimited = rows > maxStuds;
        g.Height = std::clamp(rows, 1, maxStuds);
    } else {
        // When the height is not automatic, or there is no picture, Down is used, kept to
        // 8..MaxStuds and floored to whole plates like the width. The height has no even rule.
        int down = std::clamp(settings.Down, 8, maxStuds);
        if (settings.Baseplates)
            down = std::clamp(down / plateH * plateH, std::min(plateH, maxStuds), maxStuds);
        g.Height = down;
    }

    g.LayoutWidth = g.DrawnWidth = g.Width;
    g.LayoutHeight = g.DrawnHeight = g.Height;
    // Only tables that are both even-sided and IsDuplo get a halved layout. Example: 48 x 36
    // without a picture at factor 1 gives a layout of 24 x Round(36 / 48 x 24) = 24 x 18, drawn as
    // 48 x 36.
    if (table.EvenSided && table.Duplo) {
        const QSize layout = DuploLayoutSize(g.Width, g.Height, picture, g.RowHeightFactor);
        g.LayoutWidth = layout.width();
        g.LayoutHeight = layout.height();
        g.DrawnWidth = 2 * g.LayoutWidth;
        g.DrawnHeight = 2 * g.LayoutHeight;
    }
    return g;
}

int AutomaticRows(QSize picture, int across, float rowHeightFactor)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return 0;
    // Example: an 800 x 600 picture, 48 studs across, factor 1.2: 600 / 800 x 48 = 36, and 36 /
    // 1.2 = 30 rows.
    return Round(static_cast<double>(picture.height()) / picture.width() * across
                 / static_cast<double>(rowHeightFactor));
}

void ApplyWallOptions(Options &options)
{
    options.RBUsePict = false;
    options.CBAutoCrop = false;
    options.CBAutoSize = true;
}

QSize DuploLayoutSize(int gridWidth, int gridHeight, QSize picture, float rowHeightFactor, bool *raised)
{
    const int width = Round(gridWidth / 2.0);
    double proportion = 0.0;
    // The picture's proportion comes first, and the grid's own proportion is the fallback. With
    // neither, the proportion stays 0 and the height comes out 0, which is already even.
    if (picture.width() > 0 && picture.height() > 0)
        proportion = static_cast<double>(picture.height()) / picture.width();
    else if (gridWidth > 0)
        proportion = static_cast<double>(gridHeight) / gridWidth;
    // A factor of zero or below is treated as 1.0, so the division never divides by zero or flips
    // the sign.
    const double factor = rowHeightFactor > 0 ? rowHeightFactor : 1.0;
    int height = Round(proportion * width / factor);
    // Reports whether the rounded height was odd before it is raised. Example: proportion 0.75,
    // width 25, factor 1 gives Round(18.75) = 19, so raised is true and the height is 20.
    if (raised)
        *raised = height % 2 != 0;
    if (height % 2 != 0)
        height += 1;
    return QSize(width, height);
}

QString SizePanelText(const SizingContext &ctx)
{
    const bool metric = isMetric(ctx.options);
    const double w = ctx.GridWidth;
    const double h = ctx.GridHeight;
    const double factor = ctx.RowHeightFactor;
    const QString label = ctx.texts.it(119);
    QString text;
    if (isMinisteck(ctx.library)) {
        // The squares use a fixed 0.3 cm on both sides with no row factor; inches are centimetres
        // divided by 2.54.
        text = metric ? Format("%s: %3.1f x %3.1f cm", {label, w * 0.3, h * 0.3})
                      : Format("%s: %3.1f x %3.1f inch", {label, w * 0.3 / 2.54, h * 0.3 / 2.54});
    } else {
        const double p = StudPitchCm(ctx.library, ctx.options.PegBox);
        // Only the height takes the row factor. Example: 48 x 36 studs at 0.8 cm with factor 1.2,
        // metric, gives 38.4 x 34.6 cm.
        text = metric ? Format("%s: %3.1f x %3.1f cm", {label, w * p, h * p * factor})
                      : Format("%s: %3.1f x %3.1f inch", {label, w * p / 2.54, h * p / 2.54 * factor});
    }
    // Reads the stored OutputMegabytes, so callers set it first, as SizeChange and UpdateSizeTexts
    // do.
    return text + Format(" (%3.2f MB)", {ctx.sizing.OutputMegabytes});
}

void SizeChange(SizingContext &ctx, SizeSender sender)
{
    StudGridSizing &s = ctx.sizing;
    Options &o = ctx.options;
    if (s.SizeUpdateLock || !ctx.Activated)
        return;

    // Any size event makes the prepared picture stale, so it is invalidated before anything else,
    // even when the values turn out unchanged.
    ctx.source.PreparedPictureValid = false;

    // Only the maxima are enforced here; the minima are left to the spins.
    if (o.HorSize > s.HorSizeLimits.Max)
        o.HorSize = s.HorSizeLimits.Max;
    if (o.VerSize > s.VerSizeLimits.Max)
        o.VerSize = s.VerSizeLimits.Max;

    // Whole baseplates across; a value that falls below one plate is raised
    // to the spin's minimum, which is one plate.
    if (o.CBBoard) {
        // The step is at least 1, so the division cannot be by zero. The width is floored to a
        // multiple of the step, and spinValue lifts a 0 to the minimum. Example: HorSize 70 with
        // step 32 gives 64. VerSize is not snapped here.
        const int step = std::max(1, s.HorSizeLimits.Step);
        o.HorSize = spinValue(Div(Round(o.HorSize), step) * step, s.HorSizeLimits);
    }

    ctx.GridWidth = Round(o.HorSize);
    ctx.GridHeight = Round(o.VerSize);

    // The MultSpin maximum depends on the larger side of the grid. Above 256 studs that maximum is
    // tiny, and MultSpin is reset to the spin's minimum.
    const int n = std::max(ctx.GridWidth, ctx.GridHeight);
    s.MultSpinLimits.Max = MultSpinMaximumFor(n);
    if (n > 256)
        o.MultSpin = s.MultSpinLimits.Min;

    // The estimate uses MultSpin after that reset, as pixels per stud.
    s.OutputMegabytes = OutputMegabytesFor(Round(o.MultSpin), ctx.GridWidth, ctx.GridHeight);

    // Only a HorSize change derives the height again; a VerSize change keeps its value.
    if (sender == SizeSender::HorSize && o.CBAutoSize)
        SetAutomaticSize(ctx);

    s.SizePanel = SizePanelText(ctx);

    const double studs = static_cast<double>(ctx.GridWidth) * ctx.GridHeight;
    // A stud count of 0 is skipped, so the percentage never divides by zero. Example with 48 x 36
    // = 1728 studs: UsedLimit 432 gives 25 %, and 10 % gives Round(172.8) = 173.
    if (studs > 0 && (sender == SizeSender::UsedLimit || sender == SizeSender::UsedLimitPerc)) {
        // While the other value is written, the lock makes any SizeChange it sets off return at
        // once.
        s.SizeUpdateLock = true;
        if (sender == SizeSender::UsedLimit)
            o.UsedLimitPerc = o.UsedLimit / studs * 100.0;
        else
            o.UsedLimit = Round(o.UsedLimitPerc / 100.0 * studs);
        s.SizeUpdateLock = false;
    }

    bool warning = false;
    // The warning uses the unrounded HorSize and the current row factor. It is skipped without a
    // picture width, which also avoids dividing by 0. Example: a 1000 x 3000 picture with 500
    // studs across at factor 1 needs 1500 rows, more than 1296.
    if (ctx.source.Width > 0) {
        const double rows = static_cast<double>(ctx.source.Height) / ctx.source.Width * o.HorSize
                            / static_cast<double>(ctx.RowHeightFactor);
        warning = rows > s.VerSizeLimits.Max;
    }
    s.Label7Warning = warning;
    s.Label7 = ctx.texts.it(warning ? 475 : 47);
}

void SizeEditExit(SizingContext &ctx, SizeSender field)
{
    // A typed size is a size: leaving the field does what a step of its
    // arrows does, so the automatic height, the limits and the size text
    // follow the typed value as they follow the arrows.
    SizeChange(ctx, field);
}

void UpdateSizeTexts(SizingContext &ctx)
{
    ctx.sizing.OutputMegabytes = OutputMegabytesFor(Round(ctx.options.MultSpin), ctx.GridWidth, ctx.GridHeight);
    ctx.sizing.SizePanel = SizePanelText(ctx);
    // Reuses the stored warning state instead of computing it again, so a language change keeps
    // the last warning.
    ctx.sizing.Label7 = ctx.texts.it(ctx.sizing.Label7Warning ? 475 : 47);
}

void SetAutomaticSize(SizingContext &ctx)
{
    if (!ctx.Activated)
        return;
    Options &o = ctx.options;
    StudGridSizing &s = ctx.sizing;
    // Clamps both sizes to their maxima first, as SizeChange does, because this handler can also
    // be called on its own.
    o.HorSize = std::min<double>(o.HorSize, s.HorSizeLimits.Max);
    o.VerSize = std::min<double>(o.VerSize, s.VerSizeLimits.Max);
    ctx.GridWidth = Round(o.HorSize);
    int rows = 0;
    if (!automaticRows(ctx, ctx.GridWidth, &rows))
        return; // no picture: nothing to follow
    // A picture that needs more rows than the spin allows gets the most it
    // allows (the size panel warns), never a grid beyond the limit.
    ctx.GridHeight = std::min(rows, s.VerSizeLimits.Max);
    // VerSize is clamped into the spin's whole range, while GridHeight above is only capped at the
    // maximum.
    o.VerSize = spinValue(rows, s.VerSizeLimits);
    // The status bar tells the grid that now stands.
    UpdateSizeTexts(ctx);
}

void SetBoardSize(SizingContext &ctx)
{
    StudGridSizing &s = ctx.sizing;
    Options &o = ctx.options;
    if (s.SizeUpdateLock)
        return;
    if (o.CBBoard) {
        const BaseplateSize plate = ChosenBaseplate(BaseplateGroupOf(ctx.library), o.BaseBox);
        // With plates, the steps and minima become the plate's sides, so the spins move a whole
        // plate at a time and never go below one plate.
        s.HorSizeLimits.Step = plate.width;
        s.VerSizeLimits.Step = plate.height;
        s.HorSizeLimits.Min = plate.width;
        s.VerSizeLimits.Min = plate.height;
        // Example: HorSize 100 on 32-stud plates gives 3 x 32 = 96.
        o.HorSize = spinValue(Div(Round(o.HorSize), plate.width) * plate.width, s.HorSizeLimits);
        o.VerSize = spinValue(Div(Round(o.VerSize), plate.height) * plate.height, s.VerSizeLimits);
        o.PrintHor = plate.width;
    } else {
        // Without plates the spins step by single studs with an 8-stud minimum, and the sizes are
        // left as they are.
        s.HorSizeLimits.Step = 1;
        s.VerSizeLimits.Step = 1;
        s.HorSizeLimits.Min = 8;
        s.VerSizeLimits.Min = 8;
        o.PrintHor = 32;
    }
    // Runs with no sender, so the snapped sizes reach the grid and the texts, but the automatic
    // height is not derived again.
    SizeChange(ctx);
}

void FillBaseplateList(SizingContext &ctx)
{
    StudGridSizing &s = ctx.sizing;
    Options &o = ctx.options;
    s.BaseBoxItems.clear();
    // The kind-dependent defaults are reset first, so a switch from beads leaves no narrow box or
    // visible PegBox behind.
    s.BaseBoxWidth = 147;
    s.PegBoxVisible = false;
    const BaseplateGroup group = BaseplateGroupOf(ctx.library);
    if (group == BaseplateGroup::Ministeck) {
        s.StripPanelVisible = true;
        // Here CB3D is unchecked and disabled, the picture button is disabled, the strip price
        // panel and cost tab are shown, and the builder's edit button is hidden.
        o.CB3D = false;
        s.CB3DEnabled = false;
        s.PictureBtnEnabled = false;
        s.TabCostVisible = true;
        s.BuilderEditVisible = false;
    } else {
        s.StripPanelVisible = false;
        s.CB3DEnabled = true;
        s.PictureBtnEnabled = true;
        s.TabCostVisible = false;
        s.BuilderEditVisible = true;
        // Beads get a narrower BaseBox and the visible PegBox.
        if (group == BaseplateGroup::Beads) {
            s.BaseBoxWidth = 98;
            s.PegBoxVisible = true;
        }
    }
    s.BaseBoxItems = BaseplateItems(group, isMetric(o), ctx.texts);
    // The item texts depend on metric or inch, and the choice always goes back to the first item
    // of the new list.
    o.BaseBox = 0;
}

bool SetLibraryType(SizingContext &ctx)
{
    // Before the first activation the list is left alone, and the SizeChange below also returns at
    // once.
    if (ctx.Activated)
        FillBaseplateList(ctx);
    SizeChange(ctx);
    const LibraryKind kind = ctx.library.kind();
    const bool legoBricks = kind == LibraryKind::Lego || kind == LibraryKind::Duplo;
    bool reload = false;
    // For any kind other than Lego or Duplo, an active wall is switched off by the same steps a
    // click would run, and the caller must reload the picture. The check box is disabled whether
    // or not it was set.
    if (!legoBricks) {
        if (ctx.options.CBSideways) {
            ctx.options.CBSideways = false;
            sidewaysOff(ctx);
            sidewaysEnabledStates(ctx);
            reload = true;
        }
        ctx.sizing.CBSidewaysEnabled = false;
    } else {
        ctx.sizing.CBSidewaysEnabled = true;
    }
    return reload;
}

bool SetSidewaysMosaic(SizingContext &ctx)
{
    Options &o = ctx.options;
    bool reload = false;
    if (o.CBSideways) {
        // Switching on takes the library's wall factor and the wall options, and disables CB3D; no
        // reload is asked for.
        ctx.RowHeightFactor = RowHeightFactorFor(true, ctx.library);
        ApplyWallOptions(o);
        ctx.sizing.CB3DEnabled = false;
    } else {
        sidewaysOff(ctx);
        reload = true;
    }
    // The enabled states follow the new CBSideways in both branches.
    sidewaysEnabledStates(ctx);
    return reload;
}

} // namespace tegulor
