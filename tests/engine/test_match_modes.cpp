// The colour modes before matching: error diffusion (by hand and against a
// literal reference), the dither mix, grey, the two automatic black-and-white
// thresholds, the dithered modes, the "tmp~.png" round trip and E024, the
// reduction to a number of colours and the whole matching tail.
#include "core/errorlog.h"
#include "core/options.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "engine/matching/colourmatching.h"
#include "engine/matching/colourmodes.h"
#include "engine/matching/colourreduction.h"
#include "engine/matching/preparedmatching.h"
#include "library/bricklibrary.h"
#include "support/testhome.h"

#include "support/colourtables.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <random>
#include <vector>

using namespace tegulor;

namespace {

using tegulor::test::makeTable;
using tegulor::test::Rgb;

// Builds an RGB32 picture from rows of grey levels, one level copied into all three channels. The
// width is taken from the first row, so every row must be at least that long.
QImage greyPicture(const std::vector<std::vector<int>> &rows)
{
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(rows.front().size());
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

// Reads the red channel only, which stands for the grey level on pictures whose three channels are
// equal, such as those from greyPicture or from the grey modes.
int grey(const QImage &image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

// Error diffusion written out literally: a copy worked in place, rows 1
// to H-2, columns 1 to W-2; q nearest; per channel red, green, blue the error
// goes to the four neighbours, each term rounded, each sum clamped. The frame
// of the result keeps the picture's own colours.
QImage literalErrorDiffuse(const QImage &picture, const BrickLibrary &library)
{
    const int w = picture.width(), h = picture.height();
    // Working copy as plain ints, one array per pixel in row-major order (index y·w + x). Every
    // value stays within 0..255 because each added term is clamped where it lands.
    std::vector<std::array<int, 3>> c(static_cast<size_t>(w) * h);
    auto at = [&](int x, int y) -> std::array<int, 3> & { return c[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = picture.pixel(x, y);
            at(x, y) = {qRed(p), qGreen(p), qBlue(p)};
        }
    // Only inner pixels are quantised, so each of the four neighbours written below lies inside
    // the picture. A picture less than 3 wide or high has no inner pixel and comes back unchanged.
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x) {
            const auto old = at(x, y);
            // The nearest colour is chosen from the value as it stands now, with the error already
            // carried in from the pixels to the left and from the row above.
            const QRgb q = NearestEnabledColour(library, old[0], old[1], old[2]);
            const int qc[3] = {qRed(q), qGreen(q), qBlue(q)};
            for (int ch = 0; ch < 3; ++ch) {
                // The error is taken per channel before the pixel is overwritten with the chosen
                // colour, so it always measures old minus chosen.
                const int e = old[static_cast<size_t>(ch)] - qc[ch];
                at(x, y)[static_cast<size_t>(ch)] = qc[ch];
                auto add = [&](int xx, int yy, double f) {
                    int &v = at(xx, yy)[static_cast<size_t>(ch)];
                    // Each neighbour's term is rounded on its own and then clamped, not summed
                    // first. Round takes halves to even, as the test on rounding relies on.
                    v = std::clamp(v + Round(e * f), 0, 255);
                };
                // Right neighbour 7/16, lower-left 3/16, below 5/16, lower-right 1/16 of the
                // error. The order matters only through clamping, which happens after each
                // addition.
                add(x + 1, y, 7.0 / 16);
                add(x - 1, y + 1, 3.0 / 16);
                add(x, y + 1, 5.0 / 16);
                add(x + 1, y + 1, 1.0 / 16);
            }
        }
    // The output starts as the converted picture, so the frame keeps its original colours. Only
    // the inner pixels are replaced from the working copy.
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x)
            out.setPixel(x, y, qRgb(at(x, y)[0], at(x, y)[1], at(x, y)[2]));
    return out;
}

// True when the process-wide ErrorLog holds a line equal to the code. Tests that use it reset the
// log first, so entries from earlier tests do not count.
bool logged(const char *code)
{
    return ErrorLog::instance().lines().contains(QString::fromUtf8(code));
}

// Counts distinct pixel values. The alpha bits are part of each value, and RGB32 pictures keep
// them opaque.
int distinctColours(const QImage &image)
{
    QSet<QRgb> set;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            set.insert(image.pixel(x, y));
    return static_cast<int>(set.size());
}

} // namespace

// ---------------------------------------------------------------- error diffusion

TEST(ErrorDiffuse, ThreeByThreeChangesOnlyTheCentre)
{
    // Nearest-colour distances from 100: 10 to grey 90, 20 to grey 120, and much more to the red.
    // So the centre becomes 90, and its error lands only on frame pixels, which are never written
    // back.
    const BrickLibrary library = makeTable({{200, 0, 0}, {90, 90, 90}, {120, 120, 120}});
    const QImage picture = greyPicture({{30, 40, 50}, {60, 100, 70}, {80, 90, 110}});
    Progress progress;
    const QImage out = ErrorDiffuse(picture, library, progress);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1)
                EXPECT_EQ(out.pixel(x, y), qRgb(90, 90, 90));
            else
                EXPECT_EQ(out.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
        }
}

TEST(ErrorDiffuse, CarriedErrorDecidesTheNextPixel)
{
    // (1,1) = 100 -> 90, error 10; (2,1) gets Round(4.375) = 4: 104 -> 108,
    // which is nearer 120 than 90. Without the error it would become 90.
    const BrickLibrary library = makeTable({{200, 0, 0}, {90, 90, 90}, {120, 120, 120}});
    // A 4×3 picture has exactly two inner pixels, (1,1) and (2,1), both in the single inner row.
    const QImage picture = greyPicture({{0, 0, 0, 0}, {0, 100, 104, 0}, {0, 0, 0, 0}});
    Progress progress;
    const QImage out = ErrorDiffuse(picture, library, progress);
    EXPECT_EQ(grey(out, 1, 1), 90);
    EXPECT_EQ(grey(out, 2, 1), 120);
    EXPECT_EQ(grey(out, 3, 1), 0); // the frame keeps its colour
    // One inner row and a progress count of 1 after the run.
    EXPECT_EQ(progress.done(), 1);
}

TEST(ErrorDiffuse, EachTermRoundsHalvesToEven)
{
    // Greys 100 and 200 ticked.
    // (1,1) 108 -> 100, error 8: right +4 (3.5), lower +2 (2.5), lower-right +0 (0.5).
    // (2,1) 100+4 = 104 -> 100, error 4: lower-left +1 (0.75), lower +1 (1.25).
    // (1,2) 147+2+1 = 150: equally far from 100 and 200, the lower index (100)
    //       wins; error 50: right +22 (21.875).
    // (2,2) 128+0+1+22 = 151 -> 200.
    // Rounding halves up would give (1,2) 151 -> 200 and (2,2) 109 -> 100.
    const BrickLibrary library = makeTable({{100, 100, 100}, {200, 200, 200}, {5, 5, 5}}, {true, true, false});
    const QImage picture = greyPicture({{0, 0, 0, 0}, {0, 108, 100, 0}, {0, 147, 128, 0}, {0, 0, 0, 0}});
    Progress progress;
    const QImage out = ErrorDiffuse(picture, library, progress);
    EXPECT_EQ(grey(out, 1, 1), 100);
    EXPECT_EQ(grey(out, 2, 1), 100);
    EXPECT_EQ(grey(out, 1, 2), 100);
    EXPECT_EQ(grey(out, 2, 2), 200);
    // The same case must also agree pixel for pixel with the literal reference procedure.
    EXPECT_EQ(out, literalErrorDiffuse(picture, library));
}

TEST(ErrorDiffuse, AgreesWithTheLiteralProcedureIncludingClamping)
{
    // A fixed seed keeps the 60 rounds the same on every run.
    std::mt19937 rng(8);
    for (int round = 0; round < 60; ++round) {
        std::vector<Rgb> colours;
        std::vector<bool> ticked;
        // Between 1 and 12 colours, about a third of them unticked.
        const int n = 1 + static_cast<int>(rng() % 12);
        for (int c = 0; c < n; ++c) {
            colours.push_back({int(rng() % 256), int(rng() % 256), int(rng() % 256)});
            ticked.push_back(rng() % 3 != 0);
        }
        const BrickLibrary library = makeTable(colours, ticked);
        // Sizes from 1 to 20 include pictures under 3 wide or high, which both procedures must
        // return unchanged.
        const int w = 1 + static_cast<int>(rng() % 20), h = 1 + static_cast<int>(rng() % 20);
        QImage picture(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) // extremes: big errors that need clamping
                picture.setPixel(x, y, qRgb(rng() % 2 ? 255 : int(rng() % 256), rng() % 2 ? 0 : int(rng() % 256), int(rng() % 256)));
        Progress progress;
        ASSERT_EQ(ErrorDiffuse(picture, library, progress), literalErrorDiffuse(picture, library)) << round;
    }
}

TEST(ErrorDiffuse, CancelStopsAfterTheRowInHand)
{
    const BrickLibrary library = makeTable({{100, 100, 100}, {200, 200, 200}});
    QImage picture(6, 6, QImage::Format_RGB32);
    // Every pixel is 120, between the two greys, so any pixel that did get processed would change.
    picture.fill(qRgb(120, 120, 120));
    Progress progress;
    // With the cancel set before the call, the result equals the input: no diffused pixel reaches
    // the output.
    progress.cancel();
    EXPECT_EQ(ErrorDiffuse(picture, library, progress), picture);
}

// ---------------------------------------------------------------- dither mix

TEST(MixDithered, OpacityFromDithMix)
{
    QImage top(1, 1, QImage::Format_RGB32), bottom(1, 1, QImage::Format_RGB32);
    top.fill(qRgb(255, 100, 0));
    bottom.fill(qRgb(0, 100, 255));
    // At 100 the top picture replaces the bottom one; at 0 the bottom one shows unchanged.
    EXPECT_EQ(MixDithered(top, bottom, 100).pixel(0, 0), qRgb(255, 100, 0));
    EXPECT_EQ(MixDithered(top, bottom, 0).pixel(0, 0), qRgb(0, 100, 255));
    // 50 -> Round(127.5) = 128 of 255.
    EXPECT_EQ(MixDithered(top, bottom, 50).pixel(0, 0), qRgb(128, 100, 127));
}

// ---------------------------------------------------------------- grey and black and white

TEST(ColourModes, GreyUsesLumaWeights)
{
    // The factors behind the values are 0.299, 0.587 and 0.114 of 255, each rounded.
    EXPECT_EQ(GreyLevel(qRgb(255, 0, 0)), 76);   // 76.245
    EXPECT_EQ(GreyLevel(qRgb(0, 255, 0)), 150);  // 149.685
    EXPECT_EQ(GreyLevel(qRgb(0, 0, 255)), 29);   // 29.07
    // The weights sum to 1, so a pixel with three equal channels keeps its level.
    EXPECT_EQ(GreyLevel(qRgb(200, 200, 200)), 200);
}

TEST(ColourModes, ThresholdsOnTwoSpikes)
{
    std::array<long long, 256> h{};
    h[50] = 1000;
    h[200] = 1000;
    // Any split from 50 up to 199 separates the two spikes equally well, and the first such level
    // is returned.
    EXPECT_EQ(OtsuThreshold(h), 50);    // every split between the spikes is as good: the first
    EXPECT_EQ(TriangleThreshold(h), 52); // just past the peak, towards the far tail
    // A single occupied level gives nothing to split, and both thresholds then fall back to 127.
    std::array<long long, 256> flat{};
    flat[90] = 10;
    EXPECT_EQ(OtsuThreshold(flat), 127);
    EXPECT_EQ(TriangleThreshold(flat), 127);
}

// One parameter set: a readable name, the colour mode under test, the centre levels of the dark
// and light groups, and the share of dark pixels.
struct BimodalCase {
    const char *name;
    int mode;
    int dark, light, darkShare; // percent of dark pixels
};

class BimodalThreshold : public ::testing::TestWithParam<BimodalCase> {};

TEST_P(BimodalThreshold, DarkTurnsBlackLightTurnsWhite)
{
    const BimodalCase c = GetParam();
    std::mt19937 rng(17);
    QImage picture(40, 30, QImage::Format_RGB32);
    std::vector<bool> isDark;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Each pixel is drawn dark with chance darkShare percent. isDark records the drawn
            // group so the result can be checked pixel by pixel.
            const bool dark = static_cast<int>(rng() % 100) < c.darkShare;
            const int base = dark ? c.dark : c.light;
            // A spread of ±10 keeps the groups well apart, e.g. 30..50 against 170..190, so any
            // threshold between them classifies every pixel as drawn.
            const int v = std::clamp(base + static_cast<int>(rng() % 21) - 10, 0, 255);
            picture.setPixel(x, y, qRgb(v, v, v));
            isDark.push_back(dark);
        }
    // The table's dark colour is 1,1,1, yet the expected black below is 0,0,0: these modes write
    // pure black and white, not the nearest table colour.
    const BrickLibrary library = makeTable({{1, 1, 1}, {255, 255, 255}});
    QTemporaryDir temp;
    Progress progress;
    ApplyColourMode(picture, c.mode, 100, library, temp.path(), progress);
    size_t i = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x, ++i)
            ASSERT_EQ(picture.pixel(x, y), isDark[i] ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << "," << y;
}

// Each threshold mode is run with dark shares of 20, 50 and 80 percent. The lambda turns each
// case's name into the test name.
INSTANTIATE_TEST_SUITE_P(Modes, BimodalThreshold,
                         ::testing::Values(BimodalCase{"otsu_even", BlackWhiteAuto, 50, 200, 50},
                                           BimodalCase{"otsu_mostly_light", BlackWhiteAuto, 40, 180, 20},
                                           BimodalCase{"otsu_mostly_dark", BlackWhiteAuto, 90, 230, 80},
                                           BimodalCase{"triangle_even", BlackWhiteMax, 50, 200, 50},
                                           BimodalCase{"triangle_mostly_light", BlackWhiteMax, 40, 180, 20},
                                           BimodalCase{"triangle_mostly_dark", BlackWhiteMax, 90, 230, 80}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ColourModes, DitheredBlackWhiteKeepsTheMeanLevel)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    // Level 64 should come out white on about 64/255 ≈ 25 % of the 4096 pixels, within two points.
    picture.fill(qRgb(64, 64, 64));
    const QImage out = ToDitheredBlackWhite(picture);
    int white = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb p = out.pixel(x, y);
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
            white += p == qRgb(255, 255, 255) ? 1 : 0;
        }
    EXPECT_NEAR(white / 4096.0, 64.0 / 255.0, 0.02);
}

// Red and green vary across the picture while blue is fixed, so a result with equal channels shows
// that it was made grey.
TEST(ColourModes, DitheredGreyUsesSixteenLevels)
{
    QImage picture(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.setPixel(x, y, qRgb(x * 8, y * 8, 100));
    const QImage out = ToDitheredGrey(picture);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = out.pixel(x, y);
            ASSERT_EQ(qRed(p), qGreen(p));
            // Multiples of 17 from 0 to 255 are exactly sixteen levels (255 / 15 = 17).
            ASSERT_EQ(qRed(p) % 17, 0);
        }
}

// ---------------------------------------------------------------- ApplyColourMode

TEST(ApplyColourMode, FullColourLeavesThePictureAndWritesNoFile)
{
    QTemporaryDir temp;
    const BrickLibrary library = makeTable({{10, 10, 10}, {250, 250, 250}});
    QImage picture = greyPicture({{1, 2}, {3, 4}});
    const QImage before = picture;
    Progress progress;
    ApplyColourMode(picture, FullColour, 100, library, temp.path(), progress);
    EXPECT_EQ(picture, before);
    // Full colour skips the temporary file that the other modes write.
    EXPECT_FALSE(QFile::exists(temp.filePath(QStringLiteral("tmp~.png"))));
}

TEST(ApplyColourMode, ColourDitheredChangesOnlyTheCentreOfThreeByThree)
{
    QTemporaryDir temp;
    const BrickLibrary library = makeTable({{200, 0, 0}, {90, 90, 90}, {120, 120, 120}});
    QImage picture = greyPicture({{30, 40, 50}, {60, 100, 70}, {80, 90, 110}});
    const QImage before = picture;
    Progress progress;
    ErrorLog::instance().reset();
    ApplyColourMode(picture, ColourDithered, 100, library, temp.path(), progress);
    // The dithered mode writes its result as tmp~.png in the given folder and reads it back as
    // RGB32.
    EXPECT_TRUE(QFile::exists(temp.filePath(QStringLiteral("tmp~.png"))));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(picture.pixel(x, y), x == 1 && y == 1 ? qRgb(90, 90, 90) : before.pixel(x, y));
    // An empty log shows that the file round trip reported no error.
    EXPECT_TRUE(ErrorLog::instance().lines().isEmpty());
}

TEST(ApplyColourMode, DitherMixBlendsTheDitheredPictureOverTheOriginal)
{
    QTemporaryDir temp;
    const BrickLibrary library = makeTable({{200, 0, 0}, {90, 90, 90}, {120, 120, 120}});
    QImage picture = greyPicture({{30, 40, 50}, {60, 100, 70}, {80, 90, 110}});
    Progress progress;
    // A DithMix of 50 blends the dithered picture half over the original, with the same 128-of-255
    // weight as the MixDithered test.
    ApplyColourMode(picture, ColourDithered, 50, library, temp.path(), progress);
    // Round((90 x 128 + 100 x 127) / 255) = Round(95.02) = 95
    EXPECT_EQ(picture.pixel(1, 1), qRgb(95, 95, 95));
    // Frame pixels are the same in both pictures, so the blend leaves them as they were.
    EXPECT_EQ(picture.pixel(0, 0), qRgb(30, 30, 30));
}

TEST(ApplyColourMode, GreyModesGiveGreyPictures)
{
    QTemporaryDir temp;
    const BrickLibrary library = makeTable({{10, 10, 10}, {250, 250, 250}});
    // Every mode except full colour and colour dithering is tried on one picture whose three
    // channels differ.
    for (int mode : {Grayscale, BlackWhiteAuto, BlackWhiteMax, BlackWhiteDithered, GrayscaleDithered}) {
        QImage picture(16, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                picture.setPixel(x, y, qRgb(x * 16, 255 - y * 30, (x * y) % 256));
        Progress progress;
        ApplyColourMode(picture, mode, 100, library, temp.path(), progress);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = picture.pixel(x, y);
                ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << mode;
                // Only the two black-and-white modes and black-and-white dithering must end at
                // exactly 0 or 255.
                if (mode != Grayscale && mode != GrayscaleDithered) {
                    ASSERT_TRUE(qRed(p) == 0 || qRed(p) == 255) << mode;
                }
            }
    }
}

TEST(ApplyColourMode, UnwritableTempFolderLogsE024AndKeepsTheResult)
{
    QTemporaryDir temp;
    // A file where the folder should be: nothing can be written below it.
    const QString blocker = temp.filePath(QStringLiteral("not_a_folder"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    const BrickLibrary library = makeTable({{10, 10, 10}, {250, 250, 250}});
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    ErrorLog::instance().reset();
    Progress progress;
    // Grey mode also writes the temporary file, so the failure shows up here.
    ApplyColourMode(picture, Grayscale, 100, library, blocker + QStringLiteral("/sub"), progress);
    EXPECT_TRUE(logged(LogCode::E024));
    // Despite E024 the grey conversion stands. The levels are GreyLevel of pure red (76) and pure
    // blue (29).
    EXPECT_EQ(picture.pixel(0, 0), qRgb(76, 76, 76));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(29, 29, 29));
}

// ---------------------------------------------------------------- reduction to N colours

TEST(ReduceToColourCount, AtMostTheAskedNumberOfColours)
{
    // A real photograph, scaled down to keep the run short.
    QImage picture(tegulor::test::TestData(QStringLiteral("pictures/astronaut.png")));
    ASSERT_FALSE(picture.isNull());
    picture = picture.scaled(64, 64).convertToFormat(QImage::Format_RGB32);
    for (int n : {3, 8, 40}) {
        QImage reduced = picture;
        // Each count must succeed, keep the size, and leave between 2 and n distinct colours.
        ASSERT_TRUE(ReduceToColourCount(reduced, n));
        EXPECT_EQ(reduced.size(), picture.size());
        EXPECT_LE(distinctColours(reduced), n);
        EXPECT_GE(distinctColours(reduced), 2);
    }
}

TEST(ReduceToColourCount, FewerThanThreeGivesBlackAndWhite)
{
    QImage picture(tegulor::test::TestData(QStringLiteral("pictures/astronaut.png")));
    picture = picture.scaled(48, 48).convertToFormat(QImage::Format_RGB32);
    // Asking for 2 colours gives pure black and white, not table colours.
    ASSERT_TRUE(ReduceToColourCount(picture, 2));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
        }
}

// ---------------------------------------------------------------- the whole tail

TEST(MatchPreparedPicture, RunsTheStepsInOrderAndSetsTheStudPicture)
{
    QTemporaryDir temp;
    // Five table colours: three primaries, a mid grey and white.
    const BrickLibrary library = makeTable({{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {128, 128, 128}, {250, 250, 250}});
    QImage picture(tegulor::test::TestData(QStringLiteral("pictures/astronaut.png")));
    picture = picture.scaled(32, 24).convertToFormat(QImage::Format_RGB32);
    Options options;
    // With these options the stud picture must end with at most two colours, even though ColLimit
    // is 6.
    options.CBLimit = true;
    options.ColLimit = 6;
    options.CBCartoon = true;
    options.PosterEdit = 2;
    MosaicState state;
    Progress progress;
    const MatchOutcome outcome = MatchPreparedPicture(picture, options, library, state, temp.path(), progress);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(state.StudPicture.size(), QSize(32, 24));
    EXPECT_LE(distinctColours(state.StudPicture), 2);
    // The mosaic grid takes its width from the 32-stud-wide picture.
    EXPECT_EQ(state.MosaicGrid.width(), 32);
}
