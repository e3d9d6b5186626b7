#pragma once
// Emptying the transparent studs of a finished placement.
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <QImage>

namespace tegulor {

// `mask` holds one pixel per stud (W x H, already cropped and resampled like
// the picture); black (RGB 0) marks a transparent stud. Every brick that
// covers a transparent stud is taken away, its count and cost with it (those
// of the shape it was counted under); its other studs get 1x1 bricks
// of its colour (when the table has a 1x1), and every transparent stud reads
// (-1, 0, 0). `wall`: the placement is a wall, whose courses of n studs may
// be any shape of length n. Returns the number of transparent studs.
int ClearTransparent(MosaicState &state, const BrickLibrary &library, const QImage &mask,
                     bool wall = false);

} // namespace tegulor
