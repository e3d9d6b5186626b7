// The colour space conversions: a table of known values, a sweep of random
// colours against skimage and Python's colorsys, and every 24-bit colour
// checked for finite values and a hue in [0, 1).
#include "analysis/colourspaces.h"
#include "support/testhome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

using namespace tegulor;

namespace {

using Space = ColourSpace;

// Builds a fully opaque QRgb from three channels in 0–255 and hands it to ConvertRgb, so every
// test here feeds whole-byte colours and gets three floats back.
std::array<float, 3> convert(Space space, WorkingSpace ws, int r, int g, int b)
{
    return ConvertRgb(qRgb(r, g, b), space, ws);
}

// One row of the known-value table: a label printed on failure, the space and working space, the
// input channels, the expected triple and an absolute tolerance.
struct KnownValue {
    const char *what;
    Space space;
    WorkingSpace ws;
    int r, g, b;
    std::array<double, 3> expected;
    // Absolute and per component; 0 demands an exact match, as the black XYZ, Hunter, HSL and HSV
    // rows do.
    double tolerance;
};

} // namespace

TEST(ColourSpaces, KnownValues)
{
    // HSL and HSV rows use S only; the working space is varied just for the XYZ, Lab and Hunter
    // Lab rows.
    const WorkingSpace S = WorkingSpace::SRgb, A = WorkingSpace::AdobeRgb;
    // White XYZ is expected to give the same triple in both working spaces, yet white Lab is
    // neutral (100, 0, 0) only for Adobe, so these rows pin the reference white each working space
    // brings to Lab. Grey 128 has lightness 128 / 255 = 0.50196, and blue's hue is 240 / 360 =
    // 2/3.
    const KnownValue cases[] = {
        {"black XYZ sRGB", Space::Xyz, S, 0, 0, 0, {0, 0, 0}, 0},
        {"black XYZ Adobe", Space::Xyz, A, 0, 0, 0, {0, 0, 0}, 0},
        {"black Lab sRGB", Space::Lab, S, 0, 0, 0, {0, 0, 0}, 1e-6},
        {"black Lab Adobe", Space::Lab, A, 0, 0, 0, {0, 0, 0}, 1e-6},
        {"black Hunter sRGB", Space::HunterLab, S, 0, 0, 0, {0, 0, 0}, 0},
        {"black Hunter Adobe", Space::HunterLab, A, 0, 0, 0, {0, 0, 0}, 0},
        {"black HSL", Space::Hsl, S, 0, 0, 0, {0, 0, 0}, 0},
        {"black HSV", Space::Hsv, S, 0, 0, 0, {0, 0, 0}, 0},
        {"white XYZ sRGB", Space::Xyz, S, 255, 255, 255, {95.047, 100.0, 108.883}, 1e-3},
        {"white Lab sRGB", Space::Lab, S, 255, 255, 255, {100.0, -2.39, -19.36}, 0.005},
        {"white Hunter sRGB", Space::HunterLab, S, 255, 255, 255, {100.0, -2.48, -18.71}, 0.005},
        {"white XYZ Adobe", Space::Xyz, A, 255, 255, 255, {95.047, 100.0, 108.883}, 1e-3},
        {"white Lab Adobe", Space::Lab, A, 255, 255, 255, {100.0, 0.0, 0.0}, 1e-3},
        {"red HSL", Space::Hsl, S, 255, 0, 0, {0, 1, 0.5}, 1e-6},
        {"blue HSL", Space::Hsl, S, 0, 0, 255, {2.0 / 3.0, 1, 0.5}, 1e-6},
        {"grey 128 HSL", Space::Hsl, S, 128, 128, 128, {0, 0, 0.50196}, 1e-5},
        {"red HSV", Space::Hsv, S, 255, 0, 0, {0, 1, 1}, 1e-6},
    };
    // Each row is checked component by component; the label and the index are streamed into the
    // failure message so a miss names its row.
    for (const KnownValue &c : cases) {
        const auto v = convert(c.space, c.ws, c.r, c.g, c.b);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(v[k], c.expected[k], c.tolerance) << c.what << " component " << k;
    }
}

// The colour value keeps red in the low byte: 0x00332211 gives red 0x11, green 0x22 and blue 0x33,
// and the last two checks convert between this layout and QRgb in both directions.
TEST(ColourSpaces, ColourValueBytes)
{
    EXPECT_EQ(RedOf(0x00332211u), 0x11);
    EXPECT_EQ(GreenOf(0x00332211u), 0x22);
    EXPECT_EQ(BlueOf(0x00332211u), 0x33);
    EXPECT_EQ(ColourValueOf(qRgb(0x11, 0x22, 0x33)), 0x332211u);
    EXPECT_EQ(RgbOfColourValue(0x332211u), qRgb(0x11, 0x22, 0x33));
}

// Several spellings map to each working space; an unknown name gives an empty optional rather than
// a default.
TEST(ColourSpaces, WorkingSpaceNames)
{
    EXPECT_EQ(ParseWorkingSpace(QStringLiteral("sRGB")), WorkingSpace::SRgb);
    EXPECT_EQ(ParseWorkingSpace(QStringLiteral("adobe")), WorkingSpace::AdobeRgb);
    EXPECT_EQ(ParseWorkingSpace(QStringLiteral("AdobeRGB")), WorkingSpace::AdobeRgb);
    EXPECT_FALSE(ParseWorkingSpace(QStringLiteral("prophoto")).has_value());
}

// Every 24-bit colour gives finite values in every space and a hue in [0, 1).
TEST(ColourSpaces, AllColoursFiniteHueInRange)
{
    // A single counter over all 16,777,216 colours, rather than an EXPECT per colour, keeps a
    // failing run to one message.
    long long bad = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                // Lab and Hunter Lab are only required to be finite, in both working spaces.
                for (Space s : {Space::Lab, Space::HunterLab}) {
                    for (WorkingSpace ws : {WorkingSpace::SRgb, WorkingSpace::AdobeRgb}) {
                        const auto v = convert(s, ws, r, g, b);
                        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
                            ++bad;
                    }
                }
                // The range tests are written negated so that a NaN, for which every comparison is
                // false, also counts as bad; the hue is half-open, so a hue of 360° must come back
                // as 0.
                for (Space s : {Space::Hsl, Space::Hsv}) {
                    const auto v = convert(s, WorkingSpace::SRgb, r, g, b);
                    if (!(v[0] >= 0.0f && v[0] < 1.0f) || !(v[1] >= 0.0f && v[1] <= 1.0f)
                        || !(v[2] >= 0.0f && v[2] <= 1.0f))
                        ++bad;
                }
            }
    EXPECT_EQ(bad, 0);
}

// 2000 random colours, converted here and by skimage (xyz2lab on our XYZ with
// the working space's white, rgb2hsv) and colorsys.rgb_to_hls.
TEST(ColourSpaces, SweepAgainstSkimageAndColorsys)
{
    // Holds the data file for the script; QTemporaryDir removes it when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A fixed seed gives the same 2000 colours on every run, so a failure can be reproduced.
    QRandomGenerator random(20261215);
    QByteArray lines;
    for (int i = 0; i < 2000; ++i) {
        const int r = random.bounded(256), g = random.bounded(256), b = random.bounded(256);
        // Each line holds r g b and then 18 values: XYZ and Lab for sRGB, XYZ and Lab for Adobe,
        // then HSL and HSV, in that order, which is the order the script has to read them in.
        QByteArray line = QByteArray::number(r) + ' ' + QByteArray::number(g) + ' ' + QByteArray::number(b);
        // Nine significant digits are enough to carry a float's value to the script without loss.
        for (WorkingSpace ws : {WorkingSpace::SRgb, WorkingSpace::AdobeRgb})
            for (Space s : {Space::Xyz, Space::Lab})
                for (float v : convert(s, ws, r, g, b))
                    line += ' ' + QByteArray::number(v, 'g', 9);
        for (Space s : {Space::Hsl, Space::Hsv})
            for (float v : convert(s, WorkingSpace::SRgb, r, g, b))
                line += ' ' + QByteArray::number(v, 'g', 9);
        lines += line + '\n';
    }
    const QString data = dir.filePath(QStringLiteral("colours.txt"));
    ASSERT_TRUE(tegulor::test::WriteAll(data, lines));

    QProcess python;
    // The interpreter path is fixed, and the script is found through the TEGULOR_ANALYSIS_TEST_DIR
    // macro given at build time.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TEGULOR_ANALYSIS_TEST_DIR "/check_colourspaces.py"), data});
    // Allows up to 120000 ms, two minutes, for the script.
    ASSERT_TRUE(python.waitForFinished(120000));
    const QByteArray out = python.readAllStandardOutput();
    // On a non-zero exit, both the script's stdout and its stderr go into the failure message.
    ASSERT_EQ(python.exitCode(), 0) << out.constData() << python.readAllStandardError().constData();
    // The script's stdout must be one JSON object; its count of 2000 shows that every line was
    // read.
    const QJsonObject errors = QJsonDocument::fromJson(out).object();
    ASSERT_EQ(errors.value(QStringLiteral("count")).toInt(), 2000) << out.constData();
    EXPECT_LT(errors.value(QStringLiteral("lab_srgb")).toDouble(1), 0.01) << out.constData();
    EXPECT_LT(errors.value(QStringLiteral("lab_adobe")).toDouble(1), 0.01) << out.constData();
    // HSL and HSV are held to 1e-5, far tighter than Lab's 0.01.
    EXPECT_LT(errors.value(QStringLiteral("hsl")).toDouble(1), 1e-5) << out.constData();
    EXPECT_LT(errors.value(QStringLiteral("hsv")).toDouble(1), 1e-5) << out.constData();
}
