#pragma once
// "Smart (preserve edges)": every target pixel is the rounded mean of the
// fully opaque pixels of the (at most) 3 x 3 source block around the source
// pixel that the target pixel maps to. Transparent pixels never bleed into
// their neighbours.
//
// For a source of w0 x h0 pixels and a target of tw x th:
//  - when w0 < tw or h0 < tw (both sides are compared with the target
//    WIDTH), the picture is resampled without filtering (filter None) and
//    nothing else happens;
//  - otherwise the target's alpha channel is the source's alpha resampled to
//    tw x th with FastLinear, and target pixel (x, y) takes the centre
//    sx = Round(x * w0 / tw), sy = Round(y * w0 / tw) (the horizontal scale on
//    both axes: the crop gave the source the mosaic's shape), the window of
//    columns max(0, sx - 1) .. min(w0 - 1, sx + 1) and rows
//    max(0, sy - 1) .. min(h0 - 1, sy + 1), and the mean of red, green and
//    blue over the window pixels whose alpha is 255, each mean rounded. With
//    no opaque pixel in the window (or an empty window, when sy lies below a
//    source that is not of the mosaic's shape) the pixel is black.
#include <QImage>

namespace tegulor {

class Progress;

// Steps `progress` once per target row; a null image when progress turns
// inactive or the input is null or the target is empty. Format_ARGB32.
QImage SmartResample(const QImage &source, int width, int height, Progress *progress = nullptr);

inline QImage SmartResample(const QImage &source, int width, int height, Progress &progress)
{
    return SmartResample(source, width, height, &progress);
}

} // namespace tegulor
