/*
 * Keeps the mosaic state's placement grid, counts, coverage map and colour ticks in step with the
 * brick library. An anchor cell carries a colour index and the extents of its brick; cost and
 * counts go through anchorShape, which maps extents back to a library shape.
 * RestoreStoredPlacement ends with RecountPlacement, and MarkUsedColours reads the PlacedCount
 * that counting leaves. ExpandForDuplo changes both the library's shape sides and the grid, so
 * calling it a second time would double both again.
 */
#include "engine/mosaicoperations.h"

#include "core/dialogs.h"
#include "core/interfacetexts.h"
#include "library/bricklibrary.h"

#include <algorithm>

namespace tegulor {

namespace {

// The shape an anchor of extents a x b stands for, or -1. ShapeBySize reads 0
// for a size that no shape has; such an anchor must count nothing, so the
// shape found is accepted only when its sides really are those extents.
int anchorShape(const BrickLibrary &library, int a, int b)
{
    // Extents are ordered, so a 2 x 4 and a 4 x 2 anchor read the same ShapeBySize entry; values
    // outside the table span give -1 instead of indexing past it.
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    if (lo < 0 || hi >= BrickLibrary::ShapeBySizeSpan)
        return -1;
    const int s = library.ShapeBySize[static_cast<size_t>(lo)][static_cast<size_t>(hi)];
    // The index is checked against both ShapeCount and the shapes vector, whichever is smaller.
    if (s < 0 || s >= library.ShapeCount || s >= static_cast<int>(library.shapes.size()))
        return -1;
    const BrickShape &shape = library.shapes[static_cast<size_t>(s)];
    // Example: extents 3 x 5 that no shape has read 0; if shape 0 is 1 x 1, this side check
    // rejects it.
    if (std::min(shape.Width, shape.Height) != lo || std::max(shape.Width, shape.Height) != hi)
        return -1;
    return s;
}

void untickAll(BrickLibrary &library)
{
    for (LibraryColour &c : library.colours)
        c.Ticked = false;
}

void tick(BrickLibrary &library, int colour)
{
    if (colour >= 0 && colour < static_cast<int>(library.colours.size()))
        library.colours[static_cast<size_t>(colour)].Ticked = true;
}

int doubledSide(int side)
{
    // The DUPLO layout marks a side of 3 (which cannot be halved) with a huge
    // length; whether the mark is read before or after doubling, it stands
    // for 3 studs again.
    if (side == DuploLengthThreeMark || side == DuploLengthThreeMark / 2)
        return 3;
    // Example: 2 becomes 4, while 1000000 and 500000 both return 3.
    return side * 2;
}

} // namespace

void ResetPlacement(MosaicState &state, const BrickLibrary &library)
{
    // Negative grid sizes are treated as 0.
    state.BrickPlacement.resize(std::max(0, state.GridWidth), std::max(0, state.GridHeight), PlacementCell{});
    state.PlacedCount.resize(library.ShapeCount, library.ColourCount);
    state.TotalCost = 0.0;
}

void ClearExclusions(MosaicState &state, const BrickLibrary &library)
{
    state.ExcludedEntry.resize(library.ShapeCount, library.ColourCount);
}

void BuildCoverageMap(MosaicState &state)
{
    const int w = std::max(0, state.GridWidth);
    const int h = std::max(0, state.GridHeight);
    state.CoverageMap = QImage(w, h, QImage::Format_ARGB32);
    // Only the part of BrickPlacement overlapping the W x H map is scanned, and each rectangle is
    // clipped at the right and bottom, e.g. an anchor at x = 9 with ExtentX 3 on a 10-wide grid
    // paints only column 9.
    state.CoverageMap.fill(0xFF000000u);
    const Grid<PlacementCell> &placement = state.BrickPlacement;
    const int pw = std::min(w, placement.width());
    const int ph = std::min(h, placement.height());
    for (int y = 0; y < ph; ++y) {
        const PlacementCell *row = placement.row(y);
        for (int x = 0; x < pw; ++x) {
            const PlacementCell &cell = row[x];
            if (!cell.isAnchor())
                continue;
            const int x1 = std::min(w, x + cell.ExtentX);
            const int y1 = std::min(h, y + cell.ExtentY);
            for (int yy = y; yy < y1; ++yy) {
                auto *line = reinterpret_cast<QRgb *>(state.CoverageMap.scanLine(yy));
                std::fill(line + x, line + x1, 0xFFFFFFFFu);
            }
        }
    }
}

void RecountPlacement(MosaicState &state, const BrickLibrary &library)
{
    state.TotalCost = 0.0;
    state.PlacedCount.resize(library.ShapeCount, library.ColourCount);
    const Grid<PlacementCell> &placement = state.BrickPlacement;
    for (int y = 0; y < placement.height(); ++y) {
        const PlacementCell *row = placement.row(y);
        for (int x = 0; x < placement.width(); ++x) {
            const PlacementCell &cell = row[x];
            if (!cell.isAnchor())
                continue;
            const int c = cell.ColourIndex;
            // Colour indices outside 0..ColourCount-1, -1 included, add neither cost nor count.
            if (c < 0 || c >= library.ColourCount)
                continue;
            const int s = anchorShape(library, cell.ExtentX, cell.ExtentY);
            if (s < 0)
                continue;
            // The cost is added once per anchor, so a brick counts once however many studs it
            // covers.
            state.TotalCost += library.entry(s, c).Cost;
            state.PlacedCount.at(s, c) += 1;
        }
    }
}

void RestoreStoredPlacement(MosaicState &state, BrickLibrary &library)
{
    // Unticking first leaves ticked only the colours of anchors in the stored grid.
    untickAll(library);
    const int w = std::max(0, state.GridWidth);
    const int h = std::max(0, state.GridHeight);
    // When the size already matches, cells outside the overlap with StoredPlacement are not
    // touched.
    if (state.BrickPlacement.width() != w || state.BrickPlacement.height() != h)
        state.BrickPlacement.resize(w, h, PlacementCell{});
    const Grid<PlacementCell> &stored = state.StoredPlacement;
    const int cw = std::min(w, stored.width());
    const int ch = std::min(h, stored.height());
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            const PlacementCell &cell = stored.at(x, y);
            state.BrickPlacement.at(x, y) = cell;
            if (cell.isAnchor())
                tick(library, cell.ColourIndex);
        }
    }
    // Recounting after the copy makes PlacedCount and TotalCost describe the restored grid.
    RecountPlacement(state, library);
}

void MarkUsedColours(MosaicState &state, BrickLibrary &library)
{
    state.ShapeUsed.assign(static_cast<size_t>(std::max(0, library.ShapeCount)), 0);
    state.ColourUsed.assign(static_cast<size_t>(std::max(0, library.ColourCount)), 0);
    untickAll(library);
    const EntryMatrix &placed = state.PlacedCount;
    // Only the overlap of PlacedCount and the current table is read, so a count matrix of another
    // size is never indexed beyond either.
    const int shapes = std::min(placed.shapes(), library.ShapeCount);
    const int colours = std::min(placed.colours(), library.ColourCount);
    for (int s = 0; s < shapes; ++s) {
        for (int c = 0; c < colours; ++c) {
            if (placed.at(s, c) > 0) {
                state.ShapeUsed[static_cast<size_t>(s)] = 1;
                state.ColourUsed[static_cast<size_t>(c)] = 1;
                tick(library, c);
            }
        }
    }
    state.UsedColourCount = static_cast<int>(std::count(state.ColourUsed.begin(), state.ColourUsed.end(), 1));
}

QString UsedColourLabel(const MosaicState &state)
{
    return QString::number(state.UsedColourCount);
}

bool CheckCoverage(MosaicState &state, bool transparencyInUse, Dialogs &dialogs,
                   const InterfaceTexts &texts)
{
    long long covered = 0;
    // Every cell with a colour of 0 or more adds its extent area, e.g. a 2 x 3 anchor adds 6.
    for (const PlacementCell &cell : state.BrickPlacement.cells()) {
        if (cell.ColourIndex >= 0)
            covered += static_cast<long long>(cell.ExtentX) * cell.ExtentY;
    }
    const long long studs = static_cast<long long>(state.GridWidth) * state.GridHeight;
    // Example: 90 covered studs on a 10 x 10 grid without transparency give a warning and false;
    // with transparency in use the result is true and no warning appears.
    const bool full = covered >= studs || transparencyInUse;
    if (!full)
        dialogs.warn(texts.it(239) + QLatin1Char('\r') + texts.it(240));
    // The export list is enabled whether or not the check passed.
    state.ExportListEnabled = true;
    return full;
}

void ExpandForDuplo(MosaicState &state, BrickLibrary &library)
{
    for (BrickShape &shape : library.shapes) {
        shape.Width = doubledSide(shape.Width);
        shape.Height = doubledSide(shape.Height);
    }
    // Rebuilt after the sides change, because anchorShape looks shapes up by their sides.
    library.buildShapeBySize();

    // The old cells are copied first so they can still be read while the doubled grid is written.
    const Grid<PlacementCell> copy = state.BrickPlacement;
    const int w = copy.width();
    const int h = copy.height();
    state.BrickPlacement.resize(2 * w, 2 * h, PlacementCell{});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const PlacementCell &cell = copy.at(x, y);
            if (cell.ColourIndex == -1) {
                // A transparent double stud is four transparent studs; left at
                // 0, 0, 0 the other three would read as uncovered.
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx)
                        state.BrickPlacement.at(2 * x + dx, 2 * y + dy) = PlacementCell{-1, 0, 0};
                }
                continue;
            }
            // Only the top-left stud of the four receives the doubled extents, e.g. a 1 x 2 anchor
            // at (3, 1) becomes 2 x 4 at (6, 2).
            state.BrickPlacement.at(2 * x, 2 * y) =
                PlacementCell{cell.ColourIndex, cell.ExtentX * 2, cell.ExtentY * 2};
        }
    }
    // The grid size follows the placement, now twice as wide and high.
    state.GridWidth *= 2;
    state.GridHeight *= 2;
}

} // namespace tegulor
