#pragma once
// Small exact picture operations on Format_ARGB32 images: quarter turns,
// inclusive crops, dropping the alpha channel. Every function returns a new
// image and leaves its input alone; inputs of another format are converted
// to Format_ARGB32 first.
#include <QImage>
#include <QRect>

namespace tegulor {

// The image as Format_ARGB32 (shared, not copied, when it already is).
QImage ToArgb32(const QImage &image);

// A new, uninitialised picture for a whole-picture pass. Large pictures ask
// the system for huge memory pages: filling 48 MB in 4 KB pages costs more
// page faults than the pass itself. Null when memory runs out.
QImage NewPicture(int width, int height, QImage::Format format = QImage::Format_ARGB32);

// A quarter turn counter-clockwise, the turn of a positive angle of 90
// degrees: the top-right pixel becomes the top-left one, a w x h picture
// becomes h x w. Pixel (x, y) of the result is pixel (w - 1 - y, x) of the
// source.
QImage RotateQuarterCounterClockwise(const QImage &image);

// The pixels from (x1, y1) to (x2 - 1, y2 - 1), the last row and column
// inclusive, clipped to the picture. A null image when nothing is left.
QImage CropPicture(const QImage &image, int x1, int y1, int x2, int y2);

// The picture with every alpha set to 255 (the 24-bit form kept as
// Format_ARGB32 so that every stage works on one format).
QImage MakeOpaque(const QImage &image);

// The alpha channel as an opaque grey picture (grey = alpha), Format_ARGB32.
QImage AlphaAsGrey(const QImage &image);

} // namespace tegulor
