// Colour matching against a slow literal reference (distances of every
// colour, ShellSortPairs, position 1), the hue term, the nearest enabled
// colour, the comparison pictures, the cartoon reduction, cancel and E035.
#include "core/errorlog.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "core/shellsortpairs.h"
#include "engine/matching/colourmatching.h"
#include "library/bricklibrary.h"

#include "support/colourtables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

using namespace tegulor;

namespace {

using tegulor::test::makeTable;
using tegulor::test::Rgb;

// Random table: components from a coarse set, so that equal distances (and
// even equal colours) are common; about a quarter unticked.
BrickLibrary randomTable(std::mt19937 &rng, int n, int levels)
{
    std::vector<Rgb> colours;
    std::vector<bool> ticked;
    for (int c = 0; c < n; ++c) {
        // Picks one of `levels` evenly spaced values. For example, levels 3 gives steps of 255/2 =
        // 127, so 0, 127 or 254. The max(1, ...) keeps levels 1 from dividing by zero, and then
        // rng() % 1 always yields 0.
        auto level = [&] { return static_cast<int>(rng() % static_cast<unsigned>(levels)) * (255 / std::max(1, levels - 1)); };
        colours.push_back({level(), level(), level()});
        // Each colour is ticked unless rng() % 4 is 0, so about three in four are ticked.
        ticked.push_back(rng() % 4 != 0);
    }
    return makeTable(colours, ticked);
}

// Uses the same level scheme as the table, so picture pixels often equal table colours exactly or
// sit at equal distances from several of them.
QImage randomPicture(std::mt19937 &rng, int w, int h, int levels)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto level = [&] { return static_cast<int>(rng() % static_cast<unsigned>(levels)) * (255 / std::max(1, levels - 1)); };
            image.setPixel(x, y, qRgb(level(), level(), level()));
        }
    return image;
}

// The literal procedure for one stud: positions p = c + 1 get index c + 1 and
// the documented distance; ShellSortPairs; the indices at positions 1..n.
std::vector<int> literalRanking(const BrickLibrary &library, QRgb pixel, bool hue)
{
    const int n = library.ColourCount;
    // Both arrays are 1-based as ShellSortPairs uses them: slot 0 stays 0 and is never read back.
    std::vector<int> values(static_cast<size_t>(n) + 1, 0);
    std::vector<int> indices(static_cast<size_t>(n) + 1, 0);
    for (int c = 0; c < n; ++c) {
        const int p = c + 1;
        indices[static_cast<size_t>(p)] = p;
        // Guards against ColourCount exceeding the colours vector. Unlisted or unticked colours
        // get 100000, which sorts after any real distance: at most 765 by sums plus 127 from the
        // hue term.
        const bool listed = static_cast<int>(library.colours.size()) >= p;
        if (!listed || !library.colours[static_cast<size_t>(c)].Ticked) {
            values[static_cast<size_t>(p)] = 100000;
            continue;
        }
        const LibraryColour &col = library.colours[static_cast<size_t>(c)];
        int d = std::abs(qRed(pixel) - col.Red) + std::abs(qGreen(pixel) - col.Green) + std::abs(qBlue(pixel) - col.Blue);
        if (hue)
            d += HueFactor(pixel, library, c);
        values[static_cast<size_t>(p)] = d;
    }
    // Sorts values ascending and carries the indices along. Ties keep whatever order this sort
    // leaves, so the engine is compared with the sort's position 1 rather than with the lowest
    // index.
    ShellSortPairs(values, indices, n);
    std::vector<int> ranking;
    for (int p = 1; p <= n; ++p)
        ranking.push_back(indices[static_cast<size_t>(p)] - 1);
    return ranking;
}

// qRgb sets alpha to 255, matching what pixel() returns for the RGB32 pictures used here.
QRgb colourOf(const BrickLibrary &library, int c)
{
    const LibraryColour &col = library.colours[static_cast<size_t>(c)];
    return qRgb(col.Red, col.Green, col.Blue);
}

bool logged(const char *code)
{
    // QStringList::contains compares whole elements, so `code` must equal an entire logged line.
    return ErrorLog::instance().lines().contains(QString::fromUtf8(code));
}

// Progress that cancels, or throws, once a number of rows is done.
class StoppingProgress : public Progress {
public:
    StoppingProgress(int rows, bool throwInstead) : m_rows(rows), m_throw(throwInstead) {}
    // The base step runs first, so done() already counts this step. With rows 2, rows 0 and 1
    // finish and cancelling follows the second step; with rows 3 and throwing, the exception
    // leaves right after row 2.
    void step(int count = 1) override
    {
        Progress::step(count);
        if (done() >= m_rows) {
            if (m_throw)
                throw std::runtime_error("stop");
            cancel();
        }
    }

private:
    int m_rows;
    bool m_throw;
};

// The hue in [0, 1) from its plain formula, in real numbers.
double literalHue(int R, int G, int B)
{
    const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    // A grey has no hue; returning 0 here also avoids dividing by d = 0 below.
    if (mx == mn)
        return 0.0;
    const double d = mx - mn;
    double h;
    // When two components tie for the maximum, red wins first and then green; blue is taken only
    // when it alone is largest.
    if (mx == r)
        h = (g - b) / d;
    else if (mx != g)
        h = (r - g) / d + 4;
    else
        h = (b - r) / d + 2;
    // Divides the six sextants down to [0, 1). A negative value, which happens when blue exceeds
    // green under a red maximum, wraps by adding 1.
    h /= 6;
    if (h < 0)
        h += 1;
    return h;
}

} // namespace

// ---------------------------------------------------------------- hue

TEST(HueFactor, GreyAgainstRedIsZero)
{
    const BrickLibrary library = makeTable({{255, 0, 0}});
    // Both grey and pure red have hue byte 0, so their difference is 0 even though the colours are
    // far apart.
    EXPECT_EQ(HueFactor(qRgb(128, 128, 128), library, 0), 0);
    EXPECT_EQ(HueByte(128, 128, 128), 0);
    EXPECT_EQ(HueByte(255, 0, 0), 0);
}

TEST(HueFactor, DistanceWrapsAroundTheCircle)
{
    // Find colours of hue byte 250 and 5.
    QRgb hue250 = 0, hue5 = 0;
    // Scans greens and blues with red fixed at 255; the outer loop stops as soon as both hue bytes
    // have been found.
    for (int g = 0; g < 256 && (!hue250 || !hue5); ++g)
        for (int b = 0; b < 256; ++b) {
            if (!hue250 && HueByte(255, g, b) == 250)
                hue250 = qRgb(255, g, b);
            if (!hue5 && HueByte(255, g, b) == 5)
                hue5 = qRgb(255, g, b);
        }
    ASSERT_NE(hue250, 0u);
    ASSERT_NE(hue5, 0u);
    const BrickLibrary library = makeTable({{qRed(hue5), qGreen(hue5), qBlue(hue5)}});
    // The plain gap is 250 - 5 = 245, but the expected 10 is 255 - 245, the shorter way round. The
    // check runs in both directions.
    EXPECT_EQ(HueFactor(hue250, library, 0), 10);
    const BrickLibrary other = makeTable({{qRed(hue250), qGreen(hue250), qBlue(hue250)}});
    EXPECT_EQ(HueFactor(hue5, other, 0), 10);
}

TEST(HueFactor, HueByteAgreesWithTheRealNumberFormulaAwayFromHalves)
{
    int compared = 0;
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7) {
                const double v = 255.0 * literalHue(r, g, b);
                const double frac = v - std::floor(v);
                // Skips values whose fraction is within 1e-9 of one half, where the two roundings
                // may differ.
                if (std::fabs(frac - 0.5) < 1e-9)
                    continue; // exact halves: the integer form rounds them to even
                ASSERT_EQ(HueByte(r, g, b), Round(v)) << r << "," << g << "," << b;
                ++compared;
            }
    // Makes sure the skip did not empty the comparison: the steps 3, 5 and 7 give 86 x 52 x 37
    // candidates.
    EXPECT_GT(compared, 100000);
    // An exact half: 255 x hue = 0.5 rounds to 0.
    EXPECT_EQ(HueByte(85, 1, 0), 0);   // hue = 1/(6*85): 255 x hue = 0.5
    EXPECT_EQ(HueByte(255, 3, 0), 0);  // 255 x 3/(6*255) = 0.5 -> 0
    EXPECT_EQ(HueByte(85, 3, 0), 2);   // 255 x 3/(6*85) = 1.5 -> 2
}

TEST(HueFactor, ValuesStayWithinHalfTheCircle)
{
    std::mt19937 rng(5);
    for (int i = 0; i < 20000; ++i) {
        // Uses 20000 random table colours and pixels; the factor must stay between 0 and 127.
        const BrickLibrary library = makeTable({{int(rng() % 256), int(rng() % 256), int(rng() % 256)}});
        const int f = HueFactor(qRgb(rng() % 256, rng() % 256, rng() % 256), library, 0);
        ASSERT_GE(f, 0);
        ASSERT_LE(f, 127);
    }
}

// ---------------------------------------------------------------- nearest enabled

TEST(NearestEnabledColour, StartsFromTheSecondColourWhenNothingIsTicked)
{
    const BrickLibrary library = makeTable({{10, 10, 10}, {200, 100, 50}, {0, 0, 255}}, {false, false, false});
    // With nothing ticked, the answer is the colour at index 1, even though index 0 matches
    // exactly.
    EXPECT_EQ(NearestEnabledColour(library, 10, 10, 10), qRgb(200, 100, 50));
    const BrickLibrary single = makeTable({{10, 20, 30}}, {false});
    // A one-colour table with nothing ticked falls back to its only colour, and an empty table
    // gives opaque black.
    EXPECT_EQ(NearestEnabledColour(single, 0, 0, 0), qRgb(10, 20, 30));
    const BrickLibrary empty = makeTable({});
    EXPECT_EQ(NearestEnabledColour(empty, 5, 5, 5), qRgb(0, 0, 0));
}

TEST(NearestEnabledColour, SquaredDistanceLowestIndexWinsTies)
{
    // Colours 0 and 2 are both at squared distance 100 from (50,50,50).
    const BrickLibrary library = makeTable({{60, 50, 50}, {0, 0, 255}, {40, 50, 50}, {50, 50, 50}},
                                           {true, true, true, false});
    // Colour 3 is an exact match but unticked, so it is ignored. Colours 0 and 2 tie, and the
    // lower index, 0, wins.
    EXPECT_EQ(NearestEnabledColour(library, 50, 50, 50), qRgb(60, 50, 50));
    // Squared, not absolute: from (100,100,100), (107,100,100) is 7 away by
    // sums but 49 by squares; (104,104,104) is 12 by sums but 48 by squares.
    const BrickLibrary sq = makeTable({{107, 100, 100}, {104, 104, 104}});
    EXPECT_EQ(NearestEnabledColour(sq, 100, 100, 100), qRgb(104, 104, 104));
    const BrickLibrary far = makeTable({{1, 1, 1}, {255, 255, 255}}, {false, true});
    EXPECT_EQ(NearestEnabledColour(far, 0, 0, 0), qRgb(255, 255, 255)); // 195075 < 196608
}

// ---------------------------------------------------------------- matching

struct RandomCase {
    // name becomes the test's suffix. tableLevels and pictureLevels set how coarse the random
    // components are, and hue turns the hue term on for both the engine and the reference.
    const char *name;
    unsigned seed;
    int colours;
    int tableLevels;
    int pictureLevels;
    bool hue;
};

class MatchAgainstLiteral : public ::testing::TestWithParam<RandomCase> {};

TEST_P(MatchAgainstLiteral, SameWinnerForEveryStud)
{
    const RandomCase c = GetParam();
    std::mt19937 rng(c.seed);
    // Runs 12 rounds per case, each with a fresh table and a picture from 1..40 by 1..30.
    for (int round = 0; round < 12; ++round) {
        const BrickLibrary library = randomTable(rng, c.colours, c.tableLevels);
        const int w = 1 + static_cast<int>(rng() % 40);
        const int h = 1 + static_cast<int>(rng() % 30);
        const QImage source = randomPicture(rng, w, h, c.pictureLevels);
        // MatchColours overwrites the picture with the matched colours, so `source` keeps the
        // original pixels for the reference ranking.
        QImage picture = source;
        MosaicState state;
        Progress progress;
        const MatchOutcome outcome = MatchColours(picture, library, c.hue, state, progress);
        ASSERT_FALSE(outcome.failed);
        ASSERT_EQ(state.MosaicGrid.width(), w);
        ASSERT_EQ(state.MosaicGrid.height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb pixel = source.pixel(x, y);
                const int expected = literalRanking(library, pixel, c.hue).front();
                ASSERT_EQ(state.MosaicGrid[x][y], expected) << c.name << " round " << round << " at " << x << "," << y;
                // Each pixel is replaced by the winning colour's RGB, with alpha 255.
                ASSERT_EQ(picture.pixel(x, y), colourOf(library, expected));
            }
        // Progress advances once per row, so done() ends equal to the height.
        EXPECT_EQ(progress.done(), h);
    }
}

// With 3 levels only 27 distinct colours exist, so the 40-colour table must repeat colours.
// Repeated colours and equal distances exercise tie order, while the 32-level cases check fine
// distinctions.
INSTANTIATE_TEST_SUITE_P(
    RandomPicturesAndTables, MatchAgainstLiteral,
    ::testing::Values(RandomCase{"small_table_many_ties", 1, 5, 3, 3, false},
                      RandomCase{"thirteen_colours", 2, 13, 3, 5, false},
                      RandomCase{"forty_colours", 3, 40, 3, 4, false},
                      RandomCase{"table_of_150", 4, 150, 4, 6, false},
                      RandomCase{"table_of_150_hue", 5, 150, 4, 6, true},
                      RandomCase{"fine_levels_hue", 6, 60, 32, 64, true},
                      RandomCase{"fine_levels", 7, 200, 32, 256, false},
                      RandomCase{"single_colour", 8, 1, 2, 4, false},
                      RandomCase{"two_colours_hue", 9, 2, 2, 3, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MatchColours, EveryColourUntickedTakesTheSortsPositionOne)
{
    // Every distance is 100000; the sort moves nothing.
    for (int n : {1, 2, 4, 5, 13, 14, 40, 150}) {
        std::vector<Rgb> colours;
        for (int c = 0; c < n; ++c)
            colours.push_back({c + 1, 2 * c + 1, 3});
        const BrickLibrary library = makeTable(colours, std::vector<bool>(static_cast<size_t>(n), false));
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(qRgb(1, 2, 3));
        MosaicState state;
        Progress progress;
        MatchColours(picture, library, false, state, progress);
        const int expected = literalRanking(library, qRgb(1, 2, 3), false).front();
        // Checks the last stud, (2, 1), after all rows of the 3 x 2 picture.
        EXPECT_EQ(state.MosaicGrid[2][1], expected) << n;
        EXPECT_EQ(expected, 0); // equal values never move
    }
}

TEST(MatchColours, ConvertsOtherPictureFormats)
{
    const BrickLibrary library = makeTable({{250, 0, 0}, {0, 0, 250}});
    // RGB888 input must give the same grid and recoloured pixels as RGB32.
    QImage picture(2, 1, QImage::Format_RGB888);
    picture.setPixel(0, 0, qRgb(200, 10, 10));
    picture.setPixel(1, 0, qRgb(10, 10, 200));
    MosaicState state;
    Progress progress;
    MatchColours(picture, library, false, state, progress);
    EXPECT_EQ(state.MosaicGrid[0][0], 0);
    EXPECT_EQ(state.MosaicGrid[1][0], 1);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(250, 0, 0));
}

TEST(MatchColours, ComparisonPicturesHoldTheSecondThirdAndFourthNearest)
{
    std::mt19937 rng(11);
    // Includes tables smaller than four colours.
    for (int n : {1, 3, 4, 7, 150}) {
        const BrickLibrary library = randomTable(rng, n, 4);
        const QImage source = randomPicture(rng, 17, 9, 5);
        QImage picture = source;
        MosaicState state;
        Progress progress;
        ComparisonPictures comparison;
        MatchColours(picture, library, true, state, progress, &comparison);
        ASSERT_EQ(comparison.Second.size(), source.size());
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const std::vector<int> ranking = literalRanking(library, source.pixel(x, y), true);
                // Clamps the position to n. For n = 1, every comparison picture holds the only
                // colour; for n = 3, Fourth repeats the third nearest.
                auto at = [&](int position) { return ranking[static_cast<size_t>(std::min(position, n) - 1)]; };
                ASSERT_EQ(state.MosaicGrid[x][y], at(1));
                ASSERT_EQ(comparison.Second.pixel(x, y), colourOf(library, at(2)));
                ASSERT_EQ(comparison.Third.pixel(x, y), colourOf(library, at(3)));
                ASSERT_EQ(comparison.Fourth.pixel(x, y), colourOf(library, at(4)));
            }
    }
}

TEST(MatchColours, CancelSkipsTheRemainingRows)
{
    const BrickLibrary library = makeTable({{200, 200, 200}, {20, 20, 20}});
    QImage picture(4, 6, QImage::Format_RGB32);
    picture.fill(qRgb(30, 30, 30));
    MosaicState state;
    // Four columns by six rows, all nearest to colour 1. The cancel after the second row means
    // rows 0 and 1 are matched and row 2 onward keeps its input.
    StoppingProgress progress(2, false);
    const MatchOutcome outcome = MatchColours(picture, library, false, state, progress);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(picture.pixel(0, 1), qRgb(20, 20, 20));
    EXPECT_EQ(state.MosaicGrid[0][1], 1);
    EXPECT_EQ(picture.pixel(0, 2), qRgb(30, 30, 30)); // untouched
    // Unmatched rows read 0 in the grid.
    EXPECT_EQ(state.MosaicGrid[0][2], 0);
}

TEST(MatchColours, ErrorLogsE035AndKeepsWhatWasMatched)
{
    ErrorLog::instance().reset();
    const BrickLibrary library = makeTable({{200, 200, 200}, {20, 20, 20}});
    QImage picture(4, 6, QImage::Format_RGB32);
    picture.fill(qRgb(30, 30, 30));
    MosaicState state;
    // Throws after the third row's step: rows 0 to 2 stay matched, and row 3 keeps its input
    // colour.
    StoppingProgress progress(3, true);
    const MatchOutcome outcome = MatchColours(picture, library, false, state, progress);
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(logged(LogCode::E035));
    EXPECT_EQ(picture.pixel(3, 2), qRgb(20, 20, 20));
    EXPECT_EQ(state.MosaicGrid[3][2], 1);
    EXPECT_EQ(picture.pixel(0, 3), qRgb(30, 30, 30));

    ErrorLog::instance().reset();
    const BrickLibrary empty = makeTable({});
    QImage other(2, 2, QImage::Format_RGB32);
    other.fill(qRgb(1, 2, 3));
    Progress plain;
    EXPECT_TRUE(MatchColours(other, empty, false, state, plain).failed);
    // After the reset, the empty table logs exactly one line, so nothing else was logged.
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E035")});
}

TEST(MatchColours, RemembersEachDistinctColourOnce)
{
    const BrickLibrary library = makeTable({{200, 200, 200}, {20, 20, 20}, {100, 0, 0}});
    QImage picture(50, 50, QImage::Format_RGB32);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 3, y % 4, 9));
    MosaicState state;
    Progress progress;
    const MatchOutcome outcome = MatchColours(picture, library, false, state, progress);
    EXPECT_EQ(outcome.distinctColours, 12);
}

// ---------------------------------------------------------------- cartoon colours

namespace {

// The cartoon reduction written out literally.
QImage literalPoster(const QImage &matched, const Grid<int> &grid, const BrickLibrary &library, int posterEdit)
{
    const int n = library.ColourCount;
    // Counts how many studs use each colour, indexed by colour + 1.
    std::vector<int> counts(static_cast<size_t>(n) + 1, 0);
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            counts[static_cast<size_t>(grid[x][y]) + 1] += 1;
    std::vector<int> work = counts, order(static_cast<size_t>(n) + 1);
    for (int p = 1; p <= n; ++p)
        order[static_cast<size_t>(p)] = p;
    // Sorts the usage counts ascending with their 1-based colour positions, least used first.
    ShellSortPairs(work, order, n);
    // Drops the k = n - posterEdit least used colours. When posterEdit is n or more, k is 0 or
    // below and nothing is dropped.
    const int k = n - posterEdit;
    for (int p = 1; p <= k; ++p)
        counts[static_cast<size_t>(order[static_cast<size_t>(p)])] = 0;
    QImage out = matched;
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x) {
            // A stud whose colour kept a count of 1 or more is left as matched.
            if (counts[static_cast<size_t>(grid[x][y]) + 1] >= 1)
                continue;
            // Distances are measured from the already matched pixel, not from the original
            // picture.
            const QRgb px = matched.pixel(x, y);
            std::vector<int> v(static_cast<size_t>(n) + 1), ix(static_cast<size_t>(n) + 1);
            for (int c = 0; c < n; ++c) {
                ix[static_cast<size_t>(c) + 1] = c + 1;
                const LibraryColour &col = library.colours[static_cast<size_t>(c)];
                // Dropped and never-used colours get 100000, so position 1 after the sort is the
                // nearest kept colour by summed absolute differences.
                v[static_cast<size_t>(c) + 1] = counts[static_cast<size_t>(c) + 1] >= 1
                    ? std::abs(qRed(px) - col.Red) + std::abs(qGreen(px) - col.Green) + std::abs(qBlue(px) - col.Blue)
                    : 100000;
            }
            ShellSortPairs(v, ix, n);
            out.setPixel(x, y, colourOf(library, ix[1] - 1));
        }
    return out;
}

} // namespace

TEST(ReduceToPosterColours, AgreesWithTheLiteralProcedure)
{
    std::mt19937 rng(99);
    for (int round = 0; round < 20; ++round) {
        const int n = 3 + static_cast<int>(rng() % 40);
        const BrickLibrary library = randomTable(rng, n, 5);
        QImage picture = randomPicture(rng, 25, 19, 7);
        MosaicState state;
        Progress progress;
        MatchColours(picture, library, false, state, progress);
        const Grid<int> before = state.MosaicGrid;
        // posterEdit is from 1 to 10, while n is from 3 to 42, so some rounds drop nothing and
        // others drop most colours.
        const int posterEdit = 1 + static_cast<int>(rng() % 10);
        const QImage expected = literalPoster(picture, state.MosaicGrid, library, posterEdit);
        ASSERT_FALSE(ReduceToPosterColours(picture, library, posterEdit, state, progress).failed);
        ASSERT_EQ(picture, expected) << "round " << round;
        // The grid keeps the first match.
        EXPECT_EQ(state.MosaicGrid, before); // the grid keeps the first match
    }
}

TEST(ReduceToPosterColours, MoreColoursThanTheTableLeavesThePictureUnchanged)
{
    std::mt19937 rng(3);
    const BrickLibrary library = randomTable(rng, 6, 5);
    QImage picture = randomPicture(rng, 20, 20, 9);
    MosaicState state;
    Progress progress;
    MatchColours(picture, library, false, state, progress);
    const QImage matched = picture;
    // Keeping 25 of 6 colours gives k below 0, so no stud changes.
    ReduceToPosterColours(picture, library, 25, state, progress);
    EXPECT_EQ(picture, matched);
}

TEST(ReduceToPosterColours, KeepsOnlyTheMostUsedColours)
{
    // Three colours used by 6, 3 and 1 studs; keep 2.
    const BrickLibrary library = makeTable({{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {240, 10, 0}});
    QImage picture(10, 1, QImage::Format_RGB32);
    for (int x = 0; x < 10; ++x)
        picture.setPixel(x, 0, x < 6 ? qRgb(250, 0, 0) : x < 9 ? qRgb(0, 250, 0) : qRgb(240, 10, 0));
    MosaicState state;
    Progress progress;
    MatchColours(picture, library, false, state, progress);
    // (240, 10, 0) matches colour 3 exactly, rather than colour 0 at distance 20.
    EXPECT_EQ(state.MosaicGrid[9][0], 3);
    ReduceToPosterColours(picture, library, 2, state, progress);
    // The counts are 6, 3, 0 and 1. Keeping 2 drops colours 2 and 3. Stud 9 is 20 away from colour
    // 0 and 480 from colour 1, so it takes colour 0.
    EXPECT_EQ(picture.pixel(9, 0), qRgb(250, 0, 0)); // moved to the nearest kept colour
    EXPECT_EQ(picture.pixel(7, 0), qRgb(0, 250, 0));
    EXPECT_EQ(state.MosaicGrid[9][0], 3);
}
