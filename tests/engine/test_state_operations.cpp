// The mosaic state operations: placement reset, exclusions, coverage map,
// recount, restore from a project, used colours, coverage check and the
// DUPLO expansion.
#include "core/interfacetexts.h"
#include "core/recordingdialogs.h"
#include "engine/mosaicoperations.h"
#include "library/bricklibrary.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tegulor;

namespace {

// Width and height in studs of one shape given to makeLibrary.
struct ShapeSize {
    int width;
    int height;
};

// A table with the given shapes, `colours` colours and cost
// 10 * (shape + 1) + colour for every entry.
BrickLibrary makeLibrary(const std::vector<ShapeSize> &shapes, int colours)
{
    BrickLibrary library;
    library.resize(static_cast<int>(shapes.size()), colours);
    for (size_t s = 0; s < shapes.size(); ++s) {
        library.shapes[s].Width = shapes[s].width;
        library.shapes[s].Height = shapes[s].height;
        // Ids read like "1 x 2".
        library.shapes[s].Id = QStringLiteral("%1 x %2").arg(shapes[s].width).arg(shapes[s].height);
        library.shapes[s].Active = true;
    }
    for (int c = 0; c < colours; ++c) {
        // Each colour gets a different RGB value and starts active and ticked.
        library.colours[static_cast<size_t>(c)].setRgb(10 + c, 20 + c, 30 + c);
        library.colours[static_cast<size_t>(c)].Active = true;
        library.colours[static_cast<size_t>(c)].Ticked = true;
        for (size_t s = 0; s < shapes.size(); ++s) {
            auto &e = library.entry(static_cast<int>(s), c);
            e.Available = 1;
            // Example: shape 1 in colour 2 costs 10 × 2 + 2 = 22.
            e.Cost = 10 * (static_cast<int>(s) + 1) + c;
        }
    }
    // The size lookup is built only after all widths and heights are set.
    library.buildShapeBySize();
    return library;
}

// Returns a w by h grid whose placement is resized and holds no brick.
MosaicState makeState(int w, int h)
{
    MosaicState state;
    state.GridWidth = w;
    state.GridHeight = h;
    state.BrickPlacement.resize(w, h);
    return state;
}

// Writes a single anchor cell with colour and extent ex by ey; the brick's other studs are left as
// they are.
void place(MosaicState &state, int x, int y, int colour, int ex, int ey)
{
    state.BrickPlacement.at(x, y) = PlacementCell{colour, ex, ey};
}

// Counts opaque white pixels, the value the coverage map uses for a covered stud.
int whitePixels(const QImage &map)
{
    int n = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            n += map.pixel(x, y) == 0xFFFFFFFFu ? 1 : 0;
    return n;
}

} // namespace

// ---------------------------------------------------------------- reset

struct ResetCase {
    // `name` becomes the suffix of each instantiated test's name.
    const char *name;
    int w, h, shapes, colours;
};

class ResetPlacementTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetPlacementTest, SizesAndZeroesEverything)
{
    const ResetCase c = GetParam();
    std::vector<ShapeSize> shapes;
    // Shape s is 1 by s + 1, so no two shapes share a size.
    for (int s = 0; s < c.shapes; ++s)
        shapes.push_back({1, s + 1});
    const BrickLibrary library = makeLibrary(shapes, c.colours);
    MosaicState state;
    state.GridWidth = c.w;
    state.GridHeight = c.h;
    // Leftovers of an earlier layout.
    state.BrickPlacement.resize(3, 3, PlacementCell{5, 1, 1});
    state.PlacedCount.resize(2, 2);
    state.PlacedCount.at(1, 1) = 9;
    state.TotalCost = 1234.0;

    ResetPlacement(state, library);

    EXPECT_EQ(state.BrickPlacement.width(), c.w);
    EXPECT_EQ(state.BrickPlacement.height(), c.h);
    for (const PlacementCell &cell : state.BrickPlacement.cells())
        EXPECT_EQ(cell, (PlacementCell{0, 0, 0}));
    EXPECT_EQ(state.PlacedCount.shapes(), c.shapes);
    EXPECT_EQ(state.PlacedCount.colours(), c.colours);
    for (int v : state.PlacedCount.values())
        EXPECT_EQ(v, 0);
    // The cost must be zero both as a float and in whole units.
    EXPECT_EQ(static_cast<float>(state.TotalCost), 0.0f);
    EXPECT_EQ(state.TotalCost.units(), 0);
}

// The empty_table case checks that a table with no shapes and no colours still gives zero-sized
// counts.
INSTANTIATE_TEST_SUITE_P(Grids, ResetPlacementTest,
                         ::testing::Values(ResetCase{"one_by_one", 1, 1, 1, 1},
                                           ResetCase{"wide", 10, 2, 3, 5},
                                           ResetCase{"tall", 2, 10, 2, 7},
                                           ResetCase{"empty_table", 4, 4, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ClearExclusions, SizesToTheTableAndClears)
{
    const BrickLibrary library = makeLibrary({{1, 1}, {1, 2}}, 3);
    MosaicState state = makeState(2, 2);
    // Marked exclusions must be cleared, and the array must end sized 2 shapes by 3 colours.
    state.ExcludedEntry.resize(2, 3);
    state.ExcludedEntry.at(1, 2) = 1;
    state.ExcludedEntry.at(0, 0) = 1;
    ClearExclusions(state, library);
    EXPECT_EQ(state.ExcludedEntry.shapes(), 2);
    EXPECT_EQ(state.ExcludedEntry.colours(), 3);
    for (int v : state.ExcludedEntry.values())
        EXPECT_EQ(v, 0);
}

// ---------------------------------------------------------------- coverage map

TEST(BuildCoverageMap, OneByOneGridHoldsOneAnchor)
{
    MosaicState state = makeState(1, 1);
    place(state, 0, 0, 0, 1, 1);
    // A cell with extent 1 by 1 is an anchor.
    EXPECT_TRUE(state.BrickPlacement.at(0, 0).isAnchor());
    BuildCoverageMap(state);
    ASSERT_EQ(state.CoverageMap.size(), QSize(1, 1));
    // Covered studs are opaque white, 0xFFFFFFFF; uncovered studs are opaque black, 0xFF000000.
    EXPECT_EQ(state.CoverageMap.pixel(0, 0), 0xFFFFFFFFu);
}

TEST(BuildCoverageMap, ThreeByTwoBrickPaintsSixStudsAndLeavesZeros)
{
    MosaicState state = makeState(5, 4);
    // A 3 by 2 brick anchored at (1, 1) covers x 1 to 3 and y 1 to 2, six studs.
    place(state, 1, 1, 2, 3, 2);
    // The other five studs of the brick hold zeros.
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 2; ++y)
            if (x != 1 || y != 1) {
                EXPECT_EQ(state.BrickPlacement.at(x, y), (PlacementCell{0, 0, 0})) << x << "," << y;
            }
    BuildCoverageMap(state);
    EXPECT_EQ(whitePixels(state.CoverageMap), 6);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 2; ++y)
            EXPECT_EQ(state.CoverageMap.pixel(x, y), 0xFFFFFFFFu);
    EXPECT_EQ(state.CoverageMap.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(state.CoverageMap.pixel(4, 3), 0xFF000000u);
}

TEST(BuildCoverageMap, UncoveredAndCoveredNonAnchorReadTheSameButTheMapTellsThemApart)
{
    MosaicState state = makeState(3, 1);
    place(state, 0, 0, 1, 2, 1); // covers (0,0) and (1,0); (2,0) uncovered
    // A covered non-anchor and an uncovered stud both hold {0, 0, 0} in the placement.
    EXPECT_EQ(state.BrickPlacement.at(1, 0), state.BrickPlacement.at(2, 0));
    BuildCoverageMap(state);
    EXPECT_EQ(state.CoverageMap.pixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(state.CoverageMap.pixel(2, 0), 0xFF000000u);
}

TEST(BuildCoverageMap, ClipsAnchorsThatReachPastTheGrid)
{
    MosaicState state = makeState(3, 3);
    // A 4 by 4 brick anchored at (2, 2) on a 3 by 3 grid has only (2, 2) inside, so one pixel is
    // white.
    place(state, 2, 2, 0, 4, 4);
    BuildCoverageMap(state);
    EXPECT_EQ(whitePixels(state.CoverageMap), 1);
}

TEST(BuildCoverageMap, TransparentStudStaysBlack)
{
    MosaicState state = makeState(2, 1);
    place(state, 0, 0, -1, 0, 0);
    place(state, 1, 0, 0, 1, 1);
    BuildCoverageMap(state);
    EXPECT_EQ(state.CoverageMap.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(state.CoverageMap.pixel(1, 0), 0xFFFFFFFFu);
}

// ---------------------------------------------------------------- recount

TEST(RecountPlacement, CountsAnchorsUnderTheirShapeInEitherOrientation)
{
    // shapes: 0 = 1x1, 1 = 1x2, 2 = 2x4
    const BrickLibrary library = makeLibrary({{1, 1}, {1, 2}, {2, 4}}, 3);
    MosaicState state = makeState(6, 6);
    place(state, 0, 0, 0, 1, 1);  // 1x1 colour 0: cost 10
    place(state, 1, 0, 2, 2, 1);  // 1x2 lying, colour 2: cost 22
    place(state, 0, 1, 2, 1, 2);  // 1x2 standing, colour 2: cost 22
    place(state, 2, 2, 1, 4, 2);  // 2x4 lying, colour 1: cost 31
    place(state, 5, 5, -1, 0, 0); // transparent: nothing
    // A stale count must be cleared, not added to.
    state.PlacedCount.resize(3, 3);
    state.PlacedCount.at(0, 1) = 77; // stale
    RecountPlacement(state, library);
    // PlacedCount is indexed as (shape, colour).
    EXPECT_EQ(state.PlacedCount.at(0, 0), 1);
    EXPECT_EQ(state.PlacedCount.at(0, 1), 0);
    // The lying and the standing 1 by 2 bricks both count under shape 1, colour 2.
    EXPECT_EQ(state.PlacedCount.at(1, 2), 2);
    // The 4 by 2 brick counts as the 2 by 4 shape: 10 × 3 + 1 = 31.
    EXPECT_EQ(state.PlacedCount.at(2, 1), 1);
    EXPECT_EQ(state.TotalCost.units(), 10 + 22 + 22 + 31);
    EXPECT_FLOAT_EQ(state.TotalCost, 85.0f);
}

TEST(RecountPlacement, AnchorOfAnUnknownSizeCountsNothing)
{
    const BrickLibrary library = makeLibrary({{1, 1}, {2, 2}}, 2);
    MosaicState state = makeState(4, 4);
    place(state, 0, 0, 1, 3, 1); // no 1x3 shape: ShapeBySize reads 0, which is not 1x3
    place(state, 3, 3, 1, 1, 1);
    RecountPlacement(state, library);
    // Only the 1 by 1 brick in colour 1 counts, at cost 10 + 1 = 11; the 3 by 1 anchor adds
    // neither a count nor a cost.
    EXPECT_EQ(state.PlacedCount.at(0, 1), 1);
    EXPECT_EQ(state.PlacedCount.at(1, 1), 0);
    EXPECT_EQ(state.TotalCost.units(), 11);
}

TEST(TotalCost, SumsOfWholeUnitsStayExactBeyondFloatPrecision)
{
    // 2^24 + 1 is the first whole number a float cannot hold; adding 1 to a
    // float at 2^24 is lost. The total keeps every unit.
    MosaicState state;
    // 16777216 is 2^24.
    state.TotalCost = 16777216.0;
    for (int i = 0; i < 1001; ++i)
        state.TotalCost += 1;
    EXPECT_EQ(state.TotalCost.units(), 16777216 + 1001);
    // Converted to float, the exact total gives the nearest float to 16778217.
    EXPECT_EQ(static_cast<float>(state.TotalCost), static_cast<float>(16777216 + 1001));
    for (int i = 0; i < 1001; ++i)
        state.TotalCost -= static_cast<float>(1);
    EXPECT_EQ(state.TotalCost.units(), 16777216);

    // The recount over many expensive bricks.
    const BrickLibrary library = [] {
        BrickLibrary l = makeLibrary({{1, 1}}, 1);
        l.entry(0, 0).Cost = 10000001;
        return l;
    }();
    MosaicState big = makeState(50, 1);
    for (int x = 0; x < 50; ++x)
        place(big, x, 0, 0, 1, 1);
    RecountPlacement(big, library);
    // 50 × 10000001 = 500000050 whole units.
    EXPECT_EQ(big.TotalCost.units(), 50LL * 10000001LL);
    EXPECT_EQ(static_cast<float>(big.TotalCost), static_cast<float>(500000050.0));
    // A float accumulation would have drifted from the nearest float.
    float naive = 0.0f;
    for (int x = 0; x < 50; ++x)
        naive += 10000001.0f;
    EXPECT_NE(naive, static_cast<float>(500000050.0));
}

// ---------------------------------------------------------------- restore

TEST(RestoreStoredPlacement, CopiesTicksAnchorColoursAndRecounts)
{
    // Colour 3 in a standing 1 by 2 costs 23; each 1 by 1 in colour 1 costs 11; the transparent
    // cell adds nothing.
    BrickLibrary library = makeLibrary({{1, 1}, {1, 2}}, 4);
    MosaicState state = makeState(3, 2);
    state.StoredPlacement.resize(3, 2);
    state.StoredPlacement.at(0, 0) = PlacementCell{3, 1, 2};
    state.StoredPlacement.at(1, 0) = PlacementCell{1, 1, 1};
    state.StoredPlacement.at(2, 0) = PlacementCell{-1, 0, 0};
    state.StoredPlacement.at(2, 1) = PlacementCell{1, 1, 1};
    RestoreStoredPlacement(state, library);
    EXPECT_EQ(state.BrickPlacement, state.StoredPlacement);
    // makeLibrary ticked every colour; after the restore only the colours the stored placement
    // uses, 1 and 3, stay ticked.
    EXPECT_FALSE(library.colours[0].Ticked);
    EXPECT_TRUE(library.colours[1].Ticked);
    EXPECT_FALSE(library.colours[2].Ticked);
    EXPECT_TRUE(library.colours[3].Ticked);
    // The two single bricks of colour 1 count under shape 0 and the 1 by 2 under shape 1, colour
    // 3.
    EXPECT_EQ(state.PlacedCount.at(0, 1), 2);
    EXPECT_EQ(state.PlacedCount.at(1, 3), 1);
    EXPECT_EQ(state.TotalCost.units(), 11 + 11 + 23);
}

// ---------------------------------------------------------------- used colours

TEST(MarkUsedColours, FlagsAndTicksExactlyTheUsedOnes)
{
    BrickLibrary library = makeLibrary({{1, 1}, {1, 2}, {2, 2}}, 5);
    MosaicState state = makeState(2, 2);
    // The counts are set directly, with no bricks placed, so the marks come only from PlacedCount.
    state.PlacedCount.resize(3, 5);
    state.PlacedCount.at(0, 1) = 4;
    state.PlacedCount.at(2, 1) = 1;
    state.PlacedCount.at(2, 4) = 2;
    MarkUsedColours(state, library);
    // Colours 1 and 4 have counts; shapes 0 and 2 have counts.
    EXPECT_EQ(state.ColourUsed, (std::vector<int>{0, 1, 0, 0, 1}));
    EXPECT_EQ(state.ShapeUsed, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(state.UsedColourCount, 2);
    // The label is the used-colour count as a decimal number.
    EXPECT_EQ(UsedColourLabel(state), QStringLiteral("2"));
    std::vector<bool> ticks;
    for (const auto &c : library.colours)
        ticks.push_back(c.Ticked);
    EXPECT_EQ(ticks, (std::vector<bool>{false, true, false, false, true}));
}

TEST(MarkUsedColours, NothingPlacedUnticksAll)
{
    // All three colours start ticked, and with zero counts every tick must be cleared.
    BrickLibrary library = makeLibrary({{1, 1}}, 3);
    MosaicState state = makeState(1, 1);
    state.PlacedCount.resize(1, 3);
    MarkUsedColours(state, library);
    EXPECT_EQ(state.UsedColourCount, 0);
    for (const auto &c : library.colours)
        EXPECT_FALSE(c.Ticked);
}

// ---------------------------------------------------------------- coverage check

struct CoverageCase {
    const char *name;
    // Row-major order on the 2 by 2 grid: (0,0), (1,0), (0,1), (1,1).
    std::vector<PlacementCell> cells; // row-major, 2 x 2 grid
    bool transparency;
    bool warns;
};

class CheckCoverageTest : public ::testing::TestWithParam<CoverageCase> {};

TEST_P(CheckCoverageTest, WarnsOnlyForGaps)
{
    const CoverageCase c = GetParam();
    MosaicState state = makeState(2, 2);
    state.BrickPlacement.cells() = c.cells;
    InterfaceTexts texts;
    // The warning is these two texts joined by a carriage return.
    texts.setInterface(239, QStringLiteral("Not every stud is covered."));
    texts.setInterface(240, QStringLiteral("Check the layout."));
    RecordingDialogs dialogs;
    // Returns true when nothing warns; the export list is enabled in every case, warning or not.
    const bool full = CheckCoverage(state, c.transparency, dialogs, texts);
    EXPECT_EQ(full, !c.warns);
    EXPECT_TRUE(state.ExportListEnabled);
    if (c.warns) {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Not every stud is covered.\rCheck the layout."));
    } else {
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

// Without the transparency flag a transparent stud counts as a gap; with it, neither transparent
// studs nor an empty grid give a warning.
INSTANTIATE_TEST_SUITE_P(
    Grids, CheckCoverageTest,
    ::testing::Values(
        CoverageCase{"one_2x2_brick", {{0, 2, 2}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, false, false},
        CoverageCase{"four_singles", {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}}, false, false},
        CoverageCase{"one_gap", {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {0, 0, 0}}, false, true},
        CoverageCase{"transparent_not_counted", {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {-1, 0, 0}}, false, true},
        CoverageCase{"transparent_with_chroma_key", {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {-1, 0, 0}}, true, false},
        CoverageCase{"gap_with_chroma_key", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- DUPLO

TEST(ExpandForDuplo, DoublesGridShapesAndAnchors)
{
    // The table as the DUPLO layout leaves it: halved sides, 3 marked.
    BrickLibrary library = makeLibrary({{1, 1}, {1, 2}, {1, DuploLengthThreeMark}}, 2);
    MosaicState state = makeState(10, 8);
    // A 2 by 2 brick in colour 1 anchored at (3, 4); after doubling it becomes a 4 by 4 brick at
    // (6, 8).
    place(state, 3, 4, 1, 2, 2);
    place(state, 0, 0, 0, 1, 1);
    place(state, 9, 7, -1, 0, 0);
    ExpandForDuplo(state, library);

    EXPECT_EQ(state.GridWidth, 20);
    EXPECT_EQ(state.GridHeight, 16);
    EXPECT_EQ(state.BrickPlacement.width(), 20);
    EXPECT_EQ(state.BrickPlacement.height(), 16);
    // Anchor coordinates and extents both double.
    EXPECT_EQ(state.BrickPlacement.at(6, 8), (PlacementCell{1, 4, 4}));
    EXPECT_EQ(state.BrickPlacement.at(0, 0), (PlacementCell{0, 2, 2}));
    // A transparent double stud stays transparent in all four of its studs;
    // 0, 0, 0 there would read as studs left uncovered.
    for (const auto &[x, y] : {std::pair{18, 14}, {19, 14}, {18, 15}, {19, 15}})
        EXPECT_EQ(state.BrickPlacement.at(x, y), (PlacementCell{-1, 0, 0})) << x << "," << y;
    // The old anchor spot (3, 4) and the inner stud (7, 9) of the doubled brick hold zeros.
    EXPECT_EQ(state.BrickPlacement.at(3, 4), (PlacementCell{0, 0, 0}));
    EXPECT_EQ(state.BrickPlacement.at(7, 9), (PlacementCell{0, 0, 0}));

    // Each width doubles, and each height doubles except the marked one, which becomes 3.
    EXPECT_EQ(library.shapes[0].Width, 2);
    EXPECT_EQ(library.shapes[0].Height, 2);
    EXPECT_EQ(library.shapes[1].Width, 2);
    EXPECT_EQ(library.shapes[1].Height, 4);
    EXPECT_EQ(library.shapes[2].Width, 2);
    EXPECT_EQ(library.shapes[2].Height, 3);
    // The size lookup is rebuilt for the new sizes: 2 by 4 is shape 1 and 2 by 3 is shape 2.
    EXPECT_EQ(library.ShapeBySize[2][4], 1);
    EXPECT_EQ(library.ShapeBySize[2][3], 2);

    // The expanded placement counts in stud units.
    RecountPlacement(state, library);
    EXPECT_EQ(state.PlacedCount.at(0, 1), 0); // 4x4 is no shape of this table
    // The 1 by 1 at (0, 0) is now 2 by 2, the new size of shape 0, so it counts once in colour 0.
    EXPECT_EQ(state.PlacedCount.at(0, 0), 1);
}
