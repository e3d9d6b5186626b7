// The merging passes on hand-laid placements: which groups merge, where
// the scan starts, the order of the variants, the cost and availability
// conditions per colour, and how the counts move.
#include "test_layout_support.h"

#include "engine/layout/brickmerging.h"
#include "engine/layout/placementcheck.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// A grid laid from text: a letter is a 1x1 of that colour; '=' after a letter
// continues a lying 1x2 of it, '|' under a letter continues a standing 1x2,
// '#' marks the top-left stud of a 2x2 (of colour A) whose other studs are '+'.
MosaicState layFromText(const BrickLibrary &library, const std::vector<std::string> &rows)
{
    MosaicState state;
    state.GridHeight = static_cast<int>(rows.size());
    state.GridWidth = static_cast<int>(rows[0].size());
    state.BrickPlacement.resize(state.GridWidth, state.GridHeight);
    for (int y = 0; y < state.GridHeight; ++y) {
        for (int x = 0; x < state.GridWidth; ++x) {
            const char ch = rows[y][x];
            PlacementCell &cell = state.BrickPlacement.at(x, y);
            if (ch >= 'A' && ch <= 'Z') {
                const bool lying = x + 1 < state.GridWidth && rows[y][x + 1] == '=';
                const bool standing = y + 1 < state.GridHeight && rows[y + 1][x] == '|';
                cell = PlacementCell{ch - 'A', lying ? 2 : 1, standing ? 2 : 1};
            } else if (ch == '#') {
                cell = PlacementCell{0, 2, 2};
            }
        }
    }
    RecountPlacement(state, library);
    return state;
}

struct MergeCase {
    const char *name;
    std::vector<std::string> grid;
    std::function<int(MosaicState &, const BrickLibrary &)> pass;
    int merges;
    QStringList expected; // the anchors that are not 1x1 afterwards
};

QStringList largerAnchors(const MosaicState &state)
{
    QStringList out;
    for (const QString &a : anchors(state)) {
        if (!a.endsWith(QStringLiteral(" 1x1")))
            out << a;
    }
    return out;
}

} // namespace

TEST(MergingPasses, WhichGroupsMerge)
{
    // Every shape costs exactly its parts, so each merge is allowed.
    const BrickLibrary library = makeTable(
        {{1, 1, 10}, {1, 2, 20}, {1, 3, 30}, {1, 4, 40}, {2, 2, 40}, {2, 3, 60}, {2, 4, 80}}, 2);
    const auto m2x3 = [](MosaicState &s, const BrickLibrary &l) { return Merge2x3FromSingles(s, l); };
    const auto m2x2 = [](MosaicState &s, const BrickLibrary &l) { return Merge2x2FromSingles(s, l); };
    const auto m2x4 = [](MosaicState &s, const BrickLibrary &l) { return Merge2x4From2x2(s, l); };
    const auto m1x4 = [](MosaicState &s, const BrickLibrary &l) { return Merge1xNFromSingles(s, l, 4); };
    const auto m1x2 = [](MosaicState &s, const BrickLibrary &l) { return Merge1xNFromSingles(s, l, 2); };
    const auto mixed = [](MosaicState &s, const BrickLibrary &l) { return Merge1x3From1x1And1x2(s, l); };
    const std::vector<MergeCase> cases{
        {"six singles at the corner stay", {"AAA", "AAA"}, m2x3, 0, {}},
        {"lying 2x3 is found before standing", {"AAAA", "AAAA", "AAAA", "AAAA"}, m2x3, 1, split("1,1:A 3x2")},
        {"standing 2x3 where lying cannot fit", {"AAA", "AAA", "AAA", "AAA"}, m2x3, 1, split("1,1:A 2x3")},
        {"a stud of another colour blocks", {"AAAA", "AAAA", "AABA"}, m2x3, 0, {}},
        {"2x2 scan goes column by column", {"AAAA", "AAAA", "AAAA"}, m2x2, 1, split("1,1:A 2x2")},
        {"2x2 tiles from (1, 1)", {"AAAAA", "AAAAA", "AAAAA", "AAAAA", "AAAAA"}, m2x2, 4,
         split("1,1:A 2x2;3,1:A 2x2;1,3:A 2x2;3,3:A 2x2")},
        {"two 2x2 side by side", {"AAAAA", "A#+#+", "A++++"}, m2x4, 1, split("1,1:A 4x2")},
        {"two 2x2 stacked", {"AAA", "A#+", "A++", "A#+", "A++"}, m2x4, 1, split("1,1:A 2x4")},
        {"2x2 at the edge row is no anchor", {"#+#+", "++++"}, m2x4, 0, split("0,0:A 2x2;2,0:A 2x2")},
        {"1x4 lying twice", {"AAAAAAAAA", "AAAAAAAAA"}, m1x4, 2, split("1,1:A 4x1;5,1:A 4x1")},
        {"1x4 standing", {"AA", "AA", "AA", "AA", "AA"}, m1x4, 1, split("1,1:A 1x4")},
        {"1x2 of mixed colours does not merge", {"AAA", "ABA"}, m1x2, 0, {}},
        {"1x1 then a lying 1x2 of another colour", {"AAAA", "AAB="}, mixed, 0, split("2,1:B 2x1")},
        {"1x1 then lying 1x2 of its colour", {"AAAA", "AAA="}, mixed, 1, split("1,1:A 3x1")},
        {"lying 1x2 then 1x1", {"AAAA", "AA=A"}, mixed, 1, split("1,1:A 3x1")},
        {"1x1 over a standing 1x2", {"AA", "AA", "AA", "A|"}, mixed, 1, split("1,1:A 1x3")},
        {"standing 1x2 over a 1x1", {"AA", "AA", "A|", "AA"}, mixed, 1, split("1,1:A 1x3")},
    };
    for (const MergeCase &mc : cases) {
        SCOPED_TRACE(mc.name);
        MosaicState state = layFromText(library, mc.grid);
        const float costBefore = state.TotalCost;
        EXPECT_EQ(mc.pass(state, library), mc.merges);
        EXPECT_EQ(largerAnchors(state), mc.expected);
        // Counts moved with the bricks; cost is recomputed by the layout, not here.
        state.TotalCost = costBefore;
        PlacementCheckOptions check;
        check.costTolerance = 1e9f;
        EXPECT_TRUE(CheckPlacement(state, library, check).isEmpty())
            << CheckPlacement(state, library, check).join(QLatin1Char('\n')).toStdString();
    }
}

TEST(MergingPasses, CostAndAvailabilityPerColour)
{
    BrickLibrary library = makeTable({{1, 1, 10}, {2, 2, 40}}, 3);
    library.entry(1, 1).Cost = 41;     // B: dearer than four 1x1
    library.entry(1, 2).Available = 0; // C: no 2x2
    library.entry(1, 2).Cost = 1;
    MosaicState state = layFromText(library, {"AAAAAAAAA", "AAABBBCCC", "AAABBBCCC"});
    EXPECT_EQ(Merge2x2FromSingles(state, library), 1);
    EXPECT_EQ(largerAnchors(state), split("1,1:A 2x2"));
    EXPECT_EQ(state.PlacedCount.at(0, 0), 9 + 3 + 3 - 4);
    EXPECT_EQ(state.PlacedCount.at(1, 0), 1);
}

TEST(MergingPasses, PassOrderAndCounts)
{
    // 2x3 first (lying over the whole grid, then standing), then the 1x3 row
    // from what those left.
    const BrickLibrary library = makeTable({{1, 1, 10}, {1, 2, 20}, {1, 3, 30}, {1, 4, 40}, {2, 2, 40}, {2, 3, 60}}, 1);
    MosaicState state = layFromText(library, {"AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA"});
    const MergeCounts counts = RunMergingPasses(state, library);
    EXPECT_EQ(largerAnchors(state), split("1,1:A 3x2;4,1:A 2x3;1,3:A 3x1"));
    EXPECT_EQ(counts.m2x3, 2);
    EXPECT_EQ(counts.m1x3, 1);
    EXPECT_EQ(counts.total(), 3);
    EXPECT_EQ(state.PlacedCount.at(0, 0), 24 - 12 - 3);
    EXPECT_EQ(state.PlacedCount.at(5, 0), 2);
    EXPECT_EQ(state.PlacedCount.at(2, 0), 1);
}

TEST(MergingPasses, MissingShapesMakeAPassDoNothing)
{
    const BrickLibrary library = makeTable({{1, 1, 10}, {1, 3, 30}}, 1); // no 1x2
    MosaicState state = layFromText(library, {"AAAA", "AAAA"});
    EXPECT_EQ(Merge1x3From1x1And1x2(state, library), 0);
    EXPECT_EQ(Merge2x2FromSingles(state, library), 0);
    EXPECT_EQ(Merge1xNFromSingles(state, library, 3), 1);
}
