#pragma once
// A consistency check of a finished brick placement, for tests and the
// stress run. It reports, in words, every way the placement breaks the rules
// of BrickPlacement: anchors outside the grid, overlapping bricks, studs
// covered twice or not at all, non-anchor studs that are not 0, 0, 0, extents
// that name no shape of the table, PlacedCount or TotalCost that disagree
// with the anchors (in a wall, with the bricks as counted).
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <QStringList>

namespace tegulor {

struct PlacementCheckOptions {
    // Wall layouts lay every shape one course high: an anchor (n, courseRows)
    // stands for any shape of length n, so counts are compared per length and
    // TotalCost with the cost of the bricks as counted. The run stands every
    // 1x2 on its end while it lays a wall, so a 1x2 is one stud long there.
    bool wall = false;
    // Grid rows of one wall course: 2 in a DUPLO wall, whose placement is
    // expanded to studs after the layout.
    int courseRows = 1;
    // Studs marked transparent (-1) must be covered by nothing; others exactly once.
    // Without it every stud must be covered.
    bool allowTransparent = true;
    // Studs that no brick covers are reported; without it only studs covered
    // more than once are (a cancelled layout, a table without 1x1).
    bool requireFullCoverage = true;
    // Compare PlacedCount with the anchors.
    bool checkCounts = true;
    // TotalCost may differ from the sum over anchors by this much.
    float costTolerance = 0.5f;
};

// An empty list means the placement is sound.
QStringList CheckPlacement(const MosaicState &state, const BrickLibrary &library,
                           const PlacementCheckOptions &options = {});

} // namespace tegulor
