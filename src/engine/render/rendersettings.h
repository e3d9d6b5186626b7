#pragma once
// What the drawing of a mosaic reads besides the placement: stud size, row
// height, the table's kind and colours, the shade colours and the drawing
// options. Built once per pass so that the per-brick work touches no table.
#include "core/progress.h"
#include "engine/mosaicstate.h"
#include "engine/render/shades.h"

#include <algorithm>

#include <QRgb>
#include <vector>

namespace tegulor {

class BrickLibrary;
struct Options;

struct RenderSettings {
    int StudPixels = 20;
    float RowHeightFactor = 1.0f;
    bool Beads = false;     // bead table: ellipses and the peg grid
    bool Duplo = false;     // courses twice as tall in wall mode, DUPLO studs
    bool Ministeck = false; // wider pen, top bevel one pixel higher
    bool CB3D = true;
    bool CBAsBead = false;
    bool CBShowOrig = false;
    bool CBSideways = false;
    bool Suppressed = false; // colour-limit iteration or picture layout: no bricks drawn
    std::vector<QRgb> colours; // opaque table colour per index
    ColourShades shades;       // [colour][0 dark, 1 light]

    static RenderSettings from(const BrickLibrary &library, const MosaicState &state,
                               const Options &options, const ColourShades &shades);

    // e = Round(SP x (RowHeightFactor - 1)): extra pixels per grid row.
    int rowExtra() const;
    // Pixel height of one grid row of the drawing (SP + e).
    int rowPixels() const { return StudPixels + rowExtra(); }
};

// Calls draw(x, y, cell) for every anchor of the placement, rows top to
// bottom and columns left to right, with one progress step per row. Returns
// false when cancelled.
template <typename Draw>
bool ForEachAnchorByRow(const MosaicState &state, Progress &progress, Draw &&draw)
{
    const Grid<PlacementCell> &placement = state.BrickPlacement;
    const int rows = std::min(state.GridHeight, placement.height());
    const int columns = std::min(state.GridWidth, placement.width());
    progress.start(rows);
    for (int y = 0; y < rows; ++y) {
        if (!progress.active()) {
            progress.finish();
            return false;
        }
        const PlacementCell *row = placement.row(y);
        for (int x = 0; x < columns; ++x)
            if (row[x].ExtentX > 0 && row[x].ExtentY > 0)
                draw(x, y, row[x]);
        progress.step();
    }
    progress.finish();
    return true;
}

} // namespace tegulor
