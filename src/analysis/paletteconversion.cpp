/*
 * Reduces a picture to a small palette, with optional dithering. PaletteOf builds the palette, and
 * ConvertToPalette picks the palette actually used from the pixel mode. One of two mappers then
 * writes each pixel as its nearest palette colour: mapOrdered adds a 4 x 4 threshold offset first,
 * while mapDiffused carries each pixel's error on to neighbours not yet mapped. Both find colours
 * through NearestInPalette, which caches the answer for each requested colour.
 */
#include "analysis/paletteconversion.h"

#include "core/rounding.h"
#include "engine/matching/colourmodes.h"
#include "engine/matching/colourreduction.h"
#include "picture/imaging.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>

namespace tegulor {

namespace {

std::vector<QRgb> levelsCube(int levels)
{
    // Gives levels^3 colours, red outermost and blue changing fastest; levels must be at least 2,
    // as every caller here passes. With levels 2 these are the 8 corners of the cube.
    std::vector<QRgb> palette;
    for (int r = 0; r < levels; ++r)
        for (int g = 0; g < levels; ++g)
            for (int b = 0; b < levels; ++b)
                palette.push_back(qRgb(Round(255.0 * r / (levels - 1)), Round(255.0 * g / (levels - 1)),
                                       Round(255.0 * b / (levels - 1))));
    return palette;
}

std::vector<QRgb> greys(int levels)
{
    std::vector<QRgb> palette;
    for (int k = 0; k < levels; ++k) {
        const int v = Round(255.0 * k / (levels - 1));
        palette.push_back(qRgb(v, v, v));
    }
    return palette;
}

bool isGreyPalette(PaletteType type)
{
    return type == PaletteType::FixedBW || type == PaletteType::FixedGray4 || type == PaletteType::FixedGray16
           || type == PaletteType::FixedGray256;
}

// The step between neighbouring palette values, the amplitude of the
// ordered patterns.
double spreadOf(PaletteType type)
{
    switch (type) {
    case PaletteType::FixedBW:
    case PaletteType::FixedHalftone8: return 255.0;
    // The step is 255 / (levels - 1): 3 levels give 127.5 and 16 greys give 17.
    case PaletteType::FixedHalftone27: return 127.5;
    case PaletteType::FixedHalftone64:
    case PaletteType::FixedGray4: return 85.0;
    case PaletteType::FixedGray16: return 17.0;
    case PaletteType::FixedGray256: return 1.0;
    case PaletteType::MedianCut: break;
    }
    // Median cut has no fixed step, so it gets 32.
    return 32.0;
}

// Thresholds 0..15 of the two 4 x 4 patterns. Bayer's dispersed matrix; the
// dual spiral grows one dot per quadrant, the top-left and bottom-right
// quadrants first.
constexpr std::array<std::array<int, 4>, 4> Bayer = {{{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};
constexpr std::array<std::array<int, 4>, 4> DualSpiral = {{{0, 1, 8, 9}, {3, 2, 11, 10}, {12, 13, 4, 5}, {15, 14, 7, 6}}};

class NearestInPalette {
public:
    explicit NearestInPalette(const std::vector<QRgb> &palette) : m_palette(palette) {}
    // Channels are clamped before the lookup, so offsets and diffused error beyond 0..255 still
    // hit the cache. The strict < keeps the first of equally near colours. An empty palette hands
    // back the requested colour.
    QRgb operator()(int r, int g, int b)
    {
        r = std::clamp(r, 0, 255);
        g = std::clamp(g, 0, 255);
        b = std::clamp(b, 0, 255);
        const QRgb key = qRgb(r, g, b);
        const auto hit = m_cache.constFind(key);
        if (hit != m_cache.constEnd())
            return *hit;
        QRgb best = m_palette.empty() ? key : m_palette.front();
        // Larger than any squared distance, which is at most 3 x 255^2 = 195075.
        int bestDistance = 1 << 30;
        for (QRgb p : m_palette) {
            const int dr = qRed(p) - r, dg = qGreen(p) - g, db = qBlue(p) - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = p;
            }
        }
        m_cache.insert(key, best);
        return best;
    }

private:
    // Held by reference, so the palette must outlive this object, as it does in both mappers.
    const std::vector<QRgb> &m_palette;
    QHash<QRgb, QRgb> m_cache;
};

QImage mapOrdered(const QImage &picture, const std::vector<QRgb> &palette, const std::array<std::array<int, 4>, 4> *matrix,
                  double spread)
{
    QImage out = picture.copy();
    NearestInPalette nearest(palette);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            int offset = 0;
            if (matrix)
                offset = Round(((*matrix)[static_cast<size_t>(y % 4)][static_cast<size_t>(x % 4)] + 0.5) / 16.0 * spread
                               - spread / 2.0);
            line[x] = nearest(qRed(line[x]) + offset, qGreen(line[x]) + offset, qBlue(line[x]) + offset);
        }
    }
    return out;
}

QImage mapDiffused(const QImage &picture, const std::vector<QRgb> &palette)
{
    const int w = picture.width(), h = picture.height();
    // Two error rows, current and next, each with a spare column at both ends. This keeps x - 1 at
    // the left edge and x + 1 at the right edge inside the buffer.
    std::vector<float> error(static_cast<size_t>(w + 2) * 2 * 3, 0.0f);
    auto row = [&](int which, int x, int c) -> float & {
        return error[(static_cast<size_t>(which) * static_cast<size_t>(w + 2) + static_cast<size_t>(x + 1)) * 3
                     + static_cast<size_t>(c)];
    };
    QImage out = picture.copy();
    NearestInPalette nearest(palette);
    for (int y = 0; y < h; ++y) {
        const int cur = y % 2, next = 1 - cur;
        // Rows alternate by y % 2, and the next row is cleared before the current pixels add to
        // it.
        for (int x = -1; x <= w; ++x)
            for (int c = 0; c < 3; ++c)
                row(next, x, c) = 0.0f;
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float want[3] = {qRed(line[x]) + row(cur, x, 0), qGreen(line[x]) + row(cur, x, 1),
                                   qBlue(line[x]) + row(cur, x, 2)};
            const QRgb got = nearest(Round(want[0]), Round(want[1]), Round(want[2]));
            const float have[3] = {float(qRed(got)), float(qGreen(got)), float(qBlue(got))};
            for (int c = 0; c < 3; ++c) {
                // The error comes from the clamped wish, so it can't grow past what a channel
                // shows. For a wish of 100 in black and white: got 0, e = 100, and the right
                // neighbour gets 43.75.
                const float e = std::clamp(want[c], 0.0f, 255.0f) - have[c];
                row(cur, x + 1, c) += e * 7.0f / 16.0f;
                row(next, x - 1, c) += e * 3.0f / 16.0f;
                row(next, x, c) += e * 5.0f / 16.0f;
                row(next, x + 1, c) += e * 1.0f / 16.0f;
            }
            line[x] = got;
        }
    }
    return out;
}

} // namespace

std::vector<QRgb> PaletteOf(PaletteType type, const QImage &picture)
{
    switch (type) {
    case PaletteType::MedianCut: {
        std::vector<QRgb> palette = RepresentativeColours(picture, 256);
        // A picture that yields no colours falls back to the 64-colour cube.
        return palette.empty() ? levelsCube(4) : palette;
    }
    case PaletteType::FixedBW: return greys(2);
    case PaletteType::FixedHalftone8: return levelsCube(2);
    case PaletteType::FixedHalftone27: return levelsCube(3);
    case PaletteType::FixedHalftone64: return levelsCube(4);
    case PaletteType::FixedGray4: return greys(4);
    case PaletteType::FixedGray16: return greys(16);
    case PaletteType::FixedGray256: return greys(256);
    }
    // Only reached for a value outside the listed types.
    return greys(2);
}

QImage ConvertToPalette(const QImage &picture, PixelFormatMode mode, PaletteType palette, DitherType dither)
{
    if (picture.isNull() || mode == PixelFormatMode::NoDithering || mode == PixelFormatMode::PaletteColour)
        return picture;
    QImage source = MakeOpaque(picture);
    PaletteType used = palette;
    if (mode == PixelFormatMode::Grayscale) {
        source = ToGrey(source);
        // A chosen grey palette is kept; any other becomes 256 greys.
        if (!isGreyPalette(palette))
            used = PaletteType::FixedGray256;
    } else if (mode == PixelFormatMode::BlackWhite) {
        used = PaletteType::FixedBW;
    }
    const std::vector<QRgb> colours = PaletteOf(used, source);
    switch (dither) {
    case DitherType::Solid: return mapOrdered(source, colours, nullptr, 0.0);
    // The spread follows the palette actually used, which the mode may have changed.
    case DitherType::Ordered4x4: return mapOrdered(source, colours, &Bayer, spreadOf(used));
    case DitherType::DualSpiral4x4: return mapOrdered(source, colours, &DualSpiral, spreadOf(used));
    case DitherType::ErrorDiffusion: return mapDiffused(source, colours);
    }
    return source;
}

} // namespace tegulor
