// Colour adjustments, the photo filter's blend effects and the chroma key:
// one table of single-pixel cases naming every effect, then the whole-picture
// rules (strength 0, adjustments back to 0, the key's edges and alpha).
#include "core/options.h"
#include "core/rounding.h"
#include "picture/chromakey.h"
#include "picture/colouradjustments.h"
#include "picture/photofilter.h"
#include "picture/sourcecolours.h"
#include "picture/sourcepicture.h"
#include "picture/workpicture.h"
#include "picturetestutil.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace tegulor {
namespace {

struct PixelCase {
    const char *what;   // an effect's list text, or an adjustment
    QRgb picture;
    QRgb filter;        // unused by the adjustments
    int strength;       // filter strength, or the adjustment's value
    QRgb expected;
};

constexpr QRgb P = 0xC86432;      // (200, 100, 50)
constexpr QRgb Orange = 0xFF8000; // (255, 128, 0)

// Expected values worked out from the formulas by hand and with exact
// fractions, not from this code.
const PixelCase kCases[] = {
    {"red", P, 0, 10, 0xFF6432},                      // 260 clamps to 255
    {"red", P, 0, -10, 0x8C6432},                     // 140
    {"red", 0x323232, 0, 5, 0x3A3232},                // 57.5 rounds to 58
    {"green", P, 0, 10, 0xC88232},                    // 130
    {"blue", P, 0, -5, 0xC8642A},                     // 42.5 rounds to 42
    {"contrast", P, 0, 20, 0xF35303},                 // (243, 83, 3)
    {"contrast", P, 0, -20, 0x9D7561},                // 156.8, 116.8, 96.8
    {"saturation", P, 0, -20, 0x7C7C7C},              // grey 124.2
    {"saturation", P, 0, 20, 0xFF4C00},               // 124.2 + 75.8 x 2 clamps
    {"Normal", P, Orange, 100, 0xFF8000},
    {"Additive", P, Orange, 100, 0xFFE432},
    {"Difference", P, Orange, 100, 0x371C32},
    {"Divide", P, Orange, 100, 0xC8C7FF},             // 50 / 0 is infinite
    {"Divide", 0x000000, 0x000000, 100, 0x000000},    // 0 / 0 counts as 0
    {"Multiply", P, Orange, 100, 0xC83200},
    {"OR", P, Orange, 100, 0xFFE432},
    {"AND", P, Orange, 100, 0xC80000},
    {"XOR", P, Orange, 100, 0x37E432},
    {"Lighten", P, Orange, 100, 0xFF8032},
    {"Darken", P, Orange, 100, 0xC86400},
    {"Average ", P, Orange, 100, 0xE47219},           // 227.5 rounds to 228
    {"Screen", P, Orange, 100, 0xFFB232},
    {"Negation", P, Orange, 100, 0x37E432},
    {"Exclusion", P, Orange, 100, 0x378032},
    {"Overlay", P, Orange, 100, 0xFF6400},
    {"Hard Light", P, Orange, 100, 0xFF6500},
    {"Soft Light", P, Orange, 100, 0xF3640A},
    {"XFader", P, Orange, 100, 0xFF8000},
    {"XFader", P, 0xFFFFFF, 50, 0xE4B299},            // (228, 178, 153)
    {"Color Edge", P, Orange, 100, 0xFFC932},
    {"Color Burn", P, Orange, 100, 0xC80000},
    {"Inverse Color Dodge", P, Orange, 100, 0xFFD300},
    {"Inverse Color Burn", P, Orange, 100, 0xFF0000},
    {"Soft Dodge", P, Orange, 100, 0xFF6419},
    {"Soft Burn", P, Orange, 100, 0xE46900},
    {"Reflect", P, Orange, 100, 0xFF4F0A},
    {"Glow", P, Orange, 100, 0xFF6A00},
    {"Freeze", P, Orange, 100, 0xF34300},
    {"Eat", P, Orange, 100, 0xFF5E00},
    {"Subtractive", P, Orange, 100, 0xC80000},
    {"Interpolation", P, Orange, 100, 0xF16B0C},
    {"Stamp", P, Orange, 100, 0xFF6500},
    {"Red", P, Orange, 100, 0xFF6432},
    {"Green", P, Orange, 100, 0xC88032},
    {"Blue", P, Orange, 100, 0xC86400},
    {"Hue", P, Orange, 100, 0xB96E23},
    {"Saturation", P, Orange, 100, 0xFB5400},
    {"Color", P, Orange, 100, 0xD16900},
    {"Luminosity", P, Orange, 100, 0xE4804E},
    {"Stereo BW", P, Orange, 100, 0x7C9797},          // lumas 124.2 and 151.381
    {"Stereo Color", P, Orange, 100, 0xC88000},
    {"Stereo Color Dubois", P, Orange, 100, 0x86AE00},
    {"Stereo Even", P, Orange, 100, 0xFF8000},        // row 0 is even
    {"Stereo Odd", P, Orange, 100, 0xC86432},
    {"Luminosity 2", P, Orange, 100, 0xCC6633},       // hue 20, lightness 0.5
    {"Multiply", P, Orange, 50, 0xC84B19},            // halfway with alpha 128
};

QRgb runCase(const PixelCase &c)
{
    const QImage picture(1, 1, QImage::Format_ARGB32);
    QImage one = picture;
    one.setPixel(0, 0, 0xFF000000u | c.picture);
    const QString what = QString::fromLatin1(c.what);
    ColourAdjustments adjust;
    if (what == QLatin1String("red"))
        adjust.RedSpin = c.strength;
    else if (what == QLatin1String("green"))
        adjust.GreenSpin = c.strength;
    else if (what == QLatin1String("blue"))
        adjust.BlueSpin = c.strength;
    else if (what == QLatin1String("contrast"))
        adjust.ContrastBar = c.strength;
    else if (what == QLatin1String("saturation"))
        adjust.SatBar = c.strength;
    else {
        const int effect = static_cast<int>(BlendEffectNames().indexOf(what));
        EXPECT_GE(effect, 0) << c.what;
        return ApplyPhotoFilter(one, c.filter, c.strength, effect).pixel(0, 0) & 0xFFFFFFu;
    }
    return AdjustColours(one, adjust).pixel(0, 0) & 0xFFFFFFu;
}

TEST(ColourFilters, TableOfPixelCasesNamesEveryEffect)
{
    QSet<QString> named;
    for (const PixelCase &c : kCases) {
        named.insert(QString::fromLatin1(c.what));
        EXPECT_EQ(QString::number(runCase(c), 16), QString::number(c.expected, 16))
            << c.what << " strength " << c.strength;
    }
    for (const QString &name : BlendEffectNames())
        EXPECT_TRUE(named.contains(name)) << qPrintable(name) << " has no case";
}

TEST(ColourFilters, EffectListAndNames)
{
    const QStringList &names = BlendEffectNames();
    ASSERT_EQ(names.size(), BlendEffectCount);
    EXPECT_EQ(names[10], QStringLiteral("Average "));
    EXPECT_EQ(names[DefaultBlendEffect], QStringLiteral("XFader"));
    const std::pair<const char *, int> texts[] = {
        {"multiply", 4}, {"Soft-Light", 16}, {"soft light", 16}, {"AVERAGE", 10}, {"luminosity2", 43},
        {"stereo_color_dubois", 40}, {"0", 0}, {"43", 43}, {"44", -1}, {"-1", -1}, {"", -1}, {"plasma", -1},
    };
    for (const auto &[text, index] : texts)
        EXPECT_EQ(BlendEffectFromText(QString::fromLatin1(text)), index) << text;
}

TEST(ColourFilters, FilterAlphaRoundsHalvesToEven)
{
    EXPECT_EQ(FilterAlpha(0), 0);
    EXPECT_EQ(FilterAlpha(50), 128); // 127.5
    EXPECT_EQ(FilterAlpha(90), 230); // 229.5, where 90 x 2.55 in doubles gives 229
    EXPECT_EQ(FilterAlpha(100), 255);
}

QImage noisePicture(int w, int h)
{
    QRandomGenerator rng(7);
    return test::PictureFrom(w, h, [&](int, int) { return rng.generate() | 0x40000000u; });
}

TEST(ColourFilters, StrengthZeroChangesNothingForEveryEffect)
{
    QImage picture = noisePicture(17, 9);
    for (int effect = 0; effect < BlendEffectCount; ++effect)
        EXPECT_EQ(ApplyPhotoFilter(picture, 0x12F0A5, 0, effect), picture) << effect;
}

TEST(ColourFilters, BlackAndWhiteFiltersNeverFault)
{
    // Every effect against every picture value with black and white filters:
    // results stay in range (a division by zero would show as a wild value).
    QImage ramp(256, 1, QImage::Format_ARGB32);
    for (int v = 0; v < 256; ++v)
        ramp.setPixel(v, 0, qRgba(v, 255 - v, v / 2, 200));
    for (int effect = 0; effect < BlendEffectCount; ++effect)
        for (QRgb filter : {0x000000u, 0xFFFFFFu}) {
            const QImage out = ApplyPhotoFilter(ramp, filter, 100, effect);
            ASSERT_EQ(out.size(), ramp.size());
            EXPECT_EQ(qAlpha(out.pixel(17, 0)), 200) << "alpha kept, effect " << effect;
        }
    // A white picture divided by black saturates; black by black stays black.
    EXPECT_EQ(BlendChannel(BlendEffect::Divide, 255, 0), 255);
    EXPECT_EQ(BlendChannel(BlendEffect::Divide, 0, 0), 0);
    EXPECT_EQ(BlendChannel(BlendEffect::ColorBurn, 255, 0), 255); // 1 - 0/0
    EXPECT_EQ(BlendChannel(BlendEffect::ColorBurn, 254, 0), 0);   // 1 - n/0
}

// One pixel of the filtered picture from the per-pixel definition: the
// effect's colour mixed in by the strength's alpha, the picture's alpha kept.
QRgb referencePixel(int effect, QRgb p, std::uint32_t filter, int strength, int row)
{
    const int alpha = FilterAlpha(strength);
    const QRgb f = BlendPixel(static_cast<BlendEffect>(effect), p, filter, row);
    auto mixed = [&](int a, int fv) { return static_cast<int>(std::lround(a + (fv - a) * alpha / 255.0)); };
    return qRgba(mixed(qRed(p), qRed(f)), mixed(qGreen(p), qGreen(f)), mixed(qBlue(p), qBlue(f)), qAlpha(p));
}

TEST(ColourFilters, TablePathMatchesPixelPath)
{
    // The 256-entry tables of the channel-wise effects, the remembered
    // colours of the per-pixel modes (more colours than memo slots, so
    // slots are taken over) and the per-pixel definition agree on a noisy
    // picture, on both row parities.
    const QImage picture = noisePicture(331, 300);
    for (int effect = 0; effect < BlendEffectCount; ++effect) {
        const QImage out = ApplyPhotoFilter(picture, 0x3C91E2, 63, effect);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), referencePixel(effect, picture.pixel(x, y), 0x3C91E2, 63, y))
                    << "effect " << effect << " at " << x << "," << y;
    }
}

TEST(ColourFilters, PerPixelEffectsMatchTheDefinitionOnEdgeColours)
{
    // The effects that mix the channels work on blocks of pixels without
    // branches and remember colours only while that pays. A band of edge
    // colours (channels from 0, 1, 127, 128, 254, 255: greys, black, white,
    // two channels tied at the top or the bottom) that repeat, a band of
    // noise long enough for the memo to be left off and tried again, and
    // the edge colours once more; a width that leaves a short last block.
    // Filters with tied channels, greys, black and white.
    const int values[] = {0, 1, 127, 128, 254, 255};
    QRandomGenerator rng(3);
    const QImage picture = test::PictureFrom(259, 90, [&](int x, int y) -> QRgb {
        if (y >= 10 && y < 80)
            return rng.generate() | 0x80000000u;
        const int k = (x * 7 + y * 3) % 216;
        return qRgba(values[k / 36], values[(k / 6) % 6], values[k % 6], 255 - y);
    });
    const std::uint32_t filters[] = {0x000000, 0xFFFFFF, 0x808080, 0xFF8000, 0x3C91E2, 0xFFFF00,
                                     0x00FFFF, 0x800080, 0x0000FF, 0x7F8081, 0x01FE01};
    const BlendEffect effects[] = {BlendEffect::Hue, BlendEffect::Saturation, BlendEffect::Color,
                                   BlendEffect::Luminosity, BlendEffect::StereoBW,
                                   BlendEffect::StereoColorDubois, BlendEffect::Luminosity2};
    for (const BlendEffect effect : effects)
        for (const std::uint32_t filter : filters)
            for (const int strength : {100, 37}) {
                const QImage out = ApplyPhotoFilter(picture, filter, strength, static_cast<int>(effect));
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x)
                        ASSERT_EQ(out.pixel(x, y),
                                  referencePixel(static_cast<int>(effect), picture.pixel(x, y), filter, strength, y))
                            << BlendEffectNames().at(static_cast<int>(effect)).toStdString() << " filter "
                            << std::hex << filter << std::dec << " strength " << strength << " at " << x << ","
                            << y;
            }
}

TEST(ColourAdjustments, BackToZeroGivesTheLoadedPictureExactly)
{
    test::SizingFixture f;
    f.source.Clean = noisePicture(40, 30);
    f.source.Working = f.source.Clean;
    f.options.RedSpin = 7;
    f.options.ContrastBar = -13;
    f.options.SatBar = 9;
    ASSERT_TRUE(UpdateSourceColours(f.source, f.options));
    EXPECT_NE(f.source.Working, f.source.Clean);
    EXPECT_EQ(qAlpha(f.source.Working.pixel(3, 3)), qAlpha(f.source.Clean.pixel(3, 3)));
    f.source.PreparedPictureValid = true;
    EXPECT_FALSE(UpdateSourceColours(f.source, f.options)) << "nothing changed";
    EXPECT_TRUE(f.source.PreparedPictureValid);
    f.options.RedSpin = f.options.ContrastBar = f.options.SatBar = 0;
    ASSERT_TRUE(UpdateSourceColours(f.source, f.options));
    EXPECT_FALSE(f.source.PreparedPictureValid);
    EXPECT_EQ(f.source.Working, f.source.Clean);
}

TEST(ColourAdjustments, StepsRoundFromExactNumerators)
{
    // Every table entry equals the integer formula; spot values where a
    // double product would land beside the half.
    for (int w = -WeightLimit; w <= WeightLimit; ++w)
        for (int c = -ContrastLimit; c <= ContrastLimit; c += 5) {
            const ChannelTable t = WeightContrastTable(w, c);
            for (int v = 0; v < 256; ++v) {
                const int weighted = std::clamp<int>(RoundRatio((100 + 3 * w) * v, 100), 0, 255);
                const int want = std::clamp<int>(RoundRatio(12800 + (weighted - 128) * (100 + 3 * c), 100), 0, 255);
                ASSERT_EQ(t[static_cast<size_t>(v)], want) << w << " " << c << " " << v;
            }
        }
    EXPECT_EQ(WeightContrastTable(5, 0)[35], 40);   // 40.25
    EXPECT_EQ(WeightContrastTable(-5, 0)[5], 4);    // 4.25
    EXPECT_EQ(WeightContrastTable(0, 10)[129], 129); // 129.3
    EXPECT_EQ(WeightContrastTable(0, 10)[131], 132); // 131.9
    // Saturation: Y = 299 R + 587 G + 114 B over 1000, unrounded; s = -10
    // halves the distance: (10, 0, 0): Y = 2.99, R = 6.495 -> 6, G = B = 1.495 -> 1.
    EXPECT_EQ(SaturatePixel(0xFF0A0000u, -10), 0xFF060101u);
}

TEST(ColourAdjustments, WholePictureMatchesTheFormulasOnRandomPixels)
{
    // Every saturation with changing weights and contrast over a noisy
    // picture (a width that leaves ends after the vector blocks) against
    // the formulas in 64-bit integers.
    const QImage picture = noisePicture(531, 7);
    auto channel = [](int v, int weight, int contrast) {
        const int weighted = std::clamp<int>(RoundRatio((100 + 3 * weight) * v, 100), 0, 255);
        return std::clamp<int>(RoundRatio(12800 + (weighted - 128) * (100 + 3 * contrast), 100), 0, 255);
    };
    for (int s = -SaturationLimit; s <= SaturationLimit; ++s) {
        const ColourAdjustments a{s % 11, -(s % 7), 0, s % 3 == 0 ? 0 : s / 2 + 3, s};
        const QImage out = AdjustColours(picture, a);
        const std::int64_t k = 100 + 5 * s;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                const std::int64_t r = channel(qRed(p), a.RedSpin, a.ContrastBar);
                const std::int64_t g = channel(qGreen(p), a.GreenSpin, a.ContrastBar);
                const std::int64_t b = channel(qBlue(p), a.BlueSpin, a.ContrastBar);
                const std::int64_t n = 299 * r + 587 * g + 114 * b;
                auto saturated = [&](std::int64_t v) {
                    return std::clamp<int>(RoundRatio(n * (100 - k) + 1000 * v * k, 100000), 0, 255);
                };
                const QRgb want = qRgba(saturated(r), saturated(g), saturated(b), qAlpha(p));
                ASSERT_EQ(out.pixel(x, y), want) << "saturation " << s << " at " << x << "," << y;
            }
    }
}

TEST(ChromaKey, ToleranceKeysTwelveNotThirteen)
{
    const QRgb key = 0x406080;
    EXPECT_TRUE(KeyedColour(key, key, 0));
    EXPECT_FALSE(KeyedColour(key + 1, key, 0));
    EXPECT_TRUE(KeyedColour(0x406080 + 12, key, 5));
    EXPECT_FALSE(KeyedColour(0x406080 + 13, key, 5));
    EXPECT_TRUE(KeyedColour(0x406080 - (12 << 16), key, 5));
    EXPECT_TRUE(KeyedColour(0x406080 + (25 << 8), key, 10));  // 25.5
    EXPECT_FALSE(KeyedColour(0x406080 + (26 << 8), key, 10));
}

TEST(ChromaKey, FeatherRampsByChessboardDistance)
{
    // A keyed pixel in the middle of a 9 x 9 picture: distance rings 1, 2.
    QImage picture = test::PictureFrom(9, 9, [](int x, int y) {
        return x == 4 && y == 4 ? qRgb(0, 255, 0) : qRgb(200, 10, 10);
    });
    const QImage mask2 = ChromaKeyMask(picture, 0x00FF00, 0, 2);
    EXPECT_EQ(qGray(mask2.pixel(4, 4)), 0);
    EXPECT_EQ(qGray(mask2.pixel(5, 5)), 85);   // diagonal neighbour, distance 1
    EXPECT_EQ(qGray(mask2.pixel(4, 6)), 170);
    EXPECT_EQ(qGray(mask2.pixel(2, 6)), 170);  // chessboard: max(2, 2)
    EXPECT_EQ(qGray(mask2.pixel(1, 4)), 255);
    EXPECT_EQ(qGray(mask2.pixel(0, 0)), 255);
    const QImage mask0 = ChromaKeyMask(picture, 0x00FF00, 0, 0);
    EXPECT_EQ(qGray(mask0.pixel(4, 4)), 0);
    EXPECT_EQ(qGray(mask0.pixel(5, 4)), 255);
    const QImage mask5 = ChromaKeyMask(picture, 0x00FF00, 0, 5);
    EXPECT_EQ(qGray(mask5.pixel(8, 0)), 170);  // distance 4 of 6 steps
    EXPECT_EQ(FeatherAlpha(4, 5), 170);
    EXPECT_EQ(FeatherAlpha(5, 5), 212);        // 212.5 rounds to even
    EXPECT_EQ(FeatherAlpha(1, 1), 128);        // 127.5
}

// The mask against the distance taken straight from its definition, on
// scattered keyed pixels and blobs touching every edge, for each feather.
TEST(ChromaKey, FeatherMatchesTheChessboardDistanceByDefinition)
{
    QRandomGenerator rng(7);
    const int w = 41, h = 23;
    const QImage picture = test::PictureFrom(w, h, [&](int x, int y) {
        const bool keyed = rng.bounded(40) == 0 || (x < 3 && y > 18) || (x > 37 && y < 2) || (y == 11 && x > 30);
        return keyed ? qRgb(0, 255, 0) : qRgb(200, 10, 10);
    });
    for (int feather = 1; feather <= FeatherLimit; ++feather) {
        const QImage mask = ChromaKeyMask(picture, 0x00FF00, 0, feather);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int d = feather + 1;
                for (int qy = 0; qy < h; ++qy)
                    for (int qx = 0; qx < w; ++qx)
                        if ((picture.pixel(qx, qy) & 0xFFFFFFu) == 0x00FF00u)
                            d = std::min(d, std::max(std::abs(qx - x), std::abs(qy - y)));
                ASSERT_EQ(qGray(mask.pixel(x, y)), FeatherAlpha(d, feather))
                    << "feather " << feather << " at " << x << "," << y;
            }
    }
}

TEST(ChromaKey, SourceKeyComesFromTheLoadedColoursAndKeepsFileAlpha)
{
    test::SizingFixture f;
    // Left half the key colour, right half red; one pixel half transparent.
    f.source.Clean = test::PictureFrom(6, 2, [](int x, int y) {
        if (x == 5 && y == 1)
            return qRgba(200, 0, 0, 100);
        return x < 3 ? qRgb(10, 200, 10) : qRgb(200, 0, 0);
    });
    f.source.Working = f.source.Clean;
    f.source.KeyPoint = QPoint(0, 0);
    f.options.CBTrans = true;
    f.options.FeathBar = 0;
    f.options.GreenSpin = 10; // the adjusted green differs, the key still finds it
    UpdateSourceColours(f.source, f.options);
    ASSERT_TRUE(f.source.HasTransparency);
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(3, 0)), 255);
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(5, 1)), 100);
    EXPECT_EQ(qGreen(f.source.WithAlpha.pixel(1, 1)), 255) << "the key lies on the adjusted picture";

    const QImage prepared = PreparedSourcePicture(f.source, f.options);
    EXPECT_EQ(qAlpha(prepared.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(prepared.pixel(5, 1)), 100);

    // Unticking the key drops only the key.
    f.options.CBTrans = false;
    UpdateSourceColours(f.source, f.options);
    EXPECT_TRUE(f.source.HasTransparency);
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(1, 1)), 255);
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(5, 1)), 100);

    // A key point outside the picture keys nothing.
    f.options.CBTrans = true;
    f.source.KeyPoint = QPoint(6, 0);
    UpdateSourceColours(f.source, f.options);
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(1, 1)), 255);
    EXPECT_TRUE(ChromaKey(f.source.Working, f.source.Clean, QPoint(-1, 0), 5, 1).isNull());
}

TEST(ChromaKey, AnAreaReplacesTheKeyColour)
{
    test::SizingFixture f;
    // A key colour everywhere, one pixel half transparent in the file.
    f.source.Clean = test::PictureFrom(8, 6, [](int x, int y) {
        return x == 7 && y == 5 ? qRgba(10, 200, 10, 100) : qRgb(10, 200, 10);
    });
    f.source.Working = f.source.Clean;
    f.source.KeyPoint = QPoint(0, 0);
    f.source.KeyArea = QRect(2, 1, 3, 2);
    f.options.CBTrans = true;
    f.options.RedSpin = 10;
    ASSERT_TRUE(UpdateSourceColours(f.source, f.options));
    ASSERT_TRUE(f.source.HasTransparency);
    const QImage &keyed = f.source.WithAlpha;
    for (const auto &[x, y, alpha] : {std::tuple{2, 1, 0}, {4, 2, 0}, {1, 1, 255}, {5, 2, 255}, {0, 0, 255},
                                      {7, 5, 100}})
        EXPECT_EQ(qAlpha(keyed.pixel(x, y)), alpha) << x << "," << y;
    EXPECT_EQ(qRed(keyed.pixel(0, 0)), 13) << "outside the area: the adjusted picture";

    // An area reaching out of the picture is cut to it; one wholly outside
    // leaves the key colour to decide.
    f.source.KeyArea = QRect(6, 4, 10, 10);
    UpdateSourceColours(f.source, f.options);
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(6, 4)), 0);
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(5, 4)), 255);
    f.source.KeyArea = QRect(20, 20, 3, 3);
    UpdateSourceColours(f.source, f.options);
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(5, 4)), 0) << "the key colour covers the picture";
}

TEST(ChromaKey, OpaquePictureKeyedThenUnkeyedHasNoTransparency)
{
    test::SizingFixture f;
    f.source.Clean = noisePicture(4, 4).convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
    f.source.Working = f.source.Clean;
    f.source.KeyPoint = QPoint(1, 1);
    f.options.CBTrans = true;
    UpdateSourceColours(f.source, f.options);
    EXPECT_TRUE(f.source.HasTransparency);
    f.options.CBTrans = false;
    UpdateSourceColours(f.source, f.options);
    EXPECT_FALSE(f.source.HasTransparency);
    EXPECT_TRUE(f.source.WithAlpha.isNull());
}

TEST(ChromaKey, PreviewBackgroundGrey)
{
    EXPECT_EQ(PreviewGrey(0), 0);
    EXPECT_EQ(PreviewGrey(10), 102);
    EXPECT_EQ(PreviewGrey(25), 255);
    QImage half(1, 1, QImage::Format_ARGB32);
    half.setPixel(0, 0, qRgba(255, 0, 0, 0));
    EXPECT_EQ(ComposeOverGrey(half, 102).pixel(0, 0), qRgb(102, 102, 102));
}

TEST(PhotoFilter, RunBurnsTheFilterInOnlyWhenTicked)
{
    test::SizingFixture f;
    f.source.Clean = test::PictureFrom(2, 2, [](int, int) { return qRgb(200, 100, 50); });
    f.source.Working = f.source.Clean;
    f.options.FilterShape = 0xFF8000;
    f.options.FilterBar = 100;
    f.options.FilterFXBox = static_cast<int>(BlendEffect::Multiply);
    EXPECT_EQ(MakeWorkPicture(f.source, f.options).pixel(1, 1), qRgb(200, 100, 50));
    f.options.CBFilter = true;
    EXPECT_EQ(MakeWorkPicture(f.source, f.options).pixel(1, 1), qRgb(200, 50, 0));
}

} // namespace
} // namespace tegulor
