#include "picture/resamplefilters.h"

#include "core/progress.h"
#include "core/rounding.h"
#include "picture/imaging.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tegulor {

namespace {

// Source index of each target index for the two single-pixel filters.
std::vector<int> pointMap(int sourceSize, int targetSize, ResampleFilter filter)
{
    std::vector<int> map(static_cast<size_t>(targetSize));
    for (int i = 0; i < targetSize; ++i) {
        const qint64 s = filter == ResampleFilter::None
                             ? static_cast<qint64>(i) * sourceSize / targetSize
                             : (2 * static_cast<qint64>(i) + 1) * sourceSize / (2 * static_cast<qint64>(targetSize));
        map[static_cast<size_t>(i)] = static_cast<int>(std::min<qint64>(s, sourceSize - 1));
    }
    return map;
}

// Taps of one target index along one axis: N source indices (edge-clamped)
// and their weights.
template <int N>
struct Taps {
    std::array<int, N> index;
    std::array<double, N> weight;
};

double keysCubic(double d)
{
    constexpr double a = -0.5;
    d = std::fabs(d);
    if (d <= 1.0)
        return ((a + 2.0) * d - (a + 3.0)) * d * d + 1.0;
    if (d < 2.0)
        return ((a * d - 5.0 * a) * d + 8.0 * a) * d - 4.0 * a;
    return 0.0;
}

template <int N>
std::vector<Taps<N>> tapMap(int sourceSize, int targetSize)
{
    std::vector<Taps<N>> map(static_cast<size_t>(targetSize));
    const double scale = static_cast<double>(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        const double pos = (i + 0.5) * scale - 0.5;
        const double base = std::floor(pos);
        const double t = pos - base;
        const int i0 = static_cast<int>(base);
        Taps<N> &taps = map[static_cast<size_t>(i)];
        for (int k = 0; k < N; ++k) {
            // N = 2: i0, i0 + 1; N = 4: i0 - 1 .. i0 + 2.
            const int offset = N == 2 ? k : k - 1;
            taps.index[k] = std::clamp(i0 + offset, 0, sourceSize - 1);
            if constexpr (N == 2)
                taps.weight[k] = k == 0 ? 1.0 - t : t;
            else
                taps.weight[k] = keysCubic(t - offset);
        }
    }
    return map;
}

inline int channelOf(QRgb p, int c)
{
    return static_cast<int>((p >> (8 * c)) & 0xFFu);
}

inline QRgb clampedPixel(const std::array<double, 4> &sum)
{
    QRgb out = 0;
    for (int c = 0; c < 4; ++c)
        out |= static_cast<QRgb>(std::clamp(Round(sum[c]), 0, 255)) << (8 * c);
    return out;
}

template <int N>
bool convolve(const QImage &src, QImage &dst, Progress *progress)
{
    const auto xs = tapMap<N>(src.width(), dst.width());
    const auto ys = tapMap<N>(src.height(), dst.height());
    for (int y = 0; y < dst.height(); ++y) {
        if (progress && !progress->active())
            return false;
        const Taps<N> &ty = ys[static_cast<size_t>(y)];
        std::array<const QRgb *, N> rows;
        for (int k = 0; k < N; ++k)
            rows[k] = reinterpret_cast<const QRgb *>(src.constScanLine(ty.index[k]));
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = 0; x < dst.width(); ++x) {
            const Taps<N> &tx = xs[static_cast<size_t>(x)];
            std::array<double, 4> sum{0.0, 0.0, 0.0, 0.0};
            for (int r = 0; r < N; ++r) {
                std::array<double, 4> row{0.0, 0.0, 0.0, 0.0};
                for (int k = 0; k < N; ++k) {
                    const QRgb p = rows[r][tx.index[k]];
                    for (int c = 0; c < 4; ++c)
                        row[c] += tx.weight[k] * channelOf(p, c);
                }
                for (int c = 0; c < 4; ++c)
                    sum[c] += ty.weight[r] * row[c];
            }
            out[x] = clampedPixel(sum);
        }
        if (progress)
            progress->step();
    }
    return true;
}

bool pointSample(const QImage &src, QImage &dst, ResampleFilter filter, Progress *progress)
{
    const auto xs = pointMap(src.width(), dst.width(), filter);
    const auto ys = pointMap(src.height(), dst.height(), filter);
    for (int y = 0; y < dst.height(); ++y) {
        if (progress && !progress->active())
            return false;
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(ys[static_cast<size_t>(y)]));
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = 0; x < dst.width(); ++x)
            out[x] = in[xs[static_cast<size_t>(x)]];
        if (progress)
            progress->step();
    }
    return true;
}

} // namespace

QImage Resample(const QImage &input, int width, int height, ResampleFilter filter, Progress *progress)
{
    if (input.isNull() || width < 1 || height < 1)
        return {};
    const QImage src = ToArgb32(input);
    QImage dst(width, height, QImage::Format_ARGB32);
    if (dst.isNull())
        return {};
    bool done = false;
    switch (filter) {
    case ResampleFilter::None:
    case ResampleFilter::Nearest:
        done = pointSample(src, dst, filter, progress);
        break;
    case ResampleFilter::FastLinear:
        done = convolve<2>(src, dst, progress);
        break;
    case ResampleFilter::Bicubic:
        done = convolve<4>(src, dst, progress);
        break;
    }
    return done ? dst : QImage();
}

} // namespace tegulor
