/*
 * Builds the goo brush editor and the helpers that size and make its starting picture.
 * GooPictureSize fixes the goo picture's size, GooCanvasSize the white canvas in the pegboard's
 * proportions, and GooCanvasPicture resamples the source onto that canvas in one pass using
 * per-axis taps. start() makes that picture the undistorted, goo and starting pictures and pairs
 * it with a zeroed field. press, move and tick then drive ApplyGoo, which pushes the field under
 * the brush and re-renders that rectangle from the undistorted picture, or drawLine, which paints
 * straight onto the goo picture. Every change is added to a dirty rectangle that takeDirtyRect
 * hands out and empties.
 */
#include "modes/gooeditor.h"

#include "core/rounding.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace tegulor {

namespace {

constexpr int MaxGooHeight = 20000; // keeps height x 65536 inside 32 bits
// Press, move and ApplyGoo clamp positions to ±2^24, so p - B/2, differences of two positions and
// their 16.16 products stay far from overflow.
constexpr int PositionLimit = 1 << 24;

// The caller must pass a 32-bit format (every picture here is Format_ARGB32) and a row inside the
// picture.
inline const QRgb *row(const QImage &image, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y));
}

// a + (b - a) x f / 256 per channel, f in 0..256.
inline QRgb mix(QRgb a, QRgb b, int f)
{
    if (f == 0 || a == b)
        return a;
    const int g = 256 - f;
    // Red and blue share one word with a byte of room between them: each lane sum is at most 255 x
    // 256 + 128, below 65536, so no channel carries into the next, and 0x800080 rounds each one.
    // Example: f = 128, red 0 to 255 gives (255 x 128 + 128) >> 8 = 128.
    const quint32 rb = (((a & 0xFF00FF) * g + (b & 0xFF00FF) * f + 0x800080) >> 8) & 0xFF00FF;
    // Alpha and green are shifted down into the same lanes; the mask 0xFF00FF00 both drops the
    // fraction and puts the results back in place, so no second shift is needed.
    const quint32 ag = ((((a >> 8) & 0xFF00FF) * g + ((b >> 8) & 0xFF00FF) * f + 0x800080)) & 0xFF00FF00;
    return rb | ag;
}

// One axis of a bilinear resample from the canvas to the target: for each
// target index the two canvas indices (as source indices, -1 when on the
// white margin) and the weight of the second one in 0..256.
struct Tap {
    // Source index of the lower canvas neighbour, or -1 when it falls on the white margin.
    int first;
    int second;
    // Weight of `second`; 0 means `first` alone.
    int weight;
};

// Pixel centres are aligned: target t sits at canvas (t + 0.5) x canvas / target - 0.5. Example:
// target 2, canvas 4 gives 0.5 and 2.5, so taps (0,1) and (2,3), each with weight 128. When canvas
// equals target, c equals t, every weight is 0 and the picture is copied. At the edges both
// indices clamp to the same canvas pixel, which repeats the edge.
std::vector<Tap> taps(int target, int canvas, int offset, int sourceLength)
{
    std::vector<Tap> out(static_cast<size_t>(target));
    for (int t = 0; t < target; ++t) {
        const double c = (t + 0.5) * canvas / target - 0.5;
        const double base = std::floor(c);
        const int c0 = std::clamp(static_cast<int>(base), 0, canvas - 1);
        const int c1 = std::clamp(static_cast<int>(base) + 1, 0, canvas - 1);
        const int weight = std::clamp(Round((c - base) * 256), 0, 256);
        const auto toSource = [&](int ci) {
            const int s = ci - offset;
            return s >= 0 && s < sourceLength ? s : -1;
        };
        out[static_cast<size_t>(t)] = {toSource(c0), toSource(c1), weight};
    }
    return out;
}

std::int64_t clampTo(std::int64_t v, std::int64_t limit)
{
    return std::clamp(v, -limit, limit);
}

} // namespace

// Checks run in this order, and the first that fails writes *error (when given) and returns the
// invalid QSize(). Example: board 300 x 200 with height 464 gives 300 x 464 / 200 = 696, so 696 x
// 464. The aspect check limits width to 160000 before the budget check, so width x height cannot
// overflow.
QSize GooPictureSize(QSize boardSize, int height, QString *error)
{
    const auto refuse = [&](const QString &why) {
        if (error)
            *error = why;
        return QSize();
    };
    if (boardSize.isEmpty())
        return refuse(QStringLiteral("The pegboard picture is empty."));
    if (height < 1 || height > MaxGooHeight)
        return refuse(QStringLiteral("The goo picture's height must be 1 to %1 pixels.").arg(MaxGooHeight));
    const std::int64_t width = RoundRatio(static_cast<std::int64_t>(boardSize.width()) * height, boardSize.height());
    if (width < 1)
        return refuse(QStringLiteral("The pegboard is too narrow for a goo picture %1 pixels high.").arg(height));
    if (width > static_cast<std::int64_t>(GooMaxAspect) * height)
        return refuse(QStringLiteral("The pegboard is more than %1 times as wide as high; the goo picture would be %2 pixels wide.")
                          .arg(GooMaxAspect).arg(width));
    if (width * height > GooPixelBudget)
        return refuse(QStringLiteral("The goo picture would be %1 x %2 pixels, more than %3 pixels.")
                          .arg(width).arg(height).arg(GooPixelBudget));
    return QSize(static_cast<int>(width), height);
}

// The proportions are compared by cross-multiplying in 64 bits, so no floating point is needed.
// std::max keeps rounding from making the canvas smaller than the source. Example: source 400 x
// 100 on a 2 x 1 board: 400 >= 200, so the height is max(100, 400 / 2) = 200 and the canvas is 400
// x 200.
QSize GooCanvasSize(QSize sourceSize, QSize boardSize)
{
    const std::int64_t w = sourceSize.width(), h = sourceSize.height();
    const std::int64_t a = boardSize.width(), c = boardSize.height();
    if (w < 1 || h < 1 || a < 1 || c < 1)
        return QSize();
    if (w * c >= a * h)
        return QSize(static_cast<int>(w), static_cast<int>(std::max<std::int64_t>(h, RoundRatio(w * c, a))));
    return QSize(static_cast<int>(std::max<std::int64_t>(w, RoundRatio(a * h, c))), static_cast<int>(h));
}

QImage GooCanvasPicture(const QImage &source, QSize boardSize, QSize gooSize)
{
    const QSize canvas = GooCanvasSize(source.size(), boardSize);
    if (canvas.isEmpty() || gooSize.isEmpty())
        return QImage();
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    // Integer halving puts an odd leftover pixel on the right or bottom margin. The 400 x 100
    // source on a 400 x 200 canvas gets oy = 50.
    const int ox = (canvas.width() - argb.width()) / 2, oy = (canvas.height() - argb.height()) / 2;
    const std::vector<Tap> xs = taps(gooSize.width(), canvas.width(), ox, argb.width());
    const std::vector<Tap> ys = taps(gooSize.height(), canvas.height(), oy, argb.height());
    QImage out(gooSize, QImage::Format_ARGB32);
    // A source pixel laid over white (its alpha honoured), or white.
    const auto at = [&](const QRgb *line, int x) -> QRgb {
        if (!line || x < 0)
            return 0xFFFFFFFF;
        const QRgb p = line[x];
        const int a = qAlpha(p);
        if (a == 255)
            return p;
        const auto over = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
        return qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
    };
    for (int y = 0; y < gooSize.height(); ++y) {
        const Tap &ty = ys[static_cast<size_t>(y)];
        // A row that lies wholly on the margin is passed as null, so every tap of that row reads
        // white.
        const QRgb *l0 = ty.first >= 0 ? row(argb, ty.first) : nullptr;
        const QRgb *l1 = ty.second >= 0 ? row(argb, ty.second) : nullptr;
        QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        // Zero weights skip their reads: a canvas of the goo picture's own
        // size is a plain copy.
        const auto across = [&](const QRgb *line, const Tap &tx) {
            const QRgb first = at(line, tx.first);
            return tx.weight == 0 ? first : mix(first, at(line, tx.second), tx.weight);
        };
        for (int x = 0; x < gooSize.width(); ++x) {
            const Tap &tx = xs[static_cast<size_t>(x)];
            const QRgb top = across(l0, tx);
            o[x] = (ty.weight == 0 ? top : mix(top, across(l1, tx), ty.weight)) | 0xFF000000;
        }
    }
    return out;
}

// Every check comes before the first member is written, so a refusal leaves an editor that was
// already running untouched. calloc yields all-zero vectors, and a zero field shows the
// undistorted picture unchanged. The mode, pen and brush size persist across starts.
bool GooEditor::start(const QImage &source, QSize boardSize, int height, int brushSize, QString *error)
{
    if (source.isNull()) {
        if (error)
            *error = QStringLiteral("There is no picture to work on.");
        return false;
    }
    const QSize size = GooPictureSize(boardSize, height, error);
    if (!size.isValid())
        return false;
    QImage picture = GooCanvasPicture(source, boardSize, size);
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("The goo picture could not be made.");
        return false;
    }
    // size_t arithmetic for the count. GooPixelBudget bounds it.
    std::unique_ptr<GooVector[], FreeField> field(
        static_cast<GooVector *>(std::calloc(static_cast<size_t>(size.width()) * size.height(), sizeof(GooVector))));
    if (!field) {
        if (error)
            *error = QStringLiteral("There is not enough memory for a goo picture of %1 x %2 pixels.").arg(size.width()).arg(size.height());
        return false;
    }
    m_source = picture;
    m_start = picture;
    m_goo = picture.copy(); // the one picture strokes write to: never shared
    m_field = std::move(field);
    m_momentum = GooVector();
    m_down = false;
    m_dirty = QRect();
    BuildGooBrush(brushSize);
    return true;
}

// The goo picture becomes null, so active() is false and move, tick and ApplyGoo do nothing. Mode,
// pen, brush and momentum are kept.
void GooEditor::clear()
{
    m_source = QImage();
    m_goo = QImage();
    m_start = QImage();
    m_field.reset();
    m_down = false;
    m_dirty = QRect();
}

// Both brush maps are resized to B x B here, so ApplyGoo may index them by (j, i) for any cell of
// a clipped brush rectangle.
void GooEditor::BuildGooBrush(int brushSize)
{
    m_brush = std::clamp(brushSize, GooMinBrush, GooMaxBrush);
    const int b = m_brush, d = b - 1;
    m_weights.assign(static_cast<size_t>(b) * b, 0);
    m_stroke.assign(static_cast<size_t>(b) * b, GooVector());
    // (2 i / (B - 1) - 1)^2 + (2 j / (B - 1) - 1)^2 < 1, in whole numbers.
    for (int j = 0; j < b; ++j)
        for (int i = 0; i < b; ++i) {
            const std::int64_t u = 2 * i - d, v = 2 * j - d;
            // Strict inequality on the doubled coordinates. Example: B = 5, d = 4, u and v in {-4,
            // -2, 0, 2, 4}: the inner 3 x 3 cells (at most 8 < 16) are in, and (±4, 0) with 16 is
            // out, so 9 cells. Weights are all-or-nothing.
            if (u * u + v * v < static_cast<std::int64_t>(d) * d)
                m_weights[static_cast<size_t>(j) * b + i] = GooOne;
        }
}

std::int32_t GooEditor::brushWeight(int i, int j) const
{
    if (i < 0 || j < 0 || i >= m_brush || j >= m_brush)
        return 0;
    return m_weights[static_cast<size_t>(j) * m_brush + i];
}

// A mode change always drops a held mouse. Going back to goo mode makes the painted strokes part
// of the undistorted picture, so later smears move them too.
void GooEditor::setDrawMode(bool draw)
{
    if (draw == m_drawMode)
        return;
    m_drawMode = draw;
    m_down = false;
    if (!draw && active())
        RestartGoo();
}

void GooEditor::setPenColour(QRgb colour)
{
    m_pen = colour | 0xFF000000;
    m_hasPen = true;
}

QRect GooEditor::brushRect(int x, int y) const
{
    return QRect(x, y, m_brush, m_brush).intersected(QRect(QPoint(0, 0), m_goo.size()));
}

// A refused press changes nothing. Zeroing the momentum keeps one stroke from carrying the motion
// of the one before. m_last is a brush corner while m_penAt stays the pressed point itself, the
// start of the first drawn segment.
GooPressResult GooEditor::press(QPoint p)
{
    if (m_drawMode && !m_hasPen)
        return GooPressResult::NeedColour;
    p = QPoint(std::clamp(p.x(), -PositionLimit, PositionLimit), std::clamp(p.y(), -PositionLimit, PositionLimit));
    m_down = true;
    m_last = p - QPoint(m_brush / 2, m_brush / 2);
    m_momentum = GooVector();
    m_dirty |= brushRect(m_last.x(), m_last.y());
    m_penAt = p;
    return GooPressResult::Pressed;
}

// A goo step takes the point from brush centre to brush corner, which matches how press stored
// m_last.
void GooEditor::move(QPoint p)
{
    if (!m_down || !active())
        return;
    p = QPoint(std::clamp(p.x(), -PositionLimit, PositionLimit), std::clamp(p.y(), -PositionLimit, PositionLimit));
    if (m_drawMode)
        drawLine(p);
    else
        ApplyGoo(p.x() - m_brush / 2, p.y() - m_brush / 2);
}

// The step size is zero here, so each tick only halves the momentum (65536, then 32768, then
// 16384, ...) and the brush keeps smearing less and less while held still.
void GooEditor::tick()
{
    if (m_down && !m_drawMode && active())
        ApplyGoo(m_last.x(), m_last.y());
}

// Antialiasing is off so every painted pixel is exactly the pen colour. Strokes change only the
// goo picture, not the field or the undistorted picture, until RestartGoo takes them in.
void GooEditor::drawLine(QPoint to)
{
    QPainter painter(&m_goo);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor::fromRgb(m_pen), m_brush, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(m_penAt, to);
    painter.end();
    // Half the pen width covers the round caps; the extra 2 pixels add a margin around the line's
    // bounding box.
    const int grow = m_brush / 2 + 2;
    m_dirty |= QRect(m_penAt, to).normalized().adjusted(-grow, -grow, grow, grow).intersected(m_goo.rect());
    m_penAt = to;
}

// Out-of-range coordinates read the nearest edge vector; an inactive editor yields zero.
GooVector GooEditor::field(int x, int y) const
{
    if (!active())
        return GooVector();
    x = std::clamp(x, 0, m_goo.width() - 1);
    y = std::clamp(y, 0, m_goo.height() - 1);
    return m_field[static_cast<size_t>(y) * m_goo.width() + x];
}

// Takes a 16.16 point, clamped to the picture, and interpolates the four neighbouring vectors with
// the top 8 bits of each fraction. Example: fx = (3 << 16) + 0x8000 gives x0 = 3, x1 = 4, wx =
// 128. On the last column or row x1 or y1 equals x0 or y0, so the edge repeats.
GooVector GooEditor::fieldAt(std::int64_t fx, std::int64_t fy) const
{
    const int w = m_goo.width(), h = m_goo.height();
    fx = std::clamp<std::int64_t>(fx, 0, static_cast<std::int64_t>(w - 1) << 16);
    fy = std::clamp<std::int64_t>(fy, 0, static_cast<std::int64_t>(h - 1) << 16);
    const int x0 = static_cast<int>(fx >> 16), y0 = static_cast<int>(fy >> 16);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    // 8-bit fractions keep every product well inside 64 bits.
    const std::int64_t wx = (fx >> 8) & 0xFF, wy = (fy >> 8) & 0xFF;
    const GooVector *r0 = m_field.get() + static_cast<size_t>(y0) * w;
    const GooVector *r1 = m_field.get() + static_cast<size_t>(y1) * w;
    if (wx == 0 && wy == 0)
        return r0[x0];
    const auto lerp = [&](std::int32_t GooVector::*c) {
        const std::int64_t top = r0[x0].*c * (256 - wx) + r0[x1].*c * wx;
        const std::int64_t bottom = r1[x0].*c * (256 - wx) + r1[x1].*c * wx;
        // Each component is at most about 2^31 x 65536, and >> 16 divides by 256 x 256, rounding
        // down also for negative sums.
        return (top * (256 - wy) + bottom * wy) >> 16;
    };
    return GooVector{static_cast<std::int32_t>(lerp(&GooVector::x)), static_cast<std::int32_t>(lerp(&GooVector::y))};
}

void GooEditor::ApplyGoo(int x, int y)
{
    if (!active())
        return;
    x = std::clamp(x, -PositionLimit, PositionLimit);
    y = std::clamp(y, -PositionLimit, PositionLimit);
    const int w = m_goo.width(), h = m_goo.height();
    const std::int64_t limitX = static_cast<std::int64_t>(w) << 16, limitY = static_cast<std::int64_t>(h) << 16;
    // The momentum: half of the step plus the momentum before, rounded to
    // the nearest 1/65536 with halves to even, held within the picture.
    const std::int64_t dx = (static_cast<std::int64_t>(m_last.x()) - x) * GooOne;
    const std::int64_t dy = (static_cast<std::int64_t>(m_last.y()) - y) * GooOne;
    m_momentum.x = static_cast<std::int32_t>(clampTo(RoundRatio(dx + m_momentum.x, 2), limitX));
    m_momentum.y = static_cast<std::int32_t>(clampTo(RoundRatio(dy + m_momentum.y, 2), limitY));

    const QRect rect = brushRect(x, y);
    if (!rect.isEmpty()) {
        const int b = m_brush;
        // Every read sees the field before the step: the new vectors go to
        // the second brush map first.
        for (int py = rect.top(); py <= rect.bottom(); ++py) {
            const int j = py - y;
            for (int px = rect.left(); px <= rect.right(); ++px) {
                const int i = px - x;
                const size_t cell = static_cast<size_t>(j) * b + i;
                const std::int64_t weight = m_weights[cell];
                // Cells outside the disc copy their own vector, so the copy-back below leaves them
                // as they were.
                if (weight == 0) {
                    m_stroke[cell] = m_field[static_cast<size_t>(py) * w + px];
                    continue;
                }
                const std::int64_t ddx = (static_cast<std::int64_t>(m_momentum.x) * weight) >> 16;
                const std::int64_t ddy = (static_cast<std::int64_t>(m_momentum.y) * weight) >> 16;
                const GooVector read = fieldAt((static_cast<std::int64_t>(px) << 16) + ddx,
                                               (static_cast<std::int64_t>(py) << 16) + ddy);
                m_stroke[cell] = GooVector{static_cast<std::int32_t>(clampTo(read.x + ddx, limitX)),
                                           static_cast<std::int32_t>(clampTo(read.y + ddy, limitY))};
            }
        }
        // Only the clipped part of the brush map is copied back: i and j start at rect.left() - x
        // and rect.top() - y.
        for (int py = rect.top(); py <= rect.bottom(); ++py) {
            const GooVector *from = m_stroke.data() + static_cast<size_t>(py - y) * b + (rect.left() - x);
            std::copy(from, from + rect.width(), m_field.get() + static_cast<size_t>(py) * w + rect.left());
        }
        render(rect);
        m_dirty |= rect;
    }
    // m_last moves even when the brush lies fully outside the picture, so the next step's momentum
    // measures from here.
    m_last = QPoint(x, y);
}

// The undistorted picture has the goo picture's size, so one width indexes both the field and the
// pixels. Sample points are clamped inside the picture, which keeps every row and column read in
// range.
void GooEditor::render(const QRect &rect)
{
    const int w = m_source.width(), h = m_source.height();
    const std::int64_t maxX = static_cast<std::int64_t>(w - 1) << 16, maxY = static_cast<std::int64_t>(h - 1) << 16;
    for (int py = rect.top(); py <= rect.bottom(); ++py) {
        QRgb *out = reinterpret_cast<QRgb *>(m_goo.scanLine(py));
        const GooVector *vectors = m_field.get() + static_cast<size_t>(py) * w;
        for (int px = rect.left(); px <= rect.right(); ++px) {
            const GooVector v = vectors[px];
            const std::int64_t sx = std::clamp<std::int64_t>((static_cast<std::int64_t>(px) << 16) + v.x, 0, maxX);
            const std::int64_t sy = std::clamp<std::int64_t>((static_cast<std::int64_t>(py) << 16) + v.y, 0, maxY);
            const int x0 = static_cast<int>(sx >> 16), y0 = static_cast<int>(sy >> 16);
            // Only bits 8 to 15 of the fraction are used. Example: v.x = 1.5 px at px = 10 gives
            // x0 = 11, fx = 128.
            const int fx = static_cast<int>((sx >> 8) & 0xFF), fy = static_cast<int>((sy >> 8) & 0xFF);
            const QRgb *r0 = row(m_source, y0);
            // Whole-pixel vectors, including every zero vector, copy the source pixel exactly, so
            // a cleared field reproduces the undistorted picture bit for bit.
            if (fx == 0 && fy == 0) {
                out[px] = r0[x0];
                continue;
            }
            const int x1 = std::min(x0 + 1, w - 1);
            const QRgb *r1 = row(m_source, std::min(y0 + 1, h - 1));
            out[px] = mix(mix(r0[x0], r0[x1], fx), mix(r1[x0], r1[x1], fx), fy);
        }
    }
}

void GooEditor::clearField()
{
    // A fresh zeroed block instead of writing zeros over the old one.
    const size_t count = static_cast<size_t>(m_goo.width()) * m_goo.height();
    // When calloc fails the old block is zeroed in place, so the editor is never left without a
    // field. The whole picture is marked dirty either way.
    if (GooVector *fresh = static_cast<GooVector *>(std::calloc(count, sizeof(GooVector))))
        m_field.reset(fresh);
    else
        std::fill(m_field.get(), m_field.get() + count, GooVector());
    m_dirty = m_goo.rect();
}

// The current goo picture, smears and strokes included, becomes the undistorted picture and the
// field goes to zero, so the view does not change while later smears start from it. The starting
// copy is kept for ResetGoo. Rebuilding the brush also resets the second brush map.
void GooEditor::RestartGoo()
{
    if (!active())
        return;
    m_source = m_goo.copy();
    clearField();
    BuildGooBrush(m_brush);
}

void GooEditor::ResetGoo()
{
    if (!active())
        return;
    // In draw mode only the goo picture is whitened; the undistorted picture stays as it was.
    if (m_drawMode) {
        m_goo.fill(0xFFFFFFFF);
    } else {
        // The undistorted picture goes back too, so that later smears show
        // the starting picture and not strokes from before the reset.
        m_source = m_start;
        m_goo = m_start.copy();
    }
    clearField();
}

// The undistorted picture becomes its own all-white Format_ARGB32 image rather than sharing the
// goo picture that strokes write to.
void GooEditor::GooEraseCanvas()
{
    if (!active())
        return;
    m_goo.fill(0xFFFFFFFF);
    QImage white(m_goo.size(), QImage::Format_ARGB32);
    white.fill(0xFFFFFFFF);
    m_source = white;
    clearField();
}

// Gives an empty QRect when nothing changed since the last call. Each change is united into it, so
// it may cover unchanged pixels between changes.
QRect GooEditor::takeDirtyRect()
{
    const QRect dirty = m_dirty;
    m_dirty = QRect();
    return dirty;
}

} // namespace tegulor
