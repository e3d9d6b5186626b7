// Start-up without windows: the creation steps in order, the
// recent list, the first activation and its emergency warning.
#include "app/appstate.h"
#include "app/recentpicturelist.h"
#include "app/startup.h"
#include "core/errorlog.h"
#include "core/recordingdialogs.h"
#include "support/testhome.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ReadAll;
using tegulor::test::ScopedHome;
using tegulor::test::WriteAll;

namespace {

// Wraps a UTF-8 literal as a QString, so every expectation compares QString with QString.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The settings file under the home folder, before anything is resolved.
QString settingsPathFor(const ScopedHome &home)
{
    // The parameter is never read. The path comes from AppFolders::resolve(), which these tests
    // show resolves under the folder ScopedHome sets up, so a ScopedHome must be alive whenever
    // this is called.
    Q_UNUSED(home);
    return AppFolders::resolve().settingsFile();
}

// Counts only messages of kind Warning, so other recorded dialogs do not affect the one-warning
// checks below.
int warningsOf(const RecordingDialogs &dialogs)
{
    return static_cast<int>(dialogs.textsOf(MessageKind::Warning).size());
}

} // namespace

// The state and the error log are filled with non-default values first, so the expectations show
// that StartUp replaces them instead of keeping what was there.
TEST(StartUp, WithoutSettingsFile)
{
    ScopedHome home;
    ErrorLog::instance().reset();
    // This line must be gone after StartUp, which shows the log of a run starts empty instead of
    // carrying on from earlier lines.
    ErrorLog::instance().append(S("a line of an earlier run"));
    AppState state;
    state.options.PriceUnity = 7;
    state.options.CurrencyCode = S("XXX");
    state.mosaic.RowHeightFactor = 0.4f;
    state.Activated = true;
    RecordingDialogs dialogs;

    // StartUp opens no window; every message it would show lands in dialogs, which must stay empty
    // here.
    StartUp(state, dialogs);

    // Defaults, then folders under the home folder.
    EXPECT_EQ(state.options.PriceUnity, 100);
    EXPECT_EQ(state.options.CurrencyCode, S("EUR"));
    EXPECT_EQ(state.mosaic.RowHeightFactor, 1.0f);
    EXPECT_EQ(state.options.CodecSetting, 100); // no settings: stays 100
    // StartUp clears the flag even though it was set before, so the next FirstActivation does its
    // full work.
    EXPECT_FALSE(state.Activated);
    EXPECT_TRUE(state.folders.AppDataFolder.startsWith(home.path()));
    // The log of this run is new and bound to the desktop file.
    EXPECT_TRUE(ErrorLog::instance().lines().isEmpty());
    // The log is bound to a file in the Desktop folder of the home set up by ScopedHome, not
    // somewhere in the real user's home.
    EXPECT_EQ(ErrorLog::instance().file(), home.path() + S("/Desktop/Tegulor.log"));
    // The temp folder exists; the installer copied the shipped languages.
    EXPECT_TRUE(QFileInfo(state.folders.TempFolder).isDir());
    EXPECT_TRUE(QFileInfo::exists(state.folders.LanguagesFolder + S("/English.lan")));
    // The emergency table already exists after StartUp, before any activation has asked for it.
    EXPECT_TRUE(QFileInfo(state.folders.emergencyTableFile()).isFile());
    // No settings file: built-in defaults, English, empty recent list, and
    // the standard table of the installation.
    EXPECT_EQ(state.DataFile, state.folders.ColourTablesFolder + S("/LEGO bricks.xml"));
    EXPECT_EQ(state.options.LanguageName, S("English"));
    EXPECT_EQ(state.texts.it(1), S("Create mosaic"));
    // Texts keep their leading blanks exactly as stored: text 12 starts with a space.
    EXPECT_EQ(state.texts.it(12), S(" Apply photo filter"));
    EXPECT_TRUE(state.RecentPictures.isEmpty());
    EXPECT_TRUE(state.SourceFile.isEmpty());
    // Loading defaults never writes a settings file when none was there.
    EXPECT_FALSE(QFileInfo::exists(state.folders.settingsFile()));
    EXPECT_TRUE(dialogs.messages.empty());

    // Activation loads the colour library from the standard table; with the shipped data present
    // it raises no warning.
    FirstActivation(state, dialogs);
    EXPECT_TRUE(state.Activated);
    EXPECT_EQ(state.options.CurrencyCode, S("EUR"));
    EXPECT_GT(state.library.ColourCount, 0);
    // On failure, every recorded text is printed joined by '|'.
    EXPECT_EQ(warningsOf(dialogs), 0) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const int colours = state.library.ColourCount;
    // The Activated flag stops a second run, so the colour count and the warning count stay the
    // same.
    FirstActivation(state, dialogs); // a second activation changes nothing
    EXPECT_EQ(warningsOf(dialogs), 0);
    EXPECT_EQ(state.library.ColourCount, colours);
}

// TEGULOR_DATA_DIR points at a path under the home that the test never creates, so no shipped
// table can be found.
TEST(StartUp, WithoutSettingsOrShippedTablesTheEmergencyTableIsLoaded)
{
    ScopedHome home;
    const QByteArray previous = qgetenv("TEGULOR_DATA_DIR");
    qputenv("TEGULOR_DATA_DIR", home.file(QStringLiteral("no-shipped-data")).toUtf8());
    AppState state;
    RecordingDialogs dialogs;
    StartUp(state, dialogs);
    FirstActivation(state, dialogs);
    // The variable is set back only after both calls, because FirstActivation still reads it after
    // StartUp.
    qputenv("TEGULOR_DATA_DIR", previous);
    EXPECT_EQ(state.DataFile, state.folders.emergencyTableFile());
    EXPECT_GT(state.library.ColourCount, 0);
    EXPECT_EQ(warningsOf(dialogs), 1);
}

// Both DataFile and OldDataFile point at files that do not exist, so neither can be loaded and
// start-up falls back to the emergency table.
TEST(StartUp, MissingTablesGiveTheEmergencyTableAndOneWarning)
{
    ScopedHome home;
    ASSERT_TRUE(WriteAll(settingsPathFor(home),
                         "[Settings]\r\nLanguage=English\r\nCurrency=1\r\nUnity=10\r\n"
                         "[Directories]\r\nDataFile=/nowhere/a.xml\r\nOldDataFile=/nowhere/b.xml\r\n"));
    AppState state;
    RecordingDialogs dialogs;
    StartUp(state, dialogs);
    EXPECT_EQ(state.DataFile, state.folders.emergencyTableFile());
    // Compare the first test: a settings file without a codec key gives 3, while having no
    // settings file at all leaves 100.
    EXPECT_EQ(state.options.CodecSetting, 3); // the settings' default
    // The price keys wait for the first activation.
    EXPECT_EQ(state.options.CurrencyCode, S("EUR"));
    EXPECT_EQ(state.options.PriceUnity, 100);
    EXPECT_TRUE(dialogs.messages.empty());

    FirstActivation(state, dialogs);
    EXPECT_TRUE(state.Activated);
    EXPECT_GT(state.library.ColourCount, 0); // the emergency table
    // Currency=1 from the settings turns into USD, and Unity=10 into a price unity of 10, only
    // once activation has run.
    EXPECT_EQ(state.options.CurrencyCode, S("USD"));
    EXPECT_EQ(state.options.PriceUnity, 10);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Warning);
    // The warning is text 174 and text 175 joined by a carriage return.
    EXPECT_EQ(dialogs.messages[0].text, state.texts.it(174) + QLatin1Char('\r') + state.texts.it(175));
    // With text 174 loaded, the comparison above cannot pass on empty strings.
    EXPECT_FALSE(state.texts.it(174).isEmpty());

    FirstActivation(state, dialogs);
    // A second activation adds no message, so the warning is shown only once per run.
    EXPECT_EQ(dialogs.messages.size(), 1u); // shown once
}

TEST(StartUp, LanguageComesFromTheSettings)
{
    ScopedHome home;
    ASSERT_TRUE(WriteAll(settingsPathFor(home), "[Settings]\r\nLanguage=German\r\n"));
    AppState state;
    RecordingDialogs dialogs;
    StartUp(state, dialogs);
    // Text 1 is read from the language file named in the settings, here the German one.
    EXPECT_EQ(state.texts.it(1), S("Mosaik erstellen"));
}

TEST(StartUp, UnknownLanguageGivesEmptyTexts)
{
    ScopedHome home;
    ASSERT_TRUE(WriteAll(settingsPathFor(home), "[Settings]\r\nLanguage=Klingon\r\n"));
    AppState state;
    RecordingDialogs dialogs;
    StartUp(state, dialogs);
    // An unknown language does not fall back to English: every text is an empty QString.
    EXPECT_EQ(state.texts.it(1), QString());
}

TEST(StartUp, RecentListKeepsTheExistingPicturesInStoredOrder)
{
    ScopedHome home;
    QStringList paths;
    QByteArray files = "[Files]\r\n";
    // Writes ten entries, Source_01 to Source_10, for p01.png to p10.png. The files for entries 3
    // and 7 are never created.
    for (int k = 1; k <= 10; ++k) {
        const QString path = home.file(QString::asprintf("pics/p%02d.png", k));
        paths << path;
        if (k != 3 && k != 7) {
            ASSERT_TRUE(WriteAll(path, "png"));
        }
        files += QString::asprintf("Source_%02d=", k).toUtf8() + path.toUtf8() + "\r\n";
    }
    ASSERT_TRUE(WriteAll(settingsPathFor(home), files));
    AppState state;
    RecordingDialogs dialogs;
    StartUp(state, dialogs);
    ASSERT_EQ(state.RecentPictures.size(), 8);
    QStringList expected = paths;
    // p07 sits at index 6 and p03 at index 2. Index 6 is removed first, so the first removal does
    // not shift the index of the second.
    expected.removeAt(6);
    expected.removeAt(2);
    EXPECT_EQ(state.RecentPictures, expected);
    // The current source picture is the first stored entry that still exists.
    EXPECT_EQ(state.SourceFile, paths.first());
    // The caption uses the list position, a dot, two spaces and only the file name: the last of
    // eight entries gives "8.  p10.png".
    EXPECT_EQ(RecentPictureList::caption(8, state.RecentPictures.last()), S("8.  p10.png"));
}

TEST(StartUp, TempFolderThatCannotBeCreatedIsLogged)
{
    ScopedHome home;
    // A plain file named Temp in the home makes creating the temp folder fail.
    ASSERT_TRUE(WriteAll(home.file(QStringLiteral("Temp")), "a file in the way"));
    AppState state;
    RecordingDialogs dialogs;
    StartUp(state, dialogs);
    ASSERT_FALSE(ErrorLog::instance().lines().isEmpty());
    // The failure is the first line in memory, and it is also written to the desktop log file,
    // ending in CR LF.
    EXPECT_EQ(ErrorLog::instance().lines().first(), S("Failed to create temp folder"));
    EXPECT_TRUE(ReadAll(home.file(QStringLiteral("Desktop/Tegulor.log")))
                    .startsWith("Failed to create temp folder\r\n"));
    // Start-up went on: the language is loaded.
    EXPECT_EQ(state.texts.it(1), S("Create mosaic"));
}

TEST(RecentPictureList, NewPicturesComeFirstAndTheListHoldsTen)
{
    QStringList list;
    // After twelve additions only the ten newest are left: 12 down to 3, with 1 and 2 dropped.
    for (int i = 1; i <= 12; ++i)
        RecentPictureList::add(list, QString::asprintf("/p/%d.png", i));
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list.first(), S("/p/12.png"));
    EXPECT_EQ(list.last(), S("/p/3.png"));
    // Adding does not remove duplicates. The new copy goes to the top and the oldest entry,
    // /p/3.png, falls off, so the size stays 10.
    RecentPictureList::add(list, S("/p/5.png")); // already there: stays twice
    EXPECT_EQ(list.first(), S("/p/5.png"));
    EXPECT_EQ(list.count(S("/p/5.png")), 2);
    EXPECT_EQ(list.size(), 10);
}

TEST(RecentPictureList, ChoosingAnEntryMovesItToTheTop)
{
    QStringList list = {S("a"), S("b"), S("c"), S("d")};
    // Positions count from 1: choosing 3 moves "c" to the top, and choosing 1 leaves the order as
    // it is.
    RecentPictureList::choose(list, 3);
    EXPECT_EQ(list, (QStringList{S("c"), S("a"), S("b"), S("d")}));
    RecentPictureList::choose(list, 1);
    EXPECT_EQ(list, (QStringList{S("c"), S("a"), S("b"), S("d")}));
    // Position 9 is past the end and 0 is below the first. Only the size is checked afterwards,
    // and it stays 4.
    RecentPictureList::choose(list, 9);
    RecentPictureList::choose(list, 0);
    EXPECT_EQ(list.size(), 4);
}

TEST(RecentPictureList, Captions)
{
    // The caption keeps the text after the last slash or backslash. A name with neither is kept
    // whole.
    EXPECT_EQ(RecentPictureList::caption(1, S("/home/me/Pictures/cat.jpg")), S("1.  cat.jpg"));
    EXPECT_EQ(RecentPictureList::caption(10, S("C:\\Users\\me\\dog.png")), S("10.  dog.png"));
    EXPECT_EQ(RecentPictureList::caption(2, S("plain.bmp")), S("2.  plain.bmp"));
}
