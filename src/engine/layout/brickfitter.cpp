#include "engine/layout/brickfitter.h"

#include "core/rounding.h"
#include "core/shellsortpairs.h"
#include "engine/layout/brickmerging.h"
#include "engine/layout/cleartransparent.h"
#include "engine/mosaicoperations.h"
#include "engine/layout/singlesfill.h"

#include <algorithm>
#include <climits>

namespace tegulor {

namespace {

bool isExcluded(const MosaicState &state, int shape, int colour)
{
    const EntryMatrix &ex = state.ExcludedEntry;
    return shape < ex.shapes() && colour < ex.colours() && ex.at(shape, colour) == 1;
}

// Tries the block of bw x bh studs at grid position (ox, oy); lays the brick
// when every stud shows the colour and is still free.
bool tryBlock(LayoutContext &ctx, StudIndex &work, int colour, int shape, int ox, int oy, int bw, int bh)
{
    for (int y = oy; y < oy + bh; ++y) {
        const int *row = work.ownerRow(y);
        for (int x = ox; x < ox + bw; ++x) {
            if (row[x] != colour)
                return false;
        }
    }
    for (int y = oy; y < oy + bh; ++y) {
        int *row = work.ownerRow(y);
        for (int x = ox; x < ox + bw; ++x)
            row[x] = StudIndex::Taken;
    }
    ctx.state.BrickPlacement.at(ox, oy) = PlacementCell{colour, bw, bh};
    ctx.state.TotalCost += static_cast<float>(ctx.library.entry(shape, colour).Cost);
    ctx.state.PlacedCount.at(shape, colour) += 1;
    return true;
}

} // namespace

std::vector<int> ShapeOrder(const BrickLibrary &library, int colour)
{
    const int n = library.ShapeCount;
    std::vector<int> values(n + 1, 0);
    std::vector<int> numbers(n + 1, 0);
    for (int s = 0; s < n; ++s) {
        const BrickShape &shape = library.shapes[s];
        const double area = static_cast<double>(shape.Width) * static_cast<double>(shape.Height);
        // A shape without area is never swept; it still takes its place in the sort.
        values[s + 1] = area > 0 ? Round(library.entry(s, colour).Cost * 100.0 / area) : INT_MAX;
        numbers[s + 1] = s + 1;
    }
    ShellSortPairs(values, numbers, n);
    std::vector<int> order;
    order.reserve(n);
    for (int i = 1; i <= n; ++i)
        order.push_back(numbers[i] - 1);
    return order;
}

bool AmountAllows(const BrickLibrary &library, const MosaicState &state, int shape, int colour)
{
    const int amount = library.entry(shape, colour).Amount;
    return amount <= 0 || state.PlacedCount.at(shape, colour) < amount;
}

int SweepShape(LayoutContext &ctx, StudIndex &work, int colour, bool twoOrientations, int length,
               int width, int shape)
{
    if (length < 1 || width < 1)
        return 0;
    const int amount = ctx.library.entry(shape, colour).Amount;
    const int &placed = ctx.state.PlacedCount.at(shape, colour);
    auto exhausted = [&] { return amount > 0 && placed >= amount; };

    int laid = 0;
    for (int turned = 0; turned < (twoOrientations ? 2 : 1); ++turned) {
        // Positions are enumerated in the (possibly turned) picture; only
        // the runs of this colour can hold a block, and walking them in order
        // keeps the order in which positions are tried.
        const std::vector<StudRun> &runs = turned ? work.turnedRuns(colour) : work.rowRuns(colour);
        const int pictureHeight = turned ? work.width() : work.height();
        for (const int firstRow : {0, 2}) {
            for (const StudRun &run : runs) {
                const int y = run.row;
                if (y < firstRow || (y - firstRow) % width != 0 || y + width > pictureHeight)
                    continue;
                const int k = (y - firstRow) / width;
                const int d = (k & 1) ? length / 2 : 0;
                int x = d;
                if (x < run.start)
                    x = d + ((run.start - d + length - 1) / length) * length;
                for (; x + length <= run.end; x += length) {
                    if (exhausted())
                        return laid;
                    const bool ok = turned
                        ? tryBlock(ctx, work, colour, shape, y, work.height() - x - length, width, length)
                        : tryBlock(ctx, work, colour, shape, x, y, length, width);
                    if (ok)
                        ++laid;
                }
            }
        }
    }
    return laid;
}

long long SumAnchorCosts(const MosaicState &state, const BrickLibrary &library)
{
    const Grid<PlacementCell> &p = state.BrickPlacement;
    long long total = 0;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const PlacementCell &cell = p.at(x, y);
            if (!cell.isAnchor() || cell.ColourIndex < 0 || cell.ColourIndex >= library.ColourCount)
                continue;
            const int s = library.shapeFor(cell.ExtentX, cell.ExtentY);
            if (s >= 0 && s < library.ShapeCount)
                total += library.entry(s, cell.ColourIndex).Cost;
        }
    }
    return total;
}

long long SumCountedCosts(const MosaicState &state, const BrickLibrary &library)
{
    const EntryMatrix &placed = state.PlacedCount;
    long long total = 0;
    for (int s = 0; s < std::min(placed.shapes(), library.ShapeCount); ++s) {
        for (int c = 0; c < std::min(placed.colours(), library.ColourCount); ++c)
            total += static_cast<long long>(placed.at(s, c)) * library.entry(s, c).Cost;
    }
    return total;
}

namespace {

bool shadowedBySameSize(const BrickLibrary &library, int s)
{
    const BrickShape &shape = library.shapes[static_cast<size_t>(s)];
    const int named = library.shapeFor(shape.Width, shape.Height);
    if (named == s || named < 0 || named >= library.ShapeCount)
        return false;
    const BrickShape &other = library.shapes[static_cast<size_t>(named)];
    return std::min(other.Width, other.Height) == std::min(shape.Width, shape.Height)
           && std::max(other.Width, other.Height) == std::max(shape.Width, shape.Height);
}

} // namespace

bool FitBricks(LayoutContext &ctx, const std::vector<int> &studColourCounts)
{
    MosaicState &state = ctx.state;
    BrickLibrary &library = ctx.library;

    state.TotalCost = 0.0;
    ResetPlacement(state, library);

    if (ctx.SizeUpdateLock) {
        if (ctx.hooks.restoreStoredPlacement)
            ctx.hooks.restoreStoredPlacement(state, library);
        else
            RestoreStoredPlacement(state, library);
        if (ctx.hooks.drawFlat)
            ctx.hooks.drawFlat();
        if (!ctx.Sideways && ctx.hooks.drawStuds)
            ctx.hooks.drawStuds();
        return true;
    }

    // The picture always stands for the grid: studs outside a smaller
    // picture read as black, which no colour matches, and are corrected.
    QImage picture = state.StudPicture;
    if (picture.width() != state.GridWidth || picture.height() != state.GridHeight)
        picture = picture.copy(0, 0, state.GridWidth, state.GridHeight);
    StudIndex work;
    if (!work.build(picture, library, ctx.progress))
        return false;

    int coloursToLay = 0;
    for (int c = 0; c < library.ColourCount && c < static_cast<int>(studColourCounts.size()); ++c)
        coloursToLay += studColourCounts[c] > 0 ? 1 : 0;
    ctx.progress.start(coloursToLay);

    for (int c = 0; c < library.ColourCount && c < static_cast<int>(studColourCounts.size()); ++c) {
        if (studColourCounts[c] <= 0)
            continue;
        int singleShape = -1;
        for (const int s : ShapeOrder(library, c)) {
            const BrickShape &shape = library.shapes[s];
            const int k = ctx.Sideways ? 1 : shape.Width;
            const int l = shape.Height;
            if (library.entry(s, c).Available == 0 || isExcluded(state, s, c) || k < 1 || l < 1)
                continue;
            // Of two shapes with the same sides only the last is used (the
            // table's load warns so): the placement names a brick by its
            // sides, and its count and cost must be that shape's.
            if (shadowedBySameSize(library, s))
                continue;
            if (k == 1 && l == 1)
                singleShape = s;
            SweepShape(ctx, work, c, !ctx.Sideways, l, k, s);
            ctx.progress.step(0);
            if (!ctx.progress.active())
                return false;
        }
        if (singleShape >= 0)
            FillSingles(ctx, work, c, singleShape);
        ctx.progress.step(1);
    }

    BuildCoverageMap(state);
    if (!CorrectUncovered(ctx, work))
        return false;

    if (!ctx.Sideways)
        RunMergingPasses(state, library);

    // A wall lays every shape one course high, so extents name the 1-wide
    // shape of a length even where a 2-wide one was laid: cost what was counted.
    state.TotalCost = static_cast<double>(ctx.Sideways ? SumCountedCosts(state, library)
                                                       : SumAnchorCosts(state, library));

    if (ctx.TransparencyMask)
        ClearTransparent(state, library, *ctx.TransparencyMask, ctx.Sideways);

    // A DUPLO placement is drawn in stud units, after its expansion.
    if (library.IsTwoPlus && library.IsDuplo)
        ExpandForDuplo(state, library);
    if (ctx.hooks.drawFlat)
        ctx.hooks.drawFlat();

    if (!ctx.Sideways && ctx.hooks.drawStuds)
        ctx.hooks.drawStuds();
    return true;
}

int LastShapeOfSize(const BrickLibrary &library, int a, int b)
{
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    for (int s = library.ShapeCount - 1; s >= 0; --s) {
        const BrickShape &shape = library.shapes[s];
        if (std::min(shape.Width, shape.Height) == lo && std::max(shape.Width, shape.Height) == hi)
            return s;
    }
    return -1;
}

} // namespace tegulor
