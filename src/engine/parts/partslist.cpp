/*
 * Builds the PartsList value that every parts listing reads. fromPlacement gathers a count and a
 * studs-per-part figure for each (shape, colour) entry in flat vectors, using one of three
 * counting modes. It then walks the entries in shape-then-colour order, takes names and cost
 * through describe, and sums the totals. That order lets line() binary-search, and lets
 * usedShapes() drop repeats by checking only the previous line. writeCounts copies the counts back
 * into an EntryMatrix.
 */
#include "engine/parts/partslist.h"

#include "engine/mosaicstate.h"
#include "engine/parts/ministeckcount.h"
#include "library/bricklibrary.h"

#include <algorithm>

namespace tegulor {

namespace {

// Copies the shape's id and sides and the colour's number, name and RGB into the line, so the line
// no longer depends on the library. Both indices must be in range, since the vectors are indexed
// unchecked.
PartsLine describe(const BrickLibrary &library, int shape, int colour)
{
    PartsLine line;
    const BrickShape &s = library.shapes[static_cast<size_t>(shape)];
    const LibraryColour &c = library.colours[static_cast<size_t>(colour)];
    line.ShapeIndex = shape;
    line.ColourIndex = colour;
    line.UnitCost = library.entry(shape, colour).Cost;
    line.ShapeId = s.Id;
    line.ShapeWidth = s.Width;
    line.ShapeHeight = s.Height;
    line.ColourNumber = c.Number;
    line.ColourName = c.Name;
    line.Colour = qRgb(c.Red, c.Green, c.Blue);
    return line;
}

} // namespace

PartsList PartsList::fromPlacement(const MosaicState &state, const BrickLibrary &library,
                                   PartsCounting counting)
{
    PartsList list;
    // A Unity below 1 counts as 1, so amount() never divides by zero. It is set before the early
    // return, so an empty list still has a valid unity.
    list.m_unity = library.Unity < 1 ? 1 : library.Unity;
    const int shapes = library.ShapeCount;
    const int colours = library.ColourCount;
    if (shapes < 1 || colours < 1)
        return list;
    // Counts and cells per entry, gathered flat and then turned into lines in
    // table order.
    std::vector<long long> counts(static_cast<size_t>(shapes) * colours, 0);
    // There is one cell figure per entry, overwritten by each part, because the parts of one entry
    // cover the same number of cells in each mode.
    std::vector<int> cells(counts.size(), 0);
    auto at = [colours](int s, int c) { return static_cast<size_t>(s) * colours + c; };

    if (counting == PartsCounting::MinisteckPieces) {
        CountMinisteckPieces(state, library, [&](int s, int c, int studs) {
            counts[at(s, c)] += 1;
            cells[at(s, c)] = studs;
        });
    } else if (counting == PartsCounting::ByExtents) {
        const Grid<PlacementCell> &p = state.BrickPlacement;
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x) {
                const PlacementCell &cell = p.at(x, y);
                if (!cell.isAnchor() || cell.ColourIndex < 0 || cell.ColourIndex >= colours)
                    continue;
                // Extents the table has no shape for, or an index outside the table, are skipped.
                const int s = library.shapeFor(cell.ExtentX, cell.ExtentY);
                if (s < 0 || s >= shapes)
                    continue;
                counts[at(s, cell.ColourIndex)] += 1;
                cells[at(s, cell.ColourIndex)] = cell.ExtentX * cell.ExtentY;
            }
        }
    } else {
        // Every course is as many grid rows high as the anchors say (two for
        // an expanded DUPLO wall, else one) and covers its length in each.
        int courseRows = 1;
        const Grid<PlacementCell> &p = state.BrickPlacement;
        // While courseRows is still 1, each row's first anchor is read. The scan stops at the
        // first row whose first anchor is not one row high, so an empty placement keeps 1.
        for (int y = 0; y < p.height() && courseRows == 1; ++y)
            for (int x = 0; x < p.width(); ++x)
                if (p.at(x, y).isAnchor()) {
                    courseRows = p.at(x, y).ExtentY;
                    break;
                }
        const EntryMatrix &placed = state.PlacedCount;
        // The min bounds cover a PlacedCount sized for another table. Negative counts become 0 and
        // then get no line.
        for (int s = 0; s < std::min(shapes, placed.shapes()); ++s) {
            for (int c = 0; c < std::min(colours, placed.colours()); ++c) {
                counts[at(s, c)] = std::max(0, placed.at(s, c));
                // For example, a shape 4 long in a wall whose courses are two rows high covers 4 x
                // 2 = 8 cells.
                cells[at(s, c)] = library.shapes[static_cast<size_t>(s)].Height * courseRows;
            }
        }
    }

    for (int s = 0; s < shapes; ++s) {
        for (int c = 0; c < colours; ++c) {
            const long long n = counts[at(s, c)];
            // Entries with no parts get no line, so every line has a count above 0.
            if (n <= 0)
                continue;
            PartsLine line = describe(library, s, c);
            line.Count = static_cast<int>(n);
            line.StudsPerPart = cells[at(s, c)];
            list.m_totalParts += n;
            list.m_totalStuds += line.studs();
            list.m_totalCost += line.costUnits();
            list.m_lines.push_back(std::move(line));
        }
    }
    return list;
}

const PartsLine *PartsList::line(int shape, int colour) const
{
    // lower_bound relies on m_lines being sorted by (shape, colour), which the build loop
    // guarantees.
    const auto it = std::lower_bound(m_lines.begin(), m_lines.end(), std::pair{shape, colour},
                                     [](const PartsLine &l, const std::pair<int, int> &key) {
                                         return std::pair{l.ShapeIndex, l.ColourIndex} < key;
                                     });
    // When no line has this exact pair, the result is nullptr, which count() turns into 0.
    if (it == m_lines.end() || it->ShapeIndex != shape || it->ColourIndex != colour)
        return nullptr;
    return &*it;
}

int PartsList::count(int shape, int colour) const
{
    const PartsLine *l = line(shape, colour);
    return l ? l->Count : 0;
}

std::vector<int> PartsList::usedShapes() const
{
    std::vector<int> used;
    for (const PartsLine &l : m_lines)
        if (used.empty() || used.back() != l.ShapeIndex)
            used.push_back(l.ShapeIndex);
    return used;
}

std::vector<int> PartsList::usedColours() const
{
    std::vector<int> used;
    for (const PartsLine &l : m_lines)
        used.push_back(l.ColourIndex);
    // Colours repeat across shapes and are not grouped, so they are sorted and made unique.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
}

void PartsList::writeCounts(EntryMatrix &matrix, int shapeCount, int colourCount) const
{
    // resize already fills with zeros; otherwise zero() clears counts left over from before.
    if (matrix.shapes() != shapeCount || matrix.colours() != colourCount)
        matrix.resize(shapeCount, colourCount);
    else
        matrix.zero();
    for (const PartsLine &l : m_lines)
        if (l.ShapeIndex < shapeCount && l.ColourIndex < colourCount)
            matrix.at(l.ShapeIndex, l.ColourIndex) = l.Count;
}

} // namespace tegulor
