/*
 * Builds each target pixel from the fully opaque pixels of a small source window around its mapped
 * centre. Alpha comes separately, from a FastLinear resample of the whole picture, unless the
 * source is fully opaque. Small sources take the unfiltered path instead.
 */
#include "picture/smartresample.h"

#include "core/progress.h"
#include "core/rounding.h"
#include "picture/imaging.h"
#include "picture/resamplefilters.h"

#include <algorithm>
#include <vector>

namespace tegulor {

QImage SmartResample(const QImage &input, int tw, int th, Progress *progress)
{
    if (input.isNull() || tw < 1 || th < 1)
        return {};
    const QImage src = ToArgb32(input);
    const int w0 = src.width();
    const int h0 = src.height();
    // The unfiltered path also steps progress once per row.
    if (w0 < tw || h0 < tw)
        return Resample(src, tw, th, ResampleFilter::None, progress);

    // The alpha channel comes from the linear filter (its rows do not count
    // as progress of their own); a fully opaque source gives 255 throughout,
    // so the filter is skipped then.
    bool opaque = true;
    // The scan stops at the first pixel whose alpha is not 255.
    for (int y = 0; y < h0 && opaque; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w0; ++x)
            if (qAlpha(in[x]) != 255) {
                opaque = false;
                break;
            }
    }
    QImage alpha;
    if (!opaque) {
        // No progress object is passed, so this pass cannot be cancelled, and a null result can
        // only mean the allocation failed.
        alpha = Resample(src, tw, th, ResampleFilter::FastLinear);
        if (alpha.isNull())
            return {};
    }
    QImage dst(tw, th, QImage::Format_ARGB32);
    if (dst.isNull())
        return {};

    // x * w0 / tw in this order, so that exact halves stay exact halves.
    const auto centre = [w0, tw](int i) { return Round(static_cast<double>(i) * w0 / tw); };
    std::vector<int> centreX(static_cast<size_t>(tw));
    for (int x = 0; x < tw; ++x)
        centreX[static_cast<size_t>(x)] = centre(x);

    for (int y = 0; y < th; ++y) {
        if (progress && !progress->active())
            return {};
        // Rows are clamped at the picture's edges; when sy is greater than h0 the row range is
        // empty, so n stays 0.
        const int sy = centre(y);
        const int rowFirst = std::max(0, sy - 1);
        const int rowLast = std::min(h0 - 1, sy + 1);
        const auto *alphaRow = opaque ? nullptr : reinterpret_cast<const QRgb *>(alpha.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = 0; x < tw; ++x) {
            const int sx = centreX[static_cast<size_t>(x)];
            const int colFirst = std::max(0, sx - 1);
            const int colLast = std::min(w0 - 1, sx + 1);
            int r = 0, g = 0, b = 0, n = 0;
            for (int row = rowFirst; row <= rowLast; ++row) {
                const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(row));
                for (int col = colFirst; col <= colLast; ++col) {
                    const QRgb p = in[col];
                    // Partly transparent pixels are skipped too, so they never tint their
                    // neighbours.
                    if (qAlpha(p) != 255)
                        continue;
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                    ++n;
                }
            }
            const int a = alphaRow ? qAlpha(alphaRow[x]) : 255;
            if (n == 0)
                out[x] = qRgba(0, 0, 0, a);
            else
                out[x] = qRgba(Round(static_cast<double>(r) / n), Round(static_cast<double>(g) / n),
                               Round(static_cast<double>(b) / n), a);
        }
        if (progress)
            progress->step();
    }
    return dst;
}

} // namespace tegulor
