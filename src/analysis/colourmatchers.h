#pragma once
// The analysis' colour match engines: a colour is compared with every table
// colour (ticked or not) in one colour space, and the three nearest are kept.
// The nearest always wins however far it is, and of equally near colours the
// first in table order wins.
//
// | engine    | distance to table colour c                                  |
// |-----------|-------------------------------------------------------------|
// | RGB       | |dR| + |dG| + |dB| on 0..255                                |
// | XYZ       | |dX| + |dY| + |dZ|                                          |
// | Lab/Hunter| dL^2 + da^2 + db^2                                          |
// | HSL/HSV   | min(S1, S2) x hue distance on a circle of 1 + |dS| + |dL/dV| |
//
// The hue term of HSL and HSV is weighted by the smaller of the two
// saturations: a grey has no hue (its H of 0 is only a placeholder), so its
// hue must not pull it towards reds.
#include "analysis/colourspacetables.h"

#include <QRgb>
#include <QString>
#include <array>
#include <optional>

namespace tegulor {

class BrickLibrary;

// In the order of the engine list of the analysis window.
enum class MatchEngine { Rgb = 0, Lab = 1, HunterLab = 2, Xyz = 3, Hsl = 4, Hsv = 5 };
inline constexpr int MatchEngineCount = 6;

// "rgb", "lab", "hunterlab", "xyz", "hsl", "hsv".
QString MatchEngineKey(MatchEngine engine);
std::optional<MatchEngine> ParseMatchEngine(const QString &key);

// The three nearest table colours, nearest first; -1 where the table has
// fewer colours.
using RankedMatch = std::array<int, 3>;

RankedMatch MatchColoursRGB(int r, int g, int b, const BrickLibrary &library);
RankedMatch MatchColoursXYZ(const Triple &xyz, const TableColumns &table);
// Squared distance; used for CIE Lab (the Lab columns) and Hunter Lab (HunterLab).
RankedMatch MatchColoursLab(const Triple &lab, const TableColumns &table);
RankedMatch MatchColoursHSL(const Triple &hsl, const TableColumns &table);
RankedMatch MatchColoursHSV(const Triple &hsv, const TableColumns &table);

// Distance on the hue circle of 1: the smaller of |dH| and 1 - |dH|.
float HueDistance(float h1, float h2);

// Converts the colour into the engine's space (with the tables' working
// space) and runs its matcher.
RankedMatch MatchColour(MatchEngine engine, QRgb colour, const BrickLibrary &library,
                        const ColourSpaceTables &tables);

} // namespace tegulor
