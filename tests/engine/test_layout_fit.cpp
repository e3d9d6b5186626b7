// The brick layout on small fields: shape order, sweeps in both orientations
// with the running bond, amounts and exclusions, the 1x1 fill, the colour
// correction of uncovered studs, wall mode, the DUPLO path, transparency,
// the dispatcher and cancelling.
#include "test_layout_support.h"

#include "core/errorlog.h"
#include "core/interfacetexts.h"
#include "core/recordingdialogs.h"
#include "engine/layout/brickfitter.h"
#include "engine/layout/cleartransparent.h"
#include "engine/layout/duplolayout.h"
#include "engine/layout/layoutdispatcher.h"
#include "engine/parts/partslist.h"
#include "engine/layout/placementcheck.h"
#include "engine/layout/walllayout.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Runs the dispatcher on a fresh LayoutContext. sideways selects the wall layout, and a non-null
// mask marks studs to empty, black pixels being transparent as the transparency test shows. The
// context holds the Progress by reference, so the local fallback must outlive RunLayout, which it
// does because the call returns before the function does.
LayoutResult runLayout(BrickLibrary &library, MosaicState &state, bool sideways = false,
                       const QImage *mask = nullptr, Progress *progress = nullptr)
{
    Progress plain;
    LayoutContext ctx{library, state, progress ? *progress : plain};
    ctx.Sideways = sideways;
    ctx.TransparencyMask = mask;
    return RunLayout(ctx);
}

// Expected anchors for a field laid entirely with 1x1 bricks of colour A. They come row by row
// with x running fastest, the order anchors() reports in: singles(3, 2) gives 0,0 1,0 2,0 0,1 1,1
// 2,1.
QStringList singles(int w, int h)
{
    QStringList out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            out << QStringLiteral("%1,%2:A 1x1").arg(x).arg(y);
    }
    return out;
}

// One field case: a table of shapes given as width, height and brick cost, the number of colours,
// the field as rows of colour letters, an optional tweak, and the anchors and total cost the
// layout must produce.
struct FieldCase {
    const char *name;
    std::vector<ShapeDef> shapes;
    int colours;
    std::vector<std::string> field;
    // Runs after the field is built and before the layout. It may change amounts or availability,
    // or replace the state when the field must be rebuilt from changed colours.
    std::function<void(BrickLibrary &, MosaicState &)> tweak;
    QStringList expected;
    int cost; // -1: not checked
    // Runs the wall layout and checks the result with the wall rules.
    bool sideways = false;
    // False where the table has no 1x1, so studs may stay empty and CheckPlacement must report
    // them.
    bool fullyCovered = true;
};

// Running bond on the 5x2 field with a 1x2 at 10. Row 0 starts at x = 0, giving 2x1 bricks at 0
// and 2 and a 1x1 fill at 4. Row 1 starts half a brick in, giving 2x1 bricks at 1 and 3 and a 1x1
// at 0. The cost is 4 x 10 + 2 x 10 = 60.
std::vector<FieldCase> fieldCases()
{
    // On two rows of six, a 3x2 at 50 tiles exactly twice, costing 100 against 120 for twelve 1x1.
    // With the 2x2 Amount at 2, two 2x2 take columns 0 to 3 and four 1x1 fill the rest: 30 + 30 +
    // 40 = 100.
    const std::vector<std::string> row6x2{"AAAAAA", "AAAAAA"};
    // In the amount-1 case the sweep lays one 2x2 at (0,0) and 1x1 bricks fill the other eight
    // studs. The merge then turns four of them at (2,1) into a second 2x2, because it ignores
    // Amount: 30 + 30 + 4 x 10 = 100. A 2x3 at 61 is dearer than six 1x1 at 60, so all 32 studs
    // stay single, for 320.
    return {
        {"only a 1x1 shape: one anchor per stud, no merges", {{1, 1, 10}}, 2, {"AAB", "ABB"}, {},
         split("0,0:A 1x1;1,0:A 1x1;2,0:B 1x1;0,1:A 1x1;1,1:B 1x1;2,1:B 1x1"), 60},
        {"2x3 cheaper per stud is swept first", {{1, 1, 10}, {2, 3, 50}}, 1, row6x2, {},
         split("0,0:A 3x2;3,0:A 3x2"), 100},
        {"2x3 dearer than six 1x1 is neither swept first nor merged", {{1, 1, 10}, {2, 3, 61}}, 1,
         {"AAAAAAAA", "AAAAAAAA", "AAAAAAAA", "AAAAAAAA"}, {}, singles(8, 4), 320},
        {"amount 1 stops the sweep, the merge ignores amounts", {{1, 1, 10}, {2, 2, 30}}, 1,
         {"AAAA", "AAAA", "AAAA"},
         [](BrickLibrary &l, MosaicState &) { l.entry(1, 0).Amount = 1; },
         split("0,0:A 2x2;2,0:A 1x1;3,0:A 1x1;2,1:A 2x2;0,2:A 1x1;1,2:A 1x1"), 100},
        {"amount 2 leaves the rest to the next shapes", {{1, 1, 10}, {2, 2, 30}}, 1, row6x2,
         [](BrickLibrary &l, MosaicState &) { l.entry(1, 0).Amount = 2; },
         split("0,0:A 2x2;2,0:A 2x2;4,0:A 1x1;5,0:A 1x1;4,1:A 1x1;5,1:A 1x1"), 100},
        {"no merge anchors in row 0 or column 0", {{1, 1, 10}, {2, 3, 60}}, 1, {"AAA", "AAA"}, {},
         singles(3, 2), 60},
        {"a merge at (1, 1)", {{1, 1, 10}, {2, 3, 60}}, 1, {"AAAA", "AAAA", "AAAA"}, {},
         split("0,0:A 1x1;1,0:A 1x1;2,0:A 1x1;3,0:A 1x1;0,1:A 1x1;1,1:A 3x2;0,2:A 1x1"), 120},
        {"a 1x4 costing exactly four 1x1 is merged", {{1, 1, 10}, {1, 4, 40}}, 1, {"AAAAA", "AAAAA"}, {},
         split("0,0:A 1x1;1,0:A 1x1;2,0:A 1x1;3,0:A 1x1;4,0:A 1x1;0,1:A 1x1;1,1:A 4x1"), 100},
        {"running bond: odd rows start half a brick in", {{1, 1, 10}, {1, 2, 10}}, 1, {"AAAAA", "AAAAA"}, {},
         split("0,0:A 2x1;2,0:A 2x1;4,0:A 1x1;0,1:A 1x1;1,1:A 2x1;3,1:A 2x1"), 60},
        {"turned orientation anchors at (y, H - x - a)", {{1, 1, 10}, {1, 3, 10}}, 1, {"AA", "AA", "AA", "AA"}, {},
         split("0,0:A 1x1;1,0:A 1x3;0,1:A 1x3;1,3:A 1x1"), 40},
        {"ties in the shape order come out as the shell sort leaves them",
         {{1, 1, 50}, {1, 2, 100}, {1, 3, 150}, {1, 4, 200}, {2, 2, 4}}, 1, {"AAA"}, {},
         split("0,0:A 2x1;2,0:A 1x1"), 150},
        {"an excluded entry is not swept", {{1, 1, 10}, {2, 2, 20}}, 1, {"AA", "AA"},
         [](BrickLibrary &, MosaicState &s) { s.ExcludedEntry.at(1, 0) = 1; }, singles(2, 2), 40},
        {"without the exclusion the 2x2 is laid", {{1, 1, 10}, {2, 2, 20}}, 1, {"AA", "AA"}, {},
         split("0,0:A 2x2"), 20},
        {"a used-up 1x1 hands the rest to the nearest colour", {{1, 1, 10}}, 2, {"AAAAA"},
         [](BrickLibrary &l, MosaicState &) { l.entry(0, 0).Amount = 3; },
         split("0,0:A 1x1;1,0:A 1x1;2,0:A 1x1;3,0:B 1x1;4,0:B 1x1"), 50},
        {"uncovered stud takes the colour nearest to its 3x3 mean", {{1, 1, 10}}, 3, {"AAB"},
         [](BrickLibrary &l, MosaicState &s) {
             // A is red, while B and C are blues. With B's 1x1 unavailable, the B stud at (2,0)
             // stays uncovered. Its 3x3 neighbourhood, clipped to the one-row field, holds (1,0)
             // and (2,0), with mean (100, 0, 100). In plain RGB distance that mean lies nearer C
             // (16400) than A or B (20000 each), and C is what the stud gets.
             l.colours[0].setRgb(200, 0, 0);
             l.colours[1].setRgb(0, 0, 200);
             l.colours[2].setRgb(0, 0, 180);
             l.entry(0, 1).Available = 0;
             // Rebuilt so the stud picture is drawn in the colours just set; the field made before
             // the tweak carries the earlier values.
             s = makeField(l, {"AAB"});
         },
         split("0,0:A 1x1;1,0:A 1x1;2,0:C 1x1"), 30},
        {"no colour can serve: sorted position 1 still gets it", {{1, 1, 10}, {1, 2, 10}}, 2, {"B"},
         [](BrickLibrary &l, MosaicState &) {
             // Shape 0, the only 1x1, is unavailable in both colours, so nothing lays the single B
             // stud in its own colour. The correction still puts a 1x1 of colour A there at cost
             // 10.
             l.entry(0, 0).Available = 0;
             l.entry(0, 1).Available = 0;
         },
         split("0,0:A 1x1"), 10},
        {"a stud matching no colour is corrected", {{1, 1, 10}}, 1, {"A."}, {}, split("0,0:A 1x1;1,0:A 1x1"), 20},
        {"without a 1x1 shape uncovered studs stay empty", {{2, 2, 10}}, 1, {"AAA", "AAA"}, {},
         split("0,0:A 2x2"), 10, false, false},
        {"wall: one course high, one orientation, running bond", {{1, 1, 10}, {1, 4, 20}}, 1,
         {"AAAAAA", "AAAAAA"}, {}, split("0,0:A 4x1;4,0:A 1x1;5,0:A 1x1;0,1:A 1x1;1,1:A 1x1;2,1:A 4x1"), 80, true},
        {"wall: no merges", {{1, 1, 10}, {1, 4, 40}}, 1, {"AAAAA", "AAAAA"}, {}, singles(5, 2), 100, true},
        {"wall: a 2-wide shape is laid one course high and costs what it is",
         {{1, 1, 10}, {2, 4, 20}}, 1, {"AAAA", "AAAA"}, {},
         split("0,0:A 4x1;0,1:A 1x1;1,1:A 1x1;2,1:A 1x1;3,1:A 1x1"), 60, true},
    };
}

} // namespace

// Each case gets a fresh table and field, and the tweak runs before the layout. The check
// afterwards uses the wall rules for sideways cases, and must find nothing unless studs are meant
// to stay uncovered.
TEST(LayoutFields, PlacementCountsAndCostAsDocumented)
{
    for (const FieldCase &fc : fieldCases()) {
        SCOPED_TRACE(fc.name);
        BrickLibrary library = makeTable(fc.shapes, fc.colours);
        MosaicState state = makeField(library, fc.field);
        if (fc.tweak)
            fc.tweak(library, state);
        const LayoutResult result = runLayout(library, state, fc.sideways);
        ASSERT_EQ(result.outcome, LayoutOutcome::Done);
        EXPECT_EQ(anchors(state), fc.expected);
        if (fc.cost >= 0) {
            EXPECT_EQ(static_cast<float>(state.TotalCost), static_cast<float>(fc.cost));
        }
        PlacementCheckOptions check;
        check.wall = fc.sideways;
        const QStringList problems = CheckPlacement(state, library, check);
        if (fc.fullyCovered)
            EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_FALSE(problems.isEmpty());
    }
}

TEST(LayoutFields, CountsFollowTheBricksOfEachShape)
{
    // The amount-1 case: the sweep lays one 2x2, the merge a second one out of
    // four of the eight 1x1 bricks.
    BrickLibrary library = makeTable({{1, 1, 10}, {2, 2, 30}}, 1);
    library.entry(1, 0).Amount = 1;
    MosaicState state = makeField(library, {"AAAA", "AAAA", "AAAA"});
    runLayout(library, state);
    EXPECT_EQ(state.PlacedCount.at(0, 0), 4);
    // Two, although the 2x2 Amount is 1, because the merge does not consult Amount.
    EXPECT_EQ(state.PlacedCount.at(1, 0), 2);
}

TEST(LayoutFields, ShapeOrderIsCheapestPerStudFirst)
{
    BrickLibrary library = makeTable({{1, 1, 10}, {2, 4, 60}, {2, 2, 36}, {1, 2, 30}}, 2);
    library.entry(3, 1).Cost = 10; // 1x2 at 500 per stud in colour 1
    // values colour 0: 1000, 750, 900, 1500; colour 1: 1000, 750, 900, 500
    EXPECT_EQ(ShapeOrder(library, 0), (std::vector<int>{1, 2, 0, 3}));
    EXPECT_EQ(ShapeOrder(library, 1), (std::vector<int>{3, 1, 2, 0}));
}

TEST(LayoutFields, StudColourCountsCountEveryColour)
{
    BrickLibrary library = makeTable({{1, 1, 10}}, 3);
    // The '.' studs match no table colour and are counted nowhere. Colour C has no stud but still
    // gets its zero, one entry per table colour.
    const MosaicState state = makeField(library, {"AAB.", "AAB."});
    Progress progress;
    EXPECT_EQ(StudColourCounts(state.StudPicture, library, progress), (std::vector<int>{4, 2, 0}));
}

TEST(LayoutFields, ColoursSharingAValueNeverOverlap)
{
    // Two table colours with one RGB value: the studs go to the first of them
    // only, so no stud is covered twice.
    BrickLibrary library = makeTable({{1, 1, 10}, {2, 2, 10}}, 2);
    // Copies the whole colour entry, so both table colours carry the same RGB value.
    library.colours[1] = library.colours[0];
    MosaicState state = makeField(library, {"AAA", "AAA"});
    ASSERT_EQ(runLayout(library, state).outcome, LayoutOutcome::Done);
    EXPECT_TRUE(CheckPlacement(state, library).isEmpty());
    // Every brick reports colour A, the first of the pair: a 2x2 and two 1x1 filling column 2.
    EXPECT_EQ(anchors(state), split("0,0:A 2x2;2,0:A 1x1;2,1:A 1x1"));
}

TEST(LayoutDispatch, KindsWithoutThisLayout)
{
    BrickLibrary library = makeTable({{1, 1, 10}}, 1);
    MosaicState state = makeField(library, {"AA"});
    // Set after the field is built. The dispatcher turns this kind away and lays nothing into
    // BrickPlacement.
    library.KindName = QStringLiteral("Unknown");
    EXPECT_EQ(runLayout(library, state).outcome, LayoutOutcome::NotAvailable);
    EXPECT_TRUE(state.BrickPlacement.empty());
}

TEST(LayoutDispatch, MinisteckTablesGetTheirPieces)
{
    BrickLibrary library = makeTable({{1, 1, 10}}, 1);
    // Ministeck tables go through the dispatcher too; with only a 1x1 shape, each stud becomes its
    // own piece.
    library.KindName = QStringLiteral("Ministeck");
    MosaicState state = makeField(library, {"AA"});
    EXPECT_EQ(runLayout(library, state).outcome, LayoutOutcome::Done);
    EXPECT_EQ(anchors(state), split("0,0:A 1x1;1,0:A 1x1"));
}

TEST(LayoutDispatch, PartsAndHooks)
{
    BrickLibrary library = makeTable({{1, 1, 250}}, 1);
    // Six 1x1 at 250 make 1500 cost units. With Unity at 100, the parts list reports an amount of
    // 15.0, that is 1500 / 100.
    library.Unity = 100;
    MosaicState state = makeField(library, {"AAA", "AAA"});
    Progress progress;
    LayoutContext ctx{library, state, progress};
    int flat = 0, studs = 0;
    // The hooks count how often the flat view and the stud view are drawn per run.
    ctx.hooks.drawFlat = [&] { ++flat; };
    ctx.hooks.drawStuds = [&] { ++studs; };
    ASSERT_EQ(RunLayout(ctx).outcome, LayoutOutcome::Done);
    const PartsList parts = PartsList::fromPlacement(state, library, PartsCounting::ByExtents);
    EXPECT_EQ(parts.totalCostUnits(), 1500);
    EXPECT_EQ(parts.totalCostUnits(), state.TotalCost.units());
    EXPECT_EQ(parts.totalStuds(), 6);
    EXPECT_DOUBLE_EQ(parts.amount(), 15.0);
    EXPECT_EQ(flat, 1);
    EXPECT_EQ(studs, 1);

    // The second run reuses the context and the laid state, now as a wall. It draws the flat view
    // again but not the studs.
    ctx.Sideways = true;
    RunLayout(ctx);
    EXPECT_EQ(flat, 2);
    EXPECT_EQ(studs, 1) << "no studs are drawn for a wall";
}

TEST(LayoutDispatch, StoredPlacementReplacesTheFitting)
{
    BrickLibrary library = makeTable({{1, 1, 10}, {2, 2, 30}}, 2);
    MosaicState state = makeField(library, {"AA", "AA"});
    // Two standing 1x2 bricks in colour B: neither the all-A field nor this table, which has no
    // 1x2, would give them by fitting. Equality can therefore only come from the stored placement
    // being taken over.
    state.StoredPlacement.resize(2, 2);
    state.StoredPlacement.at(0, 0) = PlacementCell{1, 1, 2};
    state.StoredPlacement.at(1, 0) = PlacementCell{1, 1, 2};
    Progress progress;
    LayoutContext ctx{library, state, progress};
    // With SizeUpdateLock set, RunLayout takes StoredPlacement instead of fitting the field.
    ctx.SizeUpdateLock = true;
    RunLayout(ctx);
    EXPECT_EQ(state.BrickPlacement, state.StoredPlacement);
}

TEST(LayoutCancel, StopsAndLeavesAPartialPlacement)
{
    BrickLibrary library = makeTable({{1, 1, 10}, {1, 2, 12}, {2, 2, 20}, {2, 4, 30}}, 3);
    std::vector<std::string> rows;
    for (int y = 0; y < 24; ++y) {
        std::string row;
        for (int x = 0; x < 24; ++x)
            row += static_cast<char>('A' + ((x / 5 + y / 3) % 3));
        rows.push_back(row);
    }
    // For each of the three CancelAfter counts, the run must end Cancelled with some bricks laid,
    // but fewer anchors than the 576 studs.
    for (const int calls : {1, 3, 6}) {
        SCOPED_TRACE(calls);
        MosaicState state = makeField(library, rows);
        CancelAfter progress(calls);
        EXPECT_EQ(runLayout(library, state, false, nullptr, &progress).outcome, LayoutOutcome::Cancelled);
        const QStringList left = anchors(state);
        EXPECT_FALSE(left.isEmpty());
        EXPECT_LT(left.size(), 24 * 24);
        // What was laid is sound; only coverage is missing.
        PlacementCheckOptions partial;
        // Drops only the coverage demand, so overlaps, counts and cost of the partial placement
        // are still checked.
        partial.requireFullCoverage = false;
        EXPECT_TRUE(CheckPlacement(state, library, partial).isEmpty());
        EXPECT_FALSE(CheckPlacement(state, library).isEmpty());
    }
    MosaicState state = makeField(library, rows);
    Progress cancelled;
    // Cancelled before the run starts, so the layout stops at once and no brick is laid.
    cancelled.cancel();
    EXPECT_EQ(runLayout(library, state, false, nullptr, &cancelled).outcome, LayoutOutcome::Cancelled);
    EXPECT_TRUE(anchors(state).isEmpty());
}

TEST(LayoutTransparency, TransparentStudsAreEmptiedAndTheRestStaysCovered)
{
    BrickLibrary library = makeTable({{1, 1, 10}, {2, 2, 30}}, 1);
    MosaicState state = makeField(library, {"AAA", "AAA"});
    // White keeps a stud and black makes it transparent.
    QImage mask(3, 2, QImage::Format_ARGB32);
    mask.fill(0xFFFFFFFFu);
    mask.setPixel(1, 1, 0xFF000000u); // inside the 2x2
    mask.setPixel(2, 0, 0xFF000000u); // a 1x1
    ASSERT_EQ(runLayout(library, state, false, &mask).outcome, LayoutOutcome::Done);
    // The 2x2 that held (1,1) is broken into 1x1 bricks on its other three studs, and the 1x1 at
    // (2,0) goes. Four singles remain, costing 40 against the 50 of one 2x2 at 30 plus two 1x1.
    EXPECT_EQ(anchors(state), split("0,0:A 1x1;1,0:A 1x1;2,0:-;0,1:A 1x1;1,1:-;2,1:A 1x1"));
    EXPECT_EQ(static_cast<float>(state.TotalCost), 40.0f);
    EXPECT_EQ(state.PlacedCount.at(1, 0), 0);
    EXPECT_EQ(state.PlacedCount.at(0, 0), 4);
    EXPECT_TRUE(CheckPlacement(state, library).isEmpty()) << CheckPlacement(state, library).join(QLatin1Char('\n')).toStdString();
}

TEST(WallBricks, QuestionOnlyForMixedWidths)
{
    InterfaceTexts texts;
    // Texts 343, 344 and 114 make up the question, joined in that order by carriage returns, as
    // the expected question shows.
    texts.setInterface(343, QStringLiteral("Mixed widths"));
    texts.setInterface(344, QStringLiteral("may look odd."));
    texts.setInterface(114, QStringLiteral("Continue?"));
    struct Case {
        const char *name;
        std::vector<ShapeDef> shapes;
        bool duplo;
        bool unattended;
        std::deque<bool> answers;
        bool expected;
        bool asked;
        bool twoPlus; // the flag is left as the opposite of "no question needed"
    };
    // Mixed widths means 1-wide and 2-wide shapes together, and only then is a question asked, and
    // only when attended. Unattended, the check goes on as if the answer were yes. A DUPLO table,
    // although mixed, asks nothing and leaves IsTwoPlus false.
    const std::vector<Case> cases{
        {"1-wide only", {{1, 1, 1}, {1, 2, 1}}, false, false, {}, true, false, false},
        {"mixed, yes", {{1, 1, 1}, {2, 2, 1}}, false, false, {true}, true, true, true},
        {"mixed, no", {{1, 1, 1}, {2, 2, 1}}, false, false, {false}, false, true, true},
        {"mixed, unattended", {{1, 1, 1}, {2, 2, 1}}, false, true, {}, true, false, true},
        {"DUPLO table", {{1, 2, 1}, {2, 2, 1}}, true, false, {}, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BrickLibrary library = makeTable(c.shapes, 1);
        library.IsDuplo = c.duplo;
        RecordingDialogs dialogs;
        // Queued answers for yes/no questions; left empty where no question may come.
        dialogs.yesNoAnswers = c.answers;
        EXPECT_EQ(CheckWallBricks(library, dialogs, texts, c.unattended), c.expected);
        EXPECT_EQ(library.IsTwoPlus, c.twoPlus);
        if (c.asked)
            EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Mixed widths\rmay look odd.\rContinue?")});
        else
            EXPECT_TRUE(dialogs.questions.isEmpty());
    }
}

TEST(WallBricks, CountsAndCostAreThoseOfTheBricksLaid)
{
    // As the run does it: the 1x2 turned to stand on its end (one stud long in
    // the wall), the layout, the turn back. A course of length 4 is the 2x4
    // here, though a 1x4 would have the same extents; a course of 2 is a 2x2
    // with the extents of a lying 1x2; a 1x2 end has those of a 1x1.
    struct Case {
        const char *name;
        int twoByTwoCost; // 0: no 2x2 in the table
        QList<QPoint> transparent;
        QStringList expected;
        int big, oneByTwo, single; // big: the 2x4, or the 2x2
    };
    // With (1,0) transparent, the first course of 4 cannot be laid. Row 0 is left with one-stud
    // pieces at 0, 2, 3, 4 and 5, making seven with row 1, and the counts split them into four 1x2
    // on end and three 1x1: 40 + 48 + 30 = 118.
    const std::vector<Case> cases{
        {"2x4", 0, {}, split("0,0:A 4x1;4,0:A 1x1;5,0:A 1x1;0,1:A 1x1;1,1:A 1x1;2,1:A 4x1"), 2, 4, 0},
        {"2x4, a transparent stud splits a course", 0, {QPoint(1, 0)},
         split("0,0:A 1x1;1,0:-;2,0:A 1x1;3,0:A 1x1;4,0:A 1x1;5,0:A 1x1;0,1:A 1x1;1,1:A 1x1;2,1:A 4x1"), 1, 4, 3},
        {"2x2", 16, {}, split("0,0:A 2x1;2,0:A 2x1;4,0:A 2x1;0,1:A 1x1;1,1:A 2x1;3,1:A 2x1;5,1:A 1x1"), 5, 2, 0},
        {"2x2, a transparent stud splits a course", 16, {QPoint(2, 0)},
         split("0,0:A 2x1;2,0:-;3,0:A 1x1;4,0:A 2x1;0,1:A 1x1;1,1:A 2x1;3,1:A 2x1;5,1:A 1x1"), 4, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The 2x2 variant costs 16 and the 2x4 variant 40; the 1x2 at 12 and the 1x1 at 10 are
        // shared.
        BrickLibrary library = c.twoByTwoCost ? makeTable({{1, 1, 10}, {1, 2, 12}, {2, 2, c.twoByTwoCost}}, 1)
                                              : makeTable({{1, 1, 10}, {1, 2, 12}, {2, 4, 40}}, 1);
        MosaicState state = makeField(library, {"AAAAAA", "AAAAAA"});
        QImage mask(6, 2, QImage::Format_ARGB32);
        mask.fill(0xFFFFFFFFu);
        for (const QPoint &p : c.transparent)
            mask.setPixel(p, 0xFF000000u);
        // Turning back comes before the checks, so counts and costs are read against the table's
        // own shape sizes.
        TurnWallBricks(library, true);
        // The mask is passed only when some stud is transparent.
        ASSERT_EQ(runLayout(library, state, true, c.transparent.isEmpty() ? nullptr : &mask).outcome,
                  LayoutOutcome::Done);
        TurnWallBricks(library, false);
        EXPECT_EQ(anchors(state), c.expected);
        EXPECT_EQ(state.PlacedCount.at(2, 0), c.big);
        EXPECT_EQ(state.PlacedCount.at(1, 0), c.oneByTwo);
        EXPECT_EQ(state.PlacedCount.at(0, 0), c.single);
        // In the 2x4 case, two courses of 4 use the 2x4 at 40, and the four one-stud ends are 1x2
        // on end at 12: 80 + 48 = 128. The 2x2 case gives 5 x 16 + 2 x 12 = 104.
        EXPECT_EQ(static_cast<float>(state.TotalCost),
                  static_cast<float>(library.entry(2, 0).Cost * c.big + 12 * c.oneByTwo + 10 * c.single));
        PlacementCheckOptions wall;
        wall.wall = true;
        const QStringList problems = CheckPlacement(state, library, wall);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(WallBricks, TurnForwardAndBack)
{
    BrickLibrary library = makeTable({{1, 2, 1}, {2, 1, 1}, {1, 1, 1}, {2, 4, 1}}, 1);
    // Forward, the 1x2 is laid on its side as 2 wide and 1 high, while the 2x4 keeps its sizes.
    TurnWallBricks(library, true);
    EXPECT_EQ(library.shapes[0].Width, 2);
    EXPECT_EQ(library.shapes[0].Height, 1);
    EXPECT_EQ(library.shapes[3].Width, 2);
    EXPECT_EQ(library.shapes[3].Height, 4);
    TurnWallBricks(library, false);
    for (const int s : {0, 1}) {
        EXPECT_EQ(library.shapes[s].Width, 1);
        EXPECT_EQ(library.shapes[s].Height, 2);
    }
}

TEST(Duplo, HalvedGridSizes)
{
    struct Case {
        int w, h, srcW, srcH;
        float rowHeight;
        int expW, expH;
        bool raised;
    };
    // Each case checks two rules. The width is halved, dropping any half. The height is width x
    // srcH / srcW / rowHeight, rounded, then raised to the next even number when odd, and
    // heightRaised records that raise. Without a source, the grid's own height-to-width ratio is
    // used.
    const std::vector<Case> cases{
        {48, 36, 480, 360, 1.0f, 24, 18, false},
        {50, 38, 400, 300, 1.0f, 25, 20, true},   // 18.75 -> 19 -> 20
        {25, 20, 400, 300, 1.0f, 12, 10, true},   // 12.5 -> 12; 9 -> 10
        {40, 30, 0, 0, 1.0f, 20, 16, true},       // no source: the grid's 3:4; 15 -> 16
        {40, 40, 100, 100, 0.6056783f, 20, 34, true}, // 33.02 -> 33 -> 34
    };
    for (const Case &c : cases) {
        const DuploGrid g = HalvedDuploGrid(c.w, c.h, c.srcW, c.srcH, c.rowHeight);
        EXPECT_EQ(g.width, c.expW) << c.w;
        EXPECT_EQ(g.height, c.expH) << c.w;
        EXPECT_EQ(g.heightRaised, c.raised) << c.w;
    }
    MosaicState state;
    state.GridWidth = 50;
    state.GridHeight = 38;
    Options options;
    // Applies the same halving to a state and its options: both size pairs take the halved grid,
    // and CBAutoSize is switched off.
    HalveDuploGrid(state, options, 400, 300);
    EXPECT_EQ(state.GridWidth, 25);
    EXPECT_EQ(state.GridHeight, 20);
    EXPECT_EQ(options.HorSize, 25);
    EXPECT_EQ(options.VerSize, 20);
    EXPECT_FALSE(options.CBAutoSize);
}

TEST(Duplo, HalvedLayoutIsExpandedBackToStuds)
{
    BrickLibrary library = makeTable({{2, 2, 10}, {2, 4, 15}, {2, 3, 12}}, 1);
    library.IsDuplo = true;
    library.IsTwoPlus = true;
    // Halves every shape for the DUPLO grid. The 2x3, whose length 3 has no whole half, gets
    // DuploLengthThreeMark / 2 and comes back as 2x3 after the run, as checked below.
    HalveForDuplo(library);
    EXPECT_EQ(library.shapes[0].Width, 1);
    EXPECT_EQ(library.shapes[1].Height, 2);
    EXPECT_EQ(library.shapes[2].Width, 1);
    EXPECT_EQ(library.shapes[2].Height, DuploLengthThreeMark / 2);

    // The field is in halved units, so 4 x 2 becomes 8 x 4 studs after the run. Row 0 takes two
    // halved 2x4 bricks (1x2). Row 1 starts half a brick in with a 1x1, a 1x2 and a 1x1, which
    // expand to the expected 2x2, 4x2 and 2x2. The cost is 3 x 15 + 2 x 10 = 65.
    MosaicState state = makeField(library, {"AAAA", "AAAA"});
    int flat = 0;
    int widthWhenDrawn = 0;
    Progress progress;
    LayoutContext ctx{library, state, progress};
    // Records the grid width at drawing time, showing whether the view is drawn before or after
    // expanding back to studs.
    ctx.hooks.drawFlat = [&] {
        ++flat;
        widthWhenDrawn = state.GridWidth;
    };
    ASSERT_EQ(RunLayout(ctx).outcome, LayoutOutcome::Done);
    EXPECT_EQ(flat, 1);
    EXPECT_EQ(widthWhenDrawn, 8) << "the placement is drawn once it stands in stud units";
    EXPECT_EQ(state.GridWidth, 8);
    EXPECT_EQ(state.GridHeight, 4);
    EXPECT_EQ(anchors(state), split("0,0:A 4x2;4,0:A 4x2;0,2:A 2x2;2,2:A 4x2;6,2:A 2x2"));
    EXPECT_EQ(library.shapes[2].Width, 2);
    EXPECT_EQ(library.shapes[2].Height, 3);
    EXPECT_EQ(static_cast<float>(state.TotalCost), 65.0f);
    EXPECT_EQ(state.PlacedCount.at(1, 0), 3);
    EXPECT_TRUE(CheckPlacement(state, library).isEmpty()) << CheckPlacement(state, library).join(QLatin1Char('\n')).toStdString();
}

TEST(Duplo, ViewSavesAndTheAutomaticSave)
{
    QTemporaryDir dir;
    QImage view(8, 4, QImage::Format_RGB32);
    view.fill(0xFF336699u);
    // Two views are written into the folder as img-r-0.jpg and img-r-1.jpg, and each must reload
    // at the view's size. A folder that does not exist makes the save fail.
    EXPECT_TRUE(SaveDuploViews(view, dir.path()));
    for (const char *name : {"img-r-0.jpg", "img-r-1.jpg"}) {
        const QImage back(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        EXPECT_EQ(back.size(), view.size()) << name;
    }
    EXPECT_FALSE(SaveDuploViews(view, dir.path() + QStringLiteral("/missing/folder")));

    // The error log is one instance for the whole process, so it is cleared before its lines are
    // counted.
    ErrorLog::instance().reset();
    EXPECT_TRUE(AutoSaveDuploResult([] { return true; }));
    EXPECT_TRUE(ErrorLog::instance().lines().isEmpty());
    // A save that reports false and one that throws both make the automatic save return false,
    // each logging one E017 line; a successful save logs nothing.
    EXPECT_FALSE(AutoSaveDuploResult([] { return false; }));
    EXPECT_FALSE(AutoSaveDuploResult([]() -> bool { throw std::runtime_error("disk full"); }));
    EXPECT_EQ(ErrorLog::instance().lines(), (QStringList{QStringLiteral("Error E017"), QStringLiteral("Error E017")}));
}
