// The output writer interface: the registry, the image and report writers
// read back by outside readers, and the file overload that never leaves a
// half-written file where a good one was.
#include "engine/mosaicresult.h"
#include "output/imagewriters.h"
#include "output/mosaicreport.h"
#include "output/writerregistry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

// Builds a valid 40 x 30 result whose pixel colours follow from their position, so any pixel read
// back can be checked by formula: pixel (39, 29) must be qRgb(234, 232, 90). No channel goes past
// 255, so none wraps.
MosaicResult smallResult()
{
    MosaicResult r;
    r.valid = true;
    // qRgb sets full alpha, so this ARGB32 picture is opaque throughout; the image writers are
    // expected to store it without an alpha channel.
    QImage picture(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, qRgb(x * 6, y * 8, 90));
    r.Pictures.Rendered = picture;
    r.PicturePath = QStringLiteral("/pictures/p.png");
    r.PictureSize = QSize(40, 30);
    r.KindLabel = QStringLiteral("Lego");
    r.GridWidth = 2;
    r.GridHeight = 2;
    r.CurrencyCode = QStringLiteral("EUR");
    return r;
}

// Gives an empty array both for a file that cannot be opened and for an empty one, so callers that
// need real content check for non-empty first.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes half of a report and then fails, as a full disk or a cancel would.
class HalfWriter final : public MosaicWriter {
public:
    QString name() const override { return QStringLiteral("half"); }
    QString nameFilter() const override { return QStringLiteral("Half (*.half)"); }
    QString defaultExtension() const override { return QStringLiteral("half"); }
    // Ignores the result and puts 5000 bytes on the device before failing, so a writer that
    // streamed straight into the target path would already have spoiled it. The message passed to
    // fail() is what errorString() later reports.
    bool write(const MosaicResult &, QIODevice *device) override
    {
        device->write(QByteArray(5000, 'x'));
        return fail(QStringLiteral("stopped midway"));
    }
};

} // namespace

TEST(WriterRegistry, NamesExtensionsAndUnknowns)
{
    // Each built-in writer must answer to its own name, and its filter must contain the pattern of
    // its default extension, such as "*.png" for the png writer.
    for (const char *name : {"png", "jpg", "bmp", "json"}) {
        const auto writer = CreateWriter(QString::fromLatin1(name));
        ASSERT_TRUE(writer) << name;
        EXPECT_EQ(writer->name(), QString::fromLatin1(name));
        EXPECT_TRUE(writer->nameFilter().contains(QStringLiteral("*.") + writer->defaultExtension()));
    }
    // Extension lookup accepts a leading dot and any case, and maps the JPEG spelling to the
    // writer named jpg.
    EXPECT_EQ(CreateWriterForExtension(QStringLiteral(".JPEG"))->name(), QStringLiteral("jpg"));
    EXPECT_EQ(CreateWriterForExtension(QStringLiteral("json"))->name(), QStringLiteral("json"));
    // Unknown names and extensions give an empty pointer, not a fallback writer.
    EXPECT_FALSE(CreateWriter(QStringLiteral("gif")));
    EXPECT_FALSE(CreateWriterForExtension(QStringLiteral("exe")));
    // A factory added at run time appears in WriterNames(), and name lookup ignores case, as the
    // HALF spelling shows.
    RegisterWriter(QStringLiteral("half"), [] { return std::unique_ptr<MosaicWriter>(new HalfWriter); });
    EXPECT_TRUE(WriterNames().contains(QStringLiteral("half")));
    EXPECT_TRUE(CreateWriter(QStringLiteral("HALF")));
}

TEST(ImageWriters, EveryFormatAndPngLevelOpensInOutsideReaders)
{
    QTemporaryDir dir;
    const MosaicResult result = smallResult();
    struct Case {
        const char *name;
        int pngLevel;
        const char *identified;
    };
    for (const Case c : {Case{"png", -1, "PNG"}, Case{"png", 0, "PNG"}, Case{"png", 9, "PNG"},
                         Case{"jpg", -1, "JPEG"}, Case{"bmp", -1, "BMP3"}}) {
        SCOPED_TRACE(c.name);
        auto writer = CreateWriter(QString::fromLatin1(c.name));
        OutputSettings settings;
        settings.PngLevel = c.pngLevel;
        writer->setSettings(settings);
        // The file name holds the level plus one: the default (-1) writes r0, level 0 writes r1
        // and level 9 writes r10, which the size check after the loop compares.
        const QString path = dir.filePath(QStringLiteral("r%1.%2").arg(c.pngLevel + 1).arg(writer->defaultExtension()));
        ASSERT_TRUE(writer->writeFile(result, path)) << qPrintable(writer->errorString());
        const QImage back(path);
        ASSERT_EQ(back.size(), QSize(40, 30));
        EXPECT_FALSE(back.hasAlphaChannel()) << "stored as opaque colour";
        // JPEG is lossy, so the exact corner pixel is checked only for png and bmp.
        if (QString::fromLatin1(c.name) != QLatin1String("jpg")) {
            EXPECT_EQ(back.pixel(39, 29), qRgb(39 * 6, 29 * 8, 90));
        }
        QProcess identify;
        // ImageMagick's identify is the outside reader; the format prints magick name, width and
        // height, such as "PNG 40 30".
        identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), path});
        ASSERT_TRUE(identify.waitForFinished(30000));
        EXPECT_EQ(identify.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).trimmed(),
                  QStringLiteral("%1 40 30").arg(QString::fromLatin1(c.identified)));
    }
    // Level 9 is never larger than the fast default.
    EXPECT_LE(QFile(dir.filePath(QStringLiteral("r10.png"))).size(), QFile(dir.filePath(QStringLiteral("r0.png"))).size());
}

TEST(MosaicWriterFile, AFailedOrRefusedWriteLeavesThePreviousFileWhole)
{
    QTemporaryDir dir;
    // The out directory does not exist yet, so this write succeeds only if writeFile creates
    // missing parent directories.
    const QString path = dir.filePath(QStringLiteral("out/result.json"));
    auto json = CreateWriter(QStringLiteral("json"));
    ASSERT_TRUE(json->writeFile(smallResult(), path)) << qPrintable(json->errorString());
    const QByteArray good = readAll(path);
    ASSERT_FALSE(good.isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(good).object().value(QStringLiteral("program")).toString(),
              QStringLiteral("Tegulor"));

    HalfWriter half;
    // HalfWriter has pushed 5000 bytes before failing, yet the file must still equal the good
    // bytes, so writeFile cannot write into the target path directly.
    EXPECT_FALSE(half.writeFile(smallResult(), path));
    EXPECT_EQ(half.errorString(), QStringLiteral("stopped midway"));
    EXPECT_EQ(readAll(path), good);

    // A result of a run that did not finish is refused, not written empty.
    EXPECT_FALSE(json->writeFile(MosaicResult(), path));
    EXPECT_EQ(readAll(path), good);
    auto png = CreateWriter(QStringLiteral("png"));
    EXPECT_FALSE(png->writeFile(MosaicResult(), dir.filePath(QStringLiteral("none.png"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.png"))));
    // Listing only the files in out checks that neither failed write left anything beside
    // result.json.
    EXPECT_EQ(QDir(dir.path() + QStringLiteral("/out")).entryList(QDir::Files), QStringList{QStringLiteral("result.json")})
        << "no temporary file is left behind";
}
