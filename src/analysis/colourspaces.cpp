/*
 * Converts 8-bit RGB colours into XYZ, CIE L*a*b*, Hunter Lab, HSL and HSV, all in single
 * precision. RgbToXyz linearises each channel through a table built once and applies the working
 * space's matrix. XyzToLab and XyzToHunterLab then divide by the white that WhiteOf picks for the
 * space passed to them, so callers pass the same space to both steps. HSL and HSV share the scaled
 * channels and the hue steps, and ConvertRgb chains these for one QRgb and one target.
 */
#include "analysis/colourspaces.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tegulor {

namespace {

constexpr float Gamma = 2.19921875f;

// Linearised channel on 0..100: (v / 255) ^ 2.19921875 x 100, with no linear
// segment near black. There are only 256 inputs, so the values are worked
// out once; the table holds exactly what the formula gives.
struct LinearTable {
    std::array<float, 256> values{};
    LinearTable()
    {
        for (int v = 0; v < 256; ++v)
            values[static_cast<size_t>(v)] = std::pow(static_cast<float>(v) / 255.0f, Gamma) * 100.0f;
    }
};

float linear(std::uint8_t v)
{
    // A function-local static, so the 256 powers are computed on the first call only, and C++
    // initialises it once even when first calls run concurrently.
    static const LinearTable table;
    return table.values[v];
}

float labF(float t)
{
    // The CIE L*a*b* cube root above the threshold, with a straight line below it so tiny ratios
    // near black avoid the steep root; labF(1) is 1.
    if (t > 0.008856f)
        return std::pow(t, 1.0f / 3.0f);
    return 7.787f * t + 16.0f / 116.0f;
}

// Steps shared by HSL and HSV: the hue of a colour whose channels are not
// all equal, wrapped into [0, 1).
float hueOf(float r, float g, float b, float mx, float d)
{
    // Each dX measures how far channel X lies below the maximum. For pure red (1, 0, 0), d = 1 and
    // dG = dB = 0.6667, so the red branch gives h = 0. Pure green gives 1/3 + 0.6667 - 0.6667 =
    // 1/3.
    const float dR = ((mx - r) / 6.0f + d / 2.0f) / d;
    const float dG = ((mx - g) / 6.0f + d / 2.0f) / d;
    const float dB = ((mx - b) / 6.0f + d / 2.0f) / d;
    float h = 0.0f;
    // Ties go to the first test. Yellow (1, 1, 0) takes the red branch: h = dB - dG = 0.6667 - 0.5
    // = 1/6.
    if (r == mx)
        h = dB - dG;
    else if (g == mx)
        h = 1.0f / 3.0f + dR - dB;
    else
        h = 2.0f / 3.0f + dG - dR;
    // (1, 0, 0.5) gives 0.5833 - 0.6667 = -0.0833, wrapped to 0.9167.
    if (h < 0.0f)
        h += 1.0f;
    if (h >= 1.0f)
        h -= 1.0f;
    return h;
}

} // namespace

QString WorkingSpaceName(WorkingSpace space)
{
    return space == WorkingSpace::AdobeRgb ? QStringLiteral("AdobeRGB") : QStringLiteral("sRGB");
}

std::optional<WorkingSpace> ParseWorkingSpace(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("srgb"))
        return WorkingSpace::SRgb;
    if (t == QLatin1String("adobe") || t == QLatin1String("adobergb"))
        return WorkingSpace::AdobeRgb;
    return std::nullopt;
}

ReferenceWhite WhiteOf(WorkingSpace space)
{
    if (space == WorkingSpace::SRgb)
        return {96.422f, 100.0f, 82.521f};
    return {95.047f, 100.0f, 108.883f};
}

void RgbToXyz(std::uint8_t r, std::uint8_t g, std::uint8_t b, float &x, float &y, float &z,
              WorkingSpace space)
{
    const float lr = linear(r);
    const float lg = linear(g);
    const float lb = linear(b);
    // With AdobeRgb, white (255, 255, 255) linearises to 100 per channel, and the row sums give
    // about (95.047, 100, 108.883), which is the AdobeRgb white of WhiteOf.
    if (space == WorkingSpace::SRgb) {
        x = 0.4124564f * lr + 0.3575761f * lg + 0.1804375f * lb;
        y = 0.2126729f * lr + 0.7151522f * lg + 0.0721750f * lb;
        z = 0.0193339f * lr + 0.1191920f * lg + 0.9503041f * lb;
    } else {
        x = 0.5767309f * lr + 0.1855540f * lg + 0.1881852f * lb;
        y = 0.2973769f * lr + 0.6273491f * lg + 0.0752741f * lb;
        z = 0.0270343f * lr + 0.0706872f * lg + 0.9911085f * lb;
    }
}

void XyzToLab(float &l, float &a, float &bb, float x, float y, float z, WorkingSpace space)
{
    const ReferenceWhite w = WhiteOf(space);
    const float fx = labF(x / w.Xn);
    const float fy = labF(y / w.Yn);
    const float fz = labF(z / w.Zn);
    // A colour equal to the reference white gives fx = fy = fz = 1, so L = 116 - 16 = 100 and a =
    // bb = 0.
    l = 116.0f * fy - 16.0f;
    a = 500.0f * (fx - fy);
    bb = 200.0f * (fy - fz);
}

void XyzToHunterLab(float &l, float &a, float &bb, float x, float y, float z, WorkingSpace space)
{
    const ReferenceWhite w = WhiteOf(space);
    // Ka and Kb scale with the reference white, so the a and b axes follow the working space.
    const float ka = (175.0f / 198.04f) * (w.Xn + w.Yn);
    const float kb = (70.0f / 218.11f) * (w.Yn + w.Zn);
    const float yr = y / w.Yn;
    const float root = std::sqrt(yr);
    l = 100.0f * root;
    // Black has no chroma; dividing by a zero lightness would give NaN.
    if (y == 0.0f || root == 0.0f) {
        a = 0.0f;
        bb = 0.0f;
        return;
    }
    a = ka * (x / w.Xn - yr) / root;
    bb = kb * (yr - z / w.Zn) / root;
}

namespace {

// The channels scaled to 0..1 with their maximum, minimum and spread.
struct Scaled {
    float r, g, b, mx, mn, d;
};

Scaled scaled(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8)
{
    Scaled c{};
    c.r = static_cast<float>(r8) / 255.0f;
    c.g = static_cast<float>(g8) / 255.0f;
    c.b = static_cast<float>(b8) / 255.0f;
    // d is 0 exactly when all three bytes are equal, which is how both callers detect greys.
    c.mn = std::min(c.r, std::min(c.g, c.b));
    c.mx = std::max(c.r, std::max(c.g, c.b));
    c.d = c.mx - c.mn;
    return c;
}

} // namespace

void RgbToHsl(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8, float &h, float &s, float &l)
{
    const Scaled c = scaled(r8, g8, b8);
    l = (c.mx + c.mn) / 2.0f;
    if (c.d == 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    // The lighter half divides by the room left above. For (255, 0, 0), l = 0.5, so s = 1 / (2 - 1
    // - 0) = 1.
    s = l < 0.5f ? c.d / (c.mx + c.mn) : c.d / (2.0f - c.mx - c.mn);
    h = hueOf(c.r, c.g, c.b, c.mx, c.d);
}

void RgbToHsv(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8, float &h, float &s, float &v)
{
    const Scaled c = scaled(r8, g8, b8);
    v = c.mx;
    if (c.d == 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    // Only reached with d > 0, so mx > 0 and black never divides by zero.
    s = c.d / c.mx;
    h = hueOf(c.r, c.g, c.b, c.mx, c.d);
}

std::array<float, 3> ConvertRgb(QRgb colour, ColourSpace target, WorkingSpace space)
{
    const auto r = static_cast<std::uint8_t>(qRed(colour));
    const auto g = static_cast<std::uint8_t>(qGreen(colour));
    const auto b = static_cast<std::uint8_t>(qBlue(colour));
    std::array<float, 3> v{};
    float x = 0, y = 0, z = 0;
    // x, y and z carry only the intermediate XYZ for the two Lab targets. v stays all zero for a
    // target outside the listed cases.
    switch (target) {
    case ColourSpace::Xyz:
        RgbToXyz(r, g, b, v[0], v[1], v[2], space);
        break;
    case ColourSpace::Lab:
        RgbToXyz(r, g, b, x, y, z, space);
        XyzToLab(v[0], v[1], v[2], x, y, z, space);
        break;
    case ColourSpace::HunterLab:
        RgbToXyz(r, g, b, x, y, z, space);
        XyzToHunterLab(v[0], v[1], v[2], x, y, z, space);
        break;
    case ColourSpace::Hsl:
        RgbToHsl(r, g, b, v[0], v[1], v[2]);
        break;
    case ColourSpace::Hsv:
        RgbToHsv(r, g, b, v[0], v[1], v[2]);
        break;
    }
    return v;
}

} // namespace tegulor
