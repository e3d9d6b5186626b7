// Stud grid sizing: limits, baseplates, row heights, the size texts and the
// output estimate, the MultSpin limit, the UsedLimit pair and the warning.
#include "picturetestutil.h"
#include "core/rounding.h"
#include "picture/baseplates.h"
#include "picture/studgridsizing.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

// Pins RowHeightFactorFor: with the wall off every table gives 1.0. With the wall on, the default
// table gives 1.2, the makeDuplo table gives EvenBrickWallRowHeight and the makePlates table gives
// 0.4.
TEST(RowHeight, FactorsAndTheEvenBrickBitPattern)
{
    std::uint32_t bits = 0;
    // memcpy reads the float's raw bits, so the next check is exact. A constant that is only
    // close, or is computed with a different rounding, fails there even though it would still pass
    // the near check.
    std::memcpy(&bits, &EvenBrickWallRowHeight, 4);
    EXPECT_EQ(bits, 0x3f1b0dbbu);
    EXPECT_NEAR(EvenBrickWallRowHeight, 0.6056783, 1e-7);

    SizingFixture f;
    EXPECT_EQ(RowHeightFactorFor(false, f.library), 1.0f);
    EXPECT_EQ(RowHeightFactorFor(true, f.library), 1.2f);
    f.makeDuplo();
    EXPECT_EQ(RowHeightFactorFor(true, f.library), EvenBrickWallRowHeight);
    f.makePlates();
    EXPECT_EQ(RowHeightFactorFor(true, f.library), 0.4f);
    // The last that applies wins: plates over even-sized.
    f.library.IsTwoPlus = true;
    EXPECT_EQ(RowHeightFactorFor(true, f.library), 0.4f);
    EXPECT_EQ(RowHeightFactorFor(false, f.library), 1.0f);
}

// Worked estimate: 20 x 48 x 36 x 20 / 1000 / 1024 x 3 = 2.025 MB, shown with two decimals as
// 2.03. The size text is 48 x 0.8 by 36 x 0.8 cm.
TEST(SizeChange, MetricLegoExample)
{
    SizingFixture f;
    f.setPicture(1000, 750);
    f.options.HorSize = 48;
    f.options.VerSize = 36;
    f.options.MultSpin = 20;
    // CBMetric 1 gives centimetres and 0 gives inches, as the size texts in the next tests show.
    f.options.CBMetric = 1;
    auto ctx = f.ctx();
    SizeChange(ctx);
    EXPECT_EQ(f.GridWidth, 48);
    EXPECT_EQ(f.GridHeight, 36);
    EXPECT_NEAR(f.sizing.OutputMegabytes, 2.025, 1e-12);
    EXPECT_EQ(f.sizing.SizePanel, QStringLiteral("Size: 38.4 x 28.8 cm (2.03 MB)"));
    EXPECT_FALSE(f.sizing.Label7Warning);
    EXPECT_EQ(f.sizing.Label7, QStringLiteral("Vertical studs:"));
}

// On the makeDuplo table 48 studs make 76.8 cm, and 76.8 / 2.54 ≈ 30.2 inch; 36 studs make 57.6 cm
// ≈ 22.7 inch. The megabyte figure does not change with the table.
TEST(SizeChange, InchesOnDuplo)
{
    SizingFixture f;
    f.makeDuplo();
    f.setPicture(1000, 750);
    f.options.HorSize = 48;
    f.options.VerSize = 36;
    f.options.CBMetric = 0;
    auto ctx = f.ctx();
    SizeChange(ctx);
    EXPECT_EQ(f.sizing.SizePanel, QStringLiteral("Size: 30.2 x 22.7 inch (2.03 MB)"));
}

// Each row picks a table through a member-function pointer, then a unit, a PegBox index, a row
// height and the expected text. The per-stud sizes read off the texts are 0.3 cm for
// makeMinisteck, 0.25, 0.26 and 0.5 cm for beads with PegBox 0, 1 and 2, and 0.8 cm for makeLego.
TEST(SizeChange, SizeTextsPerKind)
{
    struct Case {
        const char *name;
        void (SizingFixture::*kind)();
        int metric;
        int pegBox;
        float factor;
        const char *text;
    };
    const Case cases[] = {
        {"ministeck metric", &SizingFixture::makeMinisteck, 1, 0, 1.0f, "Size: 14.4 x 10.8 cm (2.03 MB)"},
        {"ministeck inch", &SizingFixture::makeMinisteck, 0, 0, 1.0f, "Size: 5.7 x 4.3 inch (2.03 MB)"},
        {"beads 2.5", &SizingFixture::makeBeads, 1, 0, 1.0f, "Size: 12.0 x 9.0 cm (2.03 MB)"},
        {"beads 2.6", &SizingFixture::makeBeads, 1, 1, 1.0f, "Size: 12.5 x 9.4 cm (2.03 MB)"},
        {"beads 5.0", &SizingFixture::makeBeads, 1, 2, 1.0f, "Size: 24.0 x 18.0 cm (2.03 MB)"},
        {"lego wall", &SizingFixture::makeLego, 1, 0, 1.2f, "Size: 38.4 x 34.6 cm (2.03 MB)"},
        {"lego wall inch", &SizingFixture::makeLego, 0, 0, 1.2f, "Size: 15.1 x 13.6 inch (2.03 MB)"},
        // Ministeck ignores the row height.
        {"ministeck factor", &SizingFixture::makeMinisteck, 1, 0, 1.2f, "Size: 14.4 x 10.8 cm (2.03 MB)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SizingFixture f;
        (f.*c.kind)();
        f.options.HorSize = 48;
        f.options.VerSize = 36;
        f.options.CBMetric = c.metric;
        f.options.PegBox = c.pegBox;
        // The row height scales only the height: 36 x 0.8 x 1.2 = 34.56, shown as 34.6 cm or 13.6
        // inch. The makeMinisteck row keeps 10.8 cm with the same factor.
        f.RowHeightFactor = c.factor;
        auto ctx = f.ctx();
        SizeChange(ctx);
        EXPECT_EQ(f.sizing.SizePanel, QString::fromLatin1(c.text));
    }
}

// Above 256 studs on a side, MultSpin is forced to 8 even though the new maximum is below 8, so
// the value lies outside its own limits. The estimate then uses 8: 8 x 300 x 300 x 8 / 1000 / 1024
// x 3 = 16.875, shown as 16.88.
TEST(SizeChange, MultSpinIsFixedAt8Above256Studs)
{
    SizingFixture f;
    f.options.HorSize = 300;
    f.options.VerSize = 300;
    f.options.MultSpin = 20;
    auto ctx = f.ctx();
    SizeChange(ctx);
    EXPECT_EQ(f.options.MultSpin, 8);
    EXPECT_LT(f.sizing.MultSpinLimits.Max, 8);
    EXPECT_EQ(f.sizing.MultSpinLimits.Max, MultSpinMaximumFor(300));
    EXPECT_NEAR(f.sizing.OutputMegabytes, 16.875, 1e-12);
    EXPECT_TRUE(f.sizing.SizePanel.endsWith(QStringLiteral("(16.88 MB)"))) << f.sizing.SizePanel.toStdString();

    // Back to 256 studs: the maximum is 60 again, the value stays at 8.
    f.options.HorSize = 256;
    f.options.VerSize = 200;
    // The same ctx is reused: the changed options are seen without building a new context.
    SizeChange(ctx);
    EXPECT_EQ(f.sizing.MultSpinLimits.Max, 60);
    // When the limit rises again, the forced 8 is not put back to the earlier 20.
    EXPECT_EQ(f.options.MultSpin, 8);
}

// 8 and 256 give the full 60. Every size from 257 up to the 1296 maximum stays below 8, and 257
// already drops to 4.
TEST(SizeChange, MultSpinMaximumTable)
{
    EXPECT_EQ(MultSpinMaximumFor(8), 60);
    EXPECT_EQ(MultSpinMaximumFor(256), 60);
    for (int n = 257; n <= 1296; ++n)
        ASSERT_LT(MultSpinMaximumFor(n), 8) << n;
    EXPECT_EQ(MultSpinMaximumFor(257), 4);
}

// Three passes run on the same oversized options: locked, not yet activated, then active. The
// first two must leave HorSize and the grid untouched. Only the third clamps both sides to 1296,
// builds the grid and clears PreparedPictureValid, so the prepared picture must be made again.
TEST(SizeChange, ClampsToTheMaximaAndDoesNothingWhileLockedOrBeforeActivation)
{
    SizingFixture f;
    f.options.HorSize = 2000;
    f.options.VerSize = 1500;
    f.sizing.SizeUpdateLock = true;
    auto ctx = f.ctx();
    SizeChange(ctx);
    EXPECT_EQ(f.options.HorSize, 2000);
    EXPECT_EQ(f.GridWidth, 0);

    f.sizing.SizeUpdateLock = false;
    f.activated = false;
    // The changed activated flag is taken into a fresh context before the call.
    auto early = f.ctx();
    SizeChange(early);
    EXPECT_EQ(f.options.HorSize, 2000);

    f.activated = true;
    f.source.PreparedPictureValid = true;
    auto active = f.ctx();
    SizeChange(active);
    EXPECT_EQ(f.options.HorSize, 1296);
    EXPECT_EQ(f.options.VerSize, 1296);
    EXPECT_EQ(f.GridWidth, 1296);
    EXPECT_EQ(f.GridHeight, 1296);
    EXPECT_FALSE(f.source.PreparedPictureValid);
}

// A 500 x 1000 picture at 1296 across needs 1296 x 1000 / 500 = 2592 rows, twice the maximum, so
// Label7 becomes the warning. At 648 across it needs exactly 1296 rows, which is allowed, so the
// normal caption comes back.
TEST(SizeChange, WarningWhenThePictureNeedsMoreRowsThanAllowed)
{
    SizingFixture f;
    f.setPicture(500, 1000);
    f.options.HorSize = 1296;
    f.options.VerSize = 1296;
    auto ctx = f.ctx();
    SizeChange(ctx);
    EXPECT_TRUE(f.sizing.Label7Warning);
    EXPECT_EQ(f.sizing.Label7, QStringLiteral("Picture too tall!"));

    f.options.HorSize = 648;
    SizeChange(ctx);
    EXPECT_FALSE(f.sizing.Label7Warning);
    EXPECT_EQ(f.sizing.Label7, QStringLiteral("Vertical studs:"));
}

// 48 x 750 / 1000 = 36. A VerSize sender leaves the height alone even with CBAutoSize on. A
// HorSize sender recomputes the height only while CBAutoSize is set.
TEST(SizeChange, HorSizeSenderRunsTheAutomaticVerticalSize)
{
    SizingFixture f;
    f.setPicture(1000, 750);
    f.options.HorSize = 48;
    f.options.VerSize = 10;
    f.options.CBAutoSize = true;
    auto ctx = f.ctx();
    SizeChange(ctx, SizeSender::VerSize);
    EXPECT_EQ(f.options.VerSize, 10);
    SizeChange(ctx, SizeSender::HorSize);
    EXPECT_EQ(f.options.VerSize, 36);
    EXPECT_EQ(f.GridHeight, 36);

    f.options.CBAutoSize = false;
    f.options.VerSize = 20;
    SizeChange(ctx, SizeSender::HorSize);
    EXPECT_EQ(f.options.VerSize, 20);
}

// UsedLimit and UsedLimitPerc are two views of one limit over the 50 x 40 = 2000 studs: 100 studs
// is 5 %, and 2.5 % is 50 studs. Whichever one is the sender is the source and the other is
// rewritten from it. SizeUpdateLock must be released again once the update is done.
TEST(SizeChange, UsedLimitAndPercentStayConsistent)
{
    SizingFixture f;
    f.options.HorSize = 50;
    f.options.VerSize = 40;
    f.options.UsedLimit = 100;
    auto ctx = f.ctx();
    SizeChange(ctx, SizeSender::UsedLimit);
    // DOUBLE_EQ is used because the percentage comes from a division.
    EXPECT_DOUBLE_EQ(f.options.UsedLimitPerc, 5.0);
    EXPECT_FALSE(f.sizing.SizeUpdateLock);

    f.options.UsedLimitPerc = 2.5;
    SizeChange(ctx, SizeSender::UsedLimitPerc);
    EXPECT_EQ(f.options.UsedLimit, 50);

    // Another sender leaves both alone.
    f.options.UsedLimit = 7;
    SizeChange(ctx, SizeSender::MultSpin);
    EXPECT_EQ(f.options.UsedLimit, 7);
    EXPECT_DOUBLE_EQ(f.options.UsedLimitPerc, 2.5);
}

// Typing only changes the option. SizeEditExit, run when the field is left, must give the same
// grid, VerSize and size text as a SizeChange with that sender: 64 x 0.8 = 51.2 cm and 43 x 0.8 =
// 34.4 cm.
TEST(SizeEditExit, ATypedSizeDoesWhatAStepDoes)
{
    // A 451 x 300 picture: 64 studs typed across give round(300 / 451 x 64)
    // = 43 down, the size text follows, as a step of the arrows would.
    SizingFixture f;
    f.setPicture(451, 300);
    f.options.HorSize = 48;
    f.options.VerSize = 32;
    f.options.MultSpin = 20;
    f.options.CBMetric = 1;
    auto ctx = f.ctx();
    SizeChange(ctx, SizeSender::HorSize);
    f.options.HorSize = 64; // typed, field not left: nothing happens yet
    EXPECT_EQ(f.GridWidth, 48);
    SizeEditExit(ctx, SizeSender::HorSize);
    EXPECT_EQ(f.GridWidth, 64);
    EXPECT_EQ(f.GridHeight, 43);
    EXPECT_EQ(f.options.VerSize, 43);
    // SizePanelText builds the text from the context, so the panel must equal a fresh call.
    EXPECT_EQ(f.sizing.SizePanel, SizePanelText(ctx));
    EXPECT_TRUE(f.sizing.SizePanel.contains(QStringLiteral("51.2 x 34.4 cm")));

    // The same grid as the one sizing function gives the CLI.
    const StudGrid grid = SizeStudGrid(QSize(451, 300), GridTable::of(f.library),
                                       SizingSettings::from(f.options, f.library));
    EXPECT_EQ(QSize(grid.Width, grid.Height), QSize(f.GridWidth, f.GridHeight));

    // A typed height stands: the automatic size only follows the width.
    f.options.VerSize = 50;
    // With a VerSize sender the automatic height is not run, so 50 rows stand even with a 451 x
    // 300 picture.
    SizeEditExit(ctx, SizeSender::VerSize);
    EXPECT_EQ(f.GridHeight, 50);
    EXPECT_EQ(f.options.VerSize, 50);
}

// SetAutomaticSize sets 36 rows from the 1000 x 750 picture. It must leave the size text for that
// new grid, whatever the text was before.
TEST(SetAutomaticSize, WritesTheSizeTextOfTheNewGrid)
{
    SizingFixture f;
    f.setPicture(1000, 750);
    f.options.HorSize = 48;
    f.options.VerSize = 10;
    f.options.MultSpin = 20;
    f.options.CBMetric = 1;
    auto ctx = f.ctx();
    SizeChange(ctx);
    SetAutomaticSize(ctx);
    EXPECT_EQ(f.sizing.SizePanel, QStringLiteral("Size: 38.4 x 28.8 cm (2.03 MB)"));
}

TEST(SetAutomaticSize, FollowsThePictureAndTheRowHeight)
{
    SizingFixture f;
    f.setPicture(1000, 750);
    f.options.HorSize = 48;
    auto ctx = f.ctx();
    SetAutomaticSize(ctx);
    EXPECT_EQ(f.GridHeight, 36);
    EXPECT_EQ(f.options.VerSize, 36);

    // The row height divides the automatic height: 36 / 1.2 = 30.
    f.RowHeightFactor = 1.2f;
    SetAutomaticSize(ctx);
    EXPECT_EQ(f.GridHeight, 30);
    EXPECT_EQ(f.options.VerSize, 30);

    // Before activation the call does nothing, so the 30 rows from the 1.2 factor remain even
    // though the factor is back to 1.0.
    f.activated = false;
    f.RowHeightFactor = 1.0f;
    auto early = f.ctx();
    SetAutomaticSize(early);
    EXPECT_EQ(f.options.VerSize, 30);
}

// 1296 x 200 / 100 = 2592 rows are wanted, and both the grid and the option are cut at 1296.
TEST(SetAutomaticSize, ATallPictureStopsAtTheMaximum)
{
    SizingFixture f;
    f.setPicture(100, 200);
    f.options.HorSize = 1296;
    auto ctx = f.ctx();
    SetAutomaticSize(ctx);
    // The grid never exceeds the spin's limit either.
    EXPECT_EQ(f.GridHeight, 1296);
    EXPECT_EQ(f.options.VerSize, 1296);
}

// BaseBox 1 is a 32 x 32 plate. HorSize is rounded down to whole plates (100 to 96, 63 to 32, 1296
// to 1280) but never below one plate, so 20 becomes 32. VerSize 70 becomes 64 the same way. Each
// run sets the spin step and minimum to one plate and PrintHor to the plate width.
TEST(SetBoardSize, SnapsToWholePlates)
{
    struct Case {
        double hor;
        double expected;
    };
    for (const Case c : {Case{96, 96}, Case{100, 96}, Case{20, 32}, Case{63, 32}, Case{1296, 1280}}) {
        SCOPED_TRACE(c.hor);
        SizingFixture f;
        f.options.HorSize = c.hor;
        f.options.VerSize = 70;
        f.options.CBBoard = true;
        f.options.BaseBox = 1; // 32 x 32
        auto ctx = f.ctx();
        SetBoardSize(ctx);
        EXPECT_EQ(f.options.HorSize, c.expected);
        EXPECT_EQ(f.options.VerSize, 64);
        EXPECT_EQ(f.sizing.HorSizeLimits.Step, 32);
        EXPECT_EQ(f.sizing.HorSizeLimits.Min, 32);
        EXPECT_EQ(f.options.PrintHor, 32);
        // GridWidth follows the snapped option at once, rounded through Round.
        EXPECT_EQ(f.GridWidth, Round(c.expected));
    }
}

// Each row gives a table, a BaseBox index and the plate width and height in studs. Plates with
// unequal sides snap each axis on its own: from 200, sides of 16, 32, 48 and 64 give 192, 29 gives
// 174, 49 gives 196 and 69 gives 138.
TEST(SetBoardSize, PlateRowsPerKindAndSwitchingOff)
{
    struct Case {
        void (SizingFixture::*kind)();
        int item;
        int w;
        int h;
    };
    const Case cases[] = {
        {&SizingFixture::makeLego, 0, 16, 16},      {&SizingFixture::makeLego, 2, 48, 48},
        {&SizingFixture::makeDuplo, 1, 32, 32},     {&SizingFixture::makeMinisteck, 1, 16, 32},
        {&SizingFixture::makeMinisteck, 3, 32, 64}, {&SizingFixture::makeBeads, 0, 29, 29},
        {&SizingFixture::makeBeads, 4, 49, 69},     {&SizingFixture::makeBeads, 5, 69, 49},
    };
    for (const Case &c : cases) {
        SizingFixture f;
        (f.*c.kind)();
        SCOPED_TRACE(f.library.KindName.toStdString() + " " + std::to_string(c.item));
        f.options.HorSize = 200;
        f.options.VerSize = 200;
        f.options.CBBoard = true;
        f.options.BaseBox = c.item;
        auto ctx = f.ctx();
        SetBoardSize(ctx);
        EXPECT_EQ(f.sizing.HorSizeLimits.Step, c.w);
        EXPECT_EQ(f.sizing.VerSizeLimits.Step, c.h);
        EXPECT_EQ(f.sizing.VerSizeLimits.Min, c.h);
        EXPECT_EQ(f.options.HorSize, (200 / c.w) * c.w);
        EXPECT_EQ(f.options.VerSize, (200 / c.h) * c.h);
        EXPECT_EQ(f.options.PrintHor, c.w);

        // Switching CBBoard off gives back free sizing on every table: step 1, minimum 8 and
        // PrintHor 32, even where the plate was not 32 wide.
        f.options.CBBoard = false;
        SetBoardSize(ctx);
        EXPECT_EQ(f.sizing.HorSizeLimits.Step, 1);
        EXPECT_EQ(f.sizing.VerSizeLimits.Step, 1);
        EXPECT_EQ(f.sizing.HorSizeLimits.Min, 8);
        EXPECT_EQ(f.sizing.VerSizeLimits.Min, 8);
        EXPECT_EQ(f.options.PrintHor, 32);
    }
}

// While locked, SetBoardSize changes neither the option nor the spin step.
TEST(SetBoardSize, NothingWhileLocked)
{
    SizingFixture f;
    f.options.HorSize = 100;
    f.options.CBBoard = true;
    f.sizing.SizeUpdateLock = true;
    auto ctx = f.ctx();
    SetBoardSize(ctx);
    EXPECT_EQ(f.options.HorSize, 100);
    EXPECT_EQ(f.sizing.HorSizeLimits.Step, 1);
}

// FillBaseplateList rebuilds the plate choices for the current table and unit, resets BaseBox to
// the first item and sets which controls show. The default table lists three plates; inch texts
// pad the numbers, so "( 5 x  5 inch)" keeps its spaces.
TEST(FillBaseplateList, ItemsAndControlsPerKind)
{
    SizingFixture f;
    f.options.CBMetric = 1;
    f.options.BaseBox = 2;
    auto ctx = f.ctx();
    FillBaseplateList(ctx);
    EXPECT_EQ(f.sizing.BaseBoxItems,
              QStringList({QStringLiteral("16 x 16 (13 x 13 cm)"), QStringLiteral("32 x 32 (25 x 25 cm)"),
                           QStringLiteral("48 x 48 (38 x 38 cm)")}));
    EXPECT_EQ(f.options.BaseBox, 0);
    EXPECT_EQ(f.sizing.BaseBoxWidth, 147);
    EXPECT_FALSE(f.sizing.PegBoxVisible);
    EXPECT_FALSE(f.sizing.StripPanelVisible);
    EXPECT_TRUE(f.sizing.CB3DEnabled);

    f.options.CBMetric = 0;
    FillBaseplateList(ctx);
    EXPECT_EQ(f.sizing.BaseBoxItems.first(), QStringLiteral("16 x 16 ( 5 x  5 inch)"));

    // On makeMinisteck the list gains the 16 x 32 and 32 x 64 strips with one decimal. CB3D is
    // cleared and disabled, the picture button is disabled, the strip panel and cost tab show, and
    // the builder edit hides.
    f.makeMinisteck();
    f.options.CB3D = true;
    f.options.CBMetric = 1;
    FillBaseplateList(ctx);
    EXPECT_EQ(f.sizing.BaseBoxItems,
              QStringList({QStringLiteral("16 x 16 (6.7 x 6.7 cm)"), QStringLiteral("16 x 32 (6.7 x 13.3 cm)"),
                           QStringLiteral("32 x 32 (13.3 x 13.3 cm)"), QStringLiteral("32 x 64 (13.3 x 26.7 cm)")}));
    EXPECT_TRUE(f.sizing.StripPanelVisible);
    EXPECT_FALSE(f.options.CB3D);
    EXPECT_FALSE(f.sizing.CB3DEnabled);
    EXPECT_FALSE(f.sizing.PictureBtnEnabled);
    EXPECT_TRUE(f.sizing.TabCostVisible);
    EXPECT_FALSE(f.sizing.BuilderEditVisible);
    f.options.CBMetric = 0;
    FillBaseplateList(ctx);
    EXPECT_EQ(f.sizing.BaseBoxItems.first(), QStringLiteral("16 x 16 (2.6 x 2.6 inch)"));

    // Beads list six boards, with index 4 named as a 49 x 69 pegboard in a box 98 wide. The peg
    // box shows, the strip panel hides, and 3D and the builder edit return.
    f.makeBeads();
    FillBaseplateList(ctx);
    EXPECT_EQ(f.sizing.BaseBoxItems.size(), 6);
    EXPECT_EQ(f.sizing.BaseBoxItems.at(4), QStringLiteral("49 x 69 pegboard"));
    EXPECT_EQ(f.sizing.BaseBoxWidth, 98);
    EXPECT_TRUE(f.sizing.PegBoxVisible);
    EXPECT_FALSE(f.sizing.StripPanelVisible);
    EXPECT_TRUE(f.sizing.CB3DEnabled);
    EXPECT_TRUE(f.sizing.BuilderEditVisible);
}

// Turning the wall on returns false and sets the 1.2 row height. It clears RBUsePict and
// CBAutoCrop, forces CBAutoSize on, and disables the height, auto-size, auto-crop and 3D controls.
TEST(SetSidewaysMosaic, OnAndOff)
{
    SizingFixture f;
    f.setPicture(1000, 750);
    f.options.HorSize = 48;
    f.options.CBSideways = true;
    f.options.RBUsePict = true;
    f.options.CBAutoSize = false;
    auto ctx = f.ctx();
    EXPECT_FALSE(SetSidewaysMosaic(ctx));
    EXPECT_EQ(f.RowHeightFactor, 1.2f);
    EXPECT_FALSE(f.options.RBUsePict);
    EXPECT_FALSE(f.options.CBAutoCrop);
    EXPECT_TRUE(f.options.CBAutoSize);
    EXPECT_FALSE(f.sizing.CB3DEnabled);
    EXPECT_FALSE(f.sizing.CBAutoSizeEnabled);
    EXPECT_FALSE(f.sizing.CBAutoCropEnabled);
    EXPECT_FALSE(f.sizing.VerSizeEnabled);
    SetAutomaticSize(ctx);
    EXPECT_EQ(f.options.VerSize, 30); // round(0.75 x 48 / 1.2)

    f.options.CBSideways = false;
    // Turning the wall off gives back factor 1.0 and CBAutoCrop, and enables the controls again.
    EXPECT_TRUE(SetSidewaysMosaic(ctx)); // the picture is reloaded
    EXPECT_EQ(f.RowHeightFactor, 1.0f);
    EXPECT_TRUE(f.options.CBAutoCrop);
    EXPECT_TRUE(f.sizing.CB3DEnabled);
    EXPECT_TRUE(f.sizing.CBAutoSizeEnabled);
    EXPECT_TRUE(f.sizing.VerSizeEnabled);
}

// SetSidewaysMosaic takes the wall height from the same per-table choice as RowHeightFactorFor. On
// makeMinisteck it clears CB3D even with the wall off.
TEST(SetSidewaysMosaic, RowHeightsPerTable)
{
    SizingFixture f;
    f.options.CBSideways = true;
    auto ctx = f.ctx();
    f.makeDuplo();
    SetSidewaysMosaic(ctx);
    EXPECT_EQ(f.RowHeightFactor, EvenBrickWallRowHeight);
    f.makePlates();
    SetSidewaysMosaic(ctx);
    EXPECT_EQ(f.RowHeightFactor, 0.4f);

    f.makeMinisteck();
    f.options.CB3D = true;
    f.options.CBSideways = false;
    SetSidewaysMosaic(ctx);
    EXPECT_FALSE(f.options.CB3D);
}

// SetLibraryType returns true when it had to switch the wall off, as on beads. It returns false
// when the wall stays on a brick table or was already off. Each call also refills the plate list
// and the size text.
TEST(SetLibraryType, WallOnlyForLegoBrickTables)
{
    SizingFixture f;
    f.options.CBSideways = true;
    f.RowHeightFactor = 1.2f;
    auto ctx = f.ctx();
    EXPECT_FALSE(SetLibraryType(ctx));
    EXPECT_TRUE(f.options.CBSideways);
    EXPECT_TRUE(f.sizing.CBSidewaysEnabled);
    EXPECT_EQ(f.sizing.BaseBoxItems.size(), 3);
    EXPECT_FALSE(f.sizing.SizePanel.isEmpty());

    f.makeBeads();
    EXPECT_TRUE(SetLibraryType(ctx)); // the wall was switched off: reload
    EXPECT_FALSE(f.options.CBSideways);
    EXPECT_FALSE(f.sizing.CBSidewaysEnabled);
    EXPECT_EQ(f.RowHeightFactor, 1.0f);
    EXPECT_EQ(f.sizing.BaseBoxItems.size(), 6);

    f.makeMinisteck();
    EXPECT_FALSE(SetLibraryType(ctx));
    EXPECT_FALSE(f.sizing.CBSidewaysEnabled);

    f.makeLego();
    SetLibraryType(ctx);
    EXPECT_TRUE(f.sizing.CBSidewaysEnabled);

    // Before the first activation the list is not rebuilt.
    f.activated = false;
    // A beads table chosen before activation keeps the three plates of the earlier list.
    f.makeBeads();
    auto early = f.ctx();
    SetLibraryType(early);
    EXPECT_EQ(f.sizing.BaseBoxItems.size(), 3);
}

// The estimate in megabytes is MultSpin² x width x height x 3 / 1000 / 1024.
TEST(OutputMegabytes, Formula)
{
    EXPECT_NEAR(OutputMegabytesFor(20, 48, 36), 2.025, 1e-12);
    EXPECT_DOUBLE_EQ(OutputMegabytesFor(8, 300, 300), 16.875);
    EXPECT_DOUBLE_EQ(OutputMegabytesFor(60, 256, 256), 60.0 * 256 * 256 * 60 / 1000 / 1024 * 3);
}

// The window sizes the grid through its handlers, tegulor-cli through
// SizeStudGrid: on every case both give the same grid and row height.
TEST(SizeStudGrid, WindowHandlersAndTheCliGiveTheSameGrid)
{
    // Each case gives the table, picture size, studs across and down, the wall and baseplate
    // switches, and the grid and row height that both paths must reach.
    struct Case {
        const char *name;
        void (SizingFixture::*table)();
        int pictureWidth, pictureHeight;
        int across, down; // down 0: automatic
        bool wall;
        bool plates;      // whole baseplates
        int width, height;
        float rowHeight;
    };
    // With 400 x 300 at 48 across, the height is 36. Walls divide by the row height: 12 / 1.2 =
    // 10, 12 / 0.4 = 30, and 40 / EvenBrickWallRowHeight ≈ 66.04 gives 66. With whole plates, 70
    // across floors to 64, then 64 x 480 / 640 = 48. The tall picture wants 2560 rows and stops at
    // 1296.
    const Case cases[] = {
        {"bricks", &SizingFixture::makeLego, 400, 300, 48, 0, false, false, 48, 36, 1.0f},
        {"bricks_fixed_height", &SizingFixture::makeLego, 400, 200, 20, 20, false, false, 20, 20, 1.0f},
        {"plates", &SizingFixture::makePlates, 300, 300, 24, 0, false, false, 24, 24, 1.0f},
        {"duplo_odd_width", &SizingFixture::makeDuplo, 96, 72, 47, 0, false, false, 48, 36, 1.0f},
        {"wall", &SizingFixture::makeLego, 120, 120, 12, 0, true, false, 12, 10, 1.2f},
        {"wall_plates", &SizingFixture::makePlates, 120, 120, 12, 0, true, false, 12, 30, 0.4f},
        {"wall_duplo", &SizingFixture::makeDuplo, 100, 100, 40, 0, true, false, 40, 66, EvenBrickWallRowHeight},
        {"baseplates", &SizingFixture::makeLego, 640, 480, 70, 0, false, true, 64, 48, 1.0f},
        {"tall_picture", &SizingFixture::makeLego, 100, 4000, 64, 0, false, false, 64, 1296, 1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The window: the table's handler, the wall box, the size box, and
        // the run's even-width rule.
        SizingFixture window;
        (window.*c.table)();
        window.setPicture(c.pictureWidth, c.pictureHeight);
        auto ctx = window.ctx();
        // The handlers run in the window's order: table, baseplates, wall, then the size boxes.
        SetLibraryType(ctx);
        if (c.plates) {
            window.options.CBBoard = true;
            SetBoardSize(ctx);
        }
        if (c.wall) {
            window.options.CBSideways = true;
            SetSidewaysMosaic(ctx);
        }
        window.options.HorSize = c.across;
        // A wall disables the height box and forces automatic sizing, so the window sizes
        // automatically whenever the wall is on.
        window.options.CBAutoSize = c.down == 0 || c.wall;
        if (c.down > 0) {
            window.options.VerSize = c.down;
            // A fixed height goes in through its own sender first. The HorSize call that follows,
            // with CBAutoSize off, then keeps it.
            SizeChange(ctx, SizeSender::VerSize);
        }
        SizeChange(ctx, SizeSender::HorSize);
        // On an IsTwoPlus table an odd width is raised by one and the height is recomputed
        // automatically. So 47 ends as 48, and 48 x 72 / 96 = 36 rows.
        if (window.library.IsTwoPlus && Round(window.options.HorSize) % 2 != 0) {
            window.options.HorSize += 1;
            window.options.CBAutoSize = true;
            SizeChange(ctx, SizeSender::HorSize);
        }
        EXPECT_EQ(window.GridWidth, c.width);
        EXPECT_EQ(window.GridHeight, c.height);
        EXPECT_EQ(window.RowHeightFactor, c.rowHeight);

        // tegulor-cli: the pure function on the same settings.
        SizingFixture cli;
        (cli.*c.table)();
        cli.options.HorSize = c.across;
        // The CLI gets VerSize 0 for an automatic height and only the raw switches.
        // SizingSettings::from derives the rest, and the row height must match the window's.
        cli.options.VerSize = c.down;
        cli.options.CBAutoSize = c.down == 0;
        cli.options.CBSideways = c.wall;
        cli.options.CBBoard = c.plates;
        const StudGrid grid = SizeStudGrid(QSize(c.pictureWidth, c.pictureHeight), GridTable::of(cli.library),
                                           SizingSettings::from(cli.options, cli.library));
        EXPECT_EQ(grid.Width, window.GridWidth);
        EXPECT_EQ(grid.Height, window.GridHeight);
        EXPECT_EQ(grid.RowHeightFactor, window.RowHeightFactor);
    }
}

// The layout grid is half the drawn grid on each side, so 48 x 36 drawn studs lay out as 24 x 18.
// With 50 across, the layout height is rounded and then raised to an even number, and the drawn
// grid is twice the layout.
TEST(SizeStudGrid, DuploLayoutGridIsHalvedWithAnEvenHeight)
{
    SizingFixture f;
    f.makeDuplo();
    SizingSettings s;
    s.Across = 48;
    const StudGrid a = SizeStudGrid(QSize(96, 72), GridTable::of(f.library), s);
    EXPECT_EQ(QSize(a.LayoutWidth, a.LayoutHeight), QSize(24, 18));
    EXPECT_EQ(QSize(a.DrawnWidth, a.DrawnHeight), QSize(48, 36));
    s.Across = 50; // 25 x 18.75 -> 19 -> 20
    const StudGrid b = SizeStudGrid(QSize(400, 300), GridTable::of(f.library), s);
    EXPECT_EQ(QSize(b.LayoutWidth, b.LayoutHeight), QSize(25, 20));
    EXPECT_EQ(QSize(b.DrawnWidth, b.DrawnHeight), QSize(50, 40));
}
