/*
 * Resamples a picture to an exact target size. Resample converts the input to ARGB32 and allocates
 * the target. The two single-pixel filters copy source pixels through column and row maps built by
 * pointMap. The linear and bicubic filters build per-axis tap tables with tapMap, then run
 * convolve, which filters each needed source row horizontally once and then combines N of those
 * rows vertically. Every path checks progress before each target row and steps it after.
 */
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
        // Integer division floors, so with 10 source and 4 target pixels None picks 0, 2, 5, 7 and
        // Nearest, (2i + 1) * 10 div 8, picks 1, 3, 6, 8; the products are formed in qint64 so
        // large sizes do not overflow int.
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

// At distance 0 the kernel is 1, and at distances 1 and 2 it is 0, so a target of the source's
// size (t = 0) copies every source pixel unchanged.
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
    for (int i = 0; i < targetSize; ++i) {
        // Shrinking 4 pixels to 2, target 0 gets pos 0.5: taps 0 and 1, each with weight 0.5.
        // Enlarging 2 pixels to 4, target 0 gets pos -0.25, so i0 is -1 and t is 0.75.
        const double pos = (i + 0.5) * sourceSize / targetSize - 0.5;
        const double base = std::floor(pos);
        const double t = pos - base;
        const int i0 = static_cast<int>(base);
        Taps<N> &taps = map[static_cast<size_t>(i)];
        for (int k = 0; k < N; ++k) {
            // N = 2: i0, i0 + 1; N = 4: i0 - 1 .. i0 + 2.
            const int offset = N == 2 ? k : k - 1;
            // Clamping repeats the edge pixel: in the -0.25 case both taps land on source pixel 0,
            // with weights 0.25 and 0.75.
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
    // Channel c counted from the lowest byte of an ARGB32 pixel: 0 blue, 1 green, 2 red, 3 alpha.
    return static_cast<int>((p >> (8 * c)) & 0xFFu);
}

inline QRgb clampedPixel(const std::array<double, 4> &sum)
{
    QRgb out = 0;
    for (int c = 0; c < 4; ++c)
        out |= static_cast<QRgb>(std::clamp(Round(sum[c]), 0, 255)) << (8 * c);
    return out;
}

// Separable convolution: each source row that a target row needs is
// filtered horizontally once (kept in a small cache of N rows, since
// neighbouring target rows share source rows), then the target row is the
// weighted sum of those N filtered rows. The sums are formed in the same
// order as the direct double loop would form them, so the result does not
// depend on the cache.
template <int N>
bool convolve(const QImage &src, QImage &dst, Progress *progress)
{
    const int tw = dst.width();
    const auto xs = tapMap<N>(src.width(), tw);
    const auto ys = tapMap<N>(src.height(), dst.height());
    // Each slot holds one horizontally filtered source row, tw pixels of four doubles; cachedRow
    // says which source row that is, -1 for none.
    std::array<std::vector<double>, N> cache;
    std::array<int, N> cachedRow;
    for (int k = 0; k < N; ++k) {
        cache[k].assign(static_cast<size_t>(tw) * 4, 0.0);
        cachedRow[k] = -1;
    }
    int nextSlot = 0;
    // keep lists the source rows the current target row needs, so that their slots are not
    // overwritten while still in use.
    const auto filteredRow = [&](int sourceRow, const std::array<int, N> &keep) -> const double * {
        for (int k = 0; k < N; ++k)
            if (cachedRow[k] == sourceRow)
                return cache[k].data();
        // Reuse a slot that the current target row does not need.
        int slot = nextSlot;
        // A free slot always exists: keep includes sourceRow itself, which is not cached, so at
        // most N - 1 slots hold other needed rows.
        for (int tries = 0; tries < N; ++tries, slot = (slot + 1) % N) {
            bool needed = false;
            for (int r = 0; r < N; ++r)
                needed = needed || keep[r] == cachedRow[slot];
            if (!needed || cachedRow[slot] < 0)
                break;
        }
        nextSlot = (slot + 1) % N;
        cachedRow[slot] = sourceRow;
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(sourceRow));
        double *out = cache[slot].data();
        for (int x = 0; x < tw; ++x, out += 4) {
            const Taps<N> &tx = xs[static_cast<size_t>(x)];
            double c0 = 0.0, c1 = 0.0, c2 = 0.0, c3 = 0.0;
            for (int k = 0; k < N; ++k) {
                const QRgb p = in[tx.index[k]];
                const double w = tx.weight[k];
                c0 += w * channelOf(p, 0);
                c1 += w * channelOf(p, 1);
                c2 += w * channelOf(p, 2);
                c3 += w * channelOf(p, 3);
            }
            out[0] = c0;
            out[1] = c1;
            out[2] = c2;
            out[3] = c3;
        }
        return cache[slot].data();
    };

    // A false return makes Resample discard the partly written target and give a null image.
    for (int y = 0; y < dst.height(); ++y) {
        if (progress && !progress->active())
            return false;
        const Taps<N> &ty = ys[static_cast<size_t>(y)];
        std::array<const double *, N> rows;
        for (int r = 0; r < N; ++r)
            rows[r] = filteredRow(ty.index[r], ty.index);
        auto *out = reinterpret_cast<QRgb *>(dst.scanLine(y));
        for (int x = 0; x < tw; ++x) {
            std::array<double, 4> sum{0.0, 0.0, 0.0, 0.0};
            for (int r = 0; r < N; ++r) {
                const double *row = rows[r] + 4 * x;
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

// Copies pixels without arithmetic, so the result holds only colours found in the source.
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
    // A target too large to allocate gives a null image.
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
