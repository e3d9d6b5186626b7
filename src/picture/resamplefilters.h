#pragma once
// The resampling filters, written out so that results are exact and the same
// on every machine. Numbers follow the image library's filter list (the
// hidden `FBox`: 0 "rfNone" ... 13 "rfProjectWB"); the program uses four:
//
//  None (0)        each target pixel takes one source pixel, the one at the
//                  target pixel's top-left corner: sx = x * w0 div tw.
//  Nearest (7)     each target pixel takes the source pixel under its centre:
//                  sx = (2x + 1) * w0 div (2 tw).
//  FastLinear (9)  bilinear interpolation of the 2 x 2 source pixels around
//                  the target pixel's centre, mapped centre to centre
//                  (sx = (x + 0.5) * w0 / tw - 0.5); no area averaging, so a
//                  strong reduction samples rather than averages.
//  Bicubic (11)    cubic convolution over 4 x 4 source pixels with Keys'
//                  kernel, a = -0.5 (the Catmull-Rom spline), same centre
//                  mapping; results clamped to 0..255.
//
// Outside the picture the edge pixels repeat. The four channels (alpha
// included) are filtered alike, unpremultiplied; each result channel is
// rounded with Round (halves to even). A target of the source's own size
// gives back the source unchanged with every filter.
#include <QImage>

namespace tegulor {

class Progress;

enum class ResampleFilter { None = 0, Nearest = 7, FastLinear = 9, Bicubic = 11 };

// The picture resampled to width x height (both at least 1), as
// Format_ARGB32. Steps `progress` once per target row and returns a null
// image as soon as progress->active() is false. A null input or a target
// size below 1 gives a null image.
QImage Resample(const QImage &source, int width, int height, ResampleFilter filter,
                Progress *progress = nullptr);

inline QImage Resample(const QImage &source, int width, int height, ResampleFilter filter,
                       Progress &progress)
{
    return Resample(source, width, height, filter, &progress);
}

} // namespace tegulor
