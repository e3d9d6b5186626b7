#pragma once
// The shade colours of the table: per colour [0] dark and [1] light, used for
// the bevels of the flat drawing. Recomputed after every table load or change,
// at every run and when the depth or shade options change.
#include <QRgb>
#include <array>
#include <vector>

namespace tegulor {

class BrickLibrary;

using ColourShades = std::vector<std::array<QRgb, 2>>;

// k = depth x 2 x shade / 100; each colour goes to HSV with value and
// saturation on a 0..99 scale, dark = value Round((1 - k) V), light =
// value Round(min((1 + k) V, 99)), hue and saturation kept.
ColourShades ComputeShades(const BrickLibrary &library, double depthSpin, double shadeEdit);

// The two shades of one colour (opaque), [0] dark, [1] light.
std::array<QRgb, 2> ShadesOf(QRgb colour, double k);

} // namespace tegulor
