#pragma once
// The reduction of the prepared picture to a number of colours before
// matching (" Limit to # of colours:" without iteration): libimagequant's
// palette and remap with Floyd-Steinberg dithering. Fewer than 3 colours give
// dithered black and white. More than 256 are limited to 256, the most the
// quantiser makes.
#include <QImage>

namespace tegulor {

// Returns false (picture unchanged) when the quantiser fails.
bool ReduceToColourCount(QImage &picture, int colours);

} // namespace tegulor
