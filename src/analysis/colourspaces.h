#pragma once
// Stateless conversions of 8-bit RGB colours to CIE XYZ, CIE L*a*b*, Hunter
// Lab, HSL and HSV, all in single precision (the scaled inputs and the
// intermediate channel values too), so that the table colours and the
// picture colours are converted the same way everywhere.
//
// RGB to XYZ linearises each channel with one power, 2.19921875, and no
// linear segment near black, and scales it to 0..100 so that Y of white is
// 100. The working space picks the matrix and the reference white: "sRGB"
// uses the D50 white and "AdobeRGB" the D65 white, without adapting the XYZ
// values from one white to the other. The formulas are written out in
// docs/analysis.md.
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tegulor {

enum class WorkingSpace { SRgb, AdobeRgb };

// "sRGB" / "AdobeRGB".
QString WorkingSpaceName(WorkingSpace space);
// "srgb" / "adobe" (also "adobergb"), any case; nullopt for anything else.
std::optional<WorkingSpace> ParseWorkingSpace(const QString &text);

struct ReferenceWhite {
    float Xn;
    float Yn;
    float Zn;
};
ReferenceWhite WhiteOf(WorkingSpace space);

void RgbToXyz(std::uint8_t r, std::uint8_t g, std::uint8_t b, float &x, float &y, float &z,
              WorkingSpace space);
void XyzToLab(float &l, float &a, float &bb, float x, float y, float z, WorkingSpace space);
void XyzToHunterLab(float &l, float &a, float &bb, float x, float y, float z, WorkingSpace space);
// H, S and L in 0..1; H in [0, 1); greys have H = 0 and S = 0.
void RgbToHsl(std::uint8_t r, std::uint8_t g, std::uint8_t b, float &h, float &s, float &l);
// H, S and V in 0..1; H in [0, 1); greys have H = 0 and S = 0.
void RgbToHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b, float &h, float &s, float &v);

// The spaces a colour converts into, and one call that converts an opaque
// colour into any of them (the same steps as the functions above).
enum class ColourSpace { Xyz, Lab, HunterLab, Hsl, Hsv };
std::array<float, 3> ConvertRgb(QRgb colour, ColourSpace target, WorkingSpace space);

// The bytes of a colour value with red in the lowest byte, green in the
// second and blue in the third.
constexpr std::uint8_t RedOf(std::uint32_t colour) { return static_cast<std::uint8_t>(colour & 0xFFu); }
constexpr std::uint8_t GreenOf(std::uint32_t colour) { return static_cast<std::uint8_t>((colour >> 8) & 0xFFu); }
constexpr std::uint8_t BlueOf(std::uint32_t colour) { return static_cast<std::uint8_t>((colour >> 16) & 0xFFu); }

// The colour value (red lowest) of a QRgb (blue lowest) and back (opaque).
constexpr std::uint32_t ColourValueOf(QRgb rgb)
{
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}
constexpr QRgb RgbOfColourValue(std::uint32_t colour)
{
    return 0xFF000000u | (static_cast<QRgb>(RedOf(colour)) << 16) | (static_cast<QRgb>(GreenOf(colour)) << 8)
           | BlueOf(colour);
}

} // namespace tegulor
