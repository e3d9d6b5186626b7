// The builder's layered picture read back by two outside readers:
// ImageMagick's identify (frames, labels, boxes) and Pillow (layer names,
// boxes, pixels of the layers and of the merged picture).
#include "core/progress.h"
#include "engine/builder/builderlayers.h"
#include "engine/mosaicresult.h"
#include "output/psd/builderpsdwriter.h"
#include "output/psd/psdencoder.h"
#include "output/writerregistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

const QString kBlue = QStringLiteral("Синий 青");

// 5 x 3 studs of 12 pixels: White 2x1 at (0,0) and 1x1 at (4,0), blue 2x2
// at (3,1); the rest empty.
MosaicResult result()
{
    MosaicResult r;
    r.valid = true;
    r.Kind = LibraryKind::Lego;
    r.GridWidth = 5;
    r.GridHeight = 3;
    // Twelve pixels per stud make the picture 5 x 12 = 60 by 3 x 12 = 36 pixels, the size both
    // readers are checked against.
    r.StudPixels = 12;
    const QRgb rgb[] = {qRgb(255, 255, 255), qRgb(0, 0, 200), qRgb(0, 200, 0)};
    const QString names[] = {QStringLiteral("White"), kBlue, QStringLiteral("Green")};
    for (int c = 0; c < 3; ++c) {
        LibraryColour colour;
        colour.Name = names[c];
        colour.setRgb(qRed(rgb[c]), qGreen(rgb[c]), qBlue(rgb[c]));
        r.Colours.push_back(colour);
        r.Drawing.colours.push_back(rgb[c]);
        r.Drawing.shades.push_back({qRgb(qRed(rgb[c]) / 2, qGreen(rgb[c]) / 2, qBlue(rgb[c]) / 2), qRgb(255, 255, 255)});
    }
    // Each cell holds a colour index, a width and a height in studs; -1 marks an empty stud, and a
    // 0 x 0 cell is covered by the brick whose top-left cell carries the size.
    r.Placement = Grid<PlacementCell>(5, 3, PlacementCell{-1, 0, 0});
    r.Placement.at(0, 0) = {0, 2, 1};
    r.Placement.at(1, 0) = {0, 0, 0};
    r.Placement.at(4, 0) = {0, 1, 1};
    r.Placement.at(3, 1) = {1, 2, 2};
    r.Placement.at(4, 1) = r.Placement.at(3, 2) = r.Placement.at(4, 2) = {1, 0, 0};
    // Green is flagged unused, so it gets no layer: the readers see only Background, White and
    // blue.
    r.ColoursUsed = {1, 1, 0};
    r.UsedColourCount = 2;
    return r;
}

// Waits up to 60 seconds. On a timeout or non-zero exit it records a non-fatal failure with the
// program's stderr and returns an empty string, so the callers' splits give empty lists and their
// size checks fail.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QJsonObject readWithPillow(const QString &file, const QStringList &probes)
{
    // The script path comes from the compile-time TEGULOR_TEST_SOURCE_DIR. Output that is not a
    // JSON object gives an empty object, and every later lookup then fails.
    const QString script = QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/output/read_psd.py");
    return QJsonDocument::fromJson(run(QStringLiteral("/usr/bin/python3"), QStringList{script, file} + probes).toUtf8())
        .object();
}

// Layer pixels carry alpha and are compared as four channels; merged pixels are compared as three.
QJsonArray rgba(QRgb c)
{
    return QJsonArray{qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
}

} // namespace

TEST(BuilderPsd, BothReadersSeeTheLayersTheirNamesBoxesAndPixels)
{
    QTemporaryDir dir;
    const MosaicResult r = result();
    BuilderLayers layers;
    Progress progress;
    ASSERT_TRUE(layers.build(BuildBricks(r.Placement), r.ColoursUsed, BuilderLayerSettings::fromResult(r), progress));
    layers.setVisible(0, false); // White hidden: flagged, and not in the merged picture
    // A deep copy of the ground as drawn with White hidden, the reference for the background layer
    // and for the merged picture.
    const QImage ground = layers.composite().copy();

    BuilderPsdWriter writer;
    writer.setLayers(&layers);
    const QString file = dir.filePath(QStringLiteral("BuilderLayers.psd"));
    ASSERT_TRUE(writer.writeFile(r, file)) << writer.errorString().toStdString();

    // identify: the merged frame, then the ground and one frame per colour.
    const QStringList frames =
        run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[label]|%wx%h%X%Y\n"), file})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Green has no frame, so there are exactly four: the unlabelled merged picture first.
    ASSERT_EQ(frames.size(), 4) << frames.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(frames[0], QStringLiteral("|60x36+0+0"));
    EXPECT_EQ(frames[1], QStringLiteral("Background|60x36+0+0"));
    // White's box spans studs 0 to 4 of row 0 (the 2x1 at 0 and the 1x1 at 4), so it is 60 x 12 at
    // the origin.
    EXPECT_EQ(frames[2], QStringLiteral("White|60x12+0+0"));
    // The blue 2x2 at stud (3,1) gives 2 x 12 = 24 pixels square, offset by 3 x 12 = 36 and 1 x 12
    // = 12.
    EXPECT_EQ(frames[3], kBlue + QStringLiteral("|24x24+36+12"));

    // Pillow: names, boxes and pixels. Probes: inside the White 2x1, inside
    // the blue brick, and an empty stud.
    const QJsonObject read = readWithPillow(file, {QStringLiteral("5,5"), QStringLiteral("45,25"), QStringLiteral("25,30")});
    EXPECT_EQ(read.value(QStringLiteral("size")).toArray(), (QJsonArray{60, 36}));
    SCOPED_TRACE(QJsonDocument(read).toJson(QJsonDocument::Compact).toStdString());
    const QJsonArray psdLayers = read.value(QStringLiteral("layers")).toArray();
    ASSERT_EQ(psdLayers.size(), 3);
    EXPECT_EQ(psdLayers[2].toObject().value(QStringLiteral("name")).toString(), kBlue);
    // Pillow boxes are left, top, right and bottom, unlike identify's size and offset.
    EXPECT_EQ(psdLayers[1].toObject().value(QStringLiteral("box")).toArray(), (QJsonArray{0, 0, 60, 12}));
    EXPECT_EQ(psdLayers[2].toObject().value(QStringLiteral("box")).toArray(), (QJsonArray{36, 12, 60, 36}));
    const QJsonArray white = psdLayers[1].toObject().value(QStringLiteral("pixels")).toArray();
    EXPECT_EQ(white[0].toArray(), rgba(qRgb(254, 254, 254))); // the fill, limited to 254
    const QJsonArray blue = psdLayers[2].toObject().value(QStringLiteral("pixels")).toArray();
    EXPECT_EQ(blue[1].toArray(), rgba(qRgb(0, 0, 200)));
    // The third probe is outside the blue layer's box, so it has no pixel there.
    EXPECT_TRUE(blue[2].isNull());
    const QJsonArray background = psdLayers[0].toObject().value(QStringLiteral("pixels")).toArray();
    EXPECT_EQ(background[2].toArray(), rgba(ground.pixel(25, 30)));
    // The merged picture: the hidden White brick shows the ground.
    const QJsonArray merged = read.value(QStringLiteral("merged")).toArray();
    EXPECT_EQ(merged[0].toArray(), (QJsonArray{qRed(ground.pixel(5, 5)), qGreen(ground.pixel(5, 5)), qBlue(ground.pixel(5, 5))}));
    EXPECT_EQ(merged[1].toArray(), (QJsonArray{0, 0, 200}));
}

TEST(BuilderPsd, RegisteredAndBuildsItsOwnLayersFromAResult)
{
    // Made by name from the registry with no layers set, so the writer must build them from the
    // result itself.
    const std::unique_ptr<MosaicWriter> writer = CreateWriter(QStringLiteral("psd"));
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->defaultExtension(), QStringLiteral("psd"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("own.psd"));
    ASSERT_TRUE(writer->writeFile(result(), file));
    const QStringList labels = run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[label]\n"), file})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Background"), QStringLiteral("White"), kBlue}));
    // A default result is not valid: the write fails and no file is left behind.
    EXPECT_FALSE(writer->writeFile(MosaicResult(), dir.filePath(QStringLiteral("none.psd"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.psd"))));
}

TEST(BuilderPsd, PackBitsRunsAndLiterals)
{
    const unsigned char data[] = {7, 7, 7, 7, 1, 2, 3, 3, 9, 9, 9};
    std::vector<unsigned char> out;
    PackBits(data, 11, out);
    // Four 7s become the run header 253 (-3, meaning 1 + 3 = 4 copies). 1, 2, 3, 3 stay one
    // literal of header 3 (four bytes), so the pair of 3s is not made a run. Three 9s become 254
    // (-2, three copies).
    EXPECT_EQ(out, (std::vector<unsigned char>{253, 7, 3, 1, 2, 3, 3, 254, 9}));
    std::vector<unsigned char> long_(300, 5);
    out.clear();
    PackBits(long_.data(), 300, out);
    // A run is at most 128 bytes (header 129, -127): 300 = 128 + 128 + 44, and the last header 213
    // (-43) gives 44.
    EXPECT_EQ(out, (std::vector<unsigned char>{129, 5, 129, 5, 213, 5}));
}
