// The photo mosaic without windows: which files of a folder count, sizes in
// studs, cell layouts, groups, the table built from them, the choice of a
// picture per stud, the drawing with the pictures and the builder's layers
// cut from it.
#include "bricklink/bricklinkdata.h"
#include "engine/builder/mosaiclayers.h"
#include "modes/photodrawing.h"
#include "modes/photolibrary.h"
#include "modes/photomatching.h"
#include "modes/phototable.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <random>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// A picture of one colour, with an optional second colour filling all but
// its top-left 60 x 60 pixels.
QImage picture(int w, int h, QColor colour, QColor outside = QColor())
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(outside.isValid() ? outside : colour);
    if (outside.isValid()) {
        QPainter painter(&image);
        painter.fillRect(0, 0, 60, 60, colour);
    }
    return image;
}

void save(const QString &folder, const QString &name, const QImage &image)
{
    QDir().mkpath(folder);
    const QString format = name.endsWith(QLatin1String(".jpg")) ? QStringLiteral("JPG") : QStringLiteral("BMP");
    ASSERT_TRUE(image.save(folder + QLatin1Char('/') + name, qPrintable(format), 100)) << name.toStdString();
}

const PictureRecord *find(const PictureFolderAnalysis &a, const QString &file)
{
    for (const PictureRecord &p : a.Pictures)
        if (p.File == file)
            return &p;
    return nullptr;
}

} // namespace

TEST(PhotoPictures, FolderListingSizesAndCutOfThePicture)
{
    ScopedHome home;
    const QString dir = home.file(QStringLiteral("pics"));
    struct Case {
        const char *name;
        int w, h;
        bool listed;   // analysed as a picture
        int studsW, studsH;
    };
    const Case cases[] = {
        {"Sky_01.jpg", 64, 64, true, 1, 1},
        {"sky.jpg", 64, 64, false, 0, 0},      // no "_"
        {"Sky_01.png", 64, 64, false, 0, 0},   // not .bmp or .jpg
        {"Sky_02.JPG", 64, 64, false, 0, 0},   // extension matched as written
        {"Sky_wide.bmp", 130, 70, true, 1, 2},
        {"Sky_tall.bmp", 70, 130, true, 1, 2},
        {"Sea_small.bmp", 50, 80, false, 0, 0}, // below 60 pixels
        {"Sea_big.bmp", 125, 190, true, 2, 3},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        // Red in the top-left 60 x 60, blue elsewhere: only the corner counts
        // for pictures of two studs or more.
        const bool multi = c.w >= 120 || c.h >= 120;
        QImage image = picture(c.w, c.h, QColor(200, 0, 0), multi ? QColor(0, 0, 200) : QColor());
        if (name.endsWith(QLatin1String(".png")) || name.endsWith(QLatin1String(".JPG"))) {
            QDir().mkpath(dir);
            ASSERT_TRUE(image.save(dir + QLatin1Char('/') + name, name.endsWith(QLatin1String(".png")) ? "PNG" : "JPG"));
        } else {
            save(dir, name, image);
        }
    }
    Progress progress;
    const PictureFolderAnalysis a = AnalysePictureFolder(dir, progress);
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        const PictureRecord *p = find(a, name);
        ASSERT_EQ(p != nullptr, c.listed);
        if (!p)
            continue;
        EXPECT_EQ(p->Width, c.studsW);
        EXPECT_EQ(p->Height, c.studsH);
        EXPECT_EQ(p->Group, name.left(name.indexOf(QLatin1Char('_'))));
        // The whole analysis sees the red corner only (JPEG within a step).
        EXPECT_NEAR(qRed(p->OwnAverage), 200, 3);
        EXPECT_NEAR(qBlue(p->OwnAverage), 0, 3);
    }
    ASSERT_EQ(a.Skipped.size(), 1u);
    EXPECT_EQ(a.Skipped[0].File, QStringLiteral("Sea_small.bmp"));
}

TEST(PhotoPictures, CellsOfBlocksAndPicturesSampleAsDocumented)
{
    // A 16 x 16 block: 4 x 4 cells, every pixel sampled. Pixel value = x + 16 y
    // in red: the first cell's mean is the mean of x 0..3, y 0..3.
    QImage block(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            block.setPixel(x, y, qRgb(x + 16 * y, 0, 0));
    const CellLayout b = CellLayoutOf(block);
    EXPECT_EQ(b.cells[0][0], 26);  // mean of x 0..3 + 16 y, y 0..3: 1.5 + 24 = 25.5 -> 26 (halves to even)
    EXPECT_EQ(b.cells[4][0], 26 + 4 + 64); // cell (2, 2) starts at (4, 4)
    EXPECT_EQ(b.cells[8][0], 26 + 8 + 128);

    // A 60 x 60 picture: 19 x 19 cells sampled every third pixel and row.
    // Sampled pixels are white, the others black.
    QImage sixty(60, 60, QImage::Format_RGB32);
    sixty.fill(Qt::black);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < 19; y += 3)
                for (int x = 0; x < 19; x += 3)
                    sixty.setPixel(i * 19 + x, j * 19 + y, qRgb(255, 255, 255));
    const CellLayout s = CellLayoutOf(sixty);
    for (const auto &cell : s.cells)
        EXPECT_EQ(cell[1], 255);
    EXPECT_EQ(AverageOf(s), qRgb(255, 255, 255));
}

TEST(PhotoPictures, LargePicturesAreSkippedByNameAndAnEmptyFolderGivesNoTable)
{
    ScopedHome home;
    const QString dir = home.file(QStringLiteral("pics"));
    save(dir, QStringLiteral("Big_photo.jpg"), picture(4000, 64, Qt::green));
    save(dir, QStringLiteral("Big_ok.bmp"), picture(64, 64, Qt::green));
    Progress progress;
    const PictureFolderAnalysis a = AnalysePictureFolder(dir, progress);
    ASSERT_EQ(a.Pictures.size(), 1u);
    ASSERT_EQ(a.Skipped.size(), 1u);
    EXPECT_EQ(a.Skipped[0].File, QStringLiteral("Big_photo.jpg"));
    EXPECT_TRUE(a.Skipped[0].Reason.contains(QStringLiteral("1 x 66"))) << a.Skipped[0].Reason.toStdString();

    const QString empty = home.file(QStringLiteral("empty"));
    QDir().mkpath(empty);
    PictureTableRequest request{empty, QStringLiteral("None"), home.file(QStringLiteral("tables")), {}, false};
    const PictureTableResult none = BuildPictureTable(request, BrickLinkData(), progress);
    EXPECT_EQ(none.Status, PictureTableStatus::NoPictures);
    EXPECT_FALSE(QFileInfo::exists(none.Path));

    for (const char *bad : {"", "  ", "a/b", "..", "x..y", "a\\b"}) {
        request = {dir, QString::fromLatin1(bad), home.file(QStringLiteral("tables")), {}, false};
        EXPECT_EQ(BuildPictureTable(request, BrickLinkData(), progress).Status, PictureTableStatus::BadName) << bad;
    }
    request = {dir, QStringLiteral("Green"), home.file(QStringLiteral("tables")), {}, false};
    ASSERT_EQ(BuildPictureTable(request, BrickLinkData(), progress).Status, PictureTableStatus::Written);
    EXPECT_EQ(BuildPictureTable(request, BrickLinkData(), progress).Status, PictureTableStatus::Exists);
    request.Replace = true;
    EXPECT_EQ(BuildPictureTable(request, BrickLinkData(), progress).Status, PictureTableStatus::Written);
}

TEST(PhotoLibrary, GroupsOfOneAverageKeepTheirOwnPictures)
{
    ScopedHome home;
    const QString dir = home.file(QStringLiteral("pics"));
    save(dir, QStringLiteral("Alpha_1.bmp"), picture(64, 64, QColor(90, 90, 90)));
    save(dir, QStringLiteral("Alpha_2.bmp"), picture(70, 130, QColor(90, 90, 90)));
    save(dir, QStringLiteral("Beta_1.bmp"), picture(64, 64, QColor(90, 90, 90)));
    save(dir, QStringLiteral("Gamma_1.bmp"), picture(64, 64, QColor(10, 200, 30)));
    Progress progress;
    PictureFolderAnalysis a = AnalysePictureFolder(dir, progress);
    BrickLibrary lib;
    ASSERT_TRUE(RebuildLibraryFromPictures(lib, a, BrickLinkData(), true));
    ASSERT_EQ(lib.ColourCount, 3);
    ASSERT_EQ(lib.ShapeCount, 2);
    EXPECT_EQ(lib.colours[0].Name, QStringLiteral("Alpha"));
    EXPECT_EQ(lib.colours[1].Name, QStringLiteral("Beta"));
    EXPECT_EQ(lib.colours[0].Colour32, lib.colours[1].Colour32);
    EXPECT_EQ(lib.pictureFile(0, 1, 1), QStringLiteral("Alpha_1.bmp"));
    EXPECT_EQ(lib.pictureFile(1, 1, 1), QStringLiteral("Beta_1.bmp"));
    EXPECT_EQ(lib.pictureFile(0, 1, 2), QStringLiteral("Alpha_2.bmp"));
    EXPECT_TRUE(lib.pictureFile(1, 1, 2).isEmpty());
    EXPECT_EQ(lib.shapes[1].Id, QStringLiteral("1 x 2"));
    EXPECT_EQ(lib.entry(1, 0).CostText, QStringLiteral("10"));
    EXPECT_TRUE(lib.entry(1, 1).CostText.isEmpty()); // Beta has no 1 x 2 picture
    // Same average, same key: the two grey groups come before the green one
    // only when their red is lower; here green's red (10) is lowest.
    EXPECT_EQ(a.Pictures[static_cast<size_t>(a.CandidateOrder.front())].Group, QStringLiteral("Gamma"));
}

TEST(PhotoMatching, MemoisedChoicesEqualThePlainSortOnTieHeavyBlocks)
{
    // Candidates with cells of 0 or 40 only: many equal distances.
    std::mt19937 random(7);
    PictureFolderAnalysis a;
    BrickLibrary lib;
    lib.resize(1, 4);
    for (int c = 0; c < 4; ++c) {
        lib.colours[static_cast<size_t>(c)].Name = QString::number(c);
        lib.colours[static_cast<size_t>(c)].Ticked = true;
    }
    for (int i = 0; i < 37; ++i) {
        PictureRecord p;
        p.ColourIndex = i % 4;
        for (auto &cell : p.Cells.cells)
            cell = {40 * static_cast<int>(random() % 2), 0, 40 * static_cast<int>(random() % 2)};
        a.Pictures.push_back(p);
        a.CandidateOrder.push_back((i * 11) % 37);
    }
    for (bool someUnticked : {false, true}) {
        lib.colours[2].Ticked = !someUnticked;
        // 300 layouts met ten times each, in random order.
        std::vector<CellLayout> pool(300);
        for (CellLayout &block : pool)
            for (auto &cell : block.cells)
                cell = {20 * static_cast<int>(random() % 3), 0, 20 * static_cast<int>(random() % 3)};
        PhotoCandidateChooser chooser(a, lib);
        for (int k = 0; k < 3000; ++k) {
            const CellLayout &block = pool[random() % pool.size()];
            const int chosen = chooser.choose(block);
            ASSERT_EQ(chosen, ChooseCandidateBySort(block, a, lib)) << k << " unticked " << someUnticked;
            EXPECT_NE(a.Pictures[static_cast<size_t>(chosen)].ColourIndex, someUnticked ? 2 : -1);
        }
        EXPECT_GE(chooser.memoHits(), 2700);
    }
    for (LibraryColour &c : lib.colours)
        c.Ticked = false;
    EXPECT_EQ(PhotoCandidateChooser(a, lib).choose(CellLayout()), -1);
}

TEST(PhotoMatching, StudsTakeTheNearestPicturesGroupColour)
{
    ScopedHome home;
    const QString dir = home.file(QStringLiteral("pics"));
    save(dir, QStringLiteral("Red_1.bmp"), picture(64, 64, QColor(220, 20, 20)));
    save(dir, QStringLiteral("Red_2.bmp"), picture(64, 64, QColor(180, 40, 40)));
    save(dir, QStringLiteral("Blue_1.bmp"), picture(64, 64, QColor(20, 20, 220)));
    Progress progress;
    PhotoMosaicState photo;
    photo.analysis = AnalysePictureFolder(dir, progress);
    BrickLibrary lib;
    ASSERT_TRUE(RebuildLibraryFromPictures(lib, photo.analysis, BrickLinkData(), true));
    // Red on the left, blue on the right (the studs between blend).
    QImage prepared(6, 1, QImage::Format_RGB32);
    prepared.fill(QColor(230, 10, 10));
    prepared.setPixel(4, 0, qRgb(0, 0, 250));
    prepared.setPixel(5, 0, qRgb(0, 0, 250));
    MosaicState state;
    const PhotoMatchOutcome outcome = PhotoMatch(prepared, lib, state, photo, progress);
    ASSERT_FALSE(outcome.noTickedColour);
    EXPECT_EQ(photo.analysis.Pictures[static_cast<size_t>(photo.ChosenPicture.at(0, 0))].File, QStringLiteral("Red_1.bmp"));
    EXPECT_EQ(photo.analysis.Pictures[static_cast<size_t>(photo.ChosenPicture.at(5, 0))].File, QStringLiteral("Blue_1.bmp"));
    const int blue = lib.colours[0].Name == QLatin1String("Blue") ? 0 : 1;
    EXPECT_EQ(state.MosaicGrid.at(5, 0), blue);
    EXPECT_EQ(state.MosaicGrid.at(0, 0), 1 - blue);
    EXPECT_EQ(state.StudPicture.pixel(0, 0), lib.colours[static_cast<size_t>(1 - blue)].Colour32);

    // One colour everywhere: the first stud is worked out, the others remembered.
    QImage uniform(4, 3, QImage::Format_RGB32);
    uniform.fill(QColor(230, 10, 10));
    EXPECT_EQ(PhotoMatch(uniform, lib, state, photo, progress).memoHits, 11);

    lib.colours[static_cast<size_t>(1 - blue)].Ticked = false; // red off: every stud goes blue
    PhotoMatch(prepared, lib, state, photo, progress);
    EXPECT_EQ(state.MosaicGrid.at(0, 0), blue);
    lib.colours[static_cast<size_t>(blue)].Ticked = false;
    EXPECT_TRUE(PhotoMatch(prepared, lib, state, photo, progress).noTickedColour);
}

TEST(PhotoDrawing, OneFileTurnedOnAOneByTwoAndNotOnATwoByOneAndFolderNamesMissing)
{
    ScopedHome home;
    const QString dir = home.file(QStringLiteral("pics"));
    // Wider than high: left half red, right half blue.
    QImage wide(130, 70, QImage::Format_RGB32);
    wide.fill(QColor(0, 0, 255));
    QPainter(&wide).fillRect(0, 0, 65, 70, QColor(255, 0, 0));
    save(dir, QStringLiteral("Sky_w.bmp"), wide);
    save(home.path(), QStringLiteral("Out_1.bmp"), picture(64, 64, Qt::yellow));

    BrickLibrary lib;
    lib.resize(1, 2);
    lib.PictureFolder = dir;
    lib.colours[0].setRgb(10, 20, 30);
    lib.colours[1].setRgb(200, 100, 50);
    lib.setPictureFile(0, 1, 2, QStringLiteral("Sky_w.bmp"));
    lib.setPictureFile(1, 1, 1, QStringLiteral("../Out_1.bmp"));
    // x 0: a 1 x 2 brick; x 1..2, y 0: a 2 x 1 brick of the same picture;
    // x 1, y 1: a 1 x 1 brick whose picture lies outside the folder.
    Grid<PlacementCell> placement(3, 2);
    placement.at(0, 0) = {0, 1, 2};
    placement.at(1, 0) = {0, 2, 1};
    placement.at(1, 1) = {1, 1, 1};
    placement.at(2, 1) = {-1, 0, 0};
    Progress progress;
    const PictureLayoutResult r = DrawPictureLayout(placement, lib, 20, progress);
    ASSERT_EQ(r.Output.size(), QSize(60, 40));
    EXPECT_EQ(r.Decoded, 1);
    EXPECT_EQ(r.Missing, 1);
    ASSERT_EQ(r.Bricks.size(), 3u);
    EXPECT_TRUE(r.Bricks[0].Turned);   // column 0 first
    EXPECT_FALSE(r.Bricks[1].Turned);  // then column 1 from the top: the 2 x 1 brick
    EXPECT_EQ(r.Bricks[1].File, QStringLiteral("Sky_w.bmp"));
    EXPECT_TRUE(r.Bricks[2].File.isEmpty());
    auto colourAt = [&](int x, int y) { return QColor(r.Output.pixel(x, y)); };
    // Turned a quarter counter-clockwise: the left (red) half ends at the bottom.
    EXPECT_GT(colourAt(10, 35).red(), 200);
    EXPECT_GT(colourAt(10, 5).blue(), 200);
    // Unturned on the 2 x 1 brick: red left, blue right.
    EXPECT_GT(colourAt(22, 10).red(), 200);
    EXPECT_GT(colourAt(58, 10).blue(), 200);
    // The brick with a folder part in its name stays in its colour.
    EXPECT_EQ(r.Output.pixel(30, 30), lib.colours[1].Colour32);
}

// The builder's layers of a mosaic drawn with pictures are cut from that
// drawing, one per used colour; a replaced brick shows a picture of its new
// colour in the drawing, the layers and the report.
TEST(PhotoDrawing, BuilderLayersAreCutFromThePicturesAndFollowAReplacement)
{
    ScopedHome home;
    const QString dir = home.file(QStringLiteral("pics"));
    QImage wide(130, 70, QImage::Format_RGB32); // left half red, right half blue
    wide.fill(QColor(0, 0, 255));
    QPainter(&wide).fillRect(0, 0, 65, 70, QColor(255, 0, 0));
    save(dir, QStringLiteral("Sky_w.bmp"), wide);
    save(dir, QStringLiteral("Sea_1.bmp"), picture(64, 64, QColor(0, 160, 0)));

    BrickLibrary lib;
    lib.resize(1, 3);
    lib.PictureFolder = dir;
    lib.colours[0].setRgb(10, 20, 30);
    lib.colours[1].setRgb(200, 100, 50);
    lib.colours[2].setRgb(0, 150, 0);
    lib.setPictureFile(0, 1, 2, QStringLiteral("Sky_w.bmp"));
    lib.setPictureFile(2, 1, 1, QStringLiteral("Sea_1.bmp"));
    // A turned 1 x 2 picture at x 0, a 1 x 1 brick of colour 1 (no picture)
    // at (1, 0); (1, 1) stays empty.
    Grid<PlacementCell> placement(2, 2, PlacementCell{-1, 0, 0});
    placement.at(0, 0) = {0, 1, 2};
    placement.at(1, 0) = {1, 1, 1};
    Progress progress;
    PictureLayoutResult drawn = DrawPictureLayout(placement, lib, 20, progress);

    MosaicResult result;
    result.valid = true;
    result.Kind = LibraryKind::Lego;
    result.GridWidth = 2;
    result.GridHeight = 2;
    result.StudPixels = 20;
    result.Placement = placement;
    result.ColoursUsed = {1, 1, 0};
    result.Drawing.colours = {lib.colours[0].Colour32, lib.colours[1].Colour32, lib.colours[2].Colour32};
    result.Pictures.Rendered = drawn.Output;
    result.Photo.Bricks = drawn.Bricks;
    ASSERT_FALSE(IsPictureLayout(result)); // not drawn with pictures: drawn bricks
    result.Photo.Drawn = true;
    ASSERT_TRUE(IsPictureLayout(result));

    BuilderGrid grid = BuildBricks(placement);
    BuilderLayers layers;
    ASSERT_TRUE(CreateBuilderLayers(layers, grid, result.ColoursUsed, result, progress));
    ASSERT_EQ(layers.studPixels(), 12);
    ASSERT_EQ(layers.layers().size(), 2u);
    EXPECT_EQ(layers.layerStudBox(0), QRect(0, 0, 1, 2));
    EXPECT_EQ(layers.layerStudBox(1), QRect(1, 0, 1, 1));
    std::vector<QRgb> row(24, 0);
    std::vector<BuilderLayers::Span> spans;
    // The turned picture: blue at its top, red at its bottom.
    layers.layerRow(0, 3, 0, 24, row.data(), spans);
    EXPECT_EQ(spans, (std::vector<BuilderLayers::Span>{{0, 12}}));
    EXPECT_GT(qBlue(row[6]), 200);
    EXPECT_EQ(qAlpha(row[6]), 255);
    layers.layerRow(0, 21, 0, 24, row.data(), spans);
    EXPECT_GT(qRed(row[6]), 200);
    // The brick without a picture shows its colour; the empty stud is in no layer.
    layers.layerRow(1, 6, 0, 24, row.data(), spans);
    EXPECT_EQ(spans, (std::vector<BuilderLayers::Span>{{12, 12}}));
    EXPECT_EQ(row[18], lib.colours[1].Colour32);
    layers.layerRow(1, 18, 0, 24, row.data(), spans);
    EXPECT_TRUE(spans.empty());
    std::vector<QRgb> ground(24);
    layers.groundRow(18, ground.data());
    EXPECT_EQ(layers.composite().pixel(18, 18), ground[18]);
    // Hiding a colour shows the ground there and leaves the other colour.
    layers.setVisible(0, false);
    layers.groundRow(6, ground.data());
    EXPECT_EQ(layers.composite().pixel(6, 6), ground[6]);
    EXPECT_EQ(layers.composite().pixel(18, 6), lib.colours[1].Colour32);
    layers.setVisible(0, true);

    // The 1 x 1 brick becomes colour 2, whose group has a picture.
    placement.at(1, 0).ColourIndex = 2;
    QImage output = drawn.Output;
    const QImage brick = RedrawBrickPicture(output, placement, lib, QPoint(1, 0), 20, &result.Photo.Bricks);
    ASSERT_FALSE(brick.isNull());
    EXPECT_EQ(QColor(output.pixel(30, 10)), QColor(0, 160, 0));
    EXPECT_EQ(drawn.Output.pixel(30, 10), lib.colours[1].Colour32); // the drawing it came from is untouched
    ASSERT_EQ(result.Photo.Bricks.size(), 2u);
    EXPECT_EQ(result.Photo.Bricks[1].File, QStringLiteral("Sea_1.bmp"));
    EXPECT_EQ(layers.recolour(QPoint(1, 0), 2, brick), 2);
    EXPECT_EQ(QColor(layers.composite().pixel(18, 6)), QColor(0, 160, 0));
    EXPECT_TRUE(layers.layers()[1].Anchors.empty());
    // Without a picture the brick takes its colour.
    EXPECT_EQ(layers.recolour(QPoint(1, 0), 1), 1);
    EXPECT_EQ(layers.composite().pixel(18, 6), lib.colours[1].Colour32);
}
