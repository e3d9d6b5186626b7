#pragma once
// The picture layout: a finished brick placement drawn with the pictures of
// a picture table in place of bricks.
//
// The output is (W x StudPixels) by (H x StudPixels), filled white. Bricks
// are visited column by column; a brick's picture is the table's picture
// file of its colour for (ExtentX, ExtentY), else for (ExtentY, ExtentX). A
// file that is not there, cannot be read, or whose name holds a folder part
// ("../x.jpg") is missing: the brick is filled with its colour and counted.
// The bricks are drawn sorted by file, so that every file is decoded once;
// its turned and scaled copies are kept per size and turn while that file's
// bricks are drawn. A picture whose orientation differs from its brick's
// (wider than high on a brick higher than wide, or the other way round) is
// turned a quarter; then it is scaled to the brick. One Progress step per
// third brick; a cancel stops the drawing (the bricks not yet drawn keep
// their colour).
#include "core/grid.h"
#include "core/progress.h"
#include "engine/mosaicresult.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <QImage>

namespace tegulor {

struct PictureLayoutResult {
    QImage Output;
    std::vector<BrickPictureCell> Bricks; // column by column
    int Missing = 0;
    int Decoded = 0;   // picture files decoded
    bool cancelled = false;
};

// Whether a picture file name stays inside its folder (no folder part).
bool IsPlainPictureName(const QString &file);

PictureLayoutResult DrawPictureLayout(const Grid<PlacementCell> &placement, const BrickLibrary &library,
                                      int studPixels, Progress &progress);

// One layer per used colour (the builder's picture layers): the output's
// pixels of that colour's bricks, transparent elsewhere. In colour order.
struct PictureLayer {
    int ColourIndex = 0;
    QImage Layer;
};
std::vector<PictureLayer> PictureLayersByColour(const QImage &output, const Grid<PlacementCell> &placement,
                                                int studPixels);

} // namespace tegulor
