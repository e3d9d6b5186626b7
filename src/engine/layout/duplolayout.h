#pragma once
// The DUPLO path: a table of even-sized DUPLO bricks is laid out on a grid of
// double studs. Before the layout the shapes and the grid are halved; the
// layout ends with ExpandForDuplo, which doubles both back, so after the run
// everything stands in the stud units of the drawing again.
#include "core/options.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <QImage>
#include <QString>
#include <functional>

namespace tegulor {

// Every shape of length 3 is marked with length DuploLengthThreeMark, then
// both sides are halved (so a 2 x 3 becomes 1 x 500000 and never fits);
// ShapeBySize is rebuilt.
void HalveForDuplo(BrickLibrary &library);

struct DuploGrid {
    int width = 0;
    int height = 0;
    bool heightRaised = false; // the height came out odd and was raised by 1
};

// The halved grid: W = Round(W / 2), H = Round(source height / source width
// x W / row height factor), an odd H raised by 1. Without source sizes the
// grid's own proportions stand in for them.
DuploGrid HalvedDuploGrid(int gridWidth, int gridHeight, int sourceWidth, int sourceHeight,
                          float rowHeightFactor);

// Applies the halved grid: GridWidth/GridHeight, HorSize and VerSize; a
// raised height also switches automatic vertical sizing off (the caller
// holds SizeUpdateLock while the size controls follow).
DuploGrid HalveDuploGrid(MosaicState &state, Options &options, int sourceWidth, int sourceHeight);

// The result view written twice as JPEG, "img-r-0.jpg" and "img-r-1.jpg" in
// `folder`. Returns true when both were written.
bool SaveDuploViews(const QImage &resultView, const QString &folder);

// The automatic save of a DUPLO run: `save` writes the result image (JPEG
// quality 100); a failure, reported or thrown, is logged as "Error E017".
bool AutoSaveDuploResult(const std::function<bool()> &save);

} // namespace tegulor
