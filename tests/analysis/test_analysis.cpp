// The analysis' match engines, unique colours, picture analyses and
// adjustments, on small tables and pictures made here.
#include "analysis/analysispreparation.h"
#include "analysis/colourmatchers.h"
#include "analysis/paletteconversion.h"
#include "analysis/sourceanalysis.h"
#include "core/progress.h"
#include "support/colourtables.h"

#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::makeTable;

namespace {

BrickLibrary namedTable(const std::vector<std::pair<const char *, test::Rgb>> &colours)
{
    std::vector<test::Rgb> rgb;
    for (const auto &c : colours)
        rgb.push_back(c.second);
    BrickLibrary library = makeTable(rgb);
    for (size_t c = 0; c < colours.size(); ++c)
        library.colours[c].Name = QString::fromLatin1(colours[c].first);
    return library;
}

float hunterDistance(QRgb a, QRgb b)
{
    const auto la = ConvertRgb(a, ColourSpace::HunterLab, WorkingSpace::SRgb);
    const auto lb = ConvertRgb(b, ColourSpace::HunterLab, WorkingSpace::SRgb);
    float d = 0;
    for (int i = 0; i < 3; ++i)
        d += (la[i] - lb[i]) * (la[i] - lb[i]);
    return d;
}

} // namespace

// The nearest colour wins however far away it is: pure blue lies more than
// 100 (10000 squared) from the table's Blue in Hunter Lab and must not fall
// back to colour 0.
TEST(MatchEngines, NearestWinsEvenWhenFar)
{
    const BrickLibrary library = namedTable({{"White", {255, 255, 255}}, {"Black", {27, 42, 52}},
                                             {"Blue", {0, 87, 166}}, {"Red", {196, 40, 27}}});
    const ColourSpaceTables tables = CreateCIEMatrices(library);
    const QRgb blue = qRgb(0, 0, 255);
    ASSERT_GT(hunterDistance(blue, qRgb(0, 87, 166)), 10000.0f);
    EXPECT_EQ(MatchColour(MatchEngine::HunterLab, blue, library, tables)[0], 2);
    for (int e = 0; e < MatchEngineCount; ++e)
        EXPECT_EQ(MatchColour(static_cast<MatchEngine>(e), blue, library, tables)[0], 2) << e;
}

// Of equal table colours the first wins in every engine; the three slots are
// the nearest, the second and the third nearest.
TEST(MatchEngines, FirstOfEqualsAndRanking)
{
    const BrickLibrary library = makeTable({{250, 250, 250}, {200, 0, 0}, {10, 10, 10}, {200, 0, 0}, {120, 0, 0}});
    for (WorkingSpace space : {WorkingSpace::SRgb, WorkingSpace::AdobeRgb}) {
        ColourSpaceTables tables;
        CalculateLabColours(tables, library, space);
        for (int e = 0; e < MatchEngineCount; ++e) {
            const RankedMatch m = MatchColour(static_cast<MatchEngine>(e), qRgb(200, 0, 0), library, tables);
            EXPECT_EQ(m[0], 1) << "engine " << e;
            EXPECT_EQ(m[1], 3) << "engine " << e;
            EXPECT_NE(m[2], 1);
            EXPECT_NE(m[2], 3);
        }
    }
    const RankedMatch rgb = MatchColoursRGB(130, 0, 0, library);
    EXPECT_EQ(rgb, (RankedMatch{4, 1, 3}));
    const BrickLibrary two = makeTable({{1, 2, 3}, {9, 9, 9}});
    EXPECT_EQ(MatchColoursRGB(0, 0, 0, two), (RankedMatch{0, 1, -1}));
}

// Hue is a circle: hue 0 and hue 0.98 are 0.02 apart; a grey has no hue, so
// grey 128 goes to the near-grey blue, not to the dull red of hue 0.
TEST(MatchEngines, HueOnACircleWeightedBySaturation)
{
    EXPECT_NEAR(HueDistance(0.0f, 0.98f), 0.02f, 1e-6);
    EXPECT_NEAR(HueDistance(0.98f, 0.0f), 0.02f, 1e-6);
    EXPECT_NEAR(HueDistance(0.25f, 0.75f), 0.5f, 1e-6);
    // A red of hue 0.98 (255, 0, 31) is nearer to pure red than an orange of hue 0.05.
    const BrickLibrary reds = makeTable({{255, 77, 0}, {255, 0, 31}});
    const ColourSpaceTables redTables = CreateCIEMatrices(reds);
    float h, s, l;
    RgbToHsl(255, 0, 31, h, s, l);
    ASSERT_NEAR(h, 0.98f, 0.001f);
    EXPECT_EQ(MatchColour(MatchEngine::Hsl, qRgb(255, 0, 0), reds, redTables)[0], 1);
    EXPECT_EQ(MatchColour(MatchEngine::Hsv, qRgb(255, 0, 0), reds, redTables)[0], 1);

    const BrickLibrary library = makeTable({{160, 80, 80}, {120, 125, 135}});
    const ColourSpaceTables tables = CreateCIEMatrices(library);
    EXPECT_EQ(MatchColour(MatchEngine::Hsl, qRgb(128, 128, 128), library, tables)[0], 1);
    EXPECT_EQ(MatchColour(MatchEngine::Hsv, qRgb(128, 128, 128), library, tables)[0], 1);
}

TEST(MatchEngines, Keys)
{
    for (int e = 0; e < MatchEngineCount; ++e)
        EXPECT_EQ(ParseMatchEngine(MatchEngineKey(static_cast<MatchEngine>(e))), static_cast<MatchEngine>(e));
    EXPECT_FALSE(ParseMatchEngine(QStringLiteral("cmyk")).has_value());
}

// Unique colours come in ascending colour value (red in the lowest byte), so
// blue dominates the order; counts and positions agree.
TEST(UniqueColoursTest, OrderCountsAndLookup)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 1));
    picture.setPixel(2, 0, qRgb(255, 0, 0));
    picture.setPixel(0, 1, qRgb(0, 1, 0));
    picture.setPixel(1, 1, qRgba(255, 0, 0, 10)); // alpha is ignored
    picture.setPixel(2, 1, qRgb(0, 0, 1));
    const UniqueColours u = UniqueColours::count(picture);
    ASSERT_EQ(u.size(), 3);
    EXPECT_EQ(u.colours(), (std::vector<std::uint32_t>{0x0000FFu, 0x000100u, 0x010000u}));
    EXPECT_EQ(u.pixels(), (std::vector<long long>{3, 1, 2}));
    EXPECT_EQ(u.indexOfPixel(qRgb(0, 0, 1)), 2);
    EXPECT_EQ(u.indexOfPixel(qRgb(1, 1, 1)), -1);
    EXPECT_EQ(CountUniqueColours(QImage()), 0);
}

namespace {

// A 4 x 2 picture of three colours matched to a small table.
struct SmallAnalysis {
    BrickLibrary library = namedTable({{"White", {255, 255, 255}}, {"Red", {200, 0, 0}}, {"Blue", {0, 0, 200}}});
    SourceAnalysis analysis;
    SmallAnalysis()
    {
        QImage picture(4, 2, QImage::Format_ARGB32);
        picture.fill(qRgb(250, 250, 240));
        picture.setPixel(0, 0, qRgb(190, 10, 0));
        picture.setPixel(1, 1, qRgb(190, 10, 0));
        picture.setPixel(3, 1, qRgb(0, 10, 180));
        analysis.Analysed = picture;
        Progress progress;
        const ColourSpaceTables tables = CreateCIEMatrices(library);
        EXPECT_TRUE(AnalyzeColourMatches(analysis, library, tables, MatchEngine::Lab, progress));
    }
};

} // namespace

TEST(SourceAnalysisTest, MatchesPaintsAndOverrides)
{
    SmallAnalysis s;
    SourceAnalysis &a = s.analysis;
    ASSERT_EQ(a.uniqueCount(), 3);
    // Ascending colour values: (190,10,0), (0,10,180), (250,250,240).
    EXPECT_EQ(a.MatchedColour[0][0], 1);
    EXPECT_EQ(a.MatchedColour[1][0], 2);
    EXPECT_EQ(a.MatchedColour[2][0], 0);
    EXPECT_EQ(a.Result.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(a.Result.pixel(3, 1), qRgb(0, 0, 200));
    EXPECT_EQ(ResultColourCount(a), 3);
    const Grid<int> grid = a.resultGrid();
    EXPECT_EQ(grid.at(1, 1), 1);
    EXPECT_EQ(grid.at(2, 0), 0);

    // Every pixel of the overruled colour changes, the others stay.
    ASSERT_TRUE(OverrideMatch(a, s.library, 0, 2));
    EXPECT_EQ(a.Result.pixel(0, 0), qRgb(0, 0, 200));
    EXPECT_EQ(a.Result.pixel(1, 1), qRgb(0, 0, 200));
    EXPECT_EQ(a.Result.pixel(2, 0), qRgb(255, 255, 255));
    EXPECT_EQ(ResultColourCount(a), 2);
    EXPECT_EQ(a.resultGrid().at(1, 1), 2);
    EXPECT_FALSE(OverrideMatch(a, s.library, 3, 0));
    EXPECT_FALSE(OverrideMatch(a, s.library, 0, 3));

    // Another engine paints its own result; a copy of the earlier one that
    // someone still holds keeps its pixels.
    const QImage kept = a.Result;
    Progress progress;
    ASSERT_TRUE(AnalyzeColourMatches(a, s.library, CreateCIEMatrices(s.library), MatchEngine::Rgb, progress));
    EXPECT_EQ(a.Result.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(a.Result.pixel(3, 1), qRgb(0, 0, 200));
    EXPECT_EQ(kept.pixel(0, 0), qRgb(0, 0, 200));

    // A cancelled run stops and says so.
    Progress cancelled;
    cancelled.cancel();
    SourceAnalysis big;
    QImage many(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            many.setPixel(x, y, qRgb(x * 4, y * 4, 7));
    big.Analysed = many;
    EXPECT_FALSE(AnalyzeColourMatches(big, s.library, CreateCIEMatrices(s.library), MatchEngine::Rgb, cancelled));
}

// Source mode names layers by pixels and RGB, result mode by pixels, Name
// and RGB; each layer holds exactly its colour's pixels.
TEST(SourceAnalysisTest, PictureAnalysesAndLayers)
{
    SmallAnalysis s;
    const PictureAnalysis source = AnalyzeSourcePicture(s.analysis, s.library);
    EXPECT_EQ(source.LayerNames,
              (QStringList{QStringLiteral("2x 190-10-0"), QStringLiteral("1x 0-10-180"), QStringLiteral("5x 250-250-240")}));
    EXPECT_EQ(source.BrickPlacement.at(3, 1).ColourIndex, 1);
    EXPECT_EQ(source.BrickPlacement.at(3, 1).ExtentX, 0);
    EXPECT_EQ(source.PlacedCount.at(0, 0), 2);
    EXPECT_EQ(source.PlacedCount.at(0, 2), 5);

    const PictureAnalysis result = AnalyzeRendered(s.analysis, s.library);
    EXPECT_EQ(result.LayerNames, (QStringList{QStringLiteral("5x White 255-255-255"), QStringLiteral("2x Red 200-0-0"),
                                              QStringLiteral("1x Blue 0-0-200")}));
    EXPECT_EQ(result.usedCount(), 3);

    const std::vector<QImage> layers = ColourLayers(s.analysis.Analysed, source);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].pixel(0, 0), qRgb(190, 10, 0));
    EXPECT_EQ(qAlpha(layers[0].pixel(1, 0)), 0);
    EXPECT_EQ(layers[1].pixel(3, 1), qRgb(0, 10, 180));
    int opaque = 0;
    for (const QImage &layer : layers)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                opaque += qAlpha(layer.pixel(x, y)) == 255;
    EXPECT_EQ(opaque, 8);
}

// Saturation moves colours towards grey and stops there, however strong.
TEST(Preparation, SaturationClampsAtGrey)
{
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgb(200, 100, 50));
    const QImage grey = AdjustSaturation(picture, -100);
    const QImage beyond = AdjustSaturation(picture, -250);
    EXPECT_EQ(beyond.pixel(0, 0), grey.pixel(0, 0));
    EXPECT_EQ(qRed(grey.pixel(0, 0)), qGreen(grey.pixel(0, 0)));
    EXPECT_EQ(qGreen(grey.pixel(0, 0)), qBlue(grey.pixel(0, 0)));
    const QImage more = AdjustSaturation(picture, 80);
    EXPECT_GT(qRed(more.pixel(0, 0)) - qBlue(more.pixel(0, 0)), 150);
}

// The palette conversions end on their palettes: black and white gives two
// colours, grey palettes only greys, a halftone cube of 8 at most 8 colours.
TEST(Preparation, PaletteConversions)
{
    QImage picture(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(x, y, qRgb(x * 8, y * 8, (x + y) * 4));
    for (int d = 0; d < 4; ++d) {
        const auto dither = static_cast<DitherType>(d);
        const QImage bw = ConvertToPalette(picture, PixelFormatMode::BlackWhite, PaletteType::MedianCut, dither);
        EXPECT_EQ(CountUniqueColours(bw), 2) << d;
        const QImage grey = ConvertToPalette(picture, PixelFormatMode::Grayscale, PaletteType::FixedGray4, dither);
        EXPECT_LE(CountUniqueColours(grey), 4) << d;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(qRed(grey.pixel(x, y)), qBlue(grey.pixel(x, y)));
        const QImage cube = ConvertToPalette(picture, PixelFormatMode::OriginalColour, PaletteType::FixedHalftone8, dither);
        EXPECT_LE(CountUniqueColours(cube), 8) << d;
        EXPECT_GE(CountUniqueColours(cube), 4) << d;
    }
    EXPECT_EQ(ConvertToPalette(picture, PixelFormatMode::NoDithering, PaletteType::FixedBW, DitherType::Solid), picture);
}
