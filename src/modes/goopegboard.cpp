/*
 * Reads a pegboard picture, in which opaque black pixels are pegs, and builds what the goo brush
 * shows over it and makes from it. A mask of discs around the pegs is box-blurred into a soft
 * outline and resampled to the goo size. That outline becomes either a grey overlay with peg marks
 * or a premultiplied white veil layer that BlendPegOverlay lays over the goo picture.
 * BuildGooPreview samples the goo picture at each peg's mapped point and paints a disc of that
 * colour at the peg on a pegboard-sized preview. GooPegPoint is the single mapping from pegboard
 * to goo pixels that all of these use.
 */
#include "modes/goopegboard.h"

#include "core/rounding.h"
#include "modes/pegboardmode.h"
#include "picture/resamplefilters.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace tegulor {

namespace {

constexpr int PegMarkRadius = 3;
constexpr QRgb PegMarkGrey = 0xFF808080;

// Every pixel within `radius` of a point, clipped to the picture.
template <typename Plot>
void forDisc(QPoint centre, int radius, QSize size, Plot plot)
{
    // Each row's half-width is the largest h with h² + dy² <= r². Example: radius 3 gives row
    // widths 1, 5, 5, 7, 5, 5, 1, which is 29 pixels.
    const int r2 = radius * radius;
    for (int dy = -radius; dy <= radius; ++dy) {
        const int y = centre.y() + dy;
        if (y < 0 || y >= size.height())
            continue;
        int half = 0;
        while ((half + 1) * (half + 1) + dy * dy <= r2)
            ++half;
        const int x0 = std::max(0, centre.x() - half);
        const int x1 = std::min(size.width() - 1, centre.x() + half);
        for (int x = x0; x <= x1; ++x)
            plot(x, y);
    }
}

// 0 where a peg lies within `radius` (a filled disc around every peg), 255
// elsewhere. Built from the horizontal distance to the nearest peg of each
// row, so its cost follows the picture and the radius, not the peg count.
std::vector<std::uint8_t> discMask(const GooPegboard &pegboard, int radius)
{
    // Every peg must lie inside the picture; PegboardPegs takes them from the same picture.
    const int w = pegboard.Picture.width(), h = pegboard.Picture.height();
    // The sentinel starts the left and right sweeps far enough out that a row without pegs gets a
    // distance greater than the radius everywhere.
    const int far = w + radius + 1;
    std::vector<int> rowDistance(static_cast<size_t>(w) * h, far);
    std::vector<std::uint8_t> isPeg(static_cast<size_t>(w) * h, 0);
    for (const QPoint &p : pegboard.Pegs)
        isPeg[static_cast<size_t>(p.y()) * w + p.x()] = 1;
    for (int y = 0; y < h; ++y) {
        int *row = rowDistance.data() + static_cast<size_t>(y) * w;
        const std::uint8_t *pegs = isPeg.data() + static_cast<size_t>(y) * w;
        int last = -far;
        for (int x = 0; x < w; ++x) {
            if (pegs[x])
                last = x;
            row[x] = x - last;
        }
        last = 2 * far + w;
        for (int x = w - 1; x >= 0; --x) {
            if (pegs[x])
                last = x;
            row[x] = std::min(row[x], last - x);
        }
    }
    std::vector<std::uint8_t> mask(static_cast<size_t>(w) * h, 255);
    const int r2 = radius * radius;
    // For each pixel, only rows within the radius are checked, using their nearest peg
    // horizontally. Example: a peg at (10, 5) with radius 8 clears (14, 9), since 4² + 4² = 32 <=
    // 64.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int dy = -radius; dy <= radius; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h)
                    continue;
                const int dx = rowDistance[static_cast<size_t>(yy) * w + x];
                if (dx <= radius && dx * dx + dy * dy <= r2) {
                    mask[static_cast<size_t>(y) * w + x] = 0;
                    break;
                }
            }
        }
    }
    return mask;
}

// One box-blur pass along rows (step 1) or columns (step w), edges repeated.
void boxPass(std::vector<std::uint8_t> &values, int w, int h, int radius, bool alongRows)
{
    const int lines = alongRows ? h : w, length = alongRows ? w : h;
    const size_t step = alongRows ? 1 : static_cast<size_t>(w);
    std::vector<std::uint8_t> line(static_cast<size_t>(length));
    const int span = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        const size_t start = alongRows ? static_cast<size_t>(l) * w : static_cast<size_t>(l);
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = values[start + i * step];
        auto at = [&](int i) { return static_cast<int>(line[static_cast<size_t>(std::clamp(i, 0, length - 1))]); };
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        for (int i = 0; i < length; ++i) {
            values[start + i * step] = static_cast<std::uint8_t>((sum + span / 2) / span);
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

// The softened outline at gooSize, as grey levels (0 inside, 255 outside).
QImage softOutline(const GooPegboard &pegboard, QSize gooSize)
{
    const int w = pegboard.Picture.width(), h = pegboard.Picture.height();
    const int radius = PegOverlayRadius(pegboard.PegboardCode);
    std::vector<std::uint8_t> mask = discMask(pegboard, radius);
    // Two horizontal and vertical pass pairs give a smoother falloff than one. Example: code "1"
    // has radius 32, so the blur radius is 8 and the window 17.
    const int soft = std::max(1, radius / 4);
    for (int pass = 0; pass < 2; ++pass) {
        boxPass(mask, w, h, soft, true);
        boxPass(mask, w, h, soft, false);
    }
    QImage grey(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int v = mask[static_cast<size_t>(y) * w + x];
            row[x] = qRgb(v, v, v);
        }
    }
    return Resample(grey, gooSize.width(), gooSize.height(), ResampleFilter::FastLinear);
}

} // namespace

// The text after the last underscore of the base name, or the whole base name when there is none:
// "board_5.png" gives "5".
QString PegboardCodeOfFile(const QString &file)
{
    const QString base = QFileInfo(file).completeBaseName();
    const int cut = base.lastIndexOf(QLatin1Char('_'));
    return cut < 0 ? base : base.mid(cut + 1);
}

QVector<QPoint> PegboardPegs(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QVector<QPoint> pegs;
    // Columns are scanned before rows, so pegs come out ordered by x and then by y. Only exactly
    // opaque black counts.
    for (int x = 0; x < argb.width(); ++x)
        for (int y = 0; y < argb.height(); ++y)
            if (reinterpret_cast<const QRgb *>(argb.constScanLine(y))[x] == 0xFF000000)
                pegs.append(QPoint(x, y));
    return pegs;
}

std::optional<GooPegboard> ReadGooPegboard(const QString &file, QString *error)
{
    std::optional<QImage> picture = ReadPegboardPicture(file, error);
    if (!picture)
        return std::nullopt;
    GooPegboard board;
    board.File = file;
    board.PegboardCode = PegboardCodeOfFile(file);
    board.Picture = *picture;
    board.Pegs = PegboardPegs(board.Picture);
    return board;
}

// "1" gives 32, "5" gives 16, and any other code, empty included, gives 8.
int PegOverlayRadius(const QString &code)
{
    return code == QLatin1String("1") ? 32 : code == QLatin1String("5") ? 16 : 8;
}

int PegPreviewRadius(const QString &code)
{
    return code == QLatin1String("1") ? 12 : code == QLatin1String("5") ? 7 : 4;
}

QPoint GooPegPoint(QPoint peg, QSize boardSize, QSize gooSize)
{
    // The centre of the pegboard pixel, (x + 0.5) / a of the way across, in
    // whole numbers so that every reader finds the same pixel.
    const auto scale = [](int v, int from, int to) {
        // The pixel centre is scaled and floored. Example: from 300 to 696, x = 0 gives 696 / 600
        // = 1 and x = 299 gives 416904 / 600 = 694. The clamp keeps the result inside the goo
        // picture.
        const qint64 g = (2 * static_cast<qint64>(v) + 1) * to / (2 * static_cast<qint64>(from));
        return static_cast<int>(std::clamp<qint64>(g, 0, to - 1));
    };
    return QPoint(scale(peg.x(), boardSize.width(), gooSize.width()),
                  scale(peg.y(), boardSize.height(), gooSize.height()));
}

QImage BuildPegOverlay(const GooPegboard &pegboard, QSize gooSize)
{
    QImage overlay = softOutline(pegboard, gooSize);
    for (const QPoint &peg : pegboard.Pegs)
        forDisc(GooPegPoint(peg, pegboard.size(), gooSize), PegMarkRadius, gooSize,
                [&](int x, int y) { reinterpret_cast<QRgb *>(overlay.scanLine(y))[x] = PegMarkGrey; });
    return overlay;
}

QImage PegOverlayLayer(const GooPegboard &pegboard, QSize gooSize)
{
    const QImage outline = softOutline(pegboard, gooSize);
    QImage layer(gooSize, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < gooSize.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(outline.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < gooSize.width(); ++x) {
            // Grey 0 inside the outline gives a transparent veil and 255 outside gives alpha 160.
            // (a, a, a, a) is white at that alpha in premultiplied form.
            const int a = qRed(in[x]) * 160 / 255; // white veil, premultiplied
            out[x] = qRgba(a, a, a, a);
        }
    }
    // Mid grey at alpha 200, premultiplied so it matches the layer's format.
    const QRgb mark = qPremultiply(qRgba(qRed(PegMarkGrey), qGreen(PegMarkGrey), qBlue(PegMarkGrey), 200));
    for (const QPoint &peg : pegboard.Pegs)
        forDisc(GooPegPoint(peg, pegboard.size(), gooSize), PegMarkRadius, gooSize,
                [&](int x, int y) { reinterpret_cast<QRgb *>(layer.scanLine(y))[x] = mark; });
    return layer;
}

// Lays a premultiplied layer over the goo picture with the source-over rule, giving an opaque
// result. Only the overlapping area is blended. Example: alpha 160 white over black gives 160, and
// over white it gives 160 + 95 = 255.
QImage BlendPegOverlay(const QImage &goo, const QImage &layer)
{
    QImage out = goo.convertToFormat(QImage::Format_ARGB32);
    const QImage top = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = std::min(out.width(), top.width()), h = std::min(out.height(), top.height());
    for (int y = 0; y < h; ++y) {
        QRgb *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        const QRgb *t = reinterpret_cast<const QRgb *>(top.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = qAlpha(t[x]);
            const auto mix = [&](int below, int above) { return above + (below * (255 - a) + 127) / 255; };
            o[x] = qRgba(mix(qRed(o[x]), qRed(t[x])), mix(qGreen(o[x]), qGreen(t[x])),
                         mix(qBlue(o[x]), qBlue(t[x])), 255);
        }
    }
    return out;
}

QImage BuildGooPreview(const GooPegboard &pegboard, const QImage &goo)
{
    const QImage picture = goo.convertToFormat(QImage::Format_ARGB32);
    QImage preview(pegboard.size(), QImage::Format_ARGB32);
    // A null goo picture yields the background alone.
    preview.fill(GooPreviewBackground);
    if (picture.isNull())
        return preview;
    const int radius = PegPreviewRadius(pegboard.PegboardCode);
    for (const QPoint &peg : pegboard.Pegs) {
        const QPoint at = GooPegPoint(peg, pegboard.size(), picture.size());
        // The preview colour is taken from the goo picture at the mapped point and forced opaque;
        // discs drawn later, in PegboardPegs order, paint over earlier ones where they overlap.
        const QRgb colour = reinterpret_cast<const QRgb *>(picture.constScanLine(at.y()))[at.x()] | 0xFF000000;
        forDisc(peg, radius, preview.size(),
                [&](int x, int y) { reinterpret_cast<QRgb *>(preview.scanLine(y))[x] = colour; });
    }
    return preview;
}

} // namespace tegulor
