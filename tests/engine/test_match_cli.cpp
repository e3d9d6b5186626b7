// 'tegulor-cli match' end to end: the stud picture written, the grid size and
// the number of colours printed, bad arguments refused.
#include "support/clirun.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

using tegulor::test::CliRun;

// Prepends the "match" subcommand, so each test lists only that subcommand's own arguments. The
// home folder is passed through to RunCli; every test here gives it a fresh QTemporaryDir.
CliRun runCli(const QStringList &arguments, const QString &home)
{
    return tegulor::test::RunCli(QStringList{QStringLiteral("match")} + arguments, home);
}

// Counts distinct QRgb values, alpha included. For example, a 2x2 picture with pixels red, red,
// blue, red gives 2. It is used to compare the printed colour count with what the written file
// actually holds.
int distinctColours(const QImage &image)
{
    QSet<QRgb> set;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            set.insert(image.pixel(x, y));
    return static_cast<int>(set.size());
}

// Resolved once at namespace scope and shared by all three tests.
const QString astronaut = tegulor::test::TestData(QStringLiteral("pictures/astronaut.png"));

} // namespace

TEST(MatchCommand, WritesTheStudPictureAndReportsGridAndColours)
{
    QTemporaryDir home;
    const QString out = home.filePath(QStringLiteral("studs.png"));
    // Only --studs 48 is given, with no --vertical, and the check below expects a 48 x 48 grid for
    // this picture.
    const CliRun run = runCli({astronaut, QStringLiteral("--studs"), QStringLiteral("48"), QStringLiteral("-o"), out},
                              home.path());
    // ASSERT ends the test on a nonzero exit, so the output file is never opened after a failed
    // run; stderr is shown on failure.
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Grid: 48 x 48 studs"))) << qPrintable(run.out);
    const QImage studs(out);
    ASSERT_EQ(studs.size(), QSize(48, 48));
    // Captures the decimal count after the label; for example, "Colours used: 12" captures 12.
    const QRegularExpression used(QStringLiteral("Colours used: (\\d+)"));
    const auto m = used.match(run.out);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(run.out);
    // The printed count must equal the distinct pixels in the file as written, not the size of the
    // colour table.
    EXPECT_EQ(m.captured(1).toInt(), distinctColours(studs));
    EXPECT_LE(distinctColours(studs), 16); // the emergency table has 16 colours
}

TEST(MatchCommand, VerticalSizeModeAndCartoonOptions)
{
    QTemporaryDir home;
    const QString out = home.filePath(QStringLiteral("studs.png"));
    // Combines 40 studs across, --vertical 30, smart resize, mode 1 and cartoon 3 in one run.
    const CliRun run = runCli({astronaut, QStringLiteral("--studs"), QStringLiteral("40"), QStringLiteral("--vertical"),
                               QStringLiteral("30"), QStringLiteral("--resize"), QStringLiteral("smart"),
                               QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--cartoon"),
                               QStringLiteral("3"), QStringLiteral("-o"), out},
                              home.path());
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    // The stud count across comes from --studs and the count down from --vertical.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Grid: 40 x 30 studs"))) << qPrintable(run.out);
    const QImage studs(out);
    EXPECT_EQ(studs.size(), QSize(40, 30));
    // --cartoon 3 caps the distinct colours in the written picture at three.
    EXPECT_LE(distinctColours(studs), 3);
    // Mode 1 went through the work file in the temporary folder.
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("Temp/tmp~.png"))));
}

TEST(MatchCommand, RefusesBadArgumentsAndUnreadablePictures)
{
    QTemporaryDir home;
    const QString out = home.filePath(QStringLiteral("studs.png"));
    // Exit code 2 marks argument errors: mode 7, a stud count of 5, and in the next two lines a
    // run with no -o.
    EXPECT_EQ(runCli({astronaut, QStringLiteral("--mode"), QStringLiteral("7"), QStringLiteral("-o"), out}, home.path()).code, 2);
    EXPECT_EQ(runCli({astronaut, QStringLiteral("--studs"), QStringLiteral("5"), QStringLiteral("-o"), out}, home.path()).code, 2);
    EXPECT_EQ(runCli({astronaut}, home.path()).code, 2);
    // Exit code 1 marks an input that cannot be read: a file that does not exist, and a truncated
    // JPEG.
    EXPECT_EQ(runCli({home.filePath(QStringLiteral("missing.png")), QStringLiteral("-o"), out}, home.path()).code, 1);
    EXPECT_EQ(runCli({tegulor::test::TestData(QStringLiteral("pictures/truncated.jpg")), QStringLiteral("-o"), out},
                     home.path()).code, 1);
    // After all five refused runs, no output file may exist.
    EXPECT_FALSE(QFile::exists(out));
}
