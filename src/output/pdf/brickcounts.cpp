/*
 * Counts the anchor cells of a placement grid inside a region, grouped by colour and by size with
 * the longer and shorter sides ordered. The constructor packs each counted cell into one integer
 * key, sorts the keys and turns runs of equal keys into (key, count) entries. It then decodes the
 * entries into the ascending colour list and the first-seen size list. count() binary-searches
 * those sorted entries, and nothing changes after construction.
 */
#include "output/pdf/brickcounts.h"

#include <algorithm>

namespace tegulor {

namespace {

// Each side from 0 to 24 gets its own base-25 digit. For example, keyOf(2, 3, 1) = (2*25+3)*25+1 =
// 1326.
constexpr int Side = BrickCounts::MaxSide + 1;

int keyOf(int colour, int longer, int shorter)
{
    return (colour * Side + longer) * Side + shorter;
}

} // namespace

BrickCounts::BrickCounts(const Grid<PlacementCell> &placement, int colourCount, const QRect &region)
{
    // The keys sort as the numbering runs: colour, longer side, shorter side.
    std::vector<int> keys;
    // Clipping to the grid keeps at() within bounds. A region that lies wholly outside the grid
    // leaves every list empty.
    const QRect area = region.intersected(QRect(0, 0, placement.width(), placement.height()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const PlacementCell &cell = placement.at(x, y);
            if (!cell.isAnchor() || cell.ColourIndex < 0 || cell.ColourIndex >= colourCount)
                continue;
            const int longer = std::max(cell.ExtentX, cell.ExtentY);
            const int shorter = std::min(cell.ExtentX, cell.ExtentY);
            // Only the longer side needs checking, because the shorter side is never greater than
            // it.
            if (longer <= MaxSide)
                keys.push_back(keyOf(cell.ColourIndex, longer, shorter));
        }
    }
    // Sorting puts equal keys next to each other, so one pass can count them. For example, keys
    // 5,5,9 become the entries {5,2} and {9,1}.
    std::sort(keys.begin(), keys.end());
    for (int key : keys) {
        if (m_entries.empty() || m_entries.back().key != key)
            m_entries.push_back({key, 0});
        ++m_entries.back().count;
    }
    for (const Entry &e : m_entries) {
        // Key 1326 decodes to colour 1326/625 = 2, shorter side 1326%25 = 1 and longer side
        // (1326/25)%25 = 3.
        const int colour = e.key / (Side * Side);
        const BrickSize size{e.key % Side, (e.key / Side) % Side};
        // Colour is the top digit of the sorted keys, so checking only the last pushed colour is
        // enough to avoid duplicates.
        if (m_colours.empty() || m_colours.back() != colour)
            m_colours.push_back(colour);
        if (std::find(m_sizes.begin(), m_sizes.end(), size) == m_sizes.end())
            m_sizes.push_back(size);
    }
}

int BrickCounts::count(int colour, BrickSize size) const
{
    // Rejecting sides outside 1..24 keeps the lookup key inside the encoding. Such sizes, and
    // negative colours, count 0.
    if (colour < 0 || size.longer < 1 || size.longer > MaxSide || size.shorter < 1 || size.shorter > MaxSide)
        return 0;
    const int key = keyOf(colour, size.longer, size.shorter);
    // The binary search depends on m_entries staying in ascending key order.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                     [](const Entry &e, int k) { return e.key < k; });
    return it != m_entries.end() && it->key == key ? it->count : 0;
}

} // namespace tegulor
