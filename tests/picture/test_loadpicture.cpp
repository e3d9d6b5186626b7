// Loading the source picture: the size limit (wide and tall), the quarter
// turn, the working copies, the transparency flag, the automatic vertical
// size, and a failed load that keeps the previous picture.
#include "picturetestutil.h"
#include "picture/autocrop.h"
#include "picture/imaging.h"
#include "picture/loadpicture.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Saves as PNG into the scoped home, whatever extension the name carries.
QString savePicture(const ScopedHome &home, const QString &name, const QImage &image)
{
    const QString path = home.file(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// Converting to RGB32 gives a PNG without alpha, so the load does not set the transparency flag.
QImage opaque(int w, int h)
{
    return CoordinatePicture(w, h).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each case is a source size and the expected limited size. Whenever either side exceeds 1296, the
// width becomes 1296 and the height follows the aspect ratio. 4000 x 3000 becomes 1296 x 972. 1000
// x 2000 is widened to 1296 x 2592. 10 x 1297 becomes 1296 x 168091 (1297 x 129.6 = 168091.2). 800
// x 600 is left alone.
TEST(LimitPictureSize, WideTallAndUnchanged)
{
    struct Case {
        int w, h;
        int ew, eh;
    };
    const Case cases[] = {
        {4000, 3000, 1296, 972}, {1000, 2000, 1296, 2592}, {1296, 1296, 1296, 1296},
        {1297, 10, 1296, 10},    {10, 1297, 1296, 168091}, {1296, 100, 1296, 100},
        {800, 600, 800, 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(LimitedPictureSize(QSize(c.w, c.h), QSize(c.w, c.h)), QSize(c.ew, c.eh));
        // Real images are only built when the result stays under four million pixels. 1296 x
        // 168091 (about 218 million pixels) is checked by size alone.
        if (qint64(c.ew) * c.eh < 4'000'000) {
            const QImage picture(c.w, c.h, QImage::Format_ARGB32);
            EXPECT_EQ(LimitPictureSize(picture, picture).size(), QSize(c.ew, c.eh));
        }
    }
}

TEST(LimitPictureSize, UsesNearestNeighbourSamples)
{
    // The picture is exactly twice 1296 x 972 each way. The expected samples at (2x + 1, 2y + 1)
    // pick the lower-right pixel of each 2 x 2 block.
    const QImage picture = CoordinatePicture(2592, 1944); // exactly 2 : 1 down to 1296 x 972
    const QImage limited = LimitPictureSize(picture, picture);
    ASSERT_EQ(limited.size(), QSize(1296, 972));
    for (int y : {0, 1, 500, 971})
        for (int x : {0, 1, 700, 1295})
            EXPECT_EQ(limited.pixel(x, y), picture.pixel(2 * x + 1, 2 * y + 1)) << x << "," << y;
}

TEST(LoadPicture, ATallThinPictureThatWouldOutgrowTheBudgetIsRefused)
{
    ScopedHome home;
    SizingFixture f;
    const QString good = savePicture(home, QStringLiteral("good.png"), opaque(30, 20));
    const QString thin = savePicture(home, QStringLiteral("thin.png"), opaque(2, 1400));
    auto ctx = f.ctx();
    ASSERT_TRUE(LoadPicture(ctx, good).ok());
    // 2 x 1400 widens to 1296 x 907200 (1.18 billion pixels).
    const LoadPictureResult r = LoadPicture(ctx, thin, false, 100'000'000);
    EXPECT_EQ(r.status, PictureReadStatus::TooLarge);
    EXPECT_TRUE(r.error.contains(QStringLiteral("thin.png")));
    // The refusal must leave the previously loaded file in place.
    EXPECT_EQ(f.source.File, good);
}

TEST(LoadPicture, LargePictureIsLimitedAndSized)
{
    ScopedHome home;
    SizingFixture f;
    const QString path = savePicture(home, QStringLiteral("big.png"), opaque(4000, 3000));
    auto ctx = f.ctx();
    const LoadPictureResult r = LoadPicture(ctx, path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(f.source.Loaded.size(), QSize(4000, 3000));
    EXPECT_EQ(f.source.Working.size(), QSize(1296, 972));
    EXPECT_EQ(f.source.Width, 1296);
    EXPECT_EQ(f.source.Height, 972);
    // Right after a load, the clean copy equals the working copy, and both the file and the
    // project picture point to the new path.
    EXPECT_EQ(f.source.Clean, f.source.Working);
    EXPECT_EQ(f.source.File, path);
    EXPECT_EQ(f.source.ProjectPictureFile, path);
    // The hint and caption use the file name and the size as loaded, not the limited working size.
    EXPECT_EQ(SourceHint(f.source), QStringLiteral("big.png - 4000 x 3000 pixels"));
    EXPECT_EQ(SourceCaption(f.source), QStringLiteral("Tegulor - big.png"));
}

TEST(LoadPicture, RotateSourceTurnsAndSizesVertically)
{
    ScopedHome home;
    SizingFixture f;
    // CBVer makes the load turn the picture a quarter turn. CBAutoSize starts off here, and the
    // load is expected to switch it back on.
    f.options.CBVer = true;
    f.options.HorSize = 48;
    f.options.CBAutoSize = false;
    const QImage picture = opaque(800, 600);
    const QString path = savePicture(home, QStringLiteral("p.png"), picture);
    auto ctx = f.ctx();
    ASSERT_TRUE(LoadPicture(ctx, path).ok());
    EXPECT_EQ(f.source.Loaded.size(), QSize(800, 600));
    EXPECT_EQ(f.source.Working.size(), QSize(600, 800));
    EXPECT_EQ(f.source.Width, 600);
    EXPECT_EQ(f.source.Height, 800);
    // A positive quarter turn: the top-right pixel comes to the top left.
    EXPECT_EQ(f.source.Working.pixel(0, 0), picture.pixel(799, 0));
    EXPECT_EQ(f.source.Working.pixel(599, 799), picture.pixel(0, 599));
    EXPECT_EQ(f.source.Working.pixel(0, 799), picture.pixel(0, 0));
    EXPECT_EQ(f.GridWidth, 48);
    // The grid keeps the horizontal size of 48 and derives the height from the turned 600 x 800
    // picture: 48 x 800 / 600 = 64.
    EXPECT_EQ(f.GridHeight, 64);
    EXPECT_EQ(f.options.VerSize, 64);
    EXPECT_TRUE(f.options.CBAutoSize);
}

TEST(LoadPicture, AutomaticVerticalSizeUsesTheRowHeight)
{
    ScopedHome home;
    SizingFixture f;
    f.options.HorSize = 48;
    // 48 studs across a 1000 x 750 picture give 48 x 750 / 1000 = 36 rows. Dividing by the row
    // height factor 1.2 gives 30.
    f.RowHeightFactor = 1.2f;
    const QString path = savePicture(home, QStringLiteral("p.png"), opaque(1000, 750));
    auto ctx = f.ctx();
    ASSERT_TRUE(LoadPicture(ctx, path).ok());
    EXPECT_EQ(f.GridHeight, 30);
    EXPECT_EQ(f.options.VerSize, 30);
}

TEST(LoadPicture, LockedSizesAreNotTouched)
{
    ScopedHome home;
    SizingFixture f;
    f.options.HorSize = 48;
    f.options.VerSize = 17;
    f.options.CBAutoSize = false;
    // With the size update lock set, the load must leave VerSize, CBAutoSize and the grid width
    // untouched; the grid width stays at 0.
    f.sizing.SizeUpdateLock = true;
    const QString path = savePicture(home, QStringLiteral("p.png"), opaque(1000, 750));
    auto ctx = f.ctx();
    ASSERT_TRUE(LoadPicture(ctx, path).ok());
    EXPECT_EQ(f.options.VerSize, 17);
    EXPECT_FALSE(f.options.CBAutoSize);
    EXPECT_EQ(f.GridWidth, 0);
}

TEST(LoadPicture, TransparencyFollowsTheFilesAlphaChannel)
{
    ScopedHome home;
    SizingFixture f;
    QImage withAlpha = CoordinatePicture(40, 30);
    withAlpha.setPixel(5, 5, qRgba(1, 2, 3, 0));
    auto ctx = f.ctx();
    ASSERT_TRUE(LoadPicture(ctx, savePicture(home, QStringLiteral("a.png"), withAlpha)).ok());
    EXPECT_TRUE(f.source.HasTransparency);
    ASSERT_FALSE(f.source.WithAlpha.isNull());
    EXPECT_EQ(qAlpha(f.source.WithAlpha.pixel(5, 5)), 0);
    // For a file with alpha, the alpha copy equals the working copy. For an opaque file, the alpha
    // copy is cleared to null. A PSD with alpha must also set the flag.
    EXPECT_EQ(f.source.WithAlpha, f.source.Working);

    ASSERT_TRUE(LoadPicture(ctx, savePicture(home, QStringLiteral("b.png"), opaque(40, 30))).ok());
    EXPECT_FALSE(f.source.HasTransparency);
    EXPECT_TRUE(f.source.WithAlpha.isNull());

    ASSERT_TRUE(LoadPicture(ctx, TestData(QStringLiteral("pictures/tiny_alpha.psd"))).ok());
    EXPECT_TRUE(f.source.HasTransparency);
}

TEST(LoadPicture, GooBrushPictureKeepsTheProjectPicture)
{
    ScopedHome home;
    SizingFixture f;
    auto ctx = f.ctx();
    const QString first = savePicture(home, QStringLiteral("first.png"), opaque(20, 20));
    const QString goo = savePicture(home, QStringLiteral("goo~.bmp.png"), opaque(20, 20));
    ASSERT_TRUE(LoadPicture(ctx, first).ok());
    // With the third argument true, File follows the new picture, but ProjectPictureFile stays at
    // the one loaded before.
    ASSERT_TRUE(LoadPicture(ctx, goo, true).ok());
    EXPECT_EQ(f.source.File, goo);
    EXPECT_EQ(f.source.ProjectPictureFile, first);
}

TEST(LoadPicture, AFailedLoadKeepsThePreviousPicture)
{
    ScopedHome home;
    SizingFixture f;
    f.options.HorSize = 48;
    auto ctx = f.ctx();
    const QString good = savePicture(home, QStringLiteral("good.png"), opaque(100, 75));
    ASSERT_TRUE(LoadPicture(ctx, good).ok());
    // The selection, working picture and VerSize are recorded so each failed load can be shown to
    // leave them alone.
    f.source.Selection = {1, 2, 30, 40};
    const QImage working = f.source.Working;
    const int verSize = static_cast<int>(f.options.VerSize);

    WriteAll(home.file(QStringLiteral("empty.png")), QByteArray());
    WriteAll(home.file(QStringLiteral("text.png")), QByteArray("hello, world"));
    WriteAll(home.file(QStringLiteral("huge.bmp")), MakeBmpHeader(60000, 60000));
    WriteAll(home.file(QStringLiteral("drawing.wmf")), QByteArray("no metafiles here"));
    for (const QString &bad : {TestData(QStringLiteral("pictures/truncated.jpg")), home.file(QStringLiteral("empty.png")),
                               home.file(QStringLiteral("text.png")), home.file(QStringLiteral("huge.bmp")),
                               home.file(QStringLiteral("drawing.wmf")), home.file(QStringLiteral("missing.png"))}) {
        SCOPED_TRACE(bad.toStdString());
        // HorSize is changed before every attempt. If a failed load still recalculated the
        // vertical size, VerSize would move and the check below would catch it.
        f.options.HorSize = 60;
        const LoadPictureResult r = LoadPicture(ctx, bad);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(f.source.File, good);
        EXPECT_EQ(f.source.Working, working);
        EXPECT_EQ(f.source.Width, 100);
        EXPECT_EQ(f.source.Selection, (PictureSelection{1, 2, 30, 40}));
        EXPECT_EQ(static_cast<int>(f.options.VerSize), verSize);
    }
}
