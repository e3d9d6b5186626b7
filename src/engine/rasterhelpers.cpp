#include "engine/rasterhelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tegulor {

namespace {

inline void putPixel(QImage &picture, int x, int y, QRgb colour)
{
    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height())
        reinterpret_cast<QRgb *>(picture.scanLine(y))[x] = colour;
}

// Half-width of the ellipse of radii a, b centred at cx at row offset dy, or
// a negative value when the row misses it. A pixel centre px is inside when
// ((px - cx) / a)^2 + (dy / b)^2 <= 1.
double halfSpan(double a, double b, double dy)
{
    if (a <= 0 || b <= 0)
        return -1;
    const double t = 1.0 - (dy * dy) / (b * b);
    return t < 0 ? -1 : a * std::sqrt(t);
}

// Pixel columns of the row at dy inside the ellipse, as [first, last]; false
// when the row has none.
bool rowSpan(double cx, double a, double b, double dy, int &first, int &last)
{
    const double half = halfSpan(a, b, dy);
    if (half < 0)
        return false;
    // Small epsilon so that points exactly on the boundary count as inside on
    // both sides alike.
    first = static_cast<int>(std::ceil(cx - half - 1e-9));
    last = static_cast<int>(std::floor(cx + half + 1e-9));
    return first <= last;
}

void fillRow(QImage &picture, int y, int first, int last, QRgb colour)
{
    if (y < 0 || y >= picture.height())
        return;
    first = std::max(first, 0);
    last = std::min(last, picture.width() - 1);
    if (first > last)
        return;
    QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
    std::fill(line + first, line + last + 1, colour);
}

} // namespace

void FillRectPixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, picture.width());
    y1 = std::min(y1, picture.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int y = y0; y < y1; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        std::fill(line + x0, line + x1, colour);
    }
}

void DrawLinePixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour)
{
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    if (dy == 0) {
        for (int i = 0; i < dx; ++i)
            putPixel(picture, x0 + i * sx, y0, colour);
        return;
    }
    if (dx == 0) {
        for (int i = 0; i < dy; ++i)
            putPixel(picture, x0, y0 + i * sy, colour);
        return;
    }
    // Along the major axis: the minor coordinate is the ideal one rounded,
    // with exact halves kept on the start's side.
    if (dx >= dy) {
        for (int i = 0; i < dx; ++i) {
            const int step = (2 * i * dy + dx - 1) / (2 * dx);
            putPixel(picture, x0 + i * sx, y0 + step * sy, colour);
        }
    } else {
        for (int i = 0; i < dy; ++i) {
            const int step = (2 * i * dx + dy - 1) / (2 * dy);
            putPixel(picture, x0 + step * sx, y0 + i * sy, colour);
        }
    }
}

void FillEllipsePixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour)
{
    if (x1 <= x0 || y1 <= y0)
        return;
    const double cx = (x0 + x1 - 1) / 2.0;
    const double cy = (y0 + y1 - 1) / 2.0;
    const double a = (x1 - x0) / 2.0;
    const double b = (y1 - y0) / 2.0;
    for (int y = y0; y < y1; ++y) {
        int first, last;
        if (rowSpan(cx, a, b, y - cy, first, last))
            fillRow(picture, y, first, last, colour);
    }
}

void EllipseOutlinePixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour)
{
    if (x1 <= x0 || y1 <= y0)
        return;
    const double cx = (x0 + x1 - 1) / 2.0;
    const double cy = (y0 + y1 - 1) / 2.0;
    const double a = (x1 - x0) / 2.0;
    const double b = (y1 - y0) / 2.0;
    // The outline is what lies inside the ellipse but not inside the one a
    // pixel smaller on every side.
    for (int y = y0; y < y1; ++y) {
        int first, last;
        if (!rowSpan(cx, a, b, y - cy, first, last))
            continue;
        int innerFirst, innerLast;
        if (rowSpan(cx, a - 1, b - 1, y - cy, innerFirst, innerLast)) {
            fillRow(picture, y, first, innerFirst - 1, colour);
            fillRow(picture, y, innerLast + 1, last, colour);
        } else {
            fillRow(picture, y, first, last, colour);
        }
    }
}

} // namespace tegulor
