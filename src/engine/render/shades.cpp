/*
 * Derives a dark and a light shade for each library colour by converting it to HSV with saturation
 * and value on a 0..99 scale, scaling only the value by 1 - k or 1 + k, and converting back to
 * RGB. ComputeShades works through the colours in table order, so entry i of the result belongs to
 * colour i.
 */
#include "engine/render/shades.h"

#include "core/rounding.h"
#include "library/bricklibrary.h"

#include <algorithm>
#include <cmath>

namespace tegulor {

namespace {

struct Hsv99 {
    double hue = 0; // degrees
    int saturation = 0; // 0..99
    int value = 0;      // 0..99
};

Hsv99 toHsv99(QRgb colour)
{
    const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    Hsv99 hsv;
    // The largest channel scaled to 0..99: 255 gives 99, 128 gives Round(49.7) = 50.
    hsv.value = Round(mx / 255.0 * 99);
    hsv.saturation = mx == 0 ? 0 : Round(double(mx - mn) / mx * 99);
    // Greys keep hue 0 and saturation 0, so they come back as greys at the new value.
    if (mx != mn) {
        const double d = mx - mn;
        double h;
        if (mx == r)
            h = (g - b) / d;
        else if (mx == g)
            h = 2 + (b - r) / d;
        else
            h = 4 + (r - g) / d;
        h *= 60;
        if (h < 0)
            h += 360;
        hsv.hue = h;
    }
    return hsv;
}

QRgb fromHsv99(const Hsv99 &hsv)
{
    const double s = hsv.saturation / 99.0;
    const double v = hsv.value / 99.0;
    double r = v, g = v, b = v;
    if (s > 0) {
        // Six 60-degree sectors; f is the position inside the sector, and sector 5 takes the
        // default case.
        const double h = std::fmod(hsv.hue, 360.0) / 60.0;
        const int sector = static_cast<int>(std::floor(h));
        const double f = h - sector;
        const double p = v * (1 - s);
        const double q = v * (1 - s * f);
        const double t = v * (1 - s * (1 - f));
        switch (sector) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    auto channel = [](double c) { return std::clamp(Round(c * 255), 0, 255); };
    return qRgb(channel(r), channel(g), channel(b));
}

} // namespace

std::array<QRgb, 2> ShadesOf(QRgb colour, double k)
{
    const Hsv99 hsv = toHsv99(colour);
    Hsv99 dark = hsv;
    // Example with k = 0.2 and V = 80: dark value 64, light value 96; with V = 90 the light value
    // is capped at 99.
    dark.value = std::clamp(Round((1 - k) * hsv.value), 0, 99);
    Hsv99 light = hsv;
    light.value = Round(std::min((1 + k) * hsv.value, 99.0));
    return {fromHsv99(dark), fromHsv99(light)};
}

ColourShades ComputeShades(const BrickLibrary &library, double depthSpin, double shadeEdit)
{
    // Depth 1 and shade 10 give k = 0.2.
    const double k = depthSpin * 2 * shadeEdit / 100;
    ColourShades shades;
    shades.reserve(library.colours.size());
    for (const LibraryColour &c : library.colours)
        shades.push_back(ShadesOf(qRgb(c.Red, c.Green, c.Blue), k));
    return shades;
}

} // namespace tegulor
