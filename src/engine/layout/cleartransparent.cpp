#include "engine/layout/cleartransparent.h"

#include "engine/layout/layoutcontext.h"

#include <algorithm>
#include <vector>

namespace tegulor {

namespace {

// The shape whose count a removed brick gives back. Extents name it through
// ShapeBySize. A wall lays every shape one course high, so there a brick
// (n, 1) is any shape of length n, whatever its sides (a 2x2 course has the
// extents of a lying 1x2). The first candidate that still has a brick of the
// colour counted is taken.
int countedShape(const MosaicState &state, const BrickLibrary &library, const PlacementCell &brick, bool wall)
{
    const int named = library.shapeFor(brick.ExtentX, brick.ExtentY);
    auto counted = [&](int s) { return state.PlacedCount.at(s, brick.ColourIndex) > 0; };
    if (wall) {
        for (int s = 0; s < library.ShapeCount; ++s) {
            if (library.shapes[s].Height == brick.ExtentX && counted(s))
                return s;
        }
        return named;
    }
    auto sameSides = [&](int s) {
        const BrickShape &shape = library.shapes[s];
        return std::min(shape.Width, shape.Height) == std::min(brick.ExtentX, brick.ExtentY)
            && std::max(shape.Width, shape.Height) == std::max(brick.ExtentX, brick.ExtentY);
    };
    if (named >= 0 && named < library.ShapeCount && sameSides(named) && counted(named))
        return named;
    for (int s = 0; s < library.ShapeCount; ++s) {
        if (sameSides(s) && counted(s))
            return s;
    }
    return named;
}

} // namespace

int ClearTransparent(MosaicState &state, const BrickLibrary &library, const QImage &mask, bool wall)
{
    Grid<PlacementCell> &p = state.BrickPlacement;
    const int w = p.width();
    const int h = p.height();
    const QImage m = mask.convertToFormat(QImage::Format_ARGB32);
    auto transparent = [&](int x, int y) {
        return x < m.width() && y < m.height() && qRgb(0, 0, 0) == (m.pixel(x, y) | 0xFF000000u);
    };

    // Which anchor covers each stud (linear index, -1 for none).
    std::vector<int> coveredBy(static_cast<size_t>(w) * h, -1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const PlacementCell &cell = p.at(x, y);
            if (!cell.isAnchor())
                continue;
            for (int by = y; by < std::min(h, y + cell.ExtentY); ++by) {
                for (int bx = x; bx < std::min(w, x + cell.ExtentX); ++bx)
                    coveredBy[static_cast<size_t>(by) * w + bx] = y * w + x;
            }
        }
    }

    // A brick reaching over a transparent stud cannot stay whole; the studs
    // it keeps covering are given single bricks instead, so the counts and
    // the cost stay those of the bricks actually laid.
    const int single = LastShapeOfSize(library, 1, 1);
    int cleared = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!transparent(x, y))
                continue;
            ++cleared;
            const int anchor = coveredBy[static_cast<size_t>(y) * w + x];
            if (anchor >= 0) {
                const int ax = anchor % w;
                const int ay = anchor / w;
                const PlacementCell brick = p.at(ax, ay);
                const int c = brick.ColourIndex;
                const bool known = c >= 0 && c < library.ColourCount;
                if (known) {
                    // Cost and count go with the shape the brick was counted
                    // under (in a wall the extents alone do not name it).
                    const int shape = countedShape(state, library, brick, wall);
                    state.TotalCost -= static_cast<float>(library.entry(shape, c).Cost);
                    state.PlacedCount.at(shape, c) -= 1;
                }
                p.at(ax, ay) = PlacementCell{};
                for (int by = ay; by < std::min(h, ay + brick.ExtentY); ++by) {
                    for (int bx = ax; bx < std::min(w, ax + brick.ExtentX); ++bx) {
                        coveredBy[static_cast<size_t>(by) * w + bx] = -1;
                        if (transparent(bx, by) || !known || single < 0)
                            continue;
                        p.at(bx, by) = PlacementCell{c, 1, 1};
                        state.TotalCost += static_cast<float>(library.entry(single, c).Cost);
                        state.PlacedCount.at(single, c) += 1;
                    }
                }
            }
            p.at(x, y) = PlacementCell{-1, 0, 0};
        }
    }
    return cleared;
}

} // namespace tegulor
