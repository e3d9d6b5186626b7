#include "picture/colouradjustments.h"

#include "core/options.h"
#include "core/rounding.h"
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

// (n / 100000) rounded half to even and clamped, for n >= -25600000: the
// offset keeps the division on non-negative numbers, where / is floor.
inline int roundSaturated(int n)
{
    constexpr int den = 100000;
    constexpr int offset = 256 * den;
    const int m = n + offset;
    int q = m / den;
    const int r = m - q * den;
    q += (2 * r > den || (2 * r == den && (q & 1))) ? 1 : 0;
    q -= 256;
    return q < 0 ? 0 : (q > 255 ? 255 : q);
}

} // namespace

std::uint32_t SaturatePixel(std::uint32_t argb, int saturation)
{
    const int r = static_cast<int>((argb >> 16) & 0xFF);
    const int g = static_cast<int>((argb >> 8) & 0xFF);
    const int b = static_cast<int>(argb & 0xFF);
    const int k = 100 + 5 * saturation;       // 0..200
    const int n = 299 * r + 587 * g + 114 * b; // 1000 Y
    const int base = n * (100 - k);            // Y + (v - Y) k / 100, times 100000
    const int r2 = roundSaturated(base + 1000 * r * k);
    const int g2 = roundSaturated(base + 1000 * g * k);
    const int b2 = roundSaturated(base + 1000 * b * k);
    return (argb & 0xFF000000u) | (static_cast<std::uint32_t>(r2) << 16)
           | (static_cast<std::uint32_t>(g2) << 8) | static_cast<std::uint32_t>(b2);
}

QImage AdjustColours(const QImage &input, const ColourAdjustments &adjust)
{
    const QImage clean = ToArgb32(input);
    if (clean.isNull() || adjust.isIdentity())
        return clean;
    const ChannelTable red = WeightContrastTable(adjust.RedSpin, adjust.ContrastBar);
    const ChannelTable green = WeightContrastTable(adjust.GreenSpin, adjust.ContrastBar);
    const ChannelTable blue = WeightContrastTable(adjust.BlueSpin, adjust.ContrastBar);
    const bool saturate = adjust.SatBar != 0;
    QImage out(clean.size(), QImage::Format_ARGB32);
    if (out.isNull())
        return {};
    const int w = clean.width();
    for (int y = 0; y < clean.height(); ++y) {
        const auto *in = reinterpret_cast<const std::uint32_t *>(clean.constScanLine(y));
        auto *line = reinterpret_cast<std::uint32_t *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = in[x];
            line[x] = (p & 0xFF000000u) | (static_cast<std::uint32_t>(red[(p >> 16) & 0xFF]) << 16)
                      | (static_cast<std::uint32_t>(green[(p >> 8) & 0xFF]) << 8)
                      | blue[p & 0xFF];
        }
        if (saturate)
            for (int x = 0; x < w; ++x)
                line[x] = SaturatePixel(line[x], adjust.SatBar);
    }
    return out;
}

} // namespace tegulor
