// Result images: save names, the automatic save by format and run, the
// manual save, the paths to open, and the codes logged on failure. Files are
// read back with Qt and ImageMagick.
#include "core/appfolders.h"
#include "core/errorlog.h"
#include "core/options.h"
#include "output/resultimage.h"
#include "support/testhome.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

// Each test gets a fresh fixture. Members are built in declaration order, so the scoped home
// exists before the folders are resolved, and the result names and options start at their
// defaults.
struct ResultFixture : ::testing::Test {
    test::ScopedHome home;
    AppFolders folders = AppFolders::resolve();
    ResultFiles files;
    Options options;
    QImage picture;

    void SetUp() override
    {
        // The log is one shared instance, so it is cleared before each test. Otherwise lines from
        // an earlier test would break the empty-log checks and the exact list of codes in the
        // failure test.
        ErrorLog::instance().reset();
        // Starting outside Pictures lets the first test show that a picture load moves the result
        // folder to Pictures.
        folders.ResultFolder = home.file(QStringLiteral("Stored/Results")); // from the settings
        // A 40 x 30 picture with an alpha channel; the round-trip test expects every format to
        // read back without one.
        picture = QImage(40, 30, QImage::Format_ARGB32);
        picture.fill(qRgb(200, 60, 30));
        // The diagonal sets (x, x mod 30). For x = 0..29 that is (0,0)..(29,29), and x = 30..39
        // wraps to (30,0)..(39,9). Pixel (5, 20) is never touched, so it keeps the base colour and
        // can be compared exactly.
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, x % 30, qRgb(10, 220, 240)); // detail so JPEG quality shows
    }
    // Sets exactly one of the three format flags, so the automatic save sees a single chosen
    // format.
    void choose(ResultImageFormat format)
    {
        options.CBJPG = format == ResultImageFormat::Jpeg;
        options.CBBMP = format == ResultImageFormat::Bmp;
        options.CBPNG = format == ResultImageFormat::Png;
    }
    // Full path of a file placed directly in the Pictures folder.
    QString pictures(const QString &name) const { return folders.PicturesFolder + QLatin1Char('/') + name; }
};

// "FORMAT WIDTH HEIGHT" as ImageMagick reads the file, plus the JPEG quality
// it estimates when asked.
std::string identify(const QString &path, const char *format = "%m %w %h")
{
    // Runs ImageMagick's identify with a format string: %m %w %h gives format, width and height,
    // and %Q gives the estimated JPEG quality. It waits up to 30 seconds and returns trimmed
    // standard output, so a missing tool or unreadable file yields an empty string and the
    // comparison fails.
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QString::fromLatin1(format), path});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

} // namespace

TEST_F(ResultFixture, PictureLoadNamesTheResultInPictures)
{
    // The picture's own folder plays no part. The result folder becomes Pictures, and the name is
    // the picture's base name plus "_Result", with no extension yet.
    NameResultAfterPictureLoad(folders, files, QStringLiteral("/somewhere/else/Tiger.jpg"));
    EXPECT_EQ(folders.ResultFolder, folders.PicturesFolder);
    EXPECT_EQ(files.ResultName, pictures(QStringLiteral("Tiger_Result")));
    EXPECT_EQ(files.SaveDialogFileName, files.ResultName);

    struct Case { const char *picture; const char *result; };
    // Only the last suffix is dropped ("my.pic.png" keeps "my.pic"), and a name without a suffix
    // is used whole. Backslash separators are split as well as slashes.
    for (const Case c : {Case{"a/Tiger.jpeg", "Tiger_Result"}, Case{"a/Tiger", "Tiger_Result"},
                         Case{"a/my.pic.png", "my.pic_Result"}, Case{"C:\\Pics\\Cat.bmp", "Cat_Result"}}) {
        NameResultAfterPictureLoad(folders, files, QString::fromUtf8(c.picture));
        EXPECT_EQ(files.ResultName, pictures(QString::fromUtf8(c.result))) << c.picture;
    }
}

TEST_F(ResultFixture, AutomaticSaveWritesTheChosenFormat)
{
    struct Case { ResultImageFormat format; const char *name; const char *magick; const char *qtFormat; };
    const Case cases[] = {
        {ResultImageFormat::Png, "Tiger_Result.png", "PNG", "png"},
        {ResultImageFormat::Jpeg, "Tiger_Result.jpg", "JPEG", "jpeg"},
        {ResultImageFormat::Bmp, "Tiger_Result.bmp", "BMP3", "bmp"},
    };
    for (const Case &c : cases) {
        // Reloading each round resets the name to Tiger_Result before the format adds its
        // extension.
        NameResultAfterPictureLoad(folders, files, QStringLiteral("/src/Tiger.jpg"));
        // Both flags are cleared so that the checks below show a successful save turning them on.
        files.ShowMosaicEnabled = files.OpenXlsEnabled = false;
        choose(c.format);
        const QString written = AutoSaveResult(picture, options, files, AutoSaveRun::Mosaic);
        EXPECT_EQ(written, pictures(QString::fromUtf8(c.name)));
        // ImageMagick reports the BMP files written here as BMP3, and each file keeps the
        // picture's 40 x 30 size.
        EXPECT_EQ(identify(written), QStringLiteral("%1 40 30").arg(QString::fromUtf8(c.magick)).toStdString());
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), QByteArray(c.qtFormat));
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), QSize(40, 30));
        EXPECT_FALSE(back.hasAlphaChannel()); // written as opaque colour
        // JPEG is lossy, so only PNG and BMP are compared pixel for pixel, at an off-diagonal
        // pixel still holding qRgb(200, 60, 30).
        if (c.format != ResultImageFormat::Jpeg) {
            EXPECT_EQ(back.pixel(5, 20), qRgb(200, 60, 30));
        }
        EXPECT_TRUE(files.ShowMosaicEnabled);
        EXPECT_TRUE(files.OpenXlsEnabled);
        // The path used to show the saved mosaic matches the file just written for the chosen
        // format.
        EXPECT_EQ(SavedMosaicPath(folders, files, options), written);
    }
    // Three successful saves leave the log empty.
    EXPECT_TRUE(ErrorLog::instance().lines().isEmpty());
    EXPECT_EQ(ResultsFolderPath(folders), folders.PicturesFolder);
}

TEST_F(ResultFixture, JpegQualityByRun)
{
    choose(ResultImageFormat::Jpeg);
    NameResultAfterPictureLoad(folders, files, QStringLiteral("/src/Tiger.jpg"));
    // The run sets the JPEG quality: DUPLO writes at 100 and the mosaic run at 90, as estimated by
    // ImageMagick's %Q.
    const QString duplo = AutoSaveResult(picture, options, files, AutoSaveRun::Duplo);
    EXPECT_EQ(identify(duplo, "%Q"), "100");
    const QString run = AutoSaveResult(picture, options, files, AutoSaveRun::Mosaic);
    EXPECT_EQ(identify(run, "%Q"), "90");
    // A manual save through filter 2 also writes JPEG at quality 90.
    const ManualSaveResult manual = SaveFinalMosaic(picture, QStringLiteral("/x/Tiger_manual.jpg"), 2, folders, files);
    ASSERT_TRUE(manual.Ok) << manual.Error.toStdString();
    EXPECT_EQ(identify(manual.ImagePath, "%Q"), "90");

    // The DUPLO and pegboard runs have a PNG form too, so that "Show saved
    // mosaic" opens an existing file.
    choose(ResultImageFormat::Png);
    // With PNG chosen, the pegboard run writes a 40 x 30 PNG.
    const QString pegboard = AutoSaveResult(picture, options, files, AutoSaveRun::Pegboard);
    EXPECT_EQ(identify(pegboard), "PNG 40 30");
}

TEST_F(ResultFixture, AutomaticSaveOffWritesNothing)
{
    // With automatic save off, the returned path is empty and neither flag is set.
    options.CBAutoSave = false;
    NameResultAfterPictureLoad(folders, files, QStringLiteral("/src/Tiger.jpg"));
    EXPECT_TRUE(AutoSaveResult(picture, options, files, AutoSaveRun::Mosaic).isEmpty());
    EXPECT_FALSE(files.ShowMosaicEnabled);
    EXPECT_FALSE(files.OpenXlsEnabled);
    EXPECT_TRUE(QDir(folders.PicturesFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(ResultFixture, FailedAutomaticSaveLogsTheRunsCode)
{
    // "blocker" is an ordinary file, so no Pictures folder can be created beneath it and every
    // automatic save fails.
    ASSERT_TRUE(test::WriteAll(home.file(QStringLiteral("blocker")), "x"));
    folders.PicturesFolder = home.file(QStringLiteral("blocker/Pictures")); // cannot be made
    NameResultAfterPictureLoad(folders, files, QStringLiteral("/src/Tiger.jpg"));
    EXPECT_TRUE(AutoSaveResult(picture, options, files, AutoSaveRun::Mosaic).isEmpty());
    EXPECT_TRUE(AutoSaveResult(picture, options, files, AutoSaveRun::Duplo).isEmpty());
    EXPECT_TRUE(AutoSaveResult(picture, options, files, AutoSaveRun::Pegboard).isEmpty());
    // Each run logs its own code, in call order: mosaic E036, DUPLO E017, pegboard E037.
    EXPECT_EQ(ErrorLog::instance().lines(),
              QStringList({QStringLiteral("Error E036"), QStringLiteral("Error E017"), QStringLiteral("Error E037")}));
    EXPECT_FALSE(files.ShowMosaicEnabled);
}

TEST_F(ResultFixture, ManualSaveGoesToPicturesByTheFilter)
{
    NameResultAfterPictureLoad(folders, files, QStringLiteral("/src/Tiger.jpg"));
    QString spreadsheet;
    // Filter 4 writes PNG into Pictures under the chosen base name Tiger_final. Both the folder
    // Other and the .bmp suffix of the dialog path are ignored, and nothing is created there.
    const ManualSaveResult r = SaveFinalMosaic(picture, home.file(QStringLiteral("Other/Tiger_final.bmp")), 4,
                                               folders, files, [&](const QString &path) { spreadsheet = path; });
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.ImagePath, pictures(QStringLiteral("Tiger_final.png")));
    EXPECT_EQ(identify(r.ImagePath), "PNG 40 30");
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Other/Tiger_final.bmp"))));
    EXPECT_EQ(spreadsheet, pictures(QStringLiteral("Tiger_final.xls")));
    EXPECT_EQ(r.SpreadsheetPath, spreadsheet);
    EXPECT_TRUE(files.ShowMosaicEnabled);
    EXPECT_TRUE(files.OpenXlsEnabled);

    struct Case { int filter; const char *magick; const char *extension; };
    // Filters 1 and 2 write JPEG and filter 3 writes BMP. The base name Lion is kept and the .png
    // suffix of the dialog path is replaced.
    for (const Case c : {Case{1, "JPEG", ".jpg"}, Case{2, "JPEG", ".jpg"}, Case{3, "BMP3", ".bmp"}}) {
        const ManualSaveResult s = SaveFinalMosaic(picture, QStringLiteral("/x/Lion.png"), c.filter, folders, files);
        ASSERT_TRUE(s.Ok);
        EXPECT_EQ(s.ImagePath, pictures(QStringLiteral("Lion") + QString::fromLatin1(c.extension)));
        EXPECT_EQ(identify(s.ImagePath), QStringLiteral("%1 40 30").arg(QString::fromLatin1(c.magick)).toStdString());
    }
    // "Show saved mosaic" names the chosen automatic format.
    choose(ResultImageFormat::Bmp);
    // Showing the saved mosaic uses the last manual base name with the automatic format's
    // extension, here Lion.bmp.
    EXPECT_EQ(SavedMosaicPath(folders, files, options), pictures(QStringLiteral("Lion.bmp")));
    // Three ";;" separators mean four filter entries, one for each of filters 1 to 4.
    EXPECT_EQ(SavePictureFilter().count(QStringLiteral(";;")), 3);
}

TEST_F(ResultFixture, ManualSaveReportsAWriteErrorAndKeepsTheOldFile)
{
    NameResultAfterPictureLoad(folders, files, QStringLiteral("/src/Tiger.jpg"));
    // A first good save leaves Keep.png in Pictures; its bytes are kept for comparison.
    ASSERT_TRUE(SaveFinalMosaic(picture, QStringLiteral("/x/Keep.png"), 4, folders, files).Ok);
    const QByteArray before = test::ReadAll(pictures(QStringLiteral("Keep.png")));
    // A null image cannot be written. The result is not Ok and carries a message, while the
    // earlier file stays byte-for-byte the same.
    const ManualSaveResult r = SaveFinalMosaic(QImage(), QStringLiteral("/x/Keep.png"), 4, folders, files);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_EQ(test::ReadAll(pictures(QStringLiteral("Keep.png"))), before);
    EXPECT_TRUE(ErrorLog::instance().lines().isEmpty()); // reported to the caller, not logged
}
