// Random tables and fields: every layout is checked by the placement
// validator, and the fitting is compared with a plain transcription of the
// documented procedure (picture and mask really turned, every tiling position
// tried, the mask cleared per colour), which the fast layout must match brick
// for brick.
#include "test_layout_support.h"

#include "engine/layout/brickfitter.h"
#include "engine/layout/brickmerging.h"
#include "engine/layout/cleartransparent.h"
#include "engine/layout/layoutdispatcher.h"
#include "engine/layout/placementcheck.h"
#include "engine/layout/singlesfill.h"
#include "engine/layout/walllayout.h"

#include <gtest/gtest.h>

#include <random>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Opaque black. In the reference's working mask it marks a stud not yet covered, and in a
// transparency mask a transparent stud.
constexpr QRgb Black = 0xFF000000u;

// Plain procedure run on a copy of the field. Each colour starts from a fresh mask, and each shape
// is swept in ShapeOrder over a picture that is really turned for the second orientation. Then
// come the 1x1 fill and the layout's own closing steps. pic holds the stud picture row by row, W x
// H.
struct Reference {
    const BrickLibrary &lib;
    MosaicState &state;
    int W, H;
    std::vector<QRgb> pic, mask;

    // Lays shape s of one colour at (x, y) of the current frame, a studs across and c down, when
    // three things hold. The Amount must leave room (0 or less means no limit), the brick must
    // stay inside pw x ph, and every stud must have the colour and still be black in M. Covered
    // studs are painted with the colour so later shapes skip them.
    void tryAt(int o, int x, int y, int a, int c, int pw, int ph, const std::vector<QRgb> &P, std::vector<QRgb> &M,
               QRgb col, int colour, int s)
    {
        const BrickColourEntry &e = lib.entry(s, colour);
        if (!(e.Amount <= 0 || state.PlacedCount.at(s, colour) < e.Amount))
            return;
        if (x + a > pw || y + c > ph)
            return;
        for (int yy = y; yy < y + c; ++yy)
            for (int xx = x; xx < x + a; ++xx)
                if (P[yy * pw + xx] != col || M[yy * pw + xx] != Black)
                    return;
        for (int yy = y; yy < y + c; ++yy)
            for (int xx = x; xx < x + a; ++xx)
                M[yy * pw + xx] = col;
        // Back into the field: turned (x', y') shows field (y', H - 1 - x'). A brick over x..x+a-1
        // therefore starts at field row H - x - a and is c wide and a high. On a 2 x 4 field, a
        // 3-long brick at turned (0, 0) lands at (0, 1) as 1x3.
        if (o == 0)
            state.BrickPlacement.at(x, y) = PlacementCell{colour, a, c};
        else
            state.BrickPlacement.at(y, H - x - a) = PlacementCell{colour, c, a};
        // Cost and count follow each brick as laid; merges may replace bricks later, and fit
        // recomputes the cost at the end.
        state.TotalCost += static_cast<float>(e.Cost);
        state.PlacedCount.at(s, colour) += 1;
    }

    // Sweeps one shape; a wall skips the second orientation. Each orientation works on copies P
    // and M, turned a quarter clockwise for o == 1, and its mask changes are written back. The
    // turned sweep therefore only finds studs the unturned one left.
    void sweep(int colour, bool two, int a, int c, int s)
    {
        const QRgb col = lib.colours[colour].Colour32;
        for (int o = 0; o < (two ? 2 : 1); ++o) {
            int pw = W, ph = H;
            std::vector<QRgb> P = pic, M = mask;
            if (o == 1) { // quarter turn clockwise: (x', y') shows (y', H - 1 - x')
                pw = H;
                ph = W;
                for (int yt = 0; yt < ph; ++yt)
                    for (int xt = 0; xt < pw; ++xt) {
                        P[yt * pw + xt] = pic[(H - 1 - xt) * W + yt];
                        M[yt * pw + xt] = mask[(H - 1 - xt) * W + yt];
                    }
            }
            // Two tilings, one with rows from 0 and one with rows from 2. Each steps by the brick
            // height and starts every other row a / 2 in, for the running bond (a = 3 gives 1, a =
            // 1 gives 0). Places the first tiling already took fail the mask test, so the second
            // only fills gaps.
            for (const int first : {0, 2}) {
                int d = 0;
                for (int y = first; y < ph; y += c) {
                    for (int x = d; x < pw; x += a)
                        tryAt(o, x, y, a, c, pw, ph, P, M, col, colour, s);
                    d = d == 0 ? a / 2 : 0;
                }
            }
            // Inverse of the turn: turned (xt, yt) is field (yt, H - 1 - xt).
            if (o == 1) { // and back
                for (int yt = 0; yt < ph; ++yt)
                    for (int xt = 0; xt < pw; ++xt)
                        mask[(H - 1 - xt) * W + yt] = M[yt * pw + xt];
            } else {
                mask = M;
            }
        }
    }

    // Starts from a reset placement and zero cost and skips colours with no stud. Each colour
    // begins with an all-black mask; studs of other colours are kept out by the picture test, not
    // the mask.
    void fit(bool sideways)
    {
        state.TotalCost = 0.0;
        ResetPlacement(state, lib);
        Progress progress;
        const std::vector<int> counts = StudColourCounts(state.StudPicture, lib, progress);
        for (int c = 0; c < lib.ColourCount; ++c) {
            if (counts[c] <= 0)
                continue;
            mask.assign(static_cast<size_t>(W) * H, Black);
            int single = -1;
            for (const int s : ShapeOrder(lib, c)) {
                // k is the brick's height in the sweep and l its length. A wall lays every shape
                // one course high, from the table as TurnWallBricks left it.
                const int k = sideways ? 1 : lib.shapes[s].Width;
                const int l = lib.shapes[s].Height;
                // Unavailable, excluded or empty shapes are not swept. The last 1x1 in the order
                // is kept for the fill.
                if (lib.entry(s, c).Available == 0 || state.ExcludedEntry.at(s, c) == 1 || k < 1 || l < 1)
                    continue;
                if (k == 1 && l == 1)
                    single = s;
                sweep(c, !sideways, l, k, s);
            }
            // Without a usable 1x1, the colour's leftover studs stay open for the correction.
            if (single < 0)
                continue;
            // Fills row by row, x fastest, until the 1x1 Amount runs out.
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const BrickColourEntry &e = lib.entry(single, c);
                    if (pic[y * W + x] != lib.colours[c].Colour32 || mask[y * W + x] != Black
                        || !(e.Amount <= 0 || state.PlacedCount.at(single, c) < e.Amount))
                        continue;
                    mask[y * W + x] = lib.colours[c].Colour32;
                    state.BrickPlacement.at(x, y) = PlacementCell{c, 1, 1};
                    state.TotalCost += static_cast<float>(e.Cost);
                    state.PlacedCount.at(single, c) += 1;
                }
        }
        // The closing steps are the layout's own: coverage map, stud index, correction of
        // uncovered studs, and merges outside a wall.
        BuildCoverageMap(state);
        StudIndex index;
        index.build(state.StudPicture, lib, progress);
        // LayoutContext binds a non-const library while lib is const, hence the copy.
        BrickLibrary copy = lib;
        LayoutContext ctx{copy, state, progress};
        CorrectUncovered(ctx, index);
        if (!sideways)
            RunMergingPasses(state, lib);
        // In a wall the extents do not tell a 1x4 from a 2x4: the cost is that
        // of the bricks as counted.
        state.TotalCost = static_cast<double>(sideways ? SumCountedCosts(state, lib) : SumAnchorCosts(state, lib));
    }
};

// hasSingle means the table has a 1x1, so full coverage can be demanded; mask stays null unless
// transparency is drawn.
struct RandomCase {
    BrickLibrary library;
    MosaicState state;
    bool sideways = false;
    bool hasSingle = false;
    QImage mask;
};

// Draws a random table. It gets a 1x1 85% of the time and each listed size with 40% chance, never
// ends up empty, and is shuffled so table order and ShapeOrder ties vary. There are one to five
// colours. Costs are 10 per stud 40% of the time, else 6 to 14 per stud. 15% of entries are
// unavailable and 20% get an Amount of 1 to 4.
RandomCase makeRandomCase(std::mt19937 &rng)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](int percent) { return pick(1, 100) <= percent; };
    static const std::vector<std::pair<int, int>> sizes{{1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}, {2, 2},
                                                        {2, 3}, {2, 4}, {2, 6}, {2, 8}, {3, 3}, {4, 4}};
    RandomCase rc;
    std::vector<ShapeDef> shapes;
    if (chance(85))
        shapes.push_back({1, 1, 0});
    for (const auto &[w, l] : sizes)
        if (chance(40))
            shapes.push_back({w, l, 0});
    if (shapes.empty())
        shapes.push_back({2, 2, 0});
    std::shuffle(shapes.begin(), shapes.end(), rng);
    const int colours = pick(1, 5);
    rc.library = makeTable(shapes, colours);
    for (int s = 0; s < rc.library.ShapeCount; ++s) {
        const int area = shapes[s].width * shapes[s].height;
        for (int c = 0; c < colours; ++c) {
            BrickColourEntry &e = rc.library.entry(s, c);
            // Often exactly proportional, so ties and "no dearer" merges occur.
            e.Cost = chance(40) ? area * 10 : area * pick(6, 14);
            e.Available = chance(85) ? 1 : 0;
            e.Amount = chance(20) ? pick(1, 4) : 0;
        }
    }
    rc.hasSingle = LastShapeOfSize(rc.library, 1, 1) >= 0;

    // The field, 1 to 26 studs each way, is all A. Up to 12 rectangles of random colours, clipped
    // at the edges, are laid over it, plus up to 3 '.' studs that match no colour. 8% of entries
    // are then excluded.
    const int w = pick(1, 26);
    const int h = pick(1, 26);
    std::vector<std::string> rows(h, std::string(w, 'A'));
    for (int p = pick(0, 12); p > 0; --p) {
        const char ch = static_cast<char>('A' + pick(0, colours - 1));
        const int x0 = pick(0, w - 1), y0 = pick(0, h - 1);
        const int x1 = std::min(w, x0 + pick(1, 10)), y1 = std::min(h, y0 + pick(1, 10));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                rows[y][x] = ch;
    }
    for (int n = pick(0, 3); n > 0; --n)
        rows[pick(0, h - 1)][pick(0, w - 1)] = '.';
    rc.state = makeField(rc.library, rows);
    for (int s = 0; s < rc.library.ShapeCount; ++s)
        for (int c = 0; c < colours; ++c)
            if (chance(8))
                rc.state.ExcludedEntry.at(s, c) = 1;

    // A quarter of the cases are walls, with the table turned before the layout. A fifth get a
    // mask with up to w x h / 3 + 1 transparent picks, repeats allowed.
    rc.sideways = chance(25);
    if (rc.sideways)
        TurnWallBricks(rc.library, true);
    if (chance(20)) {
        rc.mask = QImage(w, h, QImage::Format_ARGB32);
        rc.mask.fill(0xFFFFFFFFu);
        for (int n = pick(1, w * h / 3 + 1); n > 0; --n)
            rc.mask.setPixel(pick(0, w - 1), pick(0, h - 1), Black);
    }
    return rc;
}

} // namespace

TEST(LayoutRandom, MatchesThePlainProcedureAndValidates)
{
    // A fixed seed keeps the 400 cases the same on every run; the trace names the failing one.
    std::mt19937 rng(20240611);
    for (int run = 0; run < 400; ++run) {
        SCOPED_TRACE(run);
        RandomCase rc = makeRandomCase(rng);
        // Copied before the layout, so the reference starts from the same field, exclusions
        // included.
        MosaicState reference = rc.state;

        Progress progress;
        LayoutContext ctx{rc.library, rc.state, progress};
        ctx.Sideways = rc.sideways;
        ASSERT_EQ(RunLayout(ctx).outcome, LayoutOutcome::Done);

        Reference ref{rc.library, reference, reference.GridWidth, reference.GridHeight, {}, {}};
        for (int y = 0; y < ref.H; ++y)
            for (int x = 0; x < ref.W; ++x)
                ref.pic.push_back(reference.StudPicture.pixel(x, y) | Black);
        ref.fit(rc.sideways);
        // Brick for brick: the same anchors, the same counts per shape and colour, and the same
        // total cost at float precision.
        ASSERT_EQ(anchors(rc.state), anchors(reference));
        ASSERT_EQ(rc.state.PlacedCount.values(), reference.PlacedCount.values());
        ASSERT_EQ(static_cast<float>(rc.state.TotalCost), static_cast<float>(reference.TotalCost));

        PlacementCheckOptions check;
        check.wall = rc.sideways;
        // Without a 1x1 some studs may stay empty, so coverage is demanded only when one exists.
        check.requireFullCoverage = rc.hasSingle;
        QStringList problems = CheckPlacement(rc.state, rc.library, check);
        ASSERT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

        if (!rc.mask.isNull()) {
            // Transparency is applied to the finished layout. The placement must stay sound, and a
            // stud must be empty exactly where its mask pixel is black.
            ClearTransparent(rc.state, rc.library, rc.mask, rc.sideways);
            problems = CheckPlacement(rc.state, rc.library, check);
            ASSERT_TRUE(problems.isEmpty()) << "after transparency\n" << problems.join(QLatin1Char('\n')).toStdString();
            for (int y = 0; y < rc.mask.height(); ++y)
                for (int x = 0; x < rc.mask.width(); ++x)
                    ASSERT_EQ(rc.state.BrickPlacement.at(x, y).ColourIndex == -1, rc.mask.pixel(x, y) == Black);
        }
    }
}

TEST(PlacementCheck, ReportsEachKindOfFault)
{
    BrickLibrary library = makeTable({{1, 1, 10}, {2, 2, 30}}, 2);
    // A sound 3x2 placement: a 2x2 of colour A at (0,0) and two 1x1 of colour B in column 2.
    // RecountPlacement brings counts and cost in line, as the passing check shows.
    auto sound = [&] {
        MosaicState s = makeField(library, {"AAA", "AAA"});
        s.BrickPlacement.resize(3, 2);
        s.BrickPlacement.at(0, 0) = PlacementCell{0, 2, 2};
        s.BrickPlacement.at(2, 0) = PlacementCell{1, 1, 1};
        s.BrickPlacement.at(2, 1) = PlacementCell{1, 1, 1};
        RecountPlacement(s, library);
        return s;
    };
    ASSERT_TRUE(CheckPlacement(sound(), library).isEmpty());

    struct Fault {
        const char *name;
        std::function<void(MosaicState &)> spoil;
        const char *expected;
    };
    // Each fault spoils one thing, and its report must contain the expected words. Outside: a
    // standing 1x2 from row 1 reaches past the two-row grid. Overlap: a 1x1 anchored inside the
    // 2x2. Unknown size: a 1x2 that covers its studs but names no table shape.
    const std::vector<Fault> faults{
        {"outside", [](MosaicState &s) { s.BrickPlacement.at(2, 1) = PlacementCell{1, 1, 2}; }, "outside the grid"},
        {"overlap", [](MosaicState &s) { s.BrickPlacement.at(1, 1) = PlacementCell{1, 1, 1}; }, "covered 2 times"},
        {"gap", [](MosaicState &s) { s.BrickPlacement.at(2, 1) = PlacementCell{}; }, "covered 0 times"},
        {"stray value", [](MosaicState &s) { s.BrickPlacement.at(1, 0) = PlacementCell{1, 0, 0}; }, "neither an anchor"},
        {"unknown size",
         [](MosaicState &s) {
             s.BrickPlacement.at(2, 0) = PlacementCell{1, 1, 2};
             s.BrickPlacement.at(2, 1) = PlacementCell{};
         },
         "names no shape"},
        {"count", [](MosaicState &s) { s.PlacedCount.at(0, 1) += 1; }, "PlacedCount says"},
        {"cost", [](MosaicState &s) { s.TotalCost += 5; }, "TotalCost is"},
        {"colour", [](MosaicState &s) { s.BrickPlacement.at(2, 0).ColourIndex = 7; }, "outside the table"},
    };
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.name);
        MosaicState s = sound();
        f.spoil(s);
        const QStringList problems = CheckPlacement(s, library);
        EXPECT_TRUE(problems.join(QLatin1Char('\n')).contains(QLatin1String(f.expected)))
            << problems.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(PlacementCheck, WallCountsPerLengthAndCostsTheBricksCounted)
{
    // A course of 4 laid with the 2x4 (a 1x4 has the same extents) and a 1x2
    // on its end (the extents of a 1x1). Courses are one row high, or two in
    // a DUPLO wall once the placement is expanded.
    BrickLibrary library = makeTable({{1, 1, 10}, {1, 2, 12}, {1, 4, 25}, {2, 4, 40}}, 1);
    // The same placement is checked with courses one and two rows high, the cells taking the
    // course height as ExtentY.
    for (const int rows : {1, 2}) {
        SCOPED_TRACE(rows);
        auto sound = [&] {
            MosaicState s = makeField(library, std::vector<std::string>(rows, "AAAAA"));
            s.BrickPlacement.resize(5, rows);
            s.BrickPlacement.at(0, 0) = PlacementCell{0, 4, rows};
            s.BrickPlacement.at(4, 0) = PlacementCell{0, 1, rows};
            // Counts are set by hand: the course of 4 is the 2x4 (shape 3) and the one-stud end is
            // the 1x2 (shape 1), so the cost is 40 + 12 = 52.
            s.PlacedCount.resize(library.ShapeCount, library.ColourCount);
            s.PlacedCount.at(3, 0) = 1;
            s.PlacedCount.at(1, 0) = 1;
            s.TotalCost = 52;
            return s;
        };
        PlacementCheckOptions wall;
        wall.wall = true;
        wall.courseRows = rows;
        const QStringList clean = CheckPlacement(sound(), library, wall);
        ASSERT_TRUE(clean.isEmpty()) << clean.join(QLatin1Char('\n')).toStdString();

        struct Fault {
            const char *name;
            std::function<void(MosaicState &)> spoil;
            const char *expected;
        };
        // Costing by extents would read a 1x4 at 25 and a 1x1 at 10, 35 in all, which the wall
        // check rejects against the 52 counted. The course-height fault gives the end brick three
        // rows, more than any course here.
        const std::vector<Fault> faults{
            {"count of another length",
             [](MosaicState &s) {
                 s.PlacedCount.at(3, 0) = 0;
                 s.PlacedCount.at(1, 0) = 2;
             },
             "PlacedCount says 2 bricks of 1 x 1"},
            {"costed by extents", [](MosaicState &s) { s.TotalCost = 35; }, "TotalCost is 35"},
            {"course height", [](MosaicState &s) { s.BrickPlacement.at(4, 0).ExtentY = 3; }, "not one course high"},
        };
        for (const Fault &f : faults) {
            SCOPED_TRACE(f.name);
            MosaicState s = sound();
            f.spoil(s);
            const QStringList problems = CheckPlacement(s, library, wall);
            EXPECT_TRUE(problems.join(QLatin1Char('\n')).contains(QLatin1String(f.expected)))
                << problems.join(QLatin1Char('\n')).toStdString();
        }
    }
}
