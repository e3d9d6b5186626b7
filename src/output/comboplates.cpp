/*
 * Counts the plates of a mosaic of round-plate combinations. OneByOneCounts tallies the placed 1 x
 * 1 cells per table colour inside a region. ComboPlateLines then turns those per-colour counts
 * into square-plate and round-plate lines through each colour's ComboSplit. HasComboPlates checks
 * that the result has combinations and one split per table colour.
 */
#include "output/comboplates.h"

#include "engine/mosaicresult.h"

#include <map>

namespace tegulor {

std::vector<PlateLine> ComboPlateLines(const std::vector<ComboSplit> &combos, const std::vector<long long> &counts)
{
    // Keyed by the plate's position in the colour list: that is the order
    // the lines are listed in.
    std::map<int, PlateLine> square;
    std::map<int, PlateLine> round;
    // Stops at the shorter of the two vectors, so extra colours in either one are ignored.
    for (std::size_t c = 0; c < combos.size() && c < counts.size(); ++c) {
        // Colours with a zero or negative count create no entry, so every line that comes out has
        // a count above 0.
        if (counts[c] <= 0)
            continue;
        const ComboSplit &split = combos[c];
        // operator[] creates a line with Count 0 the first time an index is seen. Two combinations
        // sharing a square colour, with counts 5 and 3, therefore give one line of 8.
        PlateLine &s = square[split.SquareIndex];
        s.PartId = QLatin1String(SquarePlatePart);
        s.Colour = split.Square;
        s.ColourIndex = split.SquareIndex;
        s.Count += counts[c];
        PlateLine &r = round[split.RoundIndex];
        r.PartId = QLatin1String(RoundPlatePart);
        r.Colour = split.Round;
        r.ColourIndex = split.RoundIndex;
        r.Count += counts[c];
    }
    // All square lines come before all round lines; within each group the map's key order gives
    // ascending colour-list index.
    std::vector<PlateLine> lines;
    for (const auto &[index, line] : square)
        lines.push_back(line);
    for (const auto &[index, line] : round)
        lines.push_back(line);
    return lines;
}

std::vector<long long> OneByOneCounts(const MosaicResult &result, const QRect &region)
{
    std::vector<long long> counts(result.Colours.size(), 0);
    // A null region means the whole placement grid; any other region is clipped to the grid, so
    // the part outside it counts nothing.
    const QRect area = region.isNull() ? QRect(0, 0, result.Placement.width(), result.Placement.height())
                                       : region.intersected(QRect(0, 0, result.Placement.width(),
                                                                  result.Placement.height()));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const PlacementCell &cell = result.Placement.at(x, y);
            // Only single-stud cells count, and a cell whose colour index lies outside the colour
            // list, such as a negative one, is skipped.
            if (cell.ExtentX == 1 && cell.ExtentY == 1 && cell.ColourIndex >= 0
                && cell.ColourIndex < static_cast<int>(counts.size()))
                ++counts[static_cast<std::size_t>(cell.ColourIndex)];
        }
    return counts;
}

bool HasComboPlates(const MosaicResult &result)
{
    return result.HasCombos && !result.Combos.empty() && result.Combos.size() == result.Colours.size();
}

std::vector<PlateLine> ComboPlateLines(const MosaicResult &result, const QRect &region)
{
    return ComboPlateLines(result.Combos, OneByOneCounts(result, region));
}

} // namespace tegulor
