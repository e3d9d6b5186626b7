#pragma once
// Brick counts of a blueprint by colour and size, over the whole mosaic or
// one section: count[colour][longer][shorter] for every brick whose top-left
// stud lies in the region, without regard to its orientation. Sides above
// 24 are not counted (they are drawn, but not listed).
//
// Sizes are numbered in order of first appearance: colours in table order,
// then the longer side 1..24, then the shorter side 1..24.
#include "core/grid.h"
#include "engine/mosaicstate.h"

#include <QRect>
#include <vector>

namespace tegulor {

struct BrickSize {
    int shorter = 0;
    int longer = 0;
    bool operator==(const BrickSize &) const = default;
};

class BrickCounts {
public:
    static constexpr int MaxSide = 24;

    BrickCounts(const Grid<PlacementCell> &placement, int colourCount, const QRect &region);

    int count(int colour, BrickSize size) const;
    // Colours with at least one counted brick, in table order.
    const std::vector<int> &colours() const { return m_colours; }
    // The sizes in size-number order (size number = position + 1).
    const std::vector<BrickSize> &sizes() const { return m_sizes; }

private:
    struct Entry {
        int key = 0; // (colour x 25 + longer) x 25 + shorter
        int count = 0;
    };
    std::vector<Entry> m_entries; // ascending by key
    std::vector<int> m_colours;
    std::vector<BrickSize> m_sizes;
};

} // namespace tegulor
