/*
 * Finds the three table colours nearest to one colour. scan computes the distance to each table
 * colour from column arrays into a per-thread buffer, and topThree keeps the three smallest. Each
 * engine supplies only its distance: the sum of absolute differences for RGB and XYZ, the squared
 * Euclidean distance for both Lab spaces, and a saturation-weighted hue term plus the saturation
 * and lightness differences for HSL and HSV. MatchColour converts the colour into the engine's
 * space and uses the matching column table. For RGB it builds a table from the library when the
 * stored one differs in size.
 */
#include "analysis/colourmatchers.h"

#include "library/bricklibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tegulor {

namespace {

// The three smallest distances, nearest first; a later colour enters only
// with a strictly smaller distance, so the first of equal colours stays ahead.
RankedMatch topThree(const float *d, int n)
{
    // b0..b2 hold the distances of best[0..2]. Starting them at infinity lets the first three
    // colours fill the slots.
    float b0 = std::numeric_limits<float>::infinity(), b1 = b0, b2 = b0;
    RankedMatch best{-1, -1, -1};
    for (int i = 0; i < n; ++i) {
        const float v = d[i];
        // Also rejects a NaN distance, since any comparison with NaN is false.
        if (!(v < b2))
            continue;
        // For the distances 5, 3, 3, 7 the slots go to [0], then [1,0], then [1,2,0], since the
        // second 3 is not below 3 but is below 5. The 7 is not below 5 and is dropped.
        if (v < b1) {
            b2 = b1;
            best[2] = best[1];
            if (v < b0) {
                b1 = b0;
                best[1] = best[0];
                b0 = v;
                best[0] = i;
            } else {
                b1 = v;
                best[1] = i;
            }
        } else {
            b2 = v;
            best[2] = i;
        }
    }
    // Distances are finite, but a table of fewer than three colours leaves
    // slots free; those stay -1.
    return best;
}

// The distance to every table colour into one buffer (a loop over
// contiguous columns that the compiler turns into vector code), then the
// three nearest.
template <typename Distance>
RankedMatch scan(const TableColumns &table, Distance distance)
{
    const int n = table.size();
    // The buffer is reused on each thread, so repeated matches do not reallocate and concurrent
    // threads never share it.
    thread_local std::vector<float> buffer;
    buffer.resize(static_cast<size_t>(n));
    float *out = buffer.data();
    const float *a = table.A.data(), *b = table.B.data(), *c = table.C.data();
    for (int i = 0; i < n; ++i)
        out[i] = distance(a[i], b[i], c[i]);
    return topThree(out, n);
}

RankedMatch matchHueSpace(const Triple &hsx, const TableColumns &table)
{
    const float h = hsx[0], s = hsx[1], l = hsx[2];
    return scan(table, [h, s, l](float th, float ts, float tl) {
        const float dh = std::fabs(h - th);
        // Hue wraps at 1: 0.9 and 0.1 are 0.2 apart, not 0.8.
        const float hue = dh < 1.0f - dh ? dh : 1.0f - dh;
        const float weight = s < ts ? s : ts;
        // For h 0.95, s 0.5, l 0.5 against 0.05, 0.8, 0.4, the hue distance 0.1 weighted by 0.5
        // gives 0.05. Adding 0.3 for saturation and 0.1 for lightness gives 0.45. A grey with s 0
        // ignores hue entirely.
        return weight * hue + std::fabs(s - ts) + std::fabs(l - tl);
    });
}

RankedMatch matchRgbColumns(const Triple &rgb, const TableColumns &table)
{
    const float r = rgb[0], g = rgb[1], b = rgb[2];
    return scan(table, [r, g, b](float tr, float tg, float tb) {
        return std::fabs(r - tr) + std::fabs(g - tg) + std::fabs(b - tb);
    });
}

} // namespace

QString MatchEngineKey(MatchEngine engine)
{
    switch (engine) {
    case MatchEngine::Rgb: return QStringLiteral("rgb");
    case MatchEngine::Lab: return QStringLiteral("lab");
    case MatchEngine::HunterLab: return QStringLiteral("hunterlab");
    case MatchEngine::Xyz: return QStringLiteral("xyz");
    case MatchEngine::Hsl: return QStringLiteral("hsl");
    case MatchEngine::Hsv: return QStringLiteral("hsv");
    }
    return QString();
}

std::optional<MatchEngine> ParseMatchEngine(const QString &key)
{
    // Compares with the trimmed, lower-cased key, so " Lab " parses as Lab; an unknown key gives
    // nullopt. The loop relies on the enum values running 0..5 without gaps.
    for (int e = 0; e < MatchEngineCount; ++e)
        if (MatchEngineKey(static_cast<MatchEngine>(e)) == key.trimmed().toLower())
            return static_cast<MatchEngine>(e);
    return std::nullopt;
}

float HueDistance(float h1, float h2)
{
    // For 0.9 and 0.1, d is 0.8 and the result is 0.2.
    const float d = std::fabs(h1 - h2);
    return std::min(d, 1.0f - d);
}

RankedMatch MatchColoursRGB(int r, int g, int b, const BrickLibrary &library)
{
    // Builds a column table from the whole library on every call.
    std::vector<Triple> rows;
    rows.reserve(library.colours.size());
    for (const LibraryColour &c : library.colours)
        rows.push_back({float(c.Red), float(c.Green), float(c.Blue)});
    TableColumns table;
    table.assign(rows);
    return matchRgbColumns({float(r), float(g), float(b)}, table);
}

RankedMatch MatchColoursXYZ(const Triple &xyz, const TableColumns &table)
{
    // XYZ shares the RGB distance but is fed the converted triple and the XYZ table.
    return matchRgbColumns(xyz, table); // the same sum of absolute differences
}

RankedMatch MatchColoursLab(const Triple &lab, const TableColumns &table)
{
    const float l = lab[0], a = lab[1], b = lab[2];
    return scan(table, [l, a, b](float tl, float ta, float tb) {
        const float dl = l - tl, da = a - ta, db = b - tb;
        // Leaves out the square root: squared distances rank colours in the same order.
        return dl * dl + da * da + db * db;
    });
}

RankedMatch MatchColoursHSL(const Triple &hsl, const TableColumns &table)
{
    return matchHueSpace(hsl, table);
}

RankedMatch MatchColoursHSV(const Triple &hsv, const TableColumns &table)
{
    return matchHueSpace(hsv, table);
}

RankedMatch MatchColour(MatchEngine engine, QRgb colour, const BrickLibrary &library,
                        const ColourSpaceTables &tables)
{
    switch (engine) {
    case MatchEngine::Rgb:
        // A stored RGB table whose size differs from the library is not used; the colour is
        // matched against the library directly instead.
        if (tables.Rgb.size() != static_cast<int>(library.colours.size()))
            return MatchColoursRGB(qRed(colour), qGreen(colour), qBlue(colour), library);
        return matchRgbColumns({float(qRed(colour)), float(qGreen(colour)), float(qBlue(colour))}, tables.Rgb);
    case MatchEngine::Xyz:
        // The other engines convert with the tables' working space and use their stored tables
        // without a size check.
        return MatchColoursXYZ(ConvertRgb(colour, ColourSpace::Xyz, tables.Space), tables.Xyz);
    case MatchEngine::Lab:
        return MatchColoursLab(ConvertRgb(colour, ColourSpace::Lab, tables.Space), tables.Lab);
    case MatchEngine::HunterLab:
        return MatchColoursLab(ConvertRgb(colour, ColourSpace::HunterLab, tables.Space), tables.HunterLab);
    case MatchEngine::Hsl:
        return MatchColoursHSL(ConvertRgb(colour, ColourSpace::Hsl, tables.Space), tables.Hsl);
    case MatchEngine::Hsv:
        return MatchColoursHSV(ConvertRgb(colour, ColourSpace::Hsv, tables.Space), tables.Hsv);
    }
    // Reached only for a value outside the enum, and gives three free slots.
    return RankedMatch{-1, -1, -1};
}

} // namespace tegulor
