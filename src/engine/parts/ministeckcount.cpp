/*
 * Turns a Ministeck placement into pieces, and piece counts into priced sets and strips.
 * CountMinisteckPieces walks BrickPlacement row by row and finds each anchor's shape in a table
 * keyed by its sorted sides. It reports each L-shaped corner under the library's L-shape, and the
 * caller gets every piece through a callback. CountSetsAndStrips reads a PlacedCount matrix
 * instead, which must match the library's shape and colour counts. PiecePrice and PiecesPerSet
 * supply its prices and set sizes.
 */
#include "engine/parts/ministeckcount.h"

#include "core/rounding.h"
#include "engine/layout/layoutcontext.h"
#include "engine/layout/ministeckpieces.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <algorithm>
#include <cmath>

namespace tegulor {

void CountMinisteckPieces(const MosaicState &state, const BrickLibrary &library,
                          const std::function<void(int shape, int colour, int studs)> &piece)
{
    // The shape per pair of sides, the L-shape left out; -1: none.
    std::vector<int> bySides(BrickLibrary::ShapeBySizeSpan * BrickLibrary::ShapeBySizeSpan, -1);
    // A later shape with the same sides overwrites an earlier one, so each slot keeps the last.
    // Sides are sorted, so a 2x1 at index 3 and a 1x2 at index 5 both land in slot [1][2], which
    // ends up holding 5.
    for (int s = 0; s < library.ShapeCount; ++s) {
        const BrickShape &shape = library.shapes[s];
        const int lo = std::min(shape.Width, shape.Height);
        const int hi = std::max(shape.Width, shape.Height);
        // The bounds keep the slot index inside the table, and shapes with a zero side are left
        // out.
        if (s != library.LShapeIndex && lo >= 1 && hi < BrickLibrary::ShapeBySizeSpan)
            bySides[lo * BrickLibrary::ShapeBySizeSpan + hi] = s;
    }
    const Grid<PlacementCell> &p = state.BrickPlacement;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const PlacementCell &cell = p.at(x, y);
            // Empty studs (-1) and colours beyond the table are skipped before both the corner
            // test and the anchor test.
            if (cell.ColourIndex < 0 || cell.ColourIndex >= library.ColourCount)
                continue;
            // The corner test comes first, so an L piece is reported once, with 3 studs, whatever
            // extents its cell holds. Without a valid L-shape index the piece is not reported at
            // all.
            if (MinisteckL::isCorner(cell)) {
                if (library.LShapeIndex >= 0 && library.LShapeIndex < library.ShapeCount)
                    piece(library.LShapeIndex, cell.ColourIndex, 3);
                continue;
            }
            if (!cell.isAnchor())
                continue;
            const int lo = std::min(cell.ExtentX, cell.ExtentY);
            const int hi = std::max(cell.ExtentX, cell.ExtentY);
            // Sides too long for the table give -1, and such an anchor is not reported.
            const int s = hi < BrickLibrary::ShapeBySizeSpan ? bySides[lo * BrickLibrary::ShapeBySizeSpan + hi] : -1;
            if (s >= 0)
                piece(s, cell.ColourIndex, cell.ExtentX * cell.ExtentY);
        }
    }
}

double PiecePrice(const QString &text)
{
    constexpr double fallback = 0.15;
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    // " 0,25 " becomes "0.25" and so 0.25. Text such as "abc", "-1" or "inf" falls back to 0.15.
    if (!ok || !std::isfinite(value) || value < 0)
        return fallback;
    return value;
}

int PiecesPerSet(int width, int height)
{
    const int lo = std::min(width, height);
    const int hi = std::max(width, height);
    // The sides are sorted first, so a 2x1 also gives 16.
    if (lo == 1 && hi == 2)
        return 16;
    if (lo == 1 && hi == 3)
        return 12;
    return 8;
}

MinisteckTally CountSetsAndStrips(const BrickLibrary &library, const EntryMatrix &placedCount,
                                  const QString &setPrice, const QString &stripPrice)
{
    MinisteckTally tally;
    const int colours = library.ColourCount;
    tally.MinisteckSets.assign(colours, 0);
    tally.MinisteckStrips.assign(colours, 0);
    tally.SetPrice = PiecePrice(setPrice);
    tally.StripPrice = PiecePrice(stripPrice);
    const int single = LastShapeOfSize(library, 1, 1);
    // When the matrix is sized for a different table, the tally comes back with zero counts and
    // zero cost but with both prices filled in.
    const bool counted = placedCount.shapes() == library.ShapeCount && placedCount.colours() == colours;
    if (!counted)
        return tally;

    for (int c = 0; c < colours; ++c) {
        int sets = 0;
        for (int s = 0; s < library.ShapeCount; ++s) {
            const BrickShape &shape = library.shapes[s];
            if (shape.Width == 1 && shape.Height == 1)
                continue;
            const int perSet = PiecesPerSet(shape.Width, shape.Height);
            // A colour's set count is the largest any one shape needs, not a sum over shapes.
            sets = std::max(sets, Round(double(placedCount.at(s, c)) / perSet + 0.5));
        }
        const int singles = single >= 0 ? placedCount.at(single, c) : 0;
        // Strips are counted for 1x1 pieces the sets do not carry, also in a
        // colour that needs no set at all (otherwise its pieces go unpriced).
        if (sets <= 0 && singles <= 0)
            continue;
        // Each set already carries three 1x1 pieces, so these are subtracted before strips are
        // counted. The max keeps strips at 0 when the sets carry enough.
        const int strips = std::max(0, Round(double(singles - 3 * sets) / 20 + 0.5));
        tally.MinisteckSets[c] = sets;
        tally.MinisteckStrips[c] = strips;
        tally.TotalSets += sets;
        tally.TotalStrips += strips;
    }
    // For example, 3 sets and 2 strips at 0.15 each cost 0.75.
    tally.MinisteckCost = tally.SetPrice * tally.TotalSets + tally.StripPrice * tally.TotalStrips;
    return tally;
}

} // namespace tegulor
