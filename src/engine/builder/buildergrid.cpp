/*
 * Turns a placement into the builder grid and tells which studs a given anchor owns. BuildBricks
 * first makes every cell its own uncovered anchor. It then walks the placement row by row,
 * painting each brick anchor's rectangle, clipped to the grid, and each L corner's three studs
 * with the piece's colour, extents and anchor. A later piece that overlaps an earlier one
 * overwrites it. BrickStuds reads that grid back, and IsBuilderAnchor tells which placement cells
 * start a piece.
 */
#include "engine/builder/buildergrid.h"

#include "engine/layout/ministeckpieces.h"

namespace tegulor {

bool IsBuilderAnchor(const PlacementCell &cell)
{
    return cell.isAnchor() || MinisteckL::isCorner(cell);
}

BuilderGrid BuildBricks(const Grid<PlacementCell> &placement)
{
    const int w = placement.width();
    const int h = placement.height();
    BuilderGrid grid(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BuilderCell &cell = grid.at(x, y);
            cell.AnchorX = x;
            cell.AnchorY = y;
        }
    for (int y = 0; y < h; ++y) {
        const PlacementCell *row = placement.row(y);
        for (int x = 0; x < w; ++x) {
            const PlacementCell &p = row[x];
            const BuilderCell value{p.ColourIndex, p.ExtentX, p.ExtentY, x, y};
            if (p.isAnchor()) {
                for (int by = y; by < std::min(h, y + p.ExtentY); ++by)
                    for (int bx = x; bx < std::min(w, x + p.ExtentX); ++bx)
                        grid.at(bx, by) = value;
            } else if (MinisteckL::isCorner(p)) {
                // Arms that fall outside the grid are skipped; the corner itself is always inside.
                grid.at(x, y) = value;
                for (const QPoint &arm : MinisteckL::ArmOffsets(p.ExtentY))
                    if (grid.contains(x + arm.x(), y + arm.y()))
                        grid.at(x + arm.x(), y + arm.y()) = value;
            }
        }
    }
    return grid;
}

std::vector<QPoint> BrickStuds(const BuilderGrid &grid, QPoint anchor)
{
    std::vector<QPoint> studs;
    if (!grid.contains(anchor.x(), anchor.y()))
        return studs;
    const BuilderCell &a = grid.at(anchor.x(), anchor.y());
    // A stud covered by a brick anchored elsewhere yields nothing, so callers must pass the anchor
    // itself.
    if (!a.covered() || a.anchor() != anchor)
        return studs;
    if (a.isL()) {
        studs.push_back(anchor);
        for (const QPoint &arm : MinisteckL::ArmOffsets(a.ExtentY)) {
            const QPoint p = anchor + arm;
            // An arm counts only while it still names this corner as anchor, so an arm overwritten
            // by a later piece is left out.
            if (grid.contains(p.x(), p.y()) && grid.at(p.x(), p.y()).anchor() == anchor)
                studs.push_back(p);
        }
        return studs;
    }
    // A brick's rectangle is clipped to the grid but not checked cell by cell for its anchor.
    for (int y = anchor.y(); y < std::min(grid.height(), anchor.y() + a.ExtentY); ++y)
        for (int x = anchor.x(); x < std::min(grid.width(), anchor.x() + a.ExtentX); ++x)
            studs.emplace_back(x, y);
    return studs;
}

} // namespace tegulor
