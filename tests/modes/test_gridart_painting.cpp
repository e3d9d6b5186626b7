// Gridart generators, colouring, lines, edits and undo.
#include "modes/gridartpainting.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tegulor;

namespace {

const QRgb kCanvas = qRgb(0, 255, 0);
const QRgb kLine = qRgb(16, 16, 16);

GridartSettings settingsWith(int type, int gridSize, int pen, int depth)
{
    GridartSettings s;
    s.Type = type;
    s.GridSize = gridSize;
    s.WidthBar = pen;
    s.IterBar = depth;
    s.Colours.setColour(GridartColours::Line, kLine);
    s.Colours.setColour(GridartColours::Canvas, kCanvas);
    return s;
}

GridartPainting generated(const GridartSettings &s, int w, int h, std::uint64_t seed)
{
    GridartPainting p(seed);
    p.setSettings(s);
    p.setCanvasSize(w, h);
    p.generate();
    return p;
}

GridartArea area(int l, int t, int r, int b, int colour)
{
    GridartArea a;
    a.Left = l;
    a.Top = t;
    a.Right = r;
    a.Bottom = b;
    a.Colour = colour;
    return a;
}

// The used areas cover `expected` exactly once, pixel by pixel, and none is empty.
::testing::AssertionResult partitions(const GridartPainting &p, const QRect &expected)
{
    std::vector<int> cover(size_t(p.width()) * p.height(), 0);
    for (const GridartArea &a : p.areas()) {
        if (a.isEmpty())
            continue;
        if (a.width() <= 0 || a.height() <= 0)
            return ::testing::AssertionFailure() << "empty area " << a.Left << "," << a.Top << "," << a.Right << "," << a.Bottom;
        if (a.Left < 0 || a.Top < 0 || a.Right > p.width() || a.Bottom > p.height())
            return ::testing::AssertionFailure() << "area outside the canvas";
        for (int y = a.Top; y < a.Bottom; ++y)
            for (int x = a.Left; x < a.Right; ++x)
                ++cover[size_t(y) * p.width() + x];
    }
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const int want = expected.contains(x, y) ? 1 : 0;
            if (cover[size_t(y) * p.width() + x] != want)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " covered "
                                                     << cover[size_t(y) * p.width() + x] << " times";
        }
    return ::testing::AssertionSuccess();
}

// What a painting with the same table looks like when drawn from scratch.
QImage drawnFromScratch(const GridartPainting &p)
{
    GridartPainting fresh;
    fresh.load(p.settings(), p.width(), p.height(), p.areas());
    return fresh.image();
}

int countPixels(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == (colour | 0xff000000u);
    return n;
}

} // namespace

TEST(GridartGenerate, SameSeedSamePaintingOtherSeedAnother)
{
    for (int type : {1, 2}) {
        const GridartSettings s = settingsWith(type, 4, 3, 5);
        const GridartPainting a = generated(s, 300, 200, 7);
        const GridartPainting b = generated(s, 300, 200, 7);
        const GridartPainting c = generated(s, 300, 200, 8);
        EXPECT_EQ(a.image(), b.image()) << "type " << type;
        EXPECT_EQ(a.areas(), b.areas()) << "type " << type;
        EXPECT_NE(a.areas(), c.areas()) << "type " << type;
    }
}

TEST(GridartGenerate, Type1DepthDecidesWhichSlotsAreDivided)
{
    // Every area is large enough to divide and no child is slender enough to
    // be joined: depth 1 keeps the first four areas, depth 2 divides slot 0
    // only, depth 3 examines the 17 slots 0..16 (so three of the sixteen
    // grandchildren stay whole).
    GridartSettings s = settingsWith(1, 2, 2, 1);
    s.MinBar = 1;
    s.RatioBar = 25;
    s.MaxCellBar = 80;
    const struct {
        int depth;
        int areas;
    } cases[] = {{1, 4}, {2, 7}, {3, 55}};
    for (const auto &c : cases) {
        s.IterBar = c.depth;
        const GridartPainting p = generated(s, 1200, 1200, 3);
        EXPECT_EQ(p.usedAreaCount(), c.areas) << "depth " << c.depth;
        EXPECT_TRUE(partitions(p, QRect(1, 1, 1198, 1198))) << "depth " << c.depth;
    }
}

TEST(GridartGenerate, Type1AreaBelowFactorTimesGridIsNotDivided)
{
    // F = 3.0 and G = 32: nothing narrower or lower than 96 pixels is divided,
    // so no area is 96 pixels or more in both directions.
    GridartSettings s = settingsWith(1, 16, 2, 7);
    s.MinBar = 1;
    s.RatioBar = 30;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const GridartPainting p = generated(s, 150, 150, seed);
        for (const GridartArea &a : p.areas())
            EXPECT_TRUE(a.width() < 96 || a.height() < 96) << "seed " << seed << ": " << a.width() << " x " << a.height();
        EXPECT_TRUE(partitions(p, QRect(1, 1, 148, 148)));
    }
}

TEST(GridartGenerate, SplitsSnappingToTheBorderLeaveNoEmptyAreas)
{
    // L / F < G: the first split snaps to 0 (or a column collapses); the
    // canvas is still covered by areas that all hold pixels.
    for (int type : {1, 2}) {
        for (int gridSize : {20, 32}) {
            for (std::uint64_t seed = 1; seed <= 10; ++seed) {
                const GridartSettings s = settingsWith(type, gridSize, 2, 7);
                const GridartPainting p = generated(s, 120, 90, seed);
                const QRect inside = type == 1 ? QRect(1, 1, 118, 88) : QRect(0, 0, 120, 90);
                if (type == 2 && p.usedAreaCount() == 0)
                    continue;
                EXPECT_TRUE(partitions(p, inside)) << "type " << type << " grid " << gridSize << " seed " << seed;
            }
        }
    }
}

TEST(GridartGenerate, Type2OnTheLargestCanvasCoversItWithCells)
{
    // Pen 1 and grid size 2 on 1296 x 1296: borders never repeat or pass the
    // far side, so every cell holds pixels and the cells tile the canvas.
    GridartSettings s = settingsWith(2, 2, 1, 3);
    s.MaxCellBar = 20;
    const GridartPainting p = generated(s, 1296, 1296, 11);
    EXPECT_GT(p.usedAreaCount(), 15000);
    EXPECT_TRUE(partitions(p, QRect(0, 0, 1296, 1296)));
    // Grid size 20 used to end most rows of borders past the canvas.
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const GridartPainting q = generated(settingsWith(2, 20, 4, 3), 600, 500, seed);
        EXPECT_GT(q.usedAreaCount(), 0);
        EXPECT_TRUE(partitions(q, QRect(0, 0, 600, 500))) << "seed " << seed;
    }
}

TEST(GridartEdits, TheTableGrowsPastTwentyTwoThousandAreas)
{
    // 648 x 36 areas of 2 x 36 pixels, then one cut more.
    std::vector<GridartArea> table;
    for (int x = 0; x < 1296; x += 2)
        for (int y = 0; y < 1296; y += 36)
            table.push_back(area(x, y, x + 2, y + 36, 1));
    ASSERT_GT(table.size(), 22000u);
    GridartPainting p;
    p.load(settingsWith(1, 2, 1, 1), 1296, 1296, table);
    ASSERT_TRUE(p.cutAt(1001, 1000, false, false));
    EXPECT_EQ(p.usedAreaCount(), int(table.size()) + 1);
    EXPECT_EQ(p.areas().back(), area(1000, 1000, 1002, 1008, 1));
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.areas(), table);
}

TEST(GridartColouring, QuotaSumDecidesWhatFollowsBlack)
{
    const struct {
        std::array<int, 5> quotas;
        bool canvasShows;
    } cases[] = {{{10, 10, 10, 60, 10}, false}, {{10, 10, 10, 40, 10}, true}};
    for (const auto &c : cases) {
        GridartSettings s = settingsWith(1, 2, 2, 6);
        s.MinBar = 1;
        s.Quotas = c.quotas;
        const GridartPainting p = generated(s, 400, 300, 5);
        // Colours follow the size order: 1, 2, 3, 4, 5 and then the canvas.
        int previous = 1;
        for (const GridartArea &a : p.areas()) {
            EXPECT_GE(a.Colour, previous);
            previous = a.Colour;
        }
        EXPECT_EQ(previous == GridartColours::Canvas, c.canvasShows);
        EXPECT_EQ(countPixels(p.image(), kCanvas) > 0, c.canvasShows);
        if (c.canvasShows) {
            // Black stopped at its quota: at most its quota plus one area.
            std::int64_t black = 0, largestBlack = 0;
            for (const GridartArea &a : p.areas())
                if (a.Colour == 5) {
                    black += a.size();
                    largestBlack = std::max(largestBlack, a.size());
                }
            EXPECT_LE(black, 0.10 * 400 * 300 + largestBlack);
        }
    }
}

TEST(GridartColouring, Type2PaintsUpToTheShareAndLeavesTheRestToTheCanvas)
{
    GridartSettings s = settingsWith(2, 4, 2, 3);
    s.MinBar = 5; // a fifth of the canvas
    const GridartPainting p = generated(s, 400, 400, 9);
    std::int64_t painted = 0, largest = 0;
    for (const GridartArea &a : p.areas())
        if (a.Colour != GridartColours::Canvas) {
            painted += a.size();
            largest = std::max(largest, a.size());
        }
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, 0.2 * 400 * 400 + largest);
    EXPECT_GT(countPixels(p.image(), kCanvas), 0);
}

TEST(GridartLines, PenWidthIsTheWidthOfTheDividingLine)
{
    for (int pen : {1, 2, 3, 12, 13}) {
        GridartSettings s = settingsWith(1, 2, pen, 1);
        const int S = pen / 2;
        GridartPainting p;
        p.load(s, 200, 100, {area(S, S, 100, 100 - S, 1), area(100, S, 200 - S, 100 - S, 2)});
        int run = 0;
        for (int x = 60; x < 140; ++x)
            run += p.image().pixel(x, 50) == (kLine | 0xff000000u);
        EXPECT_EQ(run, pen) << "pen " << pen;
    }
}

TEST(GridartLines, WithoutTheEdgeTheBandTakesTheColourInside)
{
    GridartSettings s = settingsWith(1, 2, 4, 1);
    s.CBEdge = false;
    GridartPainting p;
    p.load(s, 60, 40, {area(2, 2, 58, 38, 2)});
    const QRgb blue = s.Colours.colour(2);
    EXPECT_EQ(countPixels(p.image(), blue), 60 * 40);
    s.CBEdge = true;
    p.load(s, 60, 40, {area(2, 2, 58, 38, 2)});
    EXPECT_EQ(p.image().pixel(0, 0), kLine | 0xff000000u);
}

TEST(GridartEdits, CtrlCutSplitsAtXAndUndoRestoresTheTable)
{
    GridartSettings s = settingsWith(1, 2, 2, 1);
    GridartPainting p;
    p.load(s, 100, 100, {area(20, 20, 80, 80, 3)});
    const QImage before = p.image();
    const std::vector<GridartArea> tableBefore = p.areas();

    ASSERT_TRUE(p.cutAt(50, 40, true, false));
    ASSERT_EQ(p.areas().size(), 2u);
    EXPECT_EQ(p.areas()[0], area(20, 20, 50, 80, 3));
    EXPECT_EQ(p.areas()[1], area(50, 20, 80, 80, 3));
    EXPECT_EQ(p.image(), drawnFromScratch(p));

    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.areas(), tableBefore); // 20..80 and no copy overlapping it
    EXPECT_EQ(p.image(), before);
    EXPECT_FALSE(p.undo());
}

TEST(GridartEdits, CutToGridSnapsDownAndIgnoresLines)
{
    GridartSettings s = settingsWith(1, 4, 2, 1); // G = 8
    GridartPainting p;
    p.load(s, 100, 100, {area(1, 1, 99, 99, 1)});
    ASSERT_TRUE(p.cutAt(37, 45, false, true));
    EXPECT_EQ(p.areas()[0].Bottom, 40);
    EXPECT_EQ(p.areas()[1].Top, 40);
    EXPECT_FALSE(p.cutAt(50, 40, false, false)); // on the border: no area strictly contains it
    EXPECT_EQ(p.undoDepth(), 1);
}

TEST(GridartEdits, MergeNeedsAWholeSharedSide)
{
    GridartSettings s = settingsWith(1, 2, 3, 1);
    GridartPainting p;
    const std::vector<GridartArea> table = {area(1, 1, 50, 50, 1), area(50, 1, 99, 30, 2),
                                            area(50, 30, 99, 50, 3), area(1, 50, 99, 99, 4)};
    p.load(s, 100, 100, table);
    EXPECT_FALSE(p.mergeAt(25, 25, 75, 15)); // shares only part of its right side
    EXPECT_FALSE(p.mergeAt(25, 25, 75, 75)); // shares only part of its bottom side
    EXPECT_EQ(p.areas(), table);
    EXPECT_EQ(p.undoDepth(), 0);

    ASSERT_TRUE(p.mergeAt(75, 15, 75, 40)); // B below A, same columns
    EXPECT_EQ(p.areas()[1], area(50, 1, 99, 50, 2));
    EXPECT_TRUE(p.areas()[2].isEmpty());
    EXPECT_EQ(p.image(), drawnFromScratch(p));
    ASSERT_TRUE(p.mergeAt(75, 25, 25, 25)); // A grows left over an area of the same rows
    EXPECT_EQ(p.areas()[1], area(1, 1, 99, 50, 2));
    EXPECT_EQ(p.image(), drawnFromScratch(p));
    ASSERT_TRUE(p.undo());
    ASSERT_TRUE(p.undo());
    EXPECT_EQ(p.areas(), table);
}

TEST(GridartEdits, EditsAndUndoRedrawExactlyWhatAFullRedrawDraws)
{
    // Every pen parity, with and without the edge: the areas an edit redraws
    // match a painting drawn from scratch, and undoing everything gives back
    // the first picture.
    for (int pen : {1, 2, 3, 12, 13}) {
        for (bool edge : {true, false}) {
            GridartSettings s = settingsWith(1, 2, pen, 4);
            s.CBEdge = edge;
            s.MinBar = 1;
            GridartPainting p = generated(s, 420, 300, 17);
            const QImage first = p.image();
            GridartRandom r(pen * 2 + edge);
            int edits = 0;
            for (int i = 0; i < 60 && edits < GridartPainting::UndoLimit; ++i) {
                const int x = r.below(420), y = r.below(300);
                bool done = false;
                switch (r.below(3)) {
                case 0:
                    done = p.recolourAt(x, y, 1 + r.below(5));
                    break;
                case 1:
                    done = p.cutAt(x, y, r.chance(), r.chance());
                    break;
                default: {
                    const int a = p.areaAt(x, y);
                    if (a >= 0) {
                        const GridartArea &A = p.areas()[size_t(a)];
                        done = p.mergeAt(x, y, A.Right + pen, y) || p.mergeAt(x, y, x, A.Bottom + pen);
                    }
                }
                }
                if (done) {
                    ++edits;
                    ASSERT_EQ(p.image(), drawnFromScratch(p)) << "pen " << pen << " edge " << edge << " edit " << edits;
                }
            }
            EXPECT_GT(edits, 5);
            while (p.undo())
                ASSERT_EQ(p.image(), drawnFromScratch(p)) << "pen " << pen << " edge " << edge;
            EXPECT_EQ(p.image(), first) << "pen " << pen << " edge " << edge;
        }
    }
}

TEST(GridartEdits, UndoHoldsTwentyEditsAndEndsAtARecolouring)
{
    GridartSettings s = settingsWith(1, 2, 2, 1);
    GridartPainting p;
    p.load(s, 100, 100, {area(1, 1, 99, 99, 1)});
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(p.recolourAt(50, 50, 1 + i % 5));
    EXPECT_EQ(p.undoDepth(), GridartPainting::UndoLimit);
    int undone = 0;
    while (p.undo())
        ++undone;
    EXPECT_EQ(undone, 20);
    EXPECT_EQ(p.areas()[0].Colour, 1 + 4 % 5); // the colour the fifth edit gave

    // A quota change sorts the table again: the stack is cleared with it.
    ASSERT_TRUE(p.cutAt(50, 50, true, false));
    GridartSettings q = p.settings();
    q.Quotas = {50, 0, 0, 50, 0};
    p.setSettings(q);
    p.colourAgain();
    const std::vector<GridartArea> recoloured = p.areas();
    EXPECT_FALSE(p.undo());
    EXPECT_EQ(p.areas(), recoloured);
}
