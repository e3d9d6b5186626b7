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

// (n / 100000) rounded half to even and clamped, for -25600000 <= n <
// 76600000: the offset keeps the division on non-negative numbers, done as
// a multiplication by ceil(2^48 / 100000) and a shift, exact below 2^28.
inline int roundSaturated(int n)
{
    constexpr std::uint32_t den = 100000;
    const auto m = static_cast<std::uint32_t>(n + 256 * static_cast<int>(den));
    auto q = static_cast<std::uint32_t>((static_cast<std::uint64_t>(m) * 2814749768ull) >> 48);
    const std::uint32_t r = m - q * den;
    q += static_cast<std::uint32_t>(2 * r > den) | (static_cast<std::uint32_t>(2 * r == den) & q);
    const int v = static_cast<int>(q) - 256;
    return v < 0 ? 0 : (v > 255 ? 255 : v);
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
    QImage out = NewPicture(clean.width(), clean.height());
    if (out.isNull())
        return {};
    const int w = clean.width();
    for (int y = 0; y < clean.height(); ++y) {
        const auto *in = reinterpret_cast<const std::uint32_t *>(clean.constScanLine(y));
        auto *line = reinterpret_cast<std::uint32_t *>(out.scanLine(y));
        if (saturate) {
            // SaturatePixel written out over the table values.
            const int k = 100 + 5 * adjust.SatBar;
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = in[x];
                const int r = red[(p >> 16) & 0xFF];
                const int g = green[(p >> 8) & 0xFF];
                const int b = blue[p & 0xFF];
                const int base = (299 * r + 587 * g + 114 * b) * (100 - k);
                line[x] = (p & 0xFF000000u) | (static_cast<std::uint32_t>(roundSaturated(base + 1000 * r * k)) << 16)
                          | (static_cast<std::uint32_t>(roundSaturated(base + 1000 * g * k)) << 8)
                          | static_cast<std::uint32_t>(roundSaturated(base + 1000 * b * k));
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = in[x];
            line[x] = (p & 0xFF000000u) | (static_cast<std::uint32_t>(red[(p >> 16) & 0xFF]) << 16)
                      | (static_cast<std::uint32_t>(green[(p >> 8) & 0xFF]) << 8)
                      | blue[p & 0xFF];
        }
    }
    return out;
}

} // namespace tegulor
