/*
 * Turns groups of same-coloured 1x1, 1x2 and 2x2 anchors in BrickPlacement into single larger
 * bricks, moving PlacedCount from the parts to the larger shape; TotalCost is not touched here.
 * Each public Merge function copies the placement into a column-major ColumnGrid, runs one pass on
 * it and writes the grid back only when that pass merged something. RunMergingPasses instead
 * shares one copy across all seven passes in a fixed order, so later passes see the bricks the
 * earlier ones made. Every pass first asks mergeAllowed which colours qualify and returns 0 at
 * once when none do.
 */
#include "engine/layout/brickmerging.h"

#include "engine/layout/layoutcontext.h"

#include <vector>

namespace tegulor {

namespace {

// The passes scan column by column; a column-major copy keeps that scan
// walking memory in order on large grids.
class ColumnGrid {
public:
    // Cell (x, y) of the row-major grid goes to index x * height + y, so consecutive rows of one
    // column sit next to each other.
    explicit ColumnGrid(const Grid<PlacementCell> &p)
        : m_width(p.width()), m_height(p.height()), m_cells(static_cast<size_t>(m_width) * m_height)
    {
        for (int y = 0; y < m_height; ++y) {
            const PlacementCell *row = p.row(y);
            for (int x = 0; x < m_width; ++x)
                m_cells[static_cast<size_t>(x) * m_height + y] = row[x];
        }
    }
    // Inverse of the constructor; p must have the width and height of the grid the copy was made
    // from, since only this copy's sizes bound the loops.
    void writeBack(Grid<PlacementCell> &p) const
    {
        for (int y = 0; y < m_height; ++y) {
            PlacementCell *row = p.row(y);
            for (int x = 0; x < m_width; ++x)
                row[x] = m_cells[static_cast<size_t>(x) * m_height + y];
        }
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // No bounds check; callers keep x in [0, width) and y in [0, height).
    PlacementCell &at(int x, int y) { return m_cells[static_cast<size_t>(x) * m_height + y]; }

private:
    int m_width;
    int m_height;
    std::vector<PlacementCell> m_cells;
};

// Extents are compared as given, so a lying 1x2 with extents (2, 1) does not match a standing one
// with extents (1, 2).
bool is(const PlacementCell &cell, int colour, int ex, int ey)
{
    return cell.ExtentX == ex && cell.ExtentY == ey && cell.ColourIndex == colour;
}

// Per colour: the larger shape is offered and costs no more than its parts.
std::vector<char> mergeAllowed(const BrickLibrary &library, int big, const std::vector<std::pair<int, int>> &parts)
{
    // Indexed by colour. Example: for a 2x2 from four 1x1 costing 3 each, partsCost is 12, so the
    // 2x2 qualifies in a colour where it is available and costs 12 or less; any non-zero Available
    // counts as offered.
    std::vector<char> ok(static_cast<size_t>(library.ColourCount), 0);
    for (int c = 0; c < library.ColourCount; ++c) {
        long long partsCost = 0;
        for (const auto &[shape, count] : parts)
            partsCost += static_cast<long long>(count) * library.entry(shape, c).Cost;
        ok[c] = library.entry(big, c).Available != 0 && library.entry(big, c).Cost <= partsCost;
    }
    return ok;
}

bool anyAllowed(const std::vector<char> &ok)
{
    for (const char v : ok) {
        if (v)
            return true;
    }
    return false;
}

// A bw x bh block of 1x1 anchors of one colour becomes one brick.
int mergeSingleBlock(ColumnGrid &g, MosaicState &state, const BrickLibrary &library, int bw, int bh,
                     int single, int big, const std::vector<char> &ok)
{
    int merges = 0;
    // Anchors start at column 1 and row 1 and stop at width - bw and height - bh so the whole
    // block lies inside the grid; x outermost follows the column-major layout.
    for (int x = 1; x <= g.width() - bw; ++x) {
        for (int y = 1; y <= g.height() - bh; ++y) {
            const int c = g.at(x, y).ColourIndex;
            // The colour range check keeps ok[c] and the PlacedCount indexing in range; cells
            // whose colour is outside the table are skipped.
            if (!is(g.at(x, y), c, 1, 1) || c < 0 || c >= library.ColourCount || !ok[c])
                continue;
            bool all = true;
            for (int bx = x; bx < x + bw && all; ++bx) {
                for (int by = y; by < y + bh && all; ++by)
                    all = is(g.at(bx, by), c, 1, 1);
            }
            if (!all)
                continue;
            // The block is cleared first and the anchor written last, so the new brick keeps its
            // anchor; with extents (bw, bh) it no longer reads as a 1x1 in this pass.
            for (int bx = x; bx < x + bw; ++bx) {
                for (int by = y; by < y + bh; ++by)
                    g.at(bx, by) = PlacementCell{};
            }
            g.at(x, y) = PlacementCell{c, bw, bh};
            // Example: a 3x2 block takes 6 from the 1x1 count and adds 1 to the 2x3 shape.
            state.PlacedCount.at(single, c) -= bw * bh;
            state.PlacedCount.at(big, c) += 1;
            ++merges;
        }
    }
    return merges;
}

int pass2x3(ColumnGrid &g, MosaicState &state, const BrickLibrary &library)
{
    const int single = LastShapeOfSize(library, 1, 1);
    const int big = LastShapeOfSize(library, 2, 3);
    // A negative shape index is taken as the table lacking that size, and the pass does nothing.
    if (single < 0 || big < 0)
        return 0;
    const auto ok = mergeAllowed(library, big, {{single, 6}});
    if (!anyAllowed(ok))
        return 0;
    // Lying 3-wide blocks are swept over the whole grid before standing 2-wide ones, so where both
    // would fit the lying brick is made; both count under the same shape index.
    return mergeSingleBlock(g, state, library, 3, 2, single, big, ok)
         + mergeSingleBlock(g, state, library, 2, 3, single, big, ok);
}

int pass2x2(ColumnGrid &g, MosaicState &state, const BrickLibrary &library)
{
    const int single = LastShapeOfSize(library, 1, 1);
    const int big = LastShapeOfSize(library, 2, 2);
    if (single < 0 || big < 0)
        return 0;
    const auto ok = mergeAllowed(library, big, {{single, 4}});
    if (!anyAllowed(ok))
        return 0;
    return mergeSingleBlock(g, state, library, 2, 2, single, big, ok);
}

int pass1xN(ColumnGrid &g, MosaicState &state, const BrickLibrary &library, int n)
{
    const int single = LastShapeOfSize(library, 1, 1);
    const int big = LastShapeOfSize(library, 1, n);
    // n is checked here too, so n below 2, where the 1x1 would merge into itself, returns 0.
    if (n < 2 || single < 0 || big < 0)
        return 0;
    const auto ok = mergeAllowed(library, big, {{single, n}});
    if (!anyAllowed(ok))
        return 0;
    // For n = 2 the lying sweep makes (2, 1) anchors, which the mixed 1x3 pass later looks for.
    return mergeSingleBlock(g, state, library, n, 1, single, big, ok)
         + mergeSingleBlock(g, state, library, 1, n, single, big, ok);
}

int pass2x4(ColumnGrid &g, MosaicState &state, const BrickLibrary &library)
{
    const int square = LastShapeOfSize(library, 2, 2);
    const int big = LastShapeOfSize(library, 2, 4);
    if (square < 0 || big < 0)
        return 0;
    const auto ok = mergeAllowed(library, big, {{square, 2}});
    if (!anyAllowed(ok))
        return 0;
    int merges = 0;
    // Lying pairs a 2x2 with one two columns to the right, giving extents (4, 2); standing pairs
    // it with one two rows down, giving (2, 4).
    for (const bool lying : {true, false}) {
        const int dx = lying ? 2 : 0;
        const int dy = lying ? 0 : 2;
        // x stops at width - 2 - dx and y at height - 2 - dy, so both squares lie inside the grid.
        for (int x = 1; x <= g.width() - 2 - dx; ++x) {
            for (int y = 1; y <= g.height() - 2 - dy; ++y) {
                const int c = g.at(x, y).ColourIndex;
                if (!is(g.at(x, y), c, 2, 2) || c < 0 || c >= library.ColourCount || !ok[c]
                    || !is(g.at(x + dx, y + dy), c, 2, 2))
                    continue;
                // Only the two anchors are checked; the partner's anchor is cleared and the first
                // is rewritten to span both.
                g.at(x + dx, y + dy) = PlacementCell{};
                g.at(x, y) = PlacementCell{c, 2 + dx, 2 + dy};
                state.PlacedCount.at(square, c) -= 2;
                state.PlacedCount.at(big, c) += 1;
                ++merges;
            }
        }
    }
    return merges;
}

int pass1x3Mixed(ColumnGrid &g, MosaicState &state, const BrickLibrary &library)
{
    const int single = LastShapeOfSize(library, 1, 1);
    const int pair = LastShapeOfSize(library, 1, 2);
    const int big = LastShapeOfSize(library, 1, 3);
    if (single < 0 || pair < 0 || big < 0)
        return 0;
    const auto ok = mergeAllowed(library, big, {{single, 1}, {pair, 1}});
    if (!anyAllowed(ok))
        return 0;
    int merges = 0;
    // Lying looks right along the row (dx = 1), standing looks down (dy = 1); the merged brick
    // gets extents (3, 1) or (1, 3).
    for (const bool lying : {true, false}) {
        const int dx = lying ? 1 : 0;
        const int dy = lying ? 0 : 1;
        const int pairX = lying ? 2 : 1; // extents of a 1x2 lying along the scan
        const int pairY = lying ? 1 : 2;
        for (int x = 1; x <= g.width() - 1 - 2 * dx; ++x) {
            for (int y = 1; y <= g.height() - 1 - 2 * dy; ++y) {
                const PlacementCell &cell = g.at(x, y);
                const int c = cell.ColourIndex;
                if (c < 0 || c >= library.ColourCount || !ok[c])
                    continue;
                int absorbedX = -1, absorbedY = -1;
                // Either order is taken. Example, lying at x = 4: a 1x1 at 4 with a (2, 1) anchor
                // at 5, or a (2, 1) anchor at 4 with a 1x1 at 6, both become a (3, 1) anchor at 4.
                if (is(cell, c, 1, 1) && is(g.at(x + dx, y + dy), c, pairX, pairY)) {
                    absorbedX = x + dx;
                    absorbedY = y + dy;
                } else if (is(cell, c, pairX, pairY) && is(g.at(x + 2 * dx, y + 2 * dy), c, 1, 1)) {
                    absorbedX = x + 2 * dx;
                    absorbedY = y + 2 * dy;
                } else {
                    continue;
                }
                // The absorbed anchor is cleared before (x, y) is overwritten; cell still refers
                // to (x, y) and is not read after this.
                g.at(absorbedX, absorbedY) = PlacementCell{};
                g.at(x, y) = PlacementCell{c, 1 + 2 * dx, 1 + 2 * dy};
                state.PlacedCount.at(single, c) -= 1;
                state.PlacedCount.at(pair, c) -= 1;
                state.PlacedCount.at(big, c) += 1;
                ++merges;
            }
        }
    }
    return merges;
}

template <typename PassFn>
int runOne(MosaicState &state, PassFn pass)
{
    // Each single-pass call builds its own copy, so a pass that merges nothing leaves
    // BrickPlacement untouched.
    ColumnGrid g(state.BrickPlacement);
    const int merges = pass(g);
    if (merges > 0)
        g.writeBack(state.BrickPlacement);
    return merges;
}

} // namespace

int Merge2x3FromSingles(MosaicState &state, const BrickLibrary &library)
{
    return runOne(state, [&](ColumnGrid &g) { return pass2x3(g, state, library); });
}

int Merge2x2FromSingles(MosaicState &state, const BrickLibrary &library)
{
    return runOne(state, [&](ColumnGrid &g) { return pass2x2(g, state, library); });
}

int Merge2x4From2x2(MosaicState &state, const BrickLibrary &library)
{
    return runOne(state, [&](ColumnGrid &g) { return pass2x4(g, state, library); });
}

int Merge1xNFromSingles(MosaicState &state, const BrickLibrary &library, int n)
{
    return runOne(state, [&](ColumnGrid &g) { return pass1xN(g, state, library, n); });
}

int Merge1x3From1x1And1x2(MosaicState &state, const BrickLibrary &library)
{
    return runOne(state, [&](ColumnGrid &g) { return pass1x3Mixed(g, state, library); });
}

MergeCounts RunMergingPasses(MosaicState &state, const BrickLibrary &library)
{
    MergeCounts counts;
    // One shared copy: the 1x1 left after the 2x3 and 2x2 merges feed the 1x4, 1x3 and 1x2 passes,
    // and 1x2 bricks made here feed the mixed 1x3 pass.
    ColumnGrid g(state.BrickPlacement);
    counts.m2x3 = pass2x3(g, state, library);
    counts.m2x2 = pass2x2(g, state, library);
    counts.m2x4 = pass2x4(g, state, library);
    counts.m1x4 = pass1xN(g, state, library, 4);
    counts.m1x3 = pass1xN(g, state, library, 3);
    counts.m1x2 = pass1xN(g, state, library, 2);
    counts.m1x3Mixed = pass1x3Mixed(g, state, library);
    // Counts change during the passes; the grid is written back once at the end, and only when any
    // merge happened.
    if (counts.total() > 0)
        g.writeBack(state.BrickPlacement);
    return counts;
}

} // namespace tegulor
