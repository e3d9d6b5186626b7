#pragma once
// Exact raster drawing on 32-bit pictures, for the places where every pixel
// of a drawing is fixed: rectangles and lines follow the usual raster rule
// (the right and bottom edge of a rectangle and the end point of a line are
// not painted); everything is clipped to the picture.
#include <QImage>
#include <QRgb>

namespace tegulor {

// Fills the pixels x0..x1-1, y0..y1-1.
void FillRectPixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour);

// Draws the line from (x0, y0) towards (x1, y1), the end point left out.
// Slanted lines step along the longer axis (Bresenham, ties toward the start).
void DrawLinePixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour);

// The ellipse inscribed in the box x0..x1-1, y0..y1-1 (the box's right and
// bottom edge excluded, as for rectangles). Fill and a one-pixel outline.
void FillEllipsePixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour);
void EllipseOutlinePixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour);

} // namespace tegulor
