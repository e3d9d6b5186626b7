#pragma once
// Reading picture files into 32-bit ARGB images.
#include <QImage>
#include <QString>

namespace tegulor {

// Largest picture, in pixels, that is read at all; bigger headers are refused
// before any pixel memory is allocated.
inline constexpr qint64 PicturePixelBudget = 100'000'000;

} // namespace tegulor
