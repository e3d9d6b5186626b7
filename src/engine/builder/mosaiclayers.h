#pragma once
// The builder's layers for a finished run, by the way the mosaic was drawn:
// bricks, beads and Ministeck pieces are drawn tile by tile (BuilderLayers
// with the run's drawing settings); a mosaic drawn with the pictures of a
// picture table gives one layer per used colour cut from that drawing, so a
// colour's layer shows its bricks' pictures (CreateMosaicLayers).
#include "engine/builder/builderlayers.h"

namespace tegulor
{

class Progress;

// Whether the result image of `result` is the drawing with the pictures.
bool IsPictureLayout(const MosaicResult &result);

// The picture layout's layers: the drawing resampled to the builder's size
// (W x BuilderStudPixels by H x BuilderRowPixels) over the stud ground, one
// named layer per used colour. False (nothing built) when the result has no
// such drawing, or when cancelled.
bool CreateMosaicLayers(BuilderLayers &layers, const BuilderGrid &grid,
    const std::vector<int> &coloursUsed, const MosaicResult &result, Progress &progress);

// The layers the builder shows for `result`: CreateMosaicLayers for the
// picture layout, the drawn bricks otherwise.
bool CreateBuilderLayers(BuilderLayers &layers, const BuilderGrid &grid,
    const std::vector<int> &coloursUsed, const MosaicResult &result, Progress &progress);

} // namespace tegulor
