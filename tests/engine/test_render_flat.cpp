// The flat drawing: picture size, brick bevels pixel by pixel, wall courses,
// shades and beads; the large pictures the drawing is made in.
#include "core/options.h"
#include "core/progress.h"
#include "engine/render/flatdrawing.h"
#include "picture/largepicture.h"
#include "engine/mosaicstate.h"
#include "engine/render/shades.h"
#include "library/bricklibrary.h"

#include <gtest/gtest.h>

using namespace tegulor;

namespace {

constexpr QRgb White = 0xFFFFFFFF;

struct Fixture {
    BrickLibrary library;
    MosaicState state;
    Options options;

    Fixture(int w, int h, int sp = 20, float rowFactor = 1.0f)
    {
        library.resize(1, 2);
        library.KindName = QStringLiteral("Lego");
        library.colours[0].setRgb(200, 40, 40);
        library.colours[0].Name = QStringLiteral("Red");
        library.colours[1].setRgb(30, 60, 200);
        state.GridWidth = w;
        state.GridHeight = h;
        state.StudPixels = sp;
        state.RowHeightFactor = rowFactor;
        state.BrickPlacement.resize(w, h);
    }
    void anchor(int x, int y, int ex, int ey, int colour = 0)
    {
        state.BrickPlacement[x][y] = PlacementCell{colour, ex, ey};
    }
    RenderSettings settings() const
    {
        return RenderSettings::from(library, state, options,
                                    ComputeShades(library, options.DepthSpin, options.ShadeEdit));
    }
    bool draw()
    {
        Progress progress;
        return DrawFlat(settings(), state, progress);
    }
    QRgb pixel(int x, int y) const { return state.RenderedMosaic.pixel(x, y); }
};

} // namespace

TEST(RenderedMosaicSize, FollowsStudPixelsAndRowFactor)
{
    struct Case { int sp; float factor; int w, h; QSize expected; };
    const Case cases[] = {
        {20, 1.0f, 10, 8, {200, 160}},
        {20, 1.2f, 10, 8, {200, 192}},        // e = 4
        {20, 0.4f, 10, 8, {200, 64}},         // plates: e = -12
        {20, 0.6056783f, 10, 8, {200, 96}},   // DUPLO wall: e = -8
        {8, 1.2f, 1296, 1296, {10368, 12960}}, // e = Round(1.6) = 2
        {25, 1.2f, 3, 3, {75, 90}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RenderedMosaicSize(c.sp, c.factor, c.w, c.h), c.expected) << c.sp << " " << c.factor;
}

TEST(DrawBrick, LegoBrickBevelsPixelByPixel)
{
    Fixture f(10, 8);
    f.anchor(3, 5, 4, 2);
    ASSERT_TRUE(f.draw());
    ASSERT_EQ(f.state.RenderedMosaic.size(), QSize(200, 160));
    const auto shades = ComputeShades(f.library, f.options.DepthSpin, f.options.ShadeEdit);
    const QRgb colour = qRgb(200, 40, 40), dark = shades[0][0], light = shades[0][1];
    ASSERT_NE(dark, colour);
    ASSERT_NE(light, colour);
    // The brick covers (60, 100) .. (139, 139); light up the left side and
    // along the whole top (to 139 in a "Lego" table), dark along the bottom
    // and up the right side.
    for (int y = 95; y < 145; ++y) {
        for (int x = 55; x < 145; ++x) {
            QRgb expected = White;
            if (x >= 60 && x <= 139 && y >= 100 && y <= 139) {
                if (y == 100 || (x == 60 && y <= 138))
                    expected = light;
                else if (y == 139 || x == 139)
                    expected = dark;
                else
                    expected = colour;
            }
            ASSERT_EQ(f.pixel(x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST(DrawBrick, MinisteckPieceKeepsAGapAndRaisesTheTopBevel)
{
    Fixture f(10, 8);
    f.library.KindName = QStringLiteral("Ministeck");
    f.anchor(3, 5, 4, 2);
    ASSERT_TRUE(f.draw());
    const auto shades = ComputeShades(f.library, f.options.DepthSpin, f.options.ShadeEdit);
    const QRgb colour = qRgb(200, 40, 40), dark = shades[0][0], light = shades[0][1];
    EXPECT_EQ(f.pixel(70, 120), colour);
    EXPECT_EQ(f.pixel(60, 99), light);    // the left bevel starts one pixel above
    EXPECT_EQ(f.pixel(60, 137), light);
    EXPECT_EQ(f.pixel(60, 138), dark);    // the bottom bevel is drawn last
    EXPECT_EQ(f.pixel(70, 138), dark);    // bottom bevel at y' + h' - 2
    EXPECT_EQ(f.pixel(138, 120), dark);   // right bevel at x + w - 2
    EXPECT_EQ(f.pixel(139, 120), White);  // the two-pixel pen leaves a gap
    EXPECT_EQ(f.pixel(70, 139), White);
}

TEST(DrawBrick, WallCoursesAreStretchedByTheRowFactor)
{
    Fixture f(4, 4, 20, 1.2f);
    f.anchor(0, 2, 2, 1);
    ASSERT_TRUE(f.draw());
    ASSERT_EQ(f.state.RenderedMosaic.height(), 96);
    // A course anchored at row 2 starts at y' = 48 and is 24 pixels high:
    // light top at 48, colour down to 70, dark bottom at 71.
    const auto shades = ComputeShades(f.library, f.options.DepthSpin, f.options.ShadeEdit);
    EXPECT_EQ(f.pixel(10, 47), White);
    EXPECT_EQ(f.pixel(10, 48), shades[0][1]);
    EXPECT_EQ(f.pixel(10, 70), qRgb(200, 40, 40));
    EXPECT_EQ(f.pixel(10, 71), shades[0][0]);
    EXPECT_EQ(f.pixel(10, 72), White);
}

TEST(DrawBrick, DuploCoursesGrowByTwiceTheRowExtra)
{
    Fixture f(4, 4, 20, 1.2f);
    f.library.IsDuplo = true;
    f.anchor(0, 1, 2, 1);
    ASSERT_TRUE(f.draw());
    // y' = Round(20 / 20 x 24) = 24, h' = 20 + 2 x 4 = 28: dark bottom at 51.
    const auto shades = ComputeShades(f.library, f.options.DepthSpin, f.options.ShadeEdit);
    EXPECT_EQ(f.pixel(10, 24), shades[0][1]);
    EXPECT_EQ(f.pixel(10, 50), qRgb(200, 40, 40));
    EXPECT_EQ(f.pixel(10, 51), shades[0][0]);
}

TEST(DrawBrick, NothingIsDrawnWhileSuppressedOrForUnknownColours)
{
    for (int variant = 0; variant < 3; ++variant) {
        Fixture f(2, 2);
        f.anchor(0, 0, 1, 1, variant == 2 ? 7 : 0);
        f.anchor(1, 1, 1, 1, -1);
        f.state.ColourLimitIterating = variant == 0;
        f.options.RBUsePict = variant == 1;
        ASSERT_TRUE(f.draw());
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(f.pixel(x, y), White) << variant << " at " << x << ", " << y;
    }
}

TEST(DrawBrick, BeadRingAndHole)
{
    struct Case { bool asBead; bool threeD; };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        Fixture f(2, 2);
        f.library.IsBeads = true;
        f.options.CBAsBead = c.asBead;
        f.options.CB3D = c.threeD;
        f.anchor(0, 0, 1, 1);
        ASSERT_TRUE(f.draw());
        const auto shades = ComputeShades(f.library, f.options.DepthSpin, f.options.ShadeEdit);
        const QRgb colour = qRgb(200, 40, 40), dark = shades[0][0];
        EXPECT_EQ(f.pixel(0, 0), White);            // outside the ellipse
        EXPECT_EQ(f.pixel(19, 19), White);
        EXPECT_EQ(f.pixel(0, 10), dark);            // outline on the left edge
        EXPECT_EQ(f.pixel(19, 9), dark);            // and the right one
        EXPECT_EQ(f.pixel(10, 0), dark);
        EXPECT_EQ(f.pixel(3, 10), colour);          // the ring
        // The hole is inset by Round(20 / 4) = 5: outlined at x = 5.
        EXPECT_EQ(f.pixel(5, 10), c.asBead ? dark : colour);
        const QRgb hole = !c.asBead ? colour : (c.threeD ? dark : White);
        EXPECT_EQ(f.pixel(10, 10), hole);
        EXPECT_EQ(f.pixel(20, 10), White);          // the next stud is empty
    }
}

TEST(ComputeShades, ValueScaledByTheDepthFactor)
{
    // k = 1 x 2 x 2 / 100 = 0.04: a grey of value 50 (of 99) gets 48 and 52.
    const auto grey = ShadesOf(qRgb(129, 129, 129), 0.04);
    EXPECT_EQ(grey[0], qRgb(124, 124, 124)); // Round(48 / 99 x 255)
    EXPECT_EQ(grey[1], qRgb(134, 134, 134)); // Round(52 / 99 x 255)

    BrickLibrary library;
    library.resize(1, 3);
    library.colours[0].setRgb(129, 129, 129);
    library.colours[1].setRgb(200, 0, 0);
    library.colours[2].setRgb(250, 250, 250);
    const ColourShades shades = ComputeShades(library, 1, 2);
    ASSERT_EQ(shades.size(), 3u);
    EXPECT_EQ(shades[0], grey);

    // k = 5 x 2 x 4 / 100 = 0.4: red of value 78 keeps its hue; the light
    // value stops at 99; a near-white light shade is capped too.
    const ColourShades deep = ComputeShades(library, 5, 4);
    EXPECT_EQ(deep[1][0], qRgb(121, 0, 0)); // value Round(0.6 x 78) = 47
    EXPECT_EQ(deep[1][1], qRgb(255, 0, 0));
    EXPECT_EQ(deep[2][1], qRgb(255, 255, 255));
    // A factor above 1 darkens to black instead of wrapping around.
    EXPECT_EQ(ComputeShades(library, 10, 12)[1][0], qRgb(0, 0, 0));
}

TEST(DrawFlat, RefusesDrawingsBeyondThePixelBudgetAndStopsOnCancel)
{
    Fixture huge(1296, 1296, 60);
    EXPECT_FALSE(huge.draw());
    EXPECT_TRUE(huge.state.RenderedMosaic.isNull());

    Fixture f(4, 4);
    f.anchor(0, 3, 1, 1);
    Progress progress;
    progress.cancel();
    EXPECT_FALSE(DrawFlat(f.settings(), f.state, progress));
    EXPECT_EQ(f.pixel(10, 70), White);
}

TEST(DrawFlat, BeadsOverTheSoftenedOriginal)
{
    Fixture f(2, 2);
    f.library.IsBeads = true;
    f.options.CBShowOrig = true;
    QImage original(10, 10, QImage::Format_ARGB32);
    original.fill(qRgb(0, 128, 0));
    Progress progress;
    ASSERT_TRUE(DrawFlat(f.settings(), f.state, progress, &original));
    ASSERT_EQ(f.state.RenderedMosaic.size(), QSize(40, 40));
    // Inside, the source shows through; near the edge the white border
    // blurs in.
    EXPECT_EQ(f.pixel(20, 20), qRgb(0, 128, 0));
    const QRgb edge = f.pixel(0, 20);
    EXPECT_GT(qRed(edge), 0);
    EXPECT_LT(qRed(edge), 255);
}

TEST(LargePicture, BehavesAsAnOrdinaryPictureAndCopiesOnWrite)
{
    // 2400 x 1200 x 4 bytes: above the size that goes to huge pages.
    QImage picture = NewLargePicture(QSize(2400, 1200));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(2400, 1200));
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
    EXPECT_EQ(picture.bytesPerLine(), 2400 * 4);
    picture.fill(qRgb(1, 2, 3));
    picture.setPixel(2399, 1199, qRgb(9, 9, 9));
    QImage copy = picture;
    copy.setPixel(0, 0, qRgb(7, 7, 7));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(1, 2, 3)) << "a copy detaches before it is written";
    EXPECT_EQ(copy.pixel(2399, 1199), qRgb(9, 9, 9));
    picture = QImage(); // gives the mapping back; the copy stays whole
    EXPECT_EQ(copy.pixel(1200, 600), qRgb(1, 2, 3));
    EXPECT_EQ(NewLargePicture(QSize(10, 10), QImage::Format_RGB32).format(), QImage::Format_RGB32);
    EXPECT_TRUE(NewLargePicture(QSize(0, 10)).isNull());
}
