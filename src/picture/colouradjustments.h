#pragma once
// Channel weights, contrast and saturation of the source picture. Always
// computed from the picture as loaded (`Clean`), so changes never
// accumulate and all five values at 0 give the loaded picture back exactly.
//
// Per channel value v (0..255), in this order, each step rounded to the
// nearest integer (halves to even) from its exact integer numerator and
// clamped to 0..255; alpha is kept:
//   weight w (-10..10):     v' = (100 + 3w) v / 100
//   contrast c (-20..20):   v' = 128 + (v - 128)(100 + 3c) / 100
//   saturation s (-20..20): v' = Y + (v - Y)(100 + 5s) / 100,
//                           Y = (299 R + 587 G + 114 B) / 1000 (not rounded)
// Weights and contrast fold into one 256-entry table per channel;
// saturation mixes the channels and is computed per pixel in integers.
#include <QImage>
#include <array>
#include <cstdint>

namespace tegulor {

struct Options;

struct ColourAdjustments {
    int RedSpin = 0;      // -10..10
    int GreenSpin = 0;
    int BlueSpin = 0;
    int ContrastBar = 0;  // -20..20
    int SatBar = 0;       // -20..20

    static ColourAdjustments from(const Options &options);
    bool isIdentity() const
    {
        return RedSpin == 0 && GreenSpin == 0 && BlueSpin == 0 && ContrastBar == 0 && SatBar == 0;
    }
    bool operator==(const ColourAdjustments &) const = default;
};

inline constexpr int WeightLimit = 10;
inline constexpr int ContrastLimit = 20;
inline constexpr int SaturationLimit = 20;

using ChannelTable = std::array<std::uint8_t, 256>;

// The weight and contrast of one channel as a table.
ChannelTable WeightContrastTable(int weight, int contrast);

// Saturation of one pixel (alpha kept).
std::uint32_t SaturatePixel(std::uint32_t argb, int saturation);

// The adjusted picture (Format_ARGB32); the input itself when nothing changes.
QImage AdjustColours(const QImage &clean, const ColourAdjustments &adjust);

} // namespace tegulor
