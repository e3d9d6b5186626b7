#include "engine/render/rasterhelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tegulor {

namespace {

// Direct access to the pixels: scanLine() checks for sharing on every call,
// which costs more than the drawing of a small brick.
struct Pixels {
    explicit Pixels(QImage &picture)
        : bits(picture.bits()), stride(picture.bytesPerLine()), width(picture.width()), height(picture.height()) {}
    QRgb *line(int y) const { return reinterpret_cast<QRgb *>(bits + static_cast<qsizetype>(y) * stride); }
    void put(int x, int y, QRgb colour) const
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            line(y)[x] = colour;
    }
    uchar *bits;
    qsizetype stride;
    int width;
    int height;
};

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

void fillRow(const Pixels &px, int y, int first, int last, QRgb colour)
{
    if (y < 0 || y >= px.height)
        return;
    first = std::max(first, 0);
    last = std::min(last, px.width - 1);
    if (first > last)
        return;
    QRgb *line = px.line(y);
    std::fill(line + first, line + last + 1, colour);
}

// Calls row(y, cx, a, b, dy) for every row of the box x0..x1-1, y0..y1-1
// with the inscribed ellipse's centre column, radii and the row's offset.
template <typename Row>
void forEllipseRows(int x0, int y0, int x1, int y1, Row &&row)
{
    if (x1 <= x0 || y1 <= y0)
        return;
    const double cx = (x0 + x1 - 1) / 2.0;
    const double cy = (y0 + y1 - 1) / 2.0;
    const double a = (x1 - x0) / 2.0;
    const double b = (y1 - y0) / 2.0;
    for (int y = y0; y < y1; ++y)
        row(y, cx, a, b, y - cy);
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
    const Pixels px(picture);
    for (int y = y0; y < y1; ++y) {
        QRgb *line = px.line(y);
        std::fill(line + x0, line + x1, colour);
    }
}

void DrawLinePixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour)
{
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    if (dx == 0 && dy == 0)
        return;
    const Pixels px(picture);
    if (dy == 0) {
        if (y0 < 0 || y0 >= px.height)
            return;
        // The painted run is x0 .. x1 exclusive of x1, in either direction.
        int first = sx > 0 ? x0 : x1 + 1;
        int last = sx > 0 ? x1 - 1 : x0;
        fillRow(px, y0, first, last, colour);
        return;
    }
    if (dx == 0) {
        for (int i = 0; i < dy; ++i)
            px.put(x0, y0 + i * sy, colour);
        return;
    }
    // Along the major axis: the minor coordinate is the ideal one rounded,
    // with exact halves kept on the start's side.
    if (dx >= dy) {
        for (int i = 0; i < dx; ++i) {
            const int step = (2 * i * dy + dx - 1) / (2 * dx);
            px.put(x0 + i * sx, y0 + step * sy, colour);
        }
    } else {
        for (int i = 0; i < dy; ++i) {
            const int step = (2 * i * dx + dy - 1) / (2 * dy);
            px.put(x0 + step * sx, y0 + i * sy, colour);
        }
    }
}

void FillEllipsePixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour)
{
    const Pixels px(picture);
    forEllipseRows(x0, y0, x1, y1, [&](int y, double cx, double a, double b, double dy) {
        int first, last;
        if (rowSpan(cx, a, b, dy, first, last))
            fillRow(px, y, first, last, colour);
    });
}

void EllipseOutlinePixels(QImage &picture, int x0, int y0, int x1, int y1, QRgb colour)
{
    // The outline is what lies inside the ellipse but not inside the one a
    // pixel smaller on every side.
    const Pixels px(picture);
    forEllipseRows(x0, y0, x1, y1, [&](int y, double cx, double a, double b, double dy) {
        int first, last;
        if (!rowSpan(cx, a, b, dy, first, last))
            return;
        int innerFirst, innerLast;
        if (rowSpan(cx, a - 1, b - 1, dy, innerFirst, innerLast)) {
            fillRow(px, y, first, innerFirst - 1, colour);
            fillRow(px, y, innerLast + 1, last, colour);
        } else {
            fillRow(px, y, first, last, colour);
        }
    });
}

} // namespace tegulor
