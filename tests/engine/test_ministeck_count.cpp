// Sets and strips of a Ministeck mosaic: pieces per set, the rounding of
// Round(x + 0.5) with halves to even, the strips for the 1x1 pieces, the
// prices as typed.
#include "engine/mosaicstate.h"
#include "engine/parts/ministeckcount.h"
#include "library/bricklibrary.h"

#include <gtest/gtest.h>

using namespace tegulor;

namespace {

constexpr int S1x1 = 0, S1x2 = 1, S1x3 = 2, S2x2 = 3, SL = 4;

BrickLibrary table(int colours)
{
    BrickLibrary library;
    library.resize(5, colours);
    library.KindName = QStringLiteral("Ministeck");
    const int sizes[5][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 2}};
    for (int s = 0; s < 5; ++s) {
        library.shapes[s].Width = sizes[s][0];
        library.shapes[s].Height = sizes[s][1];
        library.shapes[s].Active = true;
    }
    library.shapes[SL].Id = QStringLiteral("L-shape");
    library.LShapeIndex = SL;
    library.buildShapeBySize();
    return library;
}

struct CountCase {
    int ones, bars, longBars, squares, ls;
    int sets, strips;
};

TEST(MinisteckCount, SetsAndStripsPerColour)
{
    const CountCase cases[] = {
        // 16 bars: Round(1 + 0.5) = 2 sets (the half goes to the even 2).
        {0, 16, 0, 0, 0, 2, 0},
        // 8 bars: Round(0.5 + 0.5) = 1 set; 0 bars: none.
        {0, 8, 0, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 0, 0},
        // 17 bars: Round(1.5625) = 2; 12 long bars: Round(1.5) = 2.
        {0, 17, 0, 0, 0, 2, 0},
        {0, 0, 12, 0, 0, 2, 0},
        // The largest need of any shape: 9 squares need Round(1.625) = 2.
        {0, 1, 1, 9, 3, 2, 0},
        // L pieces come 8 to a set: 24 need Round(3.5) = 4.
        {0, 0, 0, 0, 24, 4, 0},
        // 1 set carries 3 ones; 50 ones: Round(47 / 20 + 0.5) = Round(2.85) = 3 strips.
        {50, 3, 0, 0, 0, 1, 3},
        // More ones in the sets than needed: strips stay at 0, never negative.
        {2, 0, 0, 80, 0, 10, 0},
        // A colour of ones only still gets its strips: Round(20 / 20 + 0.5) = 2.
        {20, 0, 0, 0, 0, 0, 2},
        {5, 0, 0, 0, 0, 0, 1},
    };
    for (const CountCase &k : cases) {
        SCOPED_TRACE(testing::Message() << k.ones << " ones, " << k.bars << " bars, " << k.longBars
                                        << " long bars, " << k.squares << " squares, " << k.ls << " Ls");
        BrickLibrary library = table(2);
        EntryMatrix placed;
        placed.resize(5, 2);
        placed.at(S1x1, 1) = k.ones;
        placed.at(S1x2, 1) = k.bars;
        placed.at(S1x3, 1) = k.longBars;
        placed.at(S2x2, 1) = k.squares;
        placed.at(SL, 1) = k.ls;
        const MinisteckTally tally = CountSetsAndStrips(library, placed, QStringLiteral("2.50"), QStringLiteral("0.40"));
        EXPECT_EQ(tally.MinisteckSets, (std::vector<int>{0, k.sets}));
        EXPECT_EQ(tally.MinisteckStrips, (std::vector<int>{0, k.strips}));
        EXPECT_EQ(tally.TotalSets, k.sets);
        EXPECT_EQ(tally.TotalStrips, k.strips);
        EXPECT_DOUBLE_EQ(tally.MinisteckCost, 2.5 * k.sets + 0.4 * k.strips);
    }
}

TEST(MinisteckCount, TotalsOverColoursAndTheLastOneByOneShape)
{
    BrickLibrary library = table(3);
    // A second 1x1 shape at the end: the count goes by the last one.
    library.resize(6, 3);
    library.shapes = {{QString(), 1, 1, true}, {QString(), 1, 2, true}, {QString(), 1, 3, true},
                      {QString(), 2, 2, true}, {QStringLiteral("L-shape"), 2, 2, true}, {QString(), 1, 1, true}};
    library.LShapeIndex = SL;
    EntryMatrix placed;
    placed.resize(6, 3);
    placed.at(0, 0) = 500; // the first 1x1 shape is not counted
    placed.at(5, 0) = 41;
    placed.at(S1x2, 0) = 16;
    placed.at(S2x2, 2) = 1;
    const MinisteckTally tally = CountSetsAndStrips(library, placed, QStringLiteral("1"), QStringLiteral("0.5"));
    EXPECT_EQ(tally.MinisteckSets, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(tally.MinisteckStrips, (std::vector<int>{2, 0, 0})); // Round((41 - 6) / 20 + 0.5) = 2
    EXPECT_EQ(tally.TotalSets, 3);
    EXPECT_EQ(tally.TotalStrips, 2);
    EXPECT_DOUBLE_EQ(tally.MinisteckCost, 4.0);
}

TEST(MinisteckCount, PricesAsTyped)
{
    EXPECT_DOUBLE_EQ(PiecePrice(QStringLiteral("abc")), 0.15);
    EXPECT_DOUBLE_EQ(PiecePrice(QString()), 0.15);
    EXPECT_DOUBLE_EQ(PiecePrice(QStringLiteral("-2")), 0.15);
    EXPECT_DOUBLE_EQ(PiecePrice(QStringLiteral("nan")), 0.15);
    EXPECT_DOUBLE_EQ(PiecePrice(QStringLiteral("inf")), 0.15);
    EXPECT_DOUBLE_EQ(PiecePrice(QStringLiteral(" 3.25 ")), 3.25);
    EXPECT_DOUBLE_EQ(PiecePrice(QStringLiteral("3,25")), 3.25);
    EXPECT_DOUBLE_EQ(PiecePrice(QStringLiteral("0")), 0.0);

    BrickLibrary library = table(1);
    EntryMatrix placed;
    placed.resize(5, 1);
    placed.at(S1x2, 0) = 16;
    const MinisteckTally tally = CountSetsAndStrips(library, placed, QStringLiteral("abc"), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(tally.SetPrice, 0.15);
    EXPECT_DOUBLE_EQ(tally.MinisteckCost, 0.3);
}

} // namespace
