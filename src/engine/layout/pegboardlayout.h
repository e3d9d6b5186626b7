#pragma once
// The pegboard layout (MatchPegs): in pegboard mode the grid is the pegboard
// picture, one cell per pixel, and every peg gets one bead of the table's
// first shape.
//
// Input: ctx.state.StudPicture is the prepared picture at the pegboard
// picture's size; ctx.PegboardPicture is the pegboard picture (white padded
// to the source's proportions). A peg is an opaque black pixel (alpha 255,
// RGB 0, 0, 0) with 2 <= x <= width - 3 and 2 <= y <= height - 3: pegs
// nearer the edge never get a bead.
//
// For a peg, every ticked colour c is scored over the 5 x 5 block of the
// prepared picture centred on the peg: with t = (sR, sG, sB), the sums of the
// absolute channel differences, and k = (1, 2, 3), ShellSortPairs sorts t
// with k and the score is 3 t[k[1]] + 2 t[k[2]] + t[k[3]]; an unticked colour
// scores 100000. ShellSortPairs over the scores picks the winner (first
// place). The cell becomes (colour, 1, 1), PlacedCount[0][colour] grows by
// one and TotalCost by the first shape's cost in that colour. Every other
// cell is (-1, 0, 0). Columns are worked left to right, one progress step
// every fifth column; a cancel leaves the placement partly filled.
#include "engine/layout/kindtable.h"

#include <QImage>

namespace tegulor {

// Whether the pixel of a pegboard picture is a peg (opaque black).
inline bool IsPegPixel(QRgb pixel)
{
    return pixel == 0xFF000000u;
}

// The block score of one colour (exposed for tests): the sums of the
// absolute red, green and blue differences over the block, weighted as
// described above.
long long PegBlockScore(long long sumRed, long long sumGreen, long long sumBlue);

LayoutOutcome MatchPegs(LayoutContext &ctx);

} // namespace tegulor
