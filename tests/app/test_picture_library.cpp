// The "Pictures" command: a new picture table from a folder, its questions,
// refusals and failures, and a create-mosaic run that matches and draws
// with the pictures of the loaded table.
#include "app/mosaicrun.h"
#include "app/picturelibrary.h"
#include "app/languagefile.h"
#include "app/tableloading.h"
#include "core/errorlog.h"
#include "core/recordingdialogs.h"
#include "core/shippeddata.h"
#include "library/emergencytable.h"
#include "picture/loadpicture.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ScopedHome;

namespace {

// Writes a solid colour BMP. A failed ASSERT here only returns from this helper and does not end
// the test.
void paint(const QString &path, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "BMP"));
}

// Builds a full application state in a scoped home: the folders, the shipped data, a fresh error
// log, a temp folder, an emergency table loaded as the current table, and a folder of four test
// pictures.
struct Fixture {
    Fixture()
    {
        // Folders must be resolved first, since every later step writes into them.
        AppState &s = state();
        s.folders = AppFolders::resolve();
        InstallShippedData(s.folders);
        // The log is reset and pointed at this home's log file, so the error-code checks see only
        // this test's entries.
        ErrorLog::instance().reset();
        ErrorLog::instance().setFile(s.folders.logFile());
        s.folders.createTempFolder();
        // The emergency table is written and then loaded as both the current and the previous
        // table, so each test starts from a known table.
        WriteEmergencyTable(s.folders.emergencyTableFile());
        LoadLanguage(s.texts, LanguageFilePath(s.folders.LanguagesFolder, s.options.LanguageName));
        s.DataFile = s.OldDataFile = s.folders.emergencyTableFile();
        EXPECT_TRUE(LoadCurrentTable(s, m_dialogs));
        s.Activated = true;
        pics = home.file(QStringLiteral("pics"));
        QDir().mkpath(pics);
        // Four pictures named colour_number in two colours, one square and one elongated size per
        // colour; the tests expect them to form two colours and two shapes.
        paint(pics + QStringLiteral("/Red_1.bmp"), 64, 64, QColor(200, 30, 30));
        paint(pics + QStringLiteral("/Red_2.bmp"), 70, 130, QColor(210, 40, 30));
        paint(pics + QStringLiteral("/Blue_1.bmp"), 64, 64, QColor(30, 40, 200));
        paint(pics + QStringLiteral("/Blue_2.bmp"), 130, 70, QColor(40, 40, 210));
        // New tables are written into a folder inside the home.
        state().folders.ColourTablesFolder = home.file(QStringLiteral("tables"));
        QDir().mkpath(state().folders.ColourTablesFolder);
    }
    AppState &state() { return m_state; }
    // Queues one answer for each dialog that a plain creation goes through, a Yes, the picture
    // folder and the table name, and then runs the command.
    PictureLibraryResult create(const QString &folder, const std::optional<QString> &name)
    {
        dialogs().yesNoAnswers = {true};
        dialogs().fileAnswers = {folder};
        dialogs().textAnswers = {name};
        return CreateNewLibrary(state(), dialogs(), progress);
    }
    RecordingDialogs &dialogs() { return m_dialogs; }

    // Declared first, so the home exists before the state and the constructor body use it.
    ScopedHome home;
    AppState m_state;
    RecordingDialogs m_dialogs;
    Progress progress;
    QString pics;
};

} // namespace

TEST(PictureLibrary, NewTableIsWrittenLoadedAndMakesAPhotoMosaic)
{
    Fixture f;
    // The current table is kept to check that it becomes the previous table once the new one is
    // loaded.
    const QString before = f.state().DataFile;
    const PictureLibraryResult r = f.create(f.pics, QStringLiteral("Tiles"));
    ASSERT_EQ(r.outcome, PictureLibraryOutcome::Created);
    EXPECT_EQ(f.state().DataFile, r.tablePath);
    EXPECT_EQ(f.state().OldDataFile, before);
    const BrickLibrary &lib = f.state().library;
    EXPECT_TRUE(lib.AllPicturesPresent);
    EXPECT_EQ(lib.ColourCount, 2);
    EXPECT_EQ(lib.ShapeCount, 2);
    EXPECT_EQ(lib.PictureFolder, f.pics);
    // One analysed picture for each of the four BMP files.
    EXPECT_EQ(f.state().photo.analysis.Pictures.size(), 4u); // the load analysed the folder again

    // A mosaic of a red and blue picture, matched and drawn with the pictures.
    QImage source(120, 60, QImage::Format_RGB32);
    source.fill(QColor(200, 30, 30));
    for (int y = 0; y < 60; ++y)
        for (int x = 60; x < 120; ++x)
            source.setPixel(x, y, qRgb(30, 40, 200));
    const QString picture = f.home.file(QStringLiteral("source.png"));
    ASSERT_TRUE(source.save(picture));
    SizingContext sizing = f.state().sizingContext();
    ASSERT_TRUE(LoadPicture(sizing, picture).ok());
    // A 12 x 6 grid in picture mode, no auto-save, and 10 pixels per stud, so the rendered mosaic
    // should be 120 x 60 pixels.
    f.state().mosaic.GridWidth = 12;
    f.state().mosaic.GridHeight = 6;
    f.state().mosaic.RowHeightFactor = 1.0f;
    f.state().options.RBMosaic = true;
    f.state().options.RBUsePict = true;
    f.state().options.CBAutoSave = false;
    f.state().options.MultSpin = 10;
    const MosaicRunResult run = CreateMosaic(f.state(), f.dialogs(), f.progress);
    ASSERT_EQ(run.outcome, MosaicRunOutcome::Finished) << qPrintable(run.message);
    const MosaicResult &m = run.mosaic;
    EXPECT_TRUE(m.Photo.Matched);
    EXPECT_TRUE(m.Photo.Drawn);
    EXPECT_EQ(m.Photo.MissingPictures, 0);
    EXPECT_EQ(m.Pictures.Rendered.size(), QSize(m.GridWidth * 10, m.GridHeight * 10));
    // Left half red pictures, right half blue ones.
    EXPECT_GT(QColor(m.Pictures.Rendered.pixel(5, 5)).red(), 150);
    EXPECT_GT(QColor(m.Pictures.Rendered.pixel(m.GridWidth * 10 - 5, 5)).blue(), 150);
    // Each brick's picture file name starts with the name of its colour and an underscore, as in
    // Red_1.bmp.
    for (const BrickPictureCell &brick : m.Photo.Bricks) {
        const int colour = m.Placement.at(brick.X, brick.Y).ColourIndex;
        EXPECT_TRUE(brick.File.startsWith(m.Colours[static_cast<size_t>(colour)].Name + QLatin1Char('_')))
            << brick.File.toStdString();
    }

    // No colour ticked: a message and no run.
    for (LibraryColour &c : f.state().library.colours)
        c.Ticked = false;
    const MosaicRunResult none = CreateMosaic(f.state(), f.dialogs(), f.progress);
    EXPECT_EQ(none.outcome, MosaicRunOutcome::NotAvailable);
    EXPECT_FALSE(none.mosaic.valid);
}

TEST(PictureLibrary, RefusalsAndFailuresLeaveTheCurrentTable)
{
    Fixture f;
    const QString table = f.state().DataFile;
    // A folder with no pictures, for the NoPictures case.
    const QString empty = f.home.file(QStringLiteral("empty"));
    QDir().mkpath(empty);

    // A name that climbs out of the tables folder is refused. An empty name and a cancelled prompt
    // are both expected to decline.
    EXPECT_EQ(f.create(f.pics, QStringLiteral("../Up")).outcome, PictureLibraryOutcome::Refused);
    EXPECT_EQ(f.create(f.pics, QString()).outcome, PictureLibraryOutcome::Declined);
    EXPECT_EQ(f.create(f.pics, std::nullopt).outcome, PictureLibraryOutcome::Declined);
    EXPECT_EQ(f.create(empty, QStringLiteral("Empty")).outcome, PictureLibraryOutcome::NoPictures);
    // Nothing is written for a folder without pictures.
    EXPECT_FALSE(QFileInfo::exists(f.home.file(QStringLiteral("tables/Empty.xml"))));
    EXPECT_EQ(f.state().DataFile, table);

    // An existing table is replaced only after a Yes.
    const QString existing = f.home.file(QStringLiteral("tables/Old.xml"));
    // An existing table holding only the text "keep", so any overwrite would show.
    ASSERT_TRUE(tegulor::test::WriteAll(existing, "keep"));
    // The first Yes starts the command and the No refuses the replacement, so the file must keep
    // its bytes.
    f.dialogs().yesNoAnswers = {true, false};
    f.dialogs().fileAnswers = {f.pics};
    f.dialogs().textAnswers = {QStringLiteral("Old")};
    EXPECT_EQ(CreateNewLibrary(f.state(), f.dialogs(), f.progress).outcome, PictureLibraryOutcome::Declined);
    EXPECT_EQ(tegulor::test::ReadAll(existing), QByteArray("keep"));

    // The tables folder cannot be made: E003, an error, the table stays.
    const QString blocker = f.home.file(QStringLiteral("blocker"));
    ASSERT_TRUE(tegulor::test::WriteAll(blocker, "a file, not a folder"));
    f.state().folders.ColourTablesFolder = blocker + QStringLiteral("/tables");
    f.dialogs().clear();
    EXPECT_EQ(f.create(f.pics, QStringLiteral("Tiles")).outcome, PictureLibraryOutcome::WriteFailed);
    // Exactly one error message is shown, and the log names E003.
    EXPECT_EQ(f.dialogs().textsOf(MessageKind::Error).size(), 1);
    EXPECT_TRUE(QString::fromUtf8(tegulor::test::ReadAll(f.state().folders.logFile())).contains(QStringLiteral("Error E003")));
    EXPECT_EQ(f.state().DataFile, table);

    // A folder holding a table: the user opens it instead.
    f.state().folders.ColourTablesFolder = f.home.file(QStringLiteral("tables"));
    ASSERT_EQ(f.create(f.pics, QStringLiteral("InFolder")).outcome, PictureLibraryOutcome::Created);
    const QString inFolder = f.pics + QStringLiteral("/Copy.xml");
    // A copy of the table just created, placed inside the picture folder itself.
    ASSERT_TRUE(QFile::copy(f.state().DataFile, inFolder));
    // The second Yes accepts opening the table found in the folder, and the second file answer
    // picks that table, so the outcome is OpenedTable rather than a new table.
    f.dialogs().yesNoAnswers = {true, true};
    f.dialogs().fileAnswers = {f.pics, inFolder};
    const PictureLibraryResult opened = CreateNewLibrary(f.state(), f.dialogs(), f.progress);
    EXPECT_EQ(opened.outcome, PictureLibraryOutcome::OpenedTable);
    EXPECT_EQ(f.state().DataFile, inFolder);
    EXPECT_TRUE(f.state().library.AllPicturesPresent);
}
