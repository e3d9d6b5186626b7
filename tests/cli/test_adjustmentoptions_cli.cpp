// The colour adjustment, photo filter and chroma key flags of 'tegulor-cli
// mosaic' and 'match' end to end: the prepared picture recomputed from the
// formulas by numpy (check_prepared_picture.py), the keyed picture's alpha
// read by ImageMagick, the empty studs counted in the JSON report, and bad
// values refused with nothing written.
#include "support/clirun.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using tegulor::test::CliRun;
using tegulor::test::RunCli;
using tegulor::test::RunTool;

// Turns Latin-1 literals into a QStringList for the flag lists.
QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromLatin1(item);
    return list;
}

QString picture(const char *name)
{
    // Gives the path of a picture under the test data's pictures folder.
    return tegulor::test::TestData(QStringLiteral("pictures/") + QString::fromLatin1(name));
}

using Tool = CliRun;

// Standard output and error together: the messages of a failed check.
Tool runTool(const QString &program, const QStringList &arguments)
{
    // Allows each run 120000 ms. The last argument asks for the merged output that the comment
    // above describes.
    return RunTool(program, arguments, 120000, true);
}

// The formula checker on SOURCE and the prepared picture, with the flags
// that made it.
Tool checkFormulas(const QString &source, const QString &prepared, const QStringList &flags)
{
    // The checker gets the source picture, the prepared picture and then the same flags, so it can
    // recompute the expected pixels with the settings that made them.
    return runTool(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(TEGULOR_PREPARED_CHECKER),
                               source, prepared} + flags);
}

// Empty studs (colour index -1) and all studs of a mosaic report.
std::pair<int, int> emptyStuds(const QString &reportFile)
{
    // An unreadable report returns {-1, -1}, and the caller's ASSERT_GT on the stud count then
    // fails.
    QFile file(reportFile);
    if (!file.open(QIODevice::ReadOnly))
        return {-1, -1};
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    int empty = 0;
    // Each anchor is an array whose element 2 is its colour index. A value of -1 counts as an
    // empty stud.
    for (const QJsonValue &anchor : report.value(QStringLiteral("anchors")).toArray())
        if (anchor.toArray().at(2).toInt() == -1)
            ++empty;
    const QJsonObject grid = report.value(QStringLiteral("grid")).toObject();
    // The stud count is the grid's width times its height.
    return {empty, grid.value(QStringLiteral("width")).toInt() * grid.value(QStringLiteral("height")).toInt()};
}

TEST(AdjustmentFlags, PreparedPictureMatchesTheFormulas)
{
    QTemporaryDir home;
    struct Case {
        const char *command;
        const char *picture;
        QStringList flags;
    };
    // The cases cover both commands, the colour sliders alone, a filter alone, both together, and
    // a black filter with the divide effect.
    const Case cases[] = {
        {"mosaic", "astronaut.png", strings({"--red", "10", "--contrast", "5", "--saturation", "-8"})},
        {"mosaic", "coffee.png",
         strings({"--filter-colour", "ff8000", "--filter-effect", "multiply", "--filter-strength", "100"})},
        {"match", "chelsea.png",
         strings({"--blue", "-7", "--green", "3", "--saturation", "13", "--filter-colour", "3366cc",
                  "--filter-effect", "soft-light", "--filter-strength", "61"})},
        {"match", "coffee.png",
         strings({"--contrast", "-20", "--filter-colour", "000000", "--filter-effect", "divide"})},
    };
    // n numbers each case's output files, so no case overwrites another's.
    int n = 0;
    for (const Case &c : cases) {
        const QString prepared = home.filePath(QStringLiteral("prepared%1.png").arg(++n));
        QStringList args{QString::fromLatin1(c.command), picture(c.picture), QStringLiteral("--studs"),
                         QStringLiteral("32"), QStringLiteral("--prepared-out"), prepared};
        args += c.flags;
        // mosaic writes into a folder given by --out, while match writes one picture given by -o.
        if (QLatin1String(c.command) == QLatin1String("mosaic"))
            args += {QStringLiteral("--out"), home.filePath(QStringLiteral("out%1").arg(n))};
        else
            args += {QStringLiteral("-o"), home.filePath(QStringLiteral("studs%1.png").arg(n))};
        const CliRun run = RunCli(args, home.path());
        ASSERT_EQ(run.code, 0) << c.picture << ": " << qPrintable(run.err);
        // The checker exits 0 when the prepared picture matches the formulas. Its messages are in
        // the merged output.
        const Tool check = checkFormulas(picture(c.picture), prepared, c.flags);
        EXPECT_EQ(check.code, 0) << c.command << " " << c.picture << ": " << qPrintable(check.out);
    }
}

TEST(AdjustmentFlags, KeyLeavesStudsEmptyAndTheAlphaShows)
{
    QTemporaryDir home;
    const QString report = home.filePath(QStringLiteral("r.json"));
    const QString prepared = home.filePath(QStringLiteral("keyed.png"));
    // Keys the colour of pixel 0,0 with tolerance 5 and no feathering, and writes both the report
    // and the prepared picture.
    CliRun run = RunCli({QStringLiteral("mosaic"), picture("logo.png"), QStringLiteral("--studs"),
                         QStringLiteral("32"), QStringLiteral("--key"), QStringLiteral("0,0"),
                         QStringLiteral("--tolerance"), QStringLiteral("5"), QStringLiteral("--feather"),
                         QStringLiteral("0"), QStringLiteral("--json"), report, QStringLiteral("--prepared-out"),
                         prepared, QStringLiteral("--out"), home.filePath(QStringLiteral("keyed"))},
                        home.path());
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    const auto [empty, studs] = emptyStuds(report);
    ASSERT_GT(studs, 0);
    // More than a tenth of the studs must be empty, but not all of them. With 1000 studs, for
    // example, that means 101 to 999 empty studs.
    EXPECT_GT(empty * 10, studs) << empty << " of " << studs << " studs empty";
    EXPECT_LT(empty, studs);

    // The format prints the alpha setting, whether the image is opaque, and the smallest alpha
    // value of any pixel.
    const Tool identify = runTool(QStringLiteral("identify"),
                                  {QStringLiteral("-format"), QStringLiteral("%A %[opaque] %[fx:minima.a]"), prepared});
    ASSERT_EQ(identify.code, 0) << qPrintable(identify.out);
    // Alpha channel on, not opaque, and some pixel fully transparent.
    const QString seen = identify.out.trimmed().toLower();
    // Either spelling of an enabled alpha channel is accepted. The result must also be not opaque,
    // with a minimum alpha of 0.
    EXPECT_TRUE(seen == QLatin1String("blend false 0") || seen == QLatin1String("true false 0"))
        << qPrintable(identify.out);

    run = RunCli({QStringLiteral("mosaic"), picture("logo.png"), QStringLiteral("--studs"), QStringLiteral("32"),
                  QStringLiteral("--json"), report, QStringLiteral("--out"), home.filePath(QStringLiteral("plain"))},
                 home.path());
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    // The same picture without a key gives no empty studs, so the empty studs above come from the
    // key.
    EXPECT_EQ(emptyStuds(report).first, 0);

    // An area instead of a key colour: the left half of the picture goes.
    const QStringList size = runTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"),
                                                                  picture("logo.png")})
                                 .out.split(QLatin1Char(' '));
    ASSERT_EQ(size.size(), 2);
    // The rectangle is X,Y,W,H with half the width and the full height. For a 640 x 427 picture
    // this is "0,0,320,427".
    run = RunCli({QStringLiteral("mosaic"), picture("logo.png"), QStringLiteral("--studs"), QStringLiteral("32"),
                  QStringLiteral("--key-area"), QStringLiteral("0,0,%1,%2").arg(size[0].toInt() / 2).arg(size[1].toInt()),
                  QStringLiteral("--json"), report, QStringLiteral("--out"), home.filePath(QStringLiteral("area"))},
                 home.path());
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    const auto [cut, all] = emptyStuds(report);
    // Between 45 and 55 percent of the studs must be empty: a margin around one half.
    EXPECT_GE(cut * 100, all * 45) << cut << " of " << all;
    EXPECT_LE(cut * 100, all * 55) << cut << " of " << all;
}

TEST(AdjustmentFlags, BadValuesAreRefusedWithNothingWritten)
{
    QTemporaryDir home;
    const QString prepared = home.filePath(QStringLiteral("p.png"));
    const QString studs = home.filePath(QStringLiteral("s.png"));
    // Each case pairs the flags with a piece of the one-line error message it must produce. The
    // rocket picture is 640 x 427, so x runs from 0 to 639, and a 41-wide area starting at 600
    // ends past 640.
    const std::pair<QStringList, const char *> cases[] = {
        {strings({"--red", "11"}), "--red takes a whole number from -10 to 10"},
        {strings({"--green", "x"}), "--green takes a whole number from -10 to 10"},
        {strings({"--contrast", "-21"}), "--contrast takes a whole number from -20 to 20"},
        {strings({"--saturation", "2.5"}), "--saturation takes a whole number from -20 to 20"},
        {strings({"--filter-colour", "ff80"}), "--filter-colour takes a colour as six hex digits"},
        {strings({"--filter-colour", "gg8000"}), "--filter-colour takes a colour as six hex digits"},
        {strings({"--filter-colour", "ff8000", "--filter-effect", "plasma"}), "--filter-effect takes an effect name"},
        {strings({"--filter-colour", "ff8000", "--filter-effect", "44"}), "--filter-effect takes an effect name"},
        {strings({"--filter-colour", "ff8000", "--filter-strength", "101"}), "--filter-strength takes a whole number from 0 to 100"},
        {strings({"--filter-strength", "50"}), "need --filter-colour"},
        {strings({"--key", "a,b"}), "--key takes a pixel X,Y"},
        {strings({"--key", "0,0", "--tolerance", "11"}), "--tolerance takes a whole number from 0 to 10"},
        {strings({"--key", "0,0", "--feather", "6"}), "--feather takes a whole number from 0 to 5"},
        {strings({"--feather", "2"}), "need --key X,Y"},
        {strings({"--key", "640,0"}), "--key 640,0 lies outside the picture (0,0 to 639,426)"},
        {strings({"--key-area", "0,0,0,5"}), "--key-area takes a rectangle X,Y,W,H"},
        {strings({"--key-area", "0,0,5"}), "--key-area takes a rectangle X,Y,W,H"},
        {strings({"--key", "1,1", "--key-area", "0,0,5,5"}), "--key-area and --key exclude each other"},
        {strings({"--key-area", "600,0,41,10"}), "--key-area 600,0,41,10 does not lie inside the picture of 640 x 427"},
    };
    // Every bad value runs the match command with both outputs requested, so writing anything at
    // all would show.
    for (const auto &[flags, message] : cases) {
        const CliRun run = RunCli(QStringList{QStringLiteral("match"), picture("rocket.jpg"),
                                              QStringLiteral("--prepared-out"), prepared,
                                              QStringLiteral("-o"), studs} + flags,
                                  home.path());
        EXPECT_NE(run.code, 0) << qPrintable(flags.join(QLatin1Char(' ')));
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(message))) << qPrintable(run.err);
        // The trimmed error text must hold no newline, which means it is exactly one line.
        EXPECT_EQ(run.err.trimmed().count(QLatin1Char('\n')), 0) << "one line: " << qPrintable(run.err);
        // Neither the prepared picture nor the stud picture may exist after a refused run.
        EXPECT_FALSE(QFile::exists(prepared)) << qPrintable(flags.join(QLatin1Char(' ')));
        EXPECT_FALSE(QFile::exists(studs)) << qPrintable(flags.join(QLatin1Char(' ')));
    }
}

TEST(AdjustmentFlags, ListEffects)
{
    QTemporaryDir home;
    // Both commands list the same effects.
    for (const char *command : {"mosaic", "match"}) {
        const CliRun run = RunCli({QString::fromLatin1(command), QStringLiteral("--list-effects")}, home.path());
        ASSERT_EQ(run.code, 0) << qPrintable(run.err);
        const QStringList lines = run.out.trimmed().split(QLatin1Char('\n'));
        // There are 44 effects, numbered 0 to 43, one per line as number and name.
        ASSERT_EQ(lines.size(), 44);
        EXPECT_EQ(lines[0].trimmed(), QStringLiteral("0 Normal"));
        EXPECT_EQ(lines[10].trimmed(), QStringLiteral("10 Average"));
        EXPECT_EQ(lines[43].trimmed(), QStringLiteral("43 Luminosity 2"));
    }
}

} // namespace
