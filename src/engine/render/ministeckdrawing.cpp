#include "engine/render/ministeckdrawing.h"

#include "engine/layout/ministeckpieces.h"
#include "engine/render/flatdrawing.h"
#include "picture/largepicture.h"
#include "engine/render/rasterhelpers.h"

#include <algorithm>

namespace tegulor {

void DrawLShape(const RenderSettings &s, QImage &picture, int x, int y, int orientation, int c)
{
    if (s.Suppressed || c < 0 || c >= static_cast<int>(s.colours.size()) || s.StudPixels <= 0)
        return;
    const QRgb colour = s.colours[c];
    const QRgb dark = c < static_cast<int>(s.shades.size()) ? s.shades[c][0] : colour;
    const QRgb light = c < static_cast<int>(s.shades.size()) ? s.shades[c][1] : colour;
    const QRgb gap = qRgb(255, 255, 255);
    const int sp = s.StudPixels;

    const std::array<QPoint, 2> arms = MinisteckL::ArmOffsets(orientation);
    const std::array<QPoint, 3> cells = {QPoint(0, 0), arms[0], arms[1]};
    const auto inL = [&](QPoint p) { return std::find(cells.begin(), cells.end(), p) != cells.end(); };

    // The whole L is filled first, so that no line of the one-stud pieces it
    // replaces stays between its studs; then each stud's outer edges.
    for (const QPoint &cell : cells) {
        const int px = (x + cell.x()) * sp;
        const int py = (y + cell.y()) * sp;
        FillRectPixels(picture, px, py, px + sp, py + sp, colour);
    }
    for (const QPoint &cell : cells) {
        const int px = (x + cell.x()) * sp;
        const int py = (y + cell.y()) * sp;
        const bool top = !inL(cell + QPoint(0, -1));
        const bool left = !inL(cell + QPoint(-1, 0));
        const bool bottom = !inL(cell + QPoint(0, 1));
        const bool right = !inL(cell + QPoint(1, 0));
        // A lower or right outer edge: the last pixel row or column is the
        // gap to the next piece, the one before it the dark edge.
        const int innerRight = right ? px + sp - 2 : px + sp;
        const int innerBottom = bottom ? py + sp - 2 : py + sp;
        if (bottom) {
            FillRectPixels(picture, px, py + sp - 2, right ? px + sp - 1 : px + sp, py + sp - 1, dark);
            FillRectPixels(picture, px, py + sp - 1, px + sp, py + sp, gap);
        }
        if (right) {
            FillRectPixels(picture, px + sp - 2, py, px + sp - 1, bottom ? py + sp - 1 : py + sp, dark);
            FillRectPixels(picture, px + sp - 1, py, px + sp, py + sp, gap);
        }
        if (top)
            FillRectPixels(picture, px, py, innerRight, py + 1, light);
        if (left)
            FillRectPixels(picture, px, py, px + 1, innerBottom, light);
    }
}

bool DrawMinisteckFlat(const RenderSettings &settings, MosaicState &state, Progress &progress)
{
    RenderSettings s = settings;
    s.RowHeightFactor = 1.0f; // Ministeck boards have square studs
    const int sp = s.StudPixels;
    const QSize size = RenderedMosaicSize(sp, 1.0f, state.GridWidth, state.GridHeight);
    if (size.width() <= 0 || size.height() <= 0
        || qint64(size.width()) * size.height() > RenderPixelBudget) {
        state.RenderedMosaic = QImage();
        return false;
    }
    state.RenderedMosaic = NewLargePicture(size);
    if (state.RenderedMosaic.isNull())
        return false;
    state.RenderedMosaic.fill(qRgb(255, 255, 255));

    // Rectangular pieces first, then the L-shaped ones over them: an L
    // keeps its own outline whatever a neighbour's bevel drew.
    const bool drawn = ForEachAnchorByRow(state, progress, [&](int x, int y, const PlacementCell &cell) {
        DrawBrick(s, x * sp, y * sp, cell.ExtentX * sp, state.RenderedMosaic, cell.ColourIndex, cell.ExtentY * sp);
    });
    if (!drawn)
        return false;
    const Grid<PlacementCell> &placement = state.BrickPlacement;
    for (int y = 0; y < std::min(state.GridHeight, placement.height()); ++y)
        for (int x = 0; x < std::min(state.GridWidth, placement.width()); ++x)
            if (MinisteckL::isCorner(placement.at(x, y)))
                DrawLShape(s, state.RenderedMosaic, x, y, placement.at(x, y).ExtentY, placement.at(x, y).ColourIndex);
    return true;
}

Grid<PlacementCell> MinisteckStudView(const Grid<PlacementCell> &placement)
{
    Grid<PlacementCell> view = placement;
    for (PlacementCell &cell : view.cells())
        if (MinisteckL::isLCell(cell))
            cell = PlacementCell{cell.ColourIndex, 1, 1};
    return view;
}

} // namespace tegulor
