#pragma once
// The reduction of the prepared picture to a number of colours before
// matching (" Limit to # of colours:" without iteration): libimagequant's
// palette and remap with Floyd-Steinberg dithering. Fewer than 3 colours give
// dithered black and white. More than 256 are limited to 256, the most the
// quantiser makes.
#include <QImage>
#include <vector>

namespace tegulor {

// Returns false (picture unchanged) when the quantiser fails.
bool ReduceToColourCount(QImage &picture, int colours);

// A palette of at most `colours` colours representing the picture (at most
// 256), as opaque RGB, the most used first (counting for each entry the
// pixels nearest to it). A picture of fewer distinct colours gives fewer
// entries. Empty when the picture is null or the quantiser fails.
std::vector<QRgb> RepresentativeColours(const QImage &picture, int colours);

} // namespace tegulor
