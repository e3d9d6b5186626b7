#pragma once
// The builder grid: for every stud of the mosaic the brick or piece that
// covers it (colour, extents and its anchor), so that any stud finds its
// brick in one look-up. Rebuilt from the placement after every run.
//
// Contract:
// - A brick (ExtentX > 0, ExtentY > 0) fills every cell it covers with its
//   colour, extents and anchor.
// - An L-shaped Ministeck piece fills exactly its three studs: the corner
//   (ExtentX -2, ExtentY 1..4 the orientation) and the two arm studs of that
//   orientation, all with the corner's values and the corner as anchor. Arm
//   cells of the placement are not anchors of their own.
// - A stud that nothing covers holds ColourIndex -1, extents 0 and itself as
//   anchor. Cells outside the grid are never written.
#include "core/grid.h"
#include "engine/mosaicstate.h"

#include <QPoint>
#include <vector>

namespace tegulor {

struct BuilderCell {
    int ColourIndex = -1;
    int ExtentX = 0; // -2 for an L-shaped piece
    int ExtentY = 0; // the L's orientation 1..4 for an L-shaped piece
    int AnchorX = 0;
    int AnchorY = 0;

    bool covered() const { return ColourIndex >= 0 && ExtentX != 0; }
    bool isL() const { return ExtentX < 0; }
    QPoint anchor() const { return {AnchorX, AnchorY}; }
    bool operator==(const BuilderCell &) const = default;
};

using BuilderGrid = Grid<BuilderCell>;

// BuildBricks: the builder grid of a placement.
BuilderGrid BuildBricks(const Grid<PlacementCell> &placement);

// The studs the brick anchored at `anchor` covers, as the grid holds it
// (empty when no brick stands there).
std::vector<QPoint> BrickStuds(const BuilderGrid &grid, QPoint anchor);

// Whether a placement cell starts a brick or a piece in the builder: a
// brick's top-left stud or an L's corner.
bool IsBuilderAnchor(const PlacementCell &cell);

} // namespace tegulor
