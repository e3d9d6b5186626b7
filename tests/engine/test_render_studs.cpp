// The stud pass: multiply on a known colour, the checkerboard under empty
// studs, the four work pictures (read back with Qt and ImageMagick), their
// error codes, the builder's stud sizes and the bead pegs.
#include "core/errorlog.h"
#include "core/options.h"
#include "core/progress.h"
#include "engine/render/flatdrawing.h"
#include "engine/mosaicstate.h"
#include "engine/render/studdrawing.h"
#include "engine/render/studpictures.h"
#include "library/bricklibrary.h"
#include "support/testhome.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

struct StudFixture {
    BrickLibrary library;
    MosaicState state;
    Options options;
    test::ScopedHome home;
    // Members are built in declaration order, so `home` already exists when `temp` is taken from
    // it; moving `temp` above `home` would read an unbuilt object.
    QString temp = home.file(QStringLiteral("Temp"));
    // The builder's stud size is in and out for DrawStuds, so a test can preset it and read what
    // the pass chose.
    BuilderStudSize builder;

    // Each fixture has a one-shape, one-colour table whose only colour is RGB(200, 100, 50), a w
    // by h grid of empty cells, and `sp` pixels a stud (20 by default).
    StudFixture(int w, int h, int sp = 20, float rowFactor = 1.0f)
    {
        QDir().mkpath(temp);
        library.resize(1, 1);
        library.KindName = QStringLiteral("Lego");
        library.colours[0].setRgb(200, 100, 50);
        state.GridWidth = w;
        state.GridHeight = h;
        state.StudPixels = sp;
        state.RowHeightFactor = rowFactor;
        state.BrickPlacement.resize(w, h);
        // The error log is one shared instance, so it is emptied here so that checks on `lines()`
        // see only this fixture's messages.
        ErrorLog::instance().reset();
    }
    RenderSettings settings() const
    {
        return RenderSettings::from(library, state, options,
                                    ComputeShades(library, options.DepthSpin, options.ShadeEdit));
    }
    // Runs the flat pass and then the stud pass with one set of settings, and returns false
    // without drawing studs if the flat pass fails; settings are built here, so table or option
    // changes made after construction still count.
    bool render()
    {
        Progress progress;
        const RenderSettings s = settings();
        if (!DrawFlat(s, state, progress))
            return false;
        // DrawStuds writes into RenderedMosaic, so a deep copy of the flat drawing is kept for the
        // pixel comparisons.
        flat = state.RenderedMosaic.copy();
        return DrawStuds(s, state, StudPictures::load(), temp, builder, progress);
    }
    QImage flat;
};

// Multiplies two 0..255 channels and rounds back into 0..255: for 200 and 250, 50000 + 127 =
// 50127, and 50127 / 255 gives 196.
int multiply(int a, int b)
{
    return (a * b + 127) / 255;
}

QImage readBack(const QString &path)
{
    QImageReader reader(path);
    return reader.read();
}

// Runs ImageMagick's `identify` to print format, width and height, waits at most 30 seconds, and
// returns the trimmed output, which is empty if the tool gives nothing.
std::string identify(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

} // namespace

TEST(DrawStuds, MultipliesTheStudLayerIntoTheDrawing)
{
    StudFixture f(2, 1);
    f.state.BrickPlacement[0][0] = PlacementCell{0, 1, 1};
    // Colour -1 marks the transparent stud: no brick is drawn there.
    f.state.BrickPlacement[1][0] = PlacementCell{-1, 0, 0}; // transparent stud
    ASSERT_TRUE(f.render());
    const QImage &out = f.state.RenderedMosaic;
    const QImage studs = readBack(StudPassFiles::studs(f.temp));
    ASSERT_EQ(studs.size(), out.size());

    // Every pixel is the flat drawing times the stud layer.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // a is the flat drawing, b is the stud layer read from disk, r is the result; each
            // channel must equal the rounded product.
            const QRgb a = f.flat.pixel(x, y), b = studs.pixel(x, y), r = out.pixel(x, y);
            ASSERT_EQ(qRed(r), multiply(qRed(a), qRed(b))) << x << ", " << y;
            ASSERT_EQ(qGreen(r), multiply(qGreen(a), qGreen(b)));
            ASSERT_EQ(qBlue(r), multiply(qBlue(a), qBlue(b)));
        }
    // The stud's ground leaves RGB(200, 100, 50) almost as it is; its shading
    // darkens it clearly somewhere.
    EXPECT_EQ(out.pixel(2, 2), qRgb(196, 98, 49));
    int darkened = 0;
    // Scans the inside of the first stud, pixels 1 to 18, and counts red values under 180; the
    // unshaded ground gives 196.
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 19; ++x)
            darkened += qRed(out.pixel(x, y)) < 180 ? 1 : 0;
    EXPECT_GT(darkened, 5);
    // No brick and no stud on the transparent stud: the checkerboard of
    // 11-pixel squares shows through.
    EXPECT_EQ(out.pixel(25, 5), qRgb(250, 250, 250));
    EXPECT_EQ(out.pixel(35, 5), qRgb(230, 230, 230));
    EXPECT_EQ(out.pixel(25, 15), qRgb(230, 230, 230));
}

TEST(DrawStuds, FlatWithout3DOrInWallMode)
{
    // Variant 0 keeps the default options; variant 1 turns on both CB3D and CBSideways. In both
    // the drawing must stay flat, while the stud file is still written.
    for (int variant = 0; variant < 2; ++variant) {
        StudFixture f(2, 1);
        f.options.CB3D = variant == 1;
        f.options.CBSideways = variant == 1;
        f.state.BrickPlacement[0][0] = PlacementCell{0, 2, 1};
        ASSERT_TRUE(f.render());
        EXPECT_EQ(f.state.RenderedMosaic, f.flat) << variant;
        EXPECT_TRUE(QFileInfo::exists(StudPassFiles::studs(f.temp)));
    }
}

TEST(DrawStuds, WritesTheFourWorkPicturesAndSizesTheBuilder)
{
    // builderPicture is the 3 by 2 grid at the builder's stud size after the pass, e.g. 3 × 8 = 24
    // by 2 × 10 = 20 for the last case.
    struct Case { int sp; float factor; BuilderStudSize before; BuilderStudSize after; QSize builderPicture; };
    const Case cases[] = {
        {20, 1.0f, {12, 12}, {12, 12}, {36, 24}}, // resampled to 12 pixels a stud
        {8, 1.0f, {12, 12}, {8, 8}, {24, 16}},    // smaller studs: kept as drawn
        {12, 1.0f, {12, 12}, {12, 12}, {36, 24}}, // equal: kept as drawn
        {10, 1.0f, {8, 8}, {12, 12}, {36, 24}},   // larger than before: back to 12
        {8, 1.2f, {12, 12}, {8, 10}, {24, 20}},
    };
    for (const Case &c : cases) {
        StudFixture f(3, 2, c.sp, c.factor);
        f.builder = c.before;
        f.state.BrickPlacement[0][0] = PlacementCell{0, 2, 2};
        ASSERT_TRUE(f.render());
        EXPECT_EQ(f.builder.StudPixels, c.after.StudPixels) << c.sp;
        EXPECT_EQ(f.builder.RowPixels, c.after.RowPixels) << c.sp;
        // Every save succeeded, so nothing was logged.
        EXPECT_TRUE(ErrorLog::instance().lines().isEmpty());

        const QSize full = f.state.RenderedMosaic.size();
        // `%m %w %h` gives format, width and height, so every picture must be a BMP3 file of the
        // expected size.
        const std::string expectFull = QStringLiteral("BMP3 %1 %2").arg(full.width()).arg(full.height()).toStdString();
        const std::string expectBuilder =
            QStringLiteral("BMP3 %1 %2").arg(c.builderPicture.width()).arg(c.builderPicture.height()).toStdString();
        EXPECT_EQ(identify(StudPassFiles::checkerboard(f.temp)), expectFull);
        EXPECT_EQ(identify(StudPassFiles::studs(f.temp)), expectFull);
        EXPECT_EQ(identify(StudPassFiles::builder(f.temp)), expectBuilder);
        EXPECT_EQ(identify(StudPassFiles::wallBuilder(f.temp)), expectBuilder);

        // The ground alone has no stud; the stud picture has one on (0, 0);
        // the wall picture is plain white.
        const QImage ground = readBack(StudPassFiles::checkerboard(f.temp));
        const QImage studs = readBack(StudPassFiles::studs(f.temp));
        // The centre of stud (0, 0), where the 2 by 2 brick lies.
        const int centre = c.sp / 2;
        EXPECT_EQ(ground.pixel(centre, centre), qRgb(250, 250, 250));
        EXPECT_LT(qRed(studs.pixel(centre, centre)), 250);
        const QImage wall = readBack(StudPassFiles::wallBuilder(f.temp));
        EXPECT_EQ(wall.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(wall.pixel(wall.width() - 1, wall.height() - 1), qRgb(255, 255, 255));
    }
}

TEST(DrawStuds, FailedSavesAreLoggedAndThePassGoesOn)
{
    StudFixture f(2, 1);
    // A folder below a plain file can be neither made nor written.
    ASSERT_TRUE(test::WriteAll(f.home.file(QStringLiteral("blocker")), "x"));
    f.temp = f.home.file(QStringLiteral("blocker/Temp"));
    f.state.BrickPlacement[0][0] = PlacementCell{0, 1, 1};
    ASSERT_TRUE(f.render());
    // The three codes arrive in this order.
    EXPECT_EQ(ErrorLog::instance().lines(),
              QStringList({QStringLiteral("Error E021"), QStringLiteral("Error E022"),
                           QStringLiteral("Error E023")}));
    // The stud pass still multiplies the drawing: the same 196, 98, 49 as in the first test.
    EXPECT_EQ(f.state.RenderedMosaic.pixel(2, 2), qRgb(196, 98, 49));
}

TEST(DrawStuds, BeadTablesLayPegsUnderEveryStud)
{
    StudFixture f(2, 2);
    // Set after construction; render() builds the settings, so they see the bead table.
    f.library.IsBeads = true;
    f.state.BrickPlacement[1][1] = PlacementCell{0, 1, 1};
    ASSERT_TRUE(f.render());
    const QImage studs = readBack(StudPassFiles::studs(f.temp));
    const QImage ground = readBack(StudPassFiles::checkerboard(f.temp));
    // Pegs on every stud of the ground, a bead where one lies.
    EXPECT_EQ(ground.pixel(10, 10), ground.pixel(30, 10));
    EXPECT_EQ(ground.pixel(10, 10), ground.pixel(30, 30));
    EXPECT_LT(qRed(ground.pixel(10, 10)), 240);
    // Stud (0, 0) holds no bead, so there the stud layer is just the ground with its peg.
    EXPECT_EQ(studs.pixel(10, 10), ground.pixel(10, 10));
    EXPECT_NE(studs.pixel(30, 30), ground.pixel(30, 30));
}

TEST(DrawStuds, CancelLeavesTheDrawingFlat)
{
    StudFixture f(2, 2);
    f.state.BrickPlacement[0][0] = PlacementCell{0, 2, 2};
    // The passes are run by hand so that the progress can be cancelled between them.
    Progress progress;
    const RenderSettings s = f.settings();
    ASSERT_TRUE(DrawFlat(s, f.state, progress));
    const QImage flat = f.state.RenderedMosaic.copy();
    // Cancelled before the stud pass: DrawStuds returns false and the drawing must match the flat
    // copy.
    progress.cancel();
    EXPECT_FALSE(DrawStuds(s, f.state, StudPictures::load(), f.temp, f.builder, progress));
    EXPECT_EQ(f.state.RenderedMosaic, flat);
}

TEST(StudPictures, ShippedPicturesAreGreyOnNearWhite)
{
    const StudPictures p = StudPictures::load();
    // All four shipped pictures must load, start with the Ground value in their corner, be grey
    // only, and have more than 20 pixels darker than 240.
    for (const QImage *picture : {&p.Nop, &p.Dup, &p.Bead, &p.Peg2}) {
        ASSERT_FALSE(picture->isNull());
        EXPECT_EQ(picture->pixel(0, 0), StudPictures::Ground);
        int shaded = 0;
        for (int y = 0; y < picture->height(); ++y)
            for (int x = 0; x < picture->width(); ++x) {
                const QRgb v = picture->pixel(x, y);
                ASSERT_TRUE(qRed(v) == qGreen(v) && qGreen(v) == qBlue(v)) << "grey only";
                shaded += qRed(v) < 240 ? 1 : 0;
            }
        EXPECT_GT(shaded, 20);
    }
}

TEST(DrawStuds, KeepsTheWorkPicturesInMemoryWithoutFiles)
{
    for (const bool wall : {false, true}) {
        StudFixture f(3, 2, 8);
        f.options.CBSideways = wall;
        f.state.BrickPlacement[0][0] = PlacementCell{0, 2, 2};
        Progress progress;
        const RenderSettings s = f.settings();
        ASSERT_TRUE(DrawFlat(s, f.state, progress));
        StudPassPictures kept;
        // An empty temp path and a StudPassPictures pointer make the pass keep its pictures in
        // `kept`.
        ASSERT_TRUE(DrawStuds(s, f.state, StudPictures::load(), QString(), f.builder, progress, &kept));
        // The fixture made the Temp folder; it must still be empty.
        EXPECT_TRUE(QDir(f.temp).isEmpty()) << "no work file is written";
        const QImage studs = kept.studs();
        ASSERT_EQ(studs.size(), f.state.RenderedMosaic.size());
        // At 8 pixels a stud the builder's picture is the stud layer itself.
        EXPECT_EQ(kept.builder(), studs);
        // A stud on (0, 0), the ground on the uncovered (2, 1).
        EXPECT_NE(studs.pixel(4, 4), studs.pixel(2 * 8 + 4, 8 + 4));
        // WallBuilder is filled only in wall mode.
        EXPECT_EQ(kept.WallBuilder.isNull(), !wall);
        if (wall)
            EXPECT_EQ(kept.WallBuilder.pixel(0, 0), qRgb(255, 255, 255));
    }
}
