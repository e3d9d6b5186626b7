// The drawn mosaic, its stud layers and the saved PNG and BMP stay pixel for
// pixel what they were when these fingerprints were recorded, on a table of
// kinds and drawing settings (bricks, plates, DUPLO, walls, beads, Ministeck,
// studs on and off, stud sizes below, at and above the builder's 12 pixels).
// Any change to the drawing or the image writers that moves a pixel fails
// here. Run with TEGULOR_PRINT_RENDER_HASHES=1 to print the fingerprints of
// the code as it stands.
#include "app/mosaicrun.h"
#include "cli/headlesssession.h"
#include "cli/mosaicoptions.h"
#include "output/imagewriters.h"
#include "output/resultimage.h"
#include "support/testhome.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::cli::HeadlessSession;
using tegulor::cli::MosaicSettings;
using tegulor::test::ScopedHome;

namespace
{

// SHA-1 of the picture's pixels as opaque red, green, blue bytes (the alpha
// byte is left out: every writer stores 24-bit colour), with its size.
QByteArray fingerprint(const QImage &picture)
{
    if (picture.isNull())
        return QByteArrayLiteral("null");
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < rgb.height(); ++y)
        hash.addData(
            QByteArrayView(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3));
    return QByteArray::number(picture.width()) + 'x' + QByteArray::number(picture.height()) + ':'
        + hash.result().toHex().left(16);
}

// The count of differing pixels between two files, as ImageMagick's
// compare reads them.
QString differingPixels(const QString &a, const QString &b)
{
    QProcess compare;
    compare.start(QStringLiteral("compare"),
        { QStringLiteral("-metric"), QStringLiteral("AE"), a, b, QStringLiteral("null:") });
    if (!compare.waitForFinished(60000))
        return QStringLiteral("compare did not finish");
    return QString::fromUtf8(compare.readAllStandardError()).trimmed();
}

struct RenderCase {
    const char *name;
    const char *table; // shipped table; empty: the built-in one
    int studs;
    int studPixels;
    bool wall;
    bool flat;
    // Fingerprints of the result image, the stud layer, the builder's stud
    // layer and the builder's white wall picture.
    const char *rendered;
    const char *studLayer;
    const char *builderStuds;
    const char *wallBuilder;
};

MosaicResult runCase(const RenderCase &c, const ScopedHome &home)
{
    HeadlessSession session;
    MosaicSettings settings;
    if (*c.table)
        settings.tableFile = QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../data/tables/")
            + QString::fromLatin1(c.table);
    settings.studs = c.studs;
    settings.multiplier = c.studPixels;
    settings.wall = c.wall;
    settings.flat = c.flat;
    settings.seed = 7;
    QString error;
    EXPECT_TRUE(session.openTable(settings.tableFile, &error)) << qPrintable(error);
    cli::ApplyMosaicOptions(settings, session.state.options);
    session.state.options.CBAutoSave = false;
    EXPECT_TRUE(
        session.loadPicture(test::TestData(QStringLiteral("pictures/astronaut.png")), &error))
        << qPrintable(error);
    session.setGridSize(settings.studs, settings.vertical);
    session.state.folders.PicturesFolder = home.file(QStringLiteral("results"));
    NameResultAfterPictureLoad(
        session.state.folders, session.state.results, session.state.source.File);
    Progress progress;
    MosaicRunResult run = CreateMosaic(session.state, session.dialogs, progress);
    EXPECT_EQ(run.outcome, MosaicRunOutcome::Finished);
    return run.mosaic;
}

} // namespace

TEST(RenderReference, DrawingsAndSavedImagesKeepEveryPixel)
{
    const std::vector<RenderCase> cases {
        { "bricks_3d", "LEGO bricks.xml", 24, 20, false, false, "480x480:b496adc9b8f7fdd8",
            "480x480:217c3fc9a2ad1a45", "288x288:67fd1e105cc37c92", "null" },
        { "bricks_3d_odd", "LEGO bricks.xml", 17, 13, false, false, "221x221:0c839cde83b9da3d",
            "221x221:180d2aed36330570", "204x204:dce1e7bc83aed535", "null" },
        { "bricks_flat", "LEGO bricks.xml", 24, 20, false, true, "480x480:49c2c99aa3dd2532", "null",
            "null", "null" },
        { "builtin_small_studs", "", 30, 8, false, false, "240x240:015bddeb40afe612",
            "240x240:13e57bf6f52724f6", "240x240:13e57bf6f52724f6", "null" },
        { "plates", "LEGO plates.xml", 24, 10, false, false, "240x240:51ec7973671204f2",
            "240x240:0bceca63e706e131", "240x240:0bceca63e706e131", "null" },
        { "duplo", "DUPLO.xml", 24, 16, false, false, "384x384:8b3ae5cdd4a842e9",
            "384x384:43cda4e66b086838", "288x288:e67550a1c99c4775", "null" },
        { "duplo_flat", "DUPLO.xml", 24, 16, false, true, "384x384:d5efcc8ff3e89ba9", "null",
            "null", "null" },
        { "wall", "LEGO bricks.xml", 20, 12, true, false, "240x238:6ef738da9f031e8e", "null",
            "null", "null" },
        { "wall_plates", "LEGO plates.xml", 16, 15, true, false, "240x240:0d6b4a3b3603d844", "null",
            "null", "null" },
        { "beads", "Beads.xml", 20, 14, false, false, "280x280:d9578dd676d3dd34",
            "280x280:1055d823650cc5b4", "240x240:5eb7401b6919a513", "null" },
        { "ministeck", "Ministeck.xml", 20, 12, false, false, "240x240:9cc6559db9874d20",
            "240x240:67bf2aa215fc909f", "240x240:67bf2aa215fc909f", "null" },
    };
    const bool print = qEnvironmentVariableIsSet("TEGULOR_PRINT_RENDER_HASHES");
    for (const RenderCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedHome home;
        const MosaicResult r = runCase(c, home);
        ASSERT_TRUE(r.valid);
        const MosaicPictures &p = r.Pictures;
        if (print) {
            std::printf("        {\"%s\", ..., \"%s\", \"%s\", \"%s\", \"%s\"},\n", c.name,
                fingerprint(p.Rendered).constData(), fingerprint(p.studs()).constData(),
                fingerprint(p.builderStuds()).constData(), fingerprint(p.WallBuilder).constData());
            continue;
        }
        EXPECT_EQ(fingerprint(p.Rendered), QByteArray(c.rendered));
        EXPECT_TRUE(p.Studs.isNull() && p.BuilderStuds.isNull())
            << "no full-size work picture is kept";
        EXPECT_EQ(fingerprint(p.studs()), QByteArray(c.studLayer));
        EXPECT_EQ(fingerprint(p.builderStuds()), QByteArray(c.builderStuds));
        EXPECT_EQ(fingerprint(p.WallBuilder), QByteArray(c.wallBuilder));

        // The saved files hold the same pixels, read back by the image
        // readers, at the fast and the smallest PNG level and as BMP.
        for (const auto &[format, level] :
            { std::pair { "png", -1 }, std::pair { "png", 9 }, std::pair { "bmp", -1 } }) {
            SCOPED_TRACE(
                QStringLiteral("%1 level %2").arg(QLatin1String(format)).arg(level).toStdString());
            std::unique_ptr<ImageWriter> writer;
            if (qstrcmp(format, "png") == 0)
                writer = std::make_unique<PngWriter>();
            else
                writer = std::make_unique<BmpWriter>();
            OutputSettings output;
            output.PngLevel = level;
            writer->setSettings(output);
            const QString path = home.file(QStringLiteral("out.") + QLatin1String(format));
            ASSERT_TRUE(writer->writeFile(r, path)) << qPrintable(writer->errorString());
            QImageReader reader(path);
            const QImage back = reader.read();
            ASSERT_FALSE(back.isNull()) << qPrintable(reader.errorString());
            EXPECT_FALSE(back.hasAlphaChannel()) << "stored as 24-bit colour";
            EXPECT_EQ(fingerprint(back), QByteArray(c.rendered));
            // ImageMagick reads the same pixels as the BMP of the first
            // round.
            if (qstrcmp(format, "png") == 0) {
                const QString bmp = home.file(QStringLiteral("reference.bmp"));
                if (!QFileInfo::exists(bmp))
                    ASSERT_TRUE(BmpWriter().writeFile(r, bmp));
                EXPECT_EQ(differingPixels(path, bmp), QStringLiteral("0"));
            }
        }
    }
}
