#pragma once
// What the drawing of a mosaic reads besides the placement: stud size, row
// height, the table's kind and colours, the shade colours and the drawing
// options. Built once per pass so that the per-brick work touches no table.
#include "engine/shades.h"

#include <QRgb>
#include <vector>

namespace tegulor {

class BrickLibrary;
struct MosaicState;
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

} // namespace tegulor
