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

// The picture file of a brick of `colour` and (extentX, extentY) studs: the
// table's file for that size, else for the turned size; empty when there is
// none, when its name holds a folder part, or when the file is not there.
QString BrickPictureFile(const BrickLibrary &library, int colour, int extentX, int extentY);

// A decoded picture made to fit a brick of (extentX, extentY) studs drawn at
// `size` pixels: turned a quarter when its orientation differs from the
// brick's, then scaled. `turned` tells whether it was turned.
QImage FitBrickPicture(const QImage &picture, int extentX, int extentY, QSize size, bool *turned = nullptr);

// A brick of the picture layout given another colour: the brick anchored at
// `anchor` (its cell in `placement` already holds the new colour) is drawn
// again into `output` at `studPixels` with the picture of its new colour, or
// filled with that colour when its picture is missing; its entry in
// `bricks`, when given, names the new picture. Returns the picture as drawn
// (null when the brick was filled).
QImage RedrawBrickPicture(QImage &output, const Grid<PlacementCell> &placement, const BrickLibrary &library,
                          QPoint anchor, int studPixels, std::vector<BrickPictureCell> *bricks = nullptr);

} // namespace tegulor
