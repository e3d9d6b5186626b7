// The automatic crop: the centred rectangle, the reuse of a selection drawn
// at the same stud ratio, the crop switched off, and the bead copy.
#include "picturetestutil.h"
#include "picture/autocrop.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

TEST(CentredSelection, Examples)
{
    struct Case {
        int w, h, across, down;
        PictureSelection expected;
    };
    // Expected rectangles are {x1, y1, x2, y2}. The mosaic's shape is fitted into the picture and
    // centred: 1000 x 1000 at 48 : 36 keeps 750 rows and leaves 125 above and below. In the
    // rounding cases the far edge lies as far from the end as the near edge lies from the start,
    // so 103 wide gives x2 = 103 - 2.
    const Case cases[] = {
        {1000, 1000, 48, 36, {0, 125, 1000, 875}},  // mosaic wider than the picture
        {1000, 1000, 36, 48, {125, 0, 875, 1000}},  // taller
        {1000, 750, 48, 36, {0, 0, 1000, 750}},     // same shape: whole picture
        {1000, 750, 48, 48, {125, 0, 875, 750}},
        {101, 100, 1, 1, {0, 0, 101, 100}},         // x1 = round(0.5) = 0 (half to even)
        {103, 100, 1, 1, {2, 0, 101, 100}},         // x1 = round(1.5) = 2
        {100, 105, 1, 1, {0, 2, 100, 103}},         // y1 = round(2.5) = 2
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.across) + ":" +
                     std::to_string(c.down));
        EXPECT_EQ(CentredSelection(c.w, c.h, c.across, c.down), c.expected);
    }
}

namespace {

struct CropFixture : SizingFixture {
    // With Working replaced by the coordinate picture, each pixel of a cut can be traced to its
    // source position. Loaded and Clean stay grey.
    CropFixture(int w, int h)
    {
        setPicture(w, h);
        source.Working = CoordinatePicture(w, h);
    }
};

} // namespace

TEST(AutoCropSelection, CentredCropCutsTheDocumentedRows)
{
    CropFixture f(1000, 1000);
    f.options.HorSize = 48;
    f.options.VerSize = 36;
    // With the last argument false no opaque copy is made. LastCrop holds x, y, width and height,
    // so it covers rows 125 to 874.
    const QImage cut = AutoCropSelection(f.source, f.options, f.source.Working, false);
    EXPECT_EQ(f.source.Selection, (PictureSelection{0, 125, 1000, 875}));
    EXPECT_EQ(cut.size(), QSize(1000, 750));
    EXPECT_EQ(cut.pixel(0, 0), f.source.Working.pixel(0, 125));
    EXPECT_EQ(cut.pixel(999, 749), f.source.Working.pixel(999, 874));
    EXPECT_EQ(f.source.LastCrop, QRect(0, 125, 1000, 750));
    EXPECT_TRUE(f.source.CroppedOriginal.isNull());
}

TEST(AutoCropSelection, SelectionOfTheSameStudRatioIsReused)
{
    CropFixture f(1000, 1000);
    // The drawn 400 x 300 selection has the ratio 4 : 3, the same as 48 x 36. The counts 64 x 48
    // and 4 x 3 share that ratio and reuse it. At 48 x 48 the crop falls back to the centred
    // square, which on this picture is the whole picture.
    SaveSelection(f.source, {100, 200, 500, 500}, 48, 36);
    struct Step {
        int across, down;
        bool reused;
    };
    for (const Step s : {Step{48, 36, true}, Step{64, 48, true}, Step{4, 3, true}, Step{48, 48, false}}) {
        SCOPED_TRACE(std::to_string(s.across) + " x " + std::to_string(s.down));
        // Reset each round, because a step that does not reuse the selection overwrites it.
        f.source.Selection = {100, 200, 500, 500};
        f.options.HorSize = s.across;
        f.options.VerSize = s.down;
        const QImage cut = AutoCropSelection(f.source, f.options, f.source.Working, false);
        if (s.reused) {
            EXPECT_EQ(f.source.Selection, (PictureSelection{100, 200, 500, 500}));
            EXPECT_EQ(cut.size(), QSize(400, 300));
            EXPECT_EQ(cut.pixel(0, 0), f.source.Working.pixel(100, 200));
        } else {
            EXPECT_EQ(f.source.Selection, (PictureSelection{0, 0, 1000, 1000}));
            EXPECT_EQ(cut.size(), QSize(1000, 1000));
        }
        // The stored counts stay those of the drawing, even after a step without reuse.
        EXPECT_EQ(f.source.SelectionStuds, (StudCounts{48, 36}));
    }
}

TEST(AutoCropSelection, CentredRectangleKeepsTheDrawnStudRatio)
{
    CropFixture f(1000, 1000);
    SaveSelection(f.source, {100, 200, 500, 500}, 48, 36);
    f.options.HorSize = 48;
    f.options.VerSize = 48;
    AutoCropSelection(f.source, f.options, f.source.Working, false);
    // Back to 48 x 36: the stored (centred square) selection still carries
    // the drawn stud ratio 48 : 36, so it is reused as it now stands.
    f.options.VerSize = 36;
    const QImage cut = AutoCropSelection(f.source, f.options, f.source.Working, false);
    EXPECT_EQ(f.source.Selection, (PictureSelection{0, 0, 1000, 1000}));
    EXPECT_EQ(cut.size(), QSize(1000, 1000));
}

TEST(AutoCropSelection, ZeroDownInTheDrawnStudsCountsAsOne)
{
    CropFixture f(100, 100);
    // A drawn count of 8 x 0 compares like 8 x 1.
    SaveSelection(f.source, {10, 10, 60, 60}, 8, 0);
    f.options.HorSize = 8;
    f.options.VerSize = 1;
    EXPECT_TRUE(SelectionMatches(f.source, 8, 1));
    f.options.VerSize = 8;
    EXPECT_FALSE(SelectionMatches(f.source, 8, 8));
}

TEST(AutoCropSelection, OffKeepsTheWholePicture)
{
    CropFixture f(1000, 1000);
    SaveSelection(f.source, {100, 200, 500, 500}, 48, 36);
    f.options.CBAutoCrop = false;
    f.options.HorSize = 48;
    f.options.VerSize = 36;
    // With the crop off, the picture comes back whole and the selection is left as it was.
    const QImage cut = AutoCropSelection(f.source, f.options, f.source.Working, false);
    EXPECT_EQ(cut, f.source.Working);
    EXPECT_TRUE(f.source.LastCrop.isNull());
    EXPECT_EQ(f.source.Selection, (PictureSelection{100, 200, 500, 500}));
}

TEST(AutoCropSelection, BeadTablesKeepAnOpaqueCopy)
{
    CropFixture f(100, 100);
    f.source.Working.setPixel(50, 50, qRgba(9, 9, 9, 0));
    f.options.HorSize = 10;
    f.options.VerSize = 5;
    // At 10 : 5 on 100 x 100 the crop keeps rows 25 to 74, so the transparent pixel at (50, 50)
    // lands on (50, 25). It becomes opaque but keeps its colour.
    const QImage cut = AutoCropSelection(f.source, f.options, f.source.Working, true);
    ASSERT_EQ(f.source.CroppedOriginal.size(), cut.size());
    EXPECT_EQ(f.source.CroppedOriginal.size(), QSize(100, 50));
    EXPECT_EQ(qAlpha(f.source.CroppedOriginal.pixel(50, 25)), 255);
    EXPECT_EQ(qRed(f.source.CroppedOriginal.pixel(50, 25)), 9);
}

TEST(AutoCropSelection, StaleSelectionIsClippedToThePicture)
{
    CropFixture f(100, 100);
    // The part of the selection past the picture is clipped, which leaves 50..100 each way.
    SaveSelection(f.source, {50, 50, 250, 200}, 4, 3);
    f.options.HorSize = 4;
    f.options.VerSize = 3;
    const QImage cut = AutoCropSelection(f.source, f.options, f.source.Working, false);
    EXPECT_EQ(cut.size(), QSize(50, 50));

    // A selection wholly outside the picture gives way to the centred 4 : 3 rectangle.
    SaveSelection(f.source, {500, 500, 900, 800}, 4, 3);
    const QImage centred = AutoCropSelection(f.source, f.options, f.source.Working, false);
    EXPECT_EQ(centred.size(), QSize(100, 76)); // y1 = round(12.5) = 12, y2 = 88
}
