#pragma once
// The automatic crop: cuts from a work copy of the picture the rectangle that
// has the mosaic's shape, either the user's selection (when it was drawn at
// the same stud ratio) or a centred rectangle.
#include "picture/sourcepicture.h"

#include <QImage>

namespace tegulor {

struct Options;

// The centred rectangle of ratio across : down in a w x h picture:
//  - across / down > w / h (the mosaic is wider than the picture):
//    x1 = 0, y1 = Round((h - w x down / across) / 2), x2 = w, y2 = Round(h - y1);
//  - else x1 = Round((w - h x across / down) / 2), y1 = 0, x2 = Round(w - x1), y2 = h.
PictureSelection CentredSelection(int w, int h, int across, int down);

// True when the stored selection may be used for a mosaic of across x down
// studs: it exists (x2 > 0) and was drawn at the same stud ratio (its down
// counted as 1 when 0).
bool SelectionMatches(const SourcePicture &source, int across, int down);

// `AutoCropSelection` for the work copy `picture` (never the source view
// itself). With "Automatic crop according to size" (CBAutoCrop) off the
// picture comes back whole. Otherwise, with across = Round(HorSize) and
// down = Round(VerSize): the stored selection when SelectionMatches, else the
// centred rectangle, which is then stored as Selection (SelectionStuds keeps
// its value); the picture is cut from (x1, y1) to (x2 - 1, y2 - 1),
// clipped to the picture (a stored selection from a larger earlier picture
// that misses this one entirely gives way to the centred rectangle).
// source.LastCrop records the rectangle cut (null when not cut). For a bead
// table (beadTable) an opaque copy of the result is kept as
// source.CroppedOriginal for the bead rendering.
QImage AutoCropSelection(SourcePicture &source, const Options &options, const QImage &picture,
                         bool beadTable);

} // namespace tegulor
