/*
 * Runs a mosaic in pegboard mode and draws its beads. PegboardRun first refuses, with a message
 * and with the mosaic state untouched, when no board is chosen, its code gives no pitch or a pitch
 * below 1, the picture cannot be read, there is no source, no colour is ticked, or the padded
 * board is too large. After that it prepares the source at the padded board's size, lays it out on
 * the board, copies the placement's colours into MosaicGrid and passes the placement to
 * DrawPegboardBeads. From the first state change on, the outcome carries the board, code, name and
 * pitch, so a cancelled run still reports which board it used.
 */
#include "modes/pegboardrun.h"

#include "core/progress.h"
#include "core/rounding.h"
#include "core/shippeddata.h"
#include "engine/layout/layoutdispatcher.h"
#include "engine/matching/colourmodes.h"
#include "engine/matching/colourreduction.h"
#include "engine/render/flatdrawing.h"
#include "library/bricklibrary.h"
#include "picture/preparepicture.h"
#include "picture/resampling.h"
#include "picture/sourcepicture.h"

#include <QFileInfo>

#include <algorithm>

namespace tegulor {

namespace {

// The multiply blend of the peg layer over the beads, per channel.
void multiplyLayer(QImage &picture, const QImage &layer)
{
    // The layer must be at least as large as the picture. Each channel becomes a x b / 255 in
    // integers, so a white layer pixel leaves the bead as it is and 200 under 128 gives 100; the
    // result is always opaque.
    for (int y = 0; y < picture.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const QRgb *over = reinterpret_cast<const QRgb *>(layer.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = line[x];
            const QRgb b = over[x];
            line[x] = qRgb(qRed(a) * qRed(b) / 255, qGreen(a) * qGreen(b) / 255, qBlue(a) * qBlue(b) / 255);
        }
    }
}

bool anyTicked(const BrickLibrary &library)
{
    // An empty colour list counts as nothing ticked.
    return std::any_of(library.colours.begin(), library.colours.end(),
                       [](const LibraryColour &c) { return c.Ticked; });
}

} // namespace

QImage LoadPegPicture()
{
    QImage peg(ShippedFile(QStringLiteral("pictograms/peg1.png")));
    // With the white fallback the multiply blend changes nothing, so 3-D beads then look flat.
    if (peg.isNull()) {
        peg = QImage(60, 60, QImage::Format_ARGB32);
        peg.fill(qRgb(255, 255, 255));
    }
    return peg.convertToFormat(QImage::Format_ARGB32);
}

QImage DrawPegboardBeads(const Grid<PlacementCell> &placement, const RenderSettings &settings, int pitch,
                         const QImage &pegPicture, Progress &progress)
{
    const int boardWidth = placement.width();
    const int boardHeight = placement.height();
    if (boardWidth < 1 || boardHeight < 1 || pitch < 1)
        return {};
    const double e = PegboardDrawScale;
    const int width = Round(e * boardWidth);
    // The height is derived from the rounded width so both axes share one scale: a 100 x 50 board
    // gives width Round(416.67) = 417 and height Round(208.5).
    const int height = Round(double(boardHeight) / boardWidth * width);
    QImage picture(width, height, QImage::Format_ARGB32);
    if (picture.isNull())
        return {};
    picture.fill(qRgb(255, 255, 255));
    QImage layer;
    QImage peg;
    if (settings.CB3D) {
        layer = QImage(width, height, QImage::Format_ARGB32);
        layer.fill(qRgb(255, 255, 255));
        Progress quiet;
        // The peg is resampled once to the size of one bead; its own Progress keeps this from
        // moving the run's bar.
        peg = ResampleByMethod(pegPicture, pitch, pitch, ResizeMethod::Balanced, quiet)
                  .convertToFormat(QImage::Format_ARGB32);
    }
    // Beads are drawn unstretched: one row of the bead drawing is one pixel.
    RenderSettings beads = settings;
    beads.Beads = true;
    beads.StudPixels = 1;
    // StudPixels 1 and a row factor of 1 keep DrawBrick to exactly pitch x pitch pixels per bead.
    beads.RowHeightFactor = 1.0f;
    beads.Duplo = false;
    progress.start(std::max(1, (boardWidth - 4 + 4) / 5));
    // Columns and rows 2 to size - 3 match the pegs CountBeadPegs counts, so the two-pixel border
    // is never drawn.
    for (int x = 2; x <= boardWidth - 3; ++x) {
        for (int y = 2; y <= boardHeight - 3; ++y) {
            const PlacementCell &cell = placement.at(x, y);
            // A cell without a colour or without an extent holds no bead.
            if (cell.ColourIndex < 0 || cell.ExtentX < 1)
                continue;
            // The bead is centred on the peg's drawing position e x x; near the left or top edge,
            // left and top can be negative.
            const int left = Round(e * x - pitch / 2.0);
            const int top = Round(e * y - pitch / 2.0);
            DrawBrick(beads, left, top, pitch, picture, cell.ColourIndex, pitch);
            if (!peg.isNull()) {
                for (int py = 0; py < pitch; ++py) {
                    const int ly = top + py;
                    // Peg rows and columns that fall outside the layer are skipped, so beads at
                    // the edge are clipped.
                    if (ly < 0 || ly >= height)
                        continue;
                    const QRgb *from = reinterpret_cast<const QRgb *>(peg.constScanLine(py));
                    QRgb *to = reinterpret_cast<QRgb *>(layer.scanLine(ly));
                    for (int px = 0; px < pitch; ++px) {
                        const int lx = left + px;
                        if (lx >= 0 && lx < width)
                            to[lx] = from[px];
                    }
                }
            }
        }
        // A step follows every fifth column (x = 6, 11, ...); a cancel returns a null picture,
        // which PegboardRun treats as not done.
        if ((x - 2) % 5 == 4) {
            progress.step();
            if (!progress.active())
                return {};
        }
    }
    if (!layer.isNull())
        multiplyLayer(picture, layer);
    return picture;
}

PegboardRunOutcome PegboardRun(PegboardRunContext &ctx)
{
    PegboardRunOutcome outcome;
    // Returns a copy of outcome, so a refusal carries only its status and message.
    auto refuse = [&](const QString &message) {
        outcome.status = PegboardRunStatus::Refused;
        outcome.message = message;
        return outcome;
    };
    PegboardSelection &selection = ctx.selection;
    if (selection.SelectedFile.isEmpty())
        return refuse(QStringLiteral("Choose a pegboard first."));
    // The code stands under the chosen thumbnail; a board chosen without one
    // takes it from its file name.
    if (selection.PegboardCode.isEmpty())
        selection.PegboardCode = PegboardCodeOfFile(selection.SelectedFile);
    const std::optional<int> pitch = BeadPitchPixels(selection.PegboardCode, ctx.options.PegEdit);
    if (!pitch)
        return refuse(QStringLiteral("The pegboard %1 has the code \"%2\"; only the codes \"1\", \"5\" and "
                                     "\"2\" have a bead size.")
                          .arg(QFileInfo(selection.SelectedFile).fileName(), selection.PegboardCode));
    // A negative PegEdit can push the pitch to zero or below, for example code "2" (27.52) with
    // PegEdit -28 gives -0.48 before rounding.
    if (*pitch < 1)
        return refuse(QStringLiteral("The peg size correction leaves no bead to draw."));
    QString error;
    const std::optional<QImage> board = ReadPegboardPicture(selection.SelectedFile, &error);
    if (!board)
        return refuse(error);
    if (!ctx.source.isLoaded() || ctx.source.Width < 1 || ctx.source.Height < 1)
        return refuse(QStringLiteral("There is no picture to make a mosaic of."));
    if (!anyTicked(ctx.library))
        return refuse(QStringLiteral("No colour is ticked in the colour list: tick the colours the "
                                     "beads may have."));
    // Padding can make the board larger than ReadPegboardPicture allowed, hence the separate
    // limits below.
    const QImage padded = PadPegboardToSource(*board, ctx.source.Width, ctx.source.Height);
    const qint64 drawn = static_cast<qint64>(Round(PegboardDrawScale * padded.width()))
                         * Round(PegboardDrawScale * padded.height());
    // The padded board may hold at most four times MaxPegboardPixels (8,000,000 pixels), and its
    // bead drawing, about 17.4 times as many pixels, at most 300 million.
    if (static_cast<qint64>(padded.width()) * padded.height() > MaxPegboardPixels * 4 || drawn > 300'000'000)
        return refuse(QStringLiteral("The pegboard picture padded to the source's proportions is too large "
                                     "to draw."));
    outcome.Pegboard = padded;
    outcome.Code = selection.PegboardCode;
    outcome.Name = QFileInfo(selection.SelectedFile).completeBaseName();
    outcome.Pitch = *pitch;
    // From here every early return leaves the status Cancelled; only the end of the run sets Done.
    outcome.status = PegboardRunStatus::Cancelled;

    // From here on the mosaic state is the new run's.
    MosaicState &state = ctx.state;
    ctx.progress.start(padded.height(), QStringLiteral("Preparing"));
    QImage prepared = PreparePicture(ctx.source, ctx.options, padded.width(), padded.height(), ctx.progress,
                                     true);
    // A failed preparation ends the run as cancelled while the mosaic state is still untouched.
    if (prepared.isNull() || !ctx.progress.active())
        return outcome;
    ApplyColourMode(prepared, ctx.options.ColourBox, ctx.options.DithMix, ctx.library, ctx.tempFolder,
                    ctx.progress);
    // With CBIterate the reduction is skipped here; a ColLimit below 1 still keeps one colour.
    if (ctx.options.CBLimit && !ctx.options.CBIterate)
        ReduceToColourCount(prepared, std::max(1, Round(ctx.options.ColLimit)));
    if (!ctx.progress.active())
        return outcome;

    state.GridWidth = padded.width();
    state.GridHeight = padded.height();
    state.RowHeightFactor = 1.0f;
    state.StudPicture = prepared.convertToFormat(QImage::Format_ARGB32);
    // Every cell starts at -1 until the loop after the layout fills it.
    state.MosaicGrid.resize(padded.width(), padded.height(), -1);
    LayoutContext layout{ctx.library, state, ctx.progress};
    // The layout takes its pegs from the padded board, one grid cell per board pixel.
    layout.PegboardPicture = &padded;
    ctx.progress.start(1, QStringLiteral("Matching pegs"));
    if (RunLayout(layout).outcome != LayoutOutcome::Done || !ctx.progress.active())
        return outcome;
    // Each MosaicGrid cell takes the colour index of the same BrickPlacement cell.
    for (int y = 0; y < padded.height(); ++y)
        for (int x = 0; x < padded.width(); ++x)
            state.MosaicGrid.at(x, y) = state.BrickPlacement.at(x, y).ColourIndex;

    // Round(4.1666665) is 4, so the grid's stud size matches the bead drawing's scale.
    state.StudPixels = Round(PegboardDrawScale);
    RenderSettings settings = RenderSettings::from(ctx.library, state, ctx.options, ctx.shades);
    ctx.progress.start(1, QStringLiteral("Drawing beads"));
    QImage beads = DrawPegboardBeads(state.BrickPlacement, settings, *pitch, LoadPegPicture(), ctx.progress);
    if (beads.isNull() || !ctx.progress.active())
        return outcome;
    state.RenderedMosaic = beads;
    // Dividing back by the scale restores about the padded board's size: 417 / 4.1666665 = 100.08
    // for a board 100 pixels wide.
    state.GridWidth = Round(beads.width() / PegboardDrawScale);
    state.GridHeight = Round(beads.height() / PegboardDrawScale);
    outcome.status = PegboardRunStatus::Done;
    return outcome;
}

} // namespace tegulor
