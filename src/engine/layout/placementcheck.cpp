/*
 * Walks a finished BrickPlacement once. It checks each cell against the table and tallies three
 * things: how often each stud is covered, bricks per size key and colour, and the anchors' cost. A
 * second pass reports coverage errors, and the tallies are then compared with PlacedCount and
 * TotalCost. Problems are gathered as text, so one call reports all it finds instead of stopping
 * at the first. Wall mode keys sizes by length and recomputes the cost from PlacedCount, because
 * an anchor's extents cannot tell shapes of one length apart.
 */
#include "engine/layout/placementcheck.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace tegulor {

namespace {

// Formats a stud position for the messages, e.g. (3, 7).
QString at(int x, int y)
{
    return QStringLiteral("(%1, %2)").arg(x).arg(y);
}

} // namespace

QStringList CheckPlacement(const MosaicState &state, const BrickLibrary &library, const PlacementCheckOptions &options)
{
    QStringList problems;
    const Grid<PlacementCell> &p = state.BrickPlacement;
    const int w = p.width();
    const int h = p.height();
    // The mismatch is reported, and the walk still runs over the placement's own size.
    if (w != state.GridWidth || h != state.GridHeight)
        problems << QStringLiteral("placement is %1 x %2, grid is %3 x %4").arg(w).arg(h).arg(state.GridWidth).arg(state.GridHeight);

    // Key of a brick's size for the counts: the sorted sides, or the length
    // alone in a wall.
    auto sizeKey = [&](int a, int b) {
        // In a wall the height is the course height, so the length a alone identifies the size.
        if (options.wall)
            return std::pair<int, int>(1, a);
        return std::pair<int, int>(std::min(a, b), std::max(a, b));
    };
    auto shapeKey = [&](const BrickShape &s) {
        if (options.wall)
            return std::pair<int, int>(1, s.Width == 1 && s.Height == 2 ? 1 : s.Height);
        return std::pair<int, int>(std::min(s.Width, s.Height), std::max(s.Width, s.Height));
    };
    // Holds every size key some table shape has; anchors whose key is missing here are reported.
    std::map<std::pair<int, int>, bool> knownSizes;
    for (const BrickShape &s : library.shapes)
        knownSizes[shapeKey(s)] = true;

    // Number of bricks covering each stud, stored row by row.
    std::vector<int> cover(static_cast<size_t>(w) * h, 0);
    std::map<std::pair<std::pair<int, int>, int>, int> anchorsBySize; // ((size), colour) -> bricks
    double cost = 0.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const PlacementCell &cell = p.at(x, y);
            if (cell.ColourIndex == -1) {
                if (!options.allowTransparent)
                    problems << QStringLiteral("transparent stud at %1").arg(at(x, y));
                if (cell.ExtentX != 0 || cell.ExtentY != 0)
                    problems << QStringLiteral("transparent stud at %1 has extents").arg(at(x, y));
                continue;
            }
            // Cells that are not anchors must be exactly (0, 0, 0).
            if (!cell.isAnchor()) {
                if (cell.ColourIndex != 0 || cell.ExtentX != 0 || cell.ExtentY != 0)
                    problems << QStringLiteral("stud %1 is neither an anchor nor 0, 0, 0").arg(at(x, y));
                continue;
            }
            // Only anchors with a valid colour go on to be sized, counted, priced and spread over
            // the cover grid.
            if (cell.ColourIndex < 0 || cell.ColourIndex >= library.ColourCount) {
                problems << QStringLiteral("anchor %1 has colour %2 outside the table").arg(at(x, y)).arg(cell.ColourIndex);
                continue;
            }
            // The brick is reported here; the coverage loop below is clipped to the grid, so it
            // still stays in bounds.
            if (x + cell.ExtentX > w || y + cell.ExtentY > h)
                problems << QStringLiteral("brick at %1 reaches outside the grid").arg(at(x, y));
            if (options.wall && cell.ExtentY != options.courseRows)
                problems << QStringLiteral("wall brick at %1 is not one course high").arg(at(x, y));
            const auto key = sizeKey(cell.ExtentX, cell.ExtentY);
            if (!knownSizes.count(key))
                problems << QStringLiteral("brick at %1 of %2 x %3 names no shape of the table")
                                .arg(at(x, y)).arg(cell.ExtentX).arg(cell.ExtentY);
            anchorsBySize[{key, cell.ColourIndex}] += 1;
            // A brick whose extents give no valid shape index adds nothing to the cost.
            const int s = library.shapeFor(cell.ExtentX, cell.ExtentY);
            if (s >= 0 && s < library.ShapeCount)
                cost += library.entry(s, cell.ColourIndex).Cost;
            for (int by = y; by < std::min(h, y + cell.ExtentY); ++by) {
                for (int bx = x; bx < std::min(w, x + cell.ExtentX); ++bx)
                    cover[static_cast<size_t>(by) * w + bx] += 1;
            }
        }
    }
    // Every wrongly covered stud is counted, but only the first 20 are listed; e.g. 25 bad studs
    // give 20 lines plus one saying 5 more.
    int reported = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int n = cover[static_cast<size_t>(y) * w + x];
            const bool transparent = p.at(x, y).ColourIndex == -1;
            const int expected = transparent ? 0 : 1;
            // Transparent studs must stay uncovered and others need one brick. Without full
            // coverage only excess counts as wrong, so an uncovered opaque stud (n = 0) passes.
            const bool wrong = options.requireFullCoverage ? n != expected : n > expected;
            if (wrong && reported++ < 20)
                problems << QStringLiteral("stud %1 is covered %2 times").arg(at(x, y)).arg(n);
        }
    }
    if (reported > 20)
        problems << QStringLiteral("%1 more studs are covered wrongly").arg(reported - 20);

    if (options.checkCounts) {
        const EntryMatrix &placed = state.PlacedCount;
        if (placed.shapes() != library.ShapeCount || placed.colours() != library.ColourCount) {
            problems << QStringLiteral("PlacedCount is not sized to the table");
        } else {
            // PlacedCount is regrouped under the same size key as the anchors, so shapes of one
            // size merge and both sides compare like with like.
            std::map<std::pair<std::pair<int, int>, int>, int> countsBySize;
            for (int s = 0; s < library.ShapeCount; ++s) {
                for (int c = 0; c < library.ColourCount; ++c) {
                    if (placed.at(s, c) != 0)
                        countsBySize[{shapeKey(library.shapes[s]), c}] += placed.at(s, c);
                }
            }
            // Each counted key must match the anchors found; the loop after it catches anchor keys
            // that PlacedCount has no entry for.
            for (const auto &[key, n] : countsBySize) {
                const auto it = anchorsBySize.find(key);
                const int bricks = it == anchorsBySize.end() ? 0 : it->second;
                if (bricks != n)
                    problems << QStringLiteral("PlacedCount says %1 bricks of %2 x %3 in colour %4, the placement has %5")
                                    .arg(n).arg(key.first.first).arg(key.first.second).arg(key.second).arg(bricks);
            }
            for (const auto &[key, bricks] : anchorsBySize) {
                if (!countsBySize.count(key))
                    problems << QStringLiteral("the placement has %1 bricks of %2 x %3 in colour %4, PlacedCount none")
                                    .arg(bricks).arg(key.first.first).arg(key.first.second).arg(key.second);
            }
        }
    }
    if (options.wall) {
        // Extents cannot tell the shapes of one length apart; the counts can,
        // and they have been checked against the extents above.
        cost = 0.0;
        const EntryMatrix &placed = state.PlacedCount;
        // The bounds take the smaller of both sizes, because this runs even when the count check
        // found PlacedCount sized differently from the table.
        for (int s = 0; s < std::min(placed.shapes(), library.ShapeCount); ++s) {
            for (int c = 0; c < std::min(placed.colours(), library.ColourCount); ++c)
                cost += static_cast<double>(placed.at(s, c)) * library.entry(s, c).Cost;
        }
    }
    // TotalCost is summed in single precision; allow for that on large mosaics.
    const double tolerance = std::max<double>(options.costTolerance, std::fabs(cost) * 1e-4);
    // E.g. a cost of 20000 raises the tolerance from 0.5 to 2.
    if (std::fabs(cost - static_cast<double>(state.TotalCost)) > tolerance)
        problems << QStringLiteral("TotalCost is %1, the anchors cost %2").arg(static_cast<double>(state.TotalCost)).arg(cost);
    return problems;
}

} // namespace tegulor
