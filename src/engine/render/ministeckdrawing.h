#pragma once
// Drawing Ministeck pieces: rectangular pieces are drawn like bricks
// (DrawBrick with the Ministeck pen); an L-shaped piece is its three studs
// filled in the colour with one outline around the L: light along its upper
// and left outer edges, dark along its lower and right outer edges, and the
// two-pixel gap that every Ministeck piece keeps at its lower and right side.
#include "engine/mosaicstate.h"
#include "engine/render/rendersettings.h"

#include <QImage>
#include <QPoint>

namespace tegulor {

class Progress;

// Draws the L-shaped piece whose corner is stud (x, y) with the given
// orientation (1 = arms right and up, 2 = right and down, 3 = down and left,
// 4 = up and left) in colour c, StudPixels per stud (no row stretch).
void DrawLShape(const RenderSettings &settings, QImage &picture, int x, int y, int orientation, int c);

// The whole placement drawn anew into RenderedMosaic (SP x W by SP x H,
// white): rectangular pieces and L-shaped pieces, rows top to bottom.
// Returns false when cancelled or when the drawing would exceed the pixel
// budget (RenderedMosaic is then left null).
bool DrawMinisteckFlat(const RenderSettings &settings, MosaicState &state, Progress &progress);

// The placement as the stud pass reads it: every cell of an L-shaped piece
// becomes a 1x1 anchor of its colour, so the L gets its three studs.
Grid<PlacementCell> MinisteckStudView(const Grid<PlacementCell> &placement);

} // namespace tegulor
