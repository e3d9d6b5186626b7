#pragma once
// The flat drawing: every brick a filled rectangle with a light and a dark
// bevel (beads an ellipse with an outline and a hole), laid into
// RenderedMosaic from the BrickPlacement.
#include "engine/render/rendersettings.h"

#include <QImage>
#include <QSize>

namespace tegulor {

struct MosaicState;
class Progress;

// Larger drawings are refused instead of allocated (about 1.2 GB at 32 bits).
inline constexpr qint64 RenderPixelBudget = 300'000'000;

// StudPixels x W by Round((Round(StudPixels x (RowHeightFactor - 1)) + StudPixels) x H).
QSize RenderedMosaicSize(int studPixels, float rowHeightFactor, int gridWidth, int gridHeight);

// Draws one brick. x, y, w and h are pixels of an unstretched grid (column,
// row and extents times StudPixels); the row position and height are
// stretched here by the row height factor. Draws nothing while suppressed
// or for a colour index outside the table.
void DrawBrick(const RenderSettings &settings, int x, int y, int w, QImage &picture, int c, int h);

// Builds RenderedMosaic from the placement, anchors in row-major order. For a
// bead table with CBShowOrig, `original` (the cropped source picture) is
// softened and stretched under the beads. Returns false when cancelled (the
// picture is then partly drawn) or when the drawing would exceed the pixel
// budget (RenderedMosaic is then left null).
bool DrawFlat(const RenderSettings &settings, MosaicState &state, Progress &progress,
              const QImage *original = nullptr);

} // namespace tegulor
