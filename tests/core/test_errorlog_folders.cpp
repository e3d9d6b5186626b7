/*
 * Checks the error log, the application folder layout and the copying of shipped data, each inside
 * a temporary home. ErrorLog is one process-wide instance, so each test resets it before pointing
 * it at a file. Log lines end in CRLF, and a reset makes the file hold only the lines written
 * since. AppFolders::resolve must place every folder under the home, and InstallShippedData copies
 * only files that are missing.
 */
#include "core/appfolders.h"
#include "core/errorlog.h"
#include "core/shippeddata.h"
#include "support/testhome.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ReadAll;
using tegulor::test::ScopedHome;

TEST(ErrorLog, FileHoldsExactlyTheLinesOfThisRun)
{
    ScopedHome home;
    const AppFolders folders = AppFolders::resolve();
    // The folders must exist before the log file inside them can be written.
    folders.createAll();
    ErrorLog &log = ErrorLog::instance();
    log.reset();
    log.setFile(folders.logFile());
    WriteLog(LogCode::E036);
    WriteLog(LogCode::E036);
    // Each WriteLog call adds exactly one line ending in CRLF.
    EXPECT_EQ(ReadAll(folders.logFile()), QByteArray("Error E036\r\nError E036\r\n"));

    // After the reset, the file is rewritten from empty, so the two E036 lines are gone.
    log.reset(); // a new run of the program
    WriteLog(LogCode::ConfigE1);
    EXPECT_EQ(ReadAll(folders.logFile()), QByteArray("Config error E1\r\n"));
}

TEST(ErrorLog, UnwritableDesktopKeepsLinesInMemory)
{
    ErrorLog &log = ErrorLog::instance();
    log.reset();
    // The folder does not exist, so the file cannot be written, yet lines() still returns
    // everything that was logged.
    log.setFile(QStringLiteral("/nonexistent-folder/Tegulor.log"));
    WriteLog(LogCode::E001);
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Error E001")});
}

TEST(AppFolders, RootedUnderTegulorHome)
{
    ScopedHome home;
    const AppFolders f = AppFolders::resolve();
    // Every folder must lie under the home, with no trailing slash and no backslash.
    for (const QString &folder : {f.TempFolder, f.AppDataFolder, f.SourceFolder, f.ProjectsFolder,
                                  f.StandardsFolder, f.ColourTablesFolder, f.BricksFolder,
                                  f.DesktopFolder, f.PicturesFolder, f.DocumentsFolder,
                                  f.LanguagesFolder, f.CatalogueFolder, f.PegboardsFolder}) {
        EXPECT_TRUE(folder.startsWith(home.path())) << qPrintable(folder);
        EXPECT_FALSE(folder.endsWith(QLatin1Char('/')));
        EXPECT_FALSE(folder.contains(QLatin1Char('\\')));
    }
    EXPECT_TRUE(f.ColourTablesFolder.endsWith(QStringLiteral("Orvaldi/Tegulor/ColourTables")));
    EXPECT_EQ(f.BricksFolder, f.ColourTablesFolder + QStringLiteral("/Bricks"));
    EXPECT_EQ(f.settingsFile(), f.AppDataFolder + QStringLiteral("/Settings/BrickConfig.ini"));
}

TEST(ShippedData, CopiedWhenMissingAndNeverOverwritten)
{
    ScopedHome home;
    const AppFolders f = AppFolders::resolve();
    // Returns the number of files copied; on an empty home, some are always copied.
    const int first = InstallShippedData(f);
    EXPECT_GT(first, 0);
    const QString lan = f.SourceFolder + QStringLiteral("/astronaut.png");
    ASSERT_TRUE(QFileInfo::exists(lan));
    ASSERT_TRUE(tegulor::test::WriteAll(lan, "user's own"));
    // The second call copies nothing and leaves the changed file as the user wrote it.
    EXPECT_EQ(InstallShippedData(f), 0);
    EXPECT_EQ(ReadAll(lan), QByteArray("user's own"));
}
