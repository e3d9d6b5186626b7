// The settings section "Gridart": defaults, ranges, and living beside the
// other sections of the settings file.
#include "app/appstate.h"
#include "app/gridartsettingsfile.h"
#include "app/inifile.h"
#include "app/settingsfile.h"
#include "core/errorlog.h"
#include "support/testhome.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

GridartSettings readFrom(const QByteArray &text)
{
    IniFile ini;
    ini.parse(text);
    GridartSettings s;
    ReadGridartSettings(ini, s);
    return s;
}

} // namespace

// Runs the same checks twice, so a settings file with no Gridart section and one with an empty
// Gridart section must both yield identical read defaults.
TEST(GridartSettingsSection, EmptySectionGivesTheReadDefaultsAndEachColourItsOwn)
{
    for (const QByteArray text : {QByteArray(), QByteArray("[Gridart]\r\n")}) {
        const GridartSettings s = readFrom(text);
        EXPECT_EQ(s.Type, 1);
        EXPECT_EQ(s.GridSize, 20);
        EXPECT_EQ(s.MinBar, 10);
        EXPECT_EQ(s.WidthBar, 4);
        EXPECT_EQ(s.IterBar, 5);
        EXPECT_EQ(s.RatioBar, 30);
        EXPECT_EQ(s.MaxCellBar, 40);
        EXPECT_EQ(s.Quotas, (std::array<int, 5>{10, 10, 10, 60, 10}));
        EXPECT_FALSE(s.CBMerge);
        EXPECT_TRUE(s.CBEdge);
        // Compares the whole colour table with GridartColours::Defaults(), so every colour slot
        // must get its own default rather than one shared value.
        EXPECT_EQ(s.Colours.rgb, GridartColours::Defaults()); // not seven reds
    }
}

TEST(GridartSettingsSection, ValuesAreClampedAndBadOnesTakeTheirDefault)
{
    // Each key exercises one rule, as the expectations show. Type=7 falls back to 1, GridSize=99
    // is held to 32, PenWidth=0 is raised to 1, and the non-numeric Iterations keeps 5.
    // RatioSize=10 rises to 25 and CellSize=81 is held to 80.
    const GridartSettings s = readFrom("[Gridart]\r\nType=7\r\nGridSize=99\r\nPenWidth=0\r\nIterations=abc\r\n"
                                       "RatioSize=10\r\nCellSize=81\r\nReds=12.6\r\nBlues=-4\r\nWhites=400\r\n"
                                       "Colour1=00ff00\r\nColour2=nothex\r\nColour7=12345\r\n");
    EXPECT_EQ(s.Type, 1);
    EXPECT_EQ(s.GridSize, 32);
    EXPECT_EQ(s.WidthBar, 1);
    EXPECT_EQ(s.IterBar, 5);
    EXPECT_EQ(s.RatioBar, 25);
    EXPECT_EQ(s.MaxCellBar, 80);
    // The quota keys map onto slots 0, 1 and 3. Reds=12.6 rounds to 13, Blues=-4 is held at 0, and
    // Whites=400 is held at 100, while unwritten slots 2 and 4 keep 10.
    EXPECT_EQ(s.Quotas, (std::array<int, 5>{13, 0, 10, 100, 10}));
    // Colour1 is read as six hex digits in RGB order. A non-hex value and a five-digit value each
    // fall back to that slot's own default.
    EXPECT_EQ(s.Colours.colour(1), qRgb(0, 255, 0));
    EXPECT_EQ(s.Colours.colour(2), GridartColours::Default(2));
    EXPECT_EQ(s.Colours.colour(7), GridartColours::Default(7));
}

TEST(GridartSettingsSection, WrittenAtExitBesideTheOtherSectionsAndReadAtStart)
{
    test::ScopedHome home;
    AppState state;
    state.folders = AppFolders::resolve();
    ErrorLog::instance().reset();
    // The file starts with an unknown Gridart key and a Settings section, and both must survive
    // the two writes that follow.
    ASSERT_TRUE(test::WriteAll(state.folders.settingsFile(), "[Gridart]\r\nMystery=1\r\n[Settings]\r\nSkin=2\r\n"));
    ReadSettings(state);
    state.gridart.Type = 2;
    state.gridart.GridSize = 7;
    state.gridart.Quotas = {20, 0, 30, 40, 10};
    state.gridart.Colours.setColour(5, qRgb(1, 2, 3));
    // At exit: the settings, then the Gridart section.
    ASSERT_TRUE(WriteSettings(state));
    // The Gridart write comes after WriteSettings and must merge into the file rather than replace
    // it, which the Mystery and Skin checks below prove.
    ASSERT_TRUE(WriteGridartSettingsFile(state.folders.settingsFile(), state.gridart));

    IniFile ini;
    ASSERT_TRUE(ini.load(state.folders.settingsFile()));
    EXPECT_EQ(ini.value(QStringLiteral("Gridart"), QStringLiteral("Mystery")), QStringLiteral("1"));
    EXPECT_EQ(ini.value(QStringLiteral("Gridart"), QStringLiteral("Colour5")), QStringLiteral("010203"));
    // Yellow is quota slot 2, so the 30 set above is written back as "30".
    EXPECT_EQ(ini.value(QStringLiteral("Gridart"), QStringLiteral("Yellow")), QStringLiteral("30"));
    EXPECT_EQ(ini.value(QStringLiteral("Settings"), QStringLiteral("Skin")), QStringLiteral("2"));

    AppState next;
    next.folders = state.folders;
    ReadSettings(next);
    // A fresh AppState reading the same file must reproduce every Gridart field, which closes the
    // write/read round trip through ReadSettings.
    EXPECT_EQ(next.gridart, state.gridart);
}

TEST(GridartSettingsSection, AFailedWriteIsLoggedAsE033)
{
    test::ScopedHome home;
    const QString folder = home.file(QStringLiteral("BrickConfig.ini"));
    // A directory occupies the path the write targets, so opening it for writing fails and the
    // error path runs. The log is reset just before, so only this write's lines are checked.
    ASSERT_TRUE(QDir().mkpath(folder)); // a folder where the file should be
    ErrorLog::instance().reset();
    EXPECT_FALSE(WriteGridartSettingsFile(folder, GridartSettings()));
    EXPECT_TRUE(ErrorLog::instance().lines().contains(QStringLiteral("Error E033")));
}
