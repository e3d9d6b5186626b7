#include "picture/colouradjustments.h"

#include "core/options.h"
#include "core/rounding.h"
#include "core/vectorclones.h"
#include "picture/imaging.h"

#include <algorithm>

namespace tegulor {

namespace {

int clampByte(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, 255));
}

} // namespace

ColourAdjustments ColourAdjustments::from(const Options &o)
{
    return ColourAdjustments{o.RedSpin, o.GreenSpin, o.BlueSpin, o.ContrastBar, o.SatBar};
}

ChannelTable WeightContrastTable(int weight, int contrast)
{
    ChannelTable table{};
    for (int v = 0; v < 256; ++v) {
        const int weighted = clampByte(RoundRatio(static_cast<std::int64_t>(100 + 3 * weight) * v, 100));
        const int contrasted =
            contrast == 0 ? weighted
                          : clampByte(RoundRatio(12800 + static_cast<std::int64_t>(weighted - 128)
                                                             * (100 + 3 * contrast),
                                                 100));
        table[static_cast<size_t>(v)] = static_cast<std::uint8_t>(contrasted);
    }
    return table;
}

namespace {

// Saturation's per-channel numerator and its rounding. With n = 1000 Y =
// 299 R + 587 G + 114 B and k = 100 + 5 s (0..200), the new value of
// channel v is (n (100 - k) + 1000 v k) / 100000, a numerator between
// -25500000 and 51000000. Offset by 256 x 100000 it is non-negative, so an
// unsigned division by a constant (a multiplication the compiler can put
// into vector lanes) gives the floor.
constexpr int SatOffset = 256 * 100000;

inline std::uint32_t roundSaturated(std::uint32_t m)
{
    // m / 100000 rounded half to even, less 256, clamped to 0..255.
    std::uint32_t q = m / 100000u;
    const std::uint32_t twiceR = 2 * (m - q * 100000u);
    q += static_cast<std::uint32_t>(twiceR > 100000u) | (static_cast<std::uint32_t>(twiceR == 100000u) & q);
    const std::uint32_t low = q < 256u ? 256u : q;
    return (low > 511u ? 511u : low) - 256u;
}

// Saturates n pixels whose channels, already weighted and contrasted, come
// in three separate arrays; each pixel keeps the alpha of its input. The
// arrays of 32-bit integers let the compiler turn the loop into vector code.
TEGULOR_VECTOR_CLONES void saturateRun(const std::int32_t *r, const std::int32_t *g, const std::int32_t *b,
                                       const std::uint32_t *in, std::uint32_t *out, int n, int saturation)
{
    const std::int32_t k = 100 + 5 * saturation;
    const std::int32_t keep = 100 - k;
    const std::int32_t scale = 1000 * k;
    for (int i = 0; i < n; ++i) {
        const std::int32_t base = (299 * r[i] + 587 * g[i] + 114 * b[i]) * keep + SatOffset;
        const std::uint32_t r2 = roundSaturated(static_cast<std::uint32_t>(base + scale * r[i]));
        const std::uint32_t g2 = roundSaturated(static_cast<std::uint32_t>(base + scale * g[i]));
        const std::uint32_t b2 = roundSaturated(static_cast<std::uint32_t>(base + scale * b[i]));
        out[i] = (in[i] & 0xFF000000u) | (r2 << 16) | (g2 << 8) | b2;
    }
}

bool isIdentity(const ChannelTable &table)
{
    for (int v = 0; v < 256; ++v)
        if (table[static_cast<size_t>(v)] != v)
            return false;
    return true;
}

} // namespace

std::uint32_t SaturatePixel(std::uint32_t argb, int saturation)
{
    const std::int32_t r = static_cast<std::int32_t>((argb >> 16) & 0xFF);
    const std::int32_t g = static_cast<std::int32_t>((argb >> 8) & 0xFF);
    const std::int32_t b = static_cast<std::int32_t>(argb & 0xFF);
    std::uint32_t out = 0;
    saturateRun(&r, &g, &b, &argb, &out, 1, saturation);
    return out;
}

QImage AdjustColours(const QImage &input, const ColourAdjustments &adjust)
{
    const QImage clean = ToArgb32(input);
    if (clean.isNull() || adjust.isIdentity())
        return clean;
    const ChannelTable red = WeightContrastTable(adjust.RedSpin, adjust.ContrastBar);
    const ChannelTable green = WeightContrastTable(adjust.GreenSpin, adjust.ContrastBar);
    const ChannelTable blue = WeightContrastTable(adjust.BlueSpin, adjust.ContrastBar);
    const bool tables = !(isIdentity(red) && isIdentity(green) && isIdentity(blue));
    const bool saturate = adjust.SatBar != 0;
    QImage out = NewPicture(clean.width(), clean.height());
    if (out.isNull())
        return {};
    const int w = clean.width();
    // Saturation works on blocks of planar channels small enough to stay
    // in the first-level cache.
    constexpr int Block = 512;
    std::int32_t r[Block], g[Block], b[Block];
    for (int y = 0; y < clean.height(); ++y) {
        const auto *in = reinterpret_cast<const std::uint32_t *>(clean.constScanLine(y));
        auto *line = reinterpret_cast<std::uint32_t *>(out.scanLine(y));
        if (!saturate) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = in[x];
                line[x] = (p & 0xFF000000u) | (static_cast<std::uint32_t>(red[(p >> 16) & 0xFF]) << 16)
                          | (static_cast<std::uint32_t>(green[(p >> 8) & 0xFF]) << 8) | blue[p & 0xFF];
            }
            continue;
        }
        for (int x0 = 0; x0 < w; x0 += Block) {
            const int n = std::min(Block, w - x0);
            const std::uint32_t *p = in + x0;
            if (tables) {
                for (int i = 0; i < n; ++i) {
                    r[i] = red[(p[i] >> 16) & 0xFF];
                    g[i] = green[(p[i] >> 8) & 0xFF];
                    b[i] = blue[p[i] & 0xFF];
                }
            } else {
                for (int i = 0; i < n; ++i) {
                    r[i] = static_cast<std::int32_t>((p[i] >> 16) & 0xFF);
                    g[i] = static_cast<std::int32_t>((p[i] >> 8) & 0xFF);
                    b[i] = static_cast<std::int32_t>(p[i] & 0xFF);
                }
            }
            saturateRun(r, g, b, p, line + x0, n, adjust.SatBar);
        }
    }
    return out;
}

} // namespace tegulor
