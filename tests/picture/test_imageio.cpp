// Reading picture files: every supported format, the pixel budget checked
// from the header, and damaged, empty, foreign and metafile inputs refused
// with a sentence for the user.
#include "picturetestutil.h"
#include "picture/imageio.h"
#include "support/testhome.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Writes raw bytes into the scoped home. It is used for hand-built or damaged data that QImage
// cannot save. A write failure is recorded, and the path is still returned.
QString writeFile(const ScopedHome &home, const QString &name, const QByteArray &data)
{
    const QString path = home.file(name);
    EXPECT_TRUE(WriteAll(path, data));
    return path;
}

// Saves through Qt's own image writer, so the file is a real encoding of the given format.
QString savePicture(const ScopedHome &home, const QString &name, const QImage &image, const char *format)
{
    const QString path = home.file(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// Overload for plain string-literal names, converted as Latin-1.
QString savePicture(const ScopedHome &home, const char *name, const QImage &image, const char *format)
{
    return savePicture(home, QString::fromLatin1(name), image, format);
}

} // namespace

TEST(ReadPicture, ReadsThePngJpegAndGifFixtures)
{
    struct Case {
        const char *file;
        const char *format;
    };
    // Each fixture must load as ARGB32, report its lowercase format name, and leave the error text
    // empty on success.
    for (const Case &c : {Case{"pictures/astronaut.png", "png"}, Case{"pictures/rocket.jpg", "jpeg"},
                          Case{"pictures/no_time_for_that_tiny.gif", "gif"}}) {
        SCOPED_TRACE(c.file);
        const PictureReadResult r = ReadPictureFile(TestData(QString::fromLatin1(c.file)));
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.format, QString::fromLatin1(c.format));
        EXPECT_EQ(r.image.format(), QImage::Format_ARGB32);
        EXPECT_GT(r.image.width(), 0);
        EXPECT_TRUE(r.error.isEmpty());
    }
}

TEST(ReadPicture, BmpRoundTripIsExactAndOpaque)
{
    ScopedHome home;
    const QImage picture = CoordinatePicture(37, 21);
    // The picture is saved from RGB32, and the read-back image must equal the original pixel for
    // pixel, so the BMP path must lose nothing.
    const PictureReadResult r = ReadPictureFile(savePicture(home, "p.bmp", picture.convertToFormat(QImage::Format_RGB32), "BMP"));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.format, QStringLiteral("bmp"));
    EXPECT_FALSE(r.hasAlpha);
    EXPECT_EQ(r.image, picture);
}

TEST(ReadPicture, PngAlphaChannelIsReported)
{
    ScopedHome home;
    QImage withAlpha = CoordinatePicture(8, 8);
    // Only this pixel is fully transparent. The checks below show that alpha is kept per pixel:
    // its neighbour stays at 255.
    withAlpha.setPixel(3, 3, qRgba(10, 20, 30, 0));
    const PictureReadResult a = ReadPictureFile(savePicture(home, "a.png", withAlpha, "PNG"));
    ASSERT_TRUE(a.ok());
    EXPECT_TRUE(a.hasAlpha);
    EXPECT_EQ(qAlpha(a.image.pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(a.image.pixel(4, 3)), 255);

    // The same kind of picture, made RGB32 before saving, gives a PNG that must not be reported as
    // having alpha.
    const PictureReadResult b = ReadPictureFile(
        savePicture(home, "b.png", CoordinatePicture(8, 8).convertToFormat(QImage::Format_RGB32), "PNG"));
    ASSERT_TRUE(b.ok());
    EXPECT_FALSE(b.hasAlpha);
}

TEST(ReadPicture, FormatComesFromTheContentNotTheName)
{
    ScopedHome home;
    // PNG bytes under a .jpg name: the reported format must come from the content.
    const QString path = savePicture(home, "really_a_png.jpg", CoordinatePicture(5, 4), "PNG");
    const PictureReadResult r = ReadPictureFile(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.format, QStringLiteral("png"));
}

TEST(ReadPicture, GifGivesItsFirstFrame)
{
    const PictureReadResult r = ReadPictureFile(TestData(QStringLiteral("pictures/no_time_for_that_tiny.gif")));
    ASSERT_TRUE(r.ok());
    // For the GIF, the size read from the header must equal the decoded frame's size.
    EXPECT_EQ(r.headerSize, r.image.size());
}

// One refused input: the name doubles as the file name, and it must also appear in the error text.
struct BadInput {
    const char *name;
    QByteArray data;
    PictureReadStatus status;
};

class ReadPictureRefuses : public ::testing::TestWithParam<int> {};

TEST(ReadPicture, RefusesDamagedEmptyForeignAndHugeFiles)
{
    ScopedHome home;
    QByteArray png;
    {
        // Full 300 x 200 encodings, read back as bytes, so that cut-down copies can be built from
        // them.
        QFile f(savePicture(home, "full.png", CoordinatePicture(300, 200), "PNG"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        png = f.readAll();
    }
    QByteArray jpeg;
    {
        QFile f(savePicture(home, "full.jpg", CoordinatePicture(300, 200), "JPEG"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        jpeg = f.readAll();
    }
    QByteArray gif = ReadAll(TestData(QStringLiteral("pictures/no_time_for_that_tiny.gif")));
    // A 64-byte buffer of zeros with a 1 in byte 0 and " EMF" at offset 40. The test expects it to
    // be classed as a metafile.
    QByteArray emf(64, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");

    // Each case pairs bytes with the status the reader must give. The .wmf case holds arbitrary
    // text and still expects Metafile, while text.png expects NotAPicture. The expectations
    // therefore treat a .wmf name differently from a .png name. Both 60000 x 60000 and 15000 x
    // 15000 headers must be refused as too large under the default budget.
    const std::vector<BadInput> cases = {
        {"empty.png", QByteArray(), PictureReadStatus::Empty},
        {"text.png", QByteArray("This is not a picture at all.\n"), PictureReadStatus::NotAPicture},
        {"text.bmp", QByteArray("BMzzzz"), PictureReadStatus::Damaged},
        {"half.png", png.left(png.size() / 2), PictureReadStatus::Damaged},
        {"half.jpg", jpeg.left(jpeg.size() / 2), PictureReadStatus::Damaged},
        {"header.jpg", jpeg.left(200), PictureReadStatus::Damaged},
        {"huge.bmp", MakeBmpHeader(60000, 60000), PictureReadStatus::TooLarge},
        {"large.bmp", MakeBmpHeader(15000, 15000), PictureReadStatus::TooLarge},
        {"huge.png", MakePngHeaderOnly(60000, 60000), PictureReadStatus::TooLarge},
        {"huge.psd", MakePsd(CoordinatePicture(2, 2), false, 60000, 60000), PictureReadStatus::TooLarge},
        {"half.psd", MakePsd(CoordinatePicture(20, 20), true).left(200), PictureReadStatus::Damaged},
        {"drawing.emf", emf, PictureReadStatus::Metafile},
        {"drawing.wmf", QByteArray("garbage that no reader knows"), PictureReadStatus::Metafile},
    };
    for (const BadInput &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(home, QString::fromLatin1(c.name), c.data);
        const PictureReadResult r = ReadPictureFile(path);
        EXPECT_EQ(r.status, c.status) << r.error.toStdString();
        EXPECT_TRUE(r.image.isNull());
        // Every refusal must name the file, so the message can be shown to the user as it is.
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.name))) << r.error.toStdString();
    }
}

TEST(ReadPicture, RefusesTheTruncatedJpegFixture)
{
    const PictureReadResult r = ReadPictureFile(TestData(QStringLiteral("pictures/truncated.jpg")));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.image.isNull());
    EXPECT_TRUE(r.error.contains(QStringLiteral("truncated.jpg")));
}

TEST(ReadPicture, MissingFileIsReported)
{
    ScopedHome home;
    // A file that does not exist and an empty path both give Missing.
    const PictureReadResult r = ReadPictureFile(home.file(QStringLiteral("nothing.png")));
    EXPECT_EQ(r.status, PictureReadStatus::Missing);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(ReadPictureFile(QString()).status, PictureReadStatus::Missing);
}

TEST(ReadPicture, BudgetIsCheckedAgainstTheHeader)
{
    ScopedHome home;
    const QString path = savePicture(home, "p.png", CoordinatePicture(100, 50), "PNG");
    // 100 x 50 is 5000 pixels. A budget of 4999 refuses the picture and 5000 accepts it, so a
    // picture exactly at the budget is allowed. The same boundary is checked for PNG and PSD.
    EXPECT_EQ(ReadPictureFile(path, 4999).status, PictureReadStatus::TooLarge);
    EXPECT_TRUE(ReadPictureFile(path, 5000).ok());
    const QString psd = writeFile(home, QStringLiteral("p.psd"), MakePsd(CoordinatePicture(100, 50), false));
    EXPECT_EQ(ReadPictureFile(psd, 4999).status, PictureReadStatus::TooLarge);
    EXPECT_TRUE(ReadPictureFile(psd, 5000).ok());
}

TEST(ReadPsd, ReadsAHandWrittenRgbFile)
{
    ScopedHome home;
    const QImage picture = CoordinatePicture(7, 5);
    // A PSD built without alpha must come back exactly equal to the picture it was made from, with
    // hasAlpha false.
    const PictureReadResult r = ReadPictureFile(writeFile(home, QStringLiteral("p.psd"), MakePsd(picture, false)));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.format, QStringLiteral("psd"));
    EXPECT_FALSE(r.hasAlpha);
    EXPECT_EQ(r.image, picture);
}

TEST(ReadPsd, ReadsAHandWrittenFileWithAlpha)
{
    ScopedHome home;
    QImage picture = CoordinatePicture(4, 3);
    picture.setPixel(1, 1, qRgba(200, 100, 50, 0));
    const PictureReadResult r = ReadPictureFile(writeFile(home, QStringLiteral("p.psd"), MakePsd(picture, true)));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(r.hasAlpha);
    EXPECT_EQ(qAlpha(r.image.pixel(1, 1)), 0);
    // The pixel next to the transparent one must keep its exact colour and alpha.
    EXPECT_EQ(r.image.pixel(2, 1), picture.pixel(2, 1));
}

TEST(ReadPsd, ReadsTheMergedPictureOfImageMagickFiles)
{
    // 6 x 4, red left half, blue top-right quarter, the rest transparent.
    const PictureReadResult a = ReadPictureFile(TestData(QStringLiteral("pictures/tiny_alpha.psd")));
    ASSERT_TRUE(a.ok()) << a.error.toStdString();
    EXPECT_EQ(a.image.size(), QSize(6, 4));
    EXPECT_TRUE(a.hasAlpha);
    EXPECT_EQ(a.image.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(a.image.pixel(5, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(a.image.pixel(5, 3)), 0);

    // 5 x 3, 16 bits per channel, red at the top to blue at the bottom.
    const PictureReadResult b = ReadPictureFile(TestData(QStringLiteral("pictures/tiny_rgb16.psd")));
    ASSERT_TRUE(b.ok()) << b.error.toStdString();
    EXPECT_EQ(b.image.size(), QSize(5, 3));
    EXPECT_FALSE(b.hasAlpha);
    EXPECT_EQ(b.image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(b.image.pixel(4, 2), qRgb(0, 0, 255));
}

TEST(ReadPicture, OpenDialogFilterListsEveryOfferedType)
{
    // The filter must mention every offered extension and begin with the combined "All" entry,
    // followed by a '|' separator.
    const QString filter = OpenPictureFilter();
    for (const char *type : {"*.bmp", "*.jpg", "*.png", "*.psd", "*.gif", "*.emf", "*.wmf"})
        EXPECT_TRUE(filter.contains(QString::fromLatin1(type))) << type;
    EXPECT_TRUE(filter.startsWith(QStringLiteral("All (*.bmp;*.jpg;*.jpeg;*.png;*.psd;*.gif;*.emf;*.wmf)|")));
}
