// tegulor-cli gridart: generate, open and edit, checked with xmllint and
// ImageMagick, and the painting handed to the mosaic command.
#include "support/clirun.h"
#include "support/testhome.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

using Tool = test::CliRun;

// Unlike the goo test, output is not trimmed here; callers that split or parse the output trim it
// themselves.
Tool runTool(const QString &program, const QStringList &arguments)
{
    return test::RunTool(program, arguments);
}

// Differing pixels by ImageMagick's compare (-1 when it could not compare).
int differingPixels(const QString &a, const QString &b)
{
    // ImageMagick's compare with -metric AE prints the count of differing pixels on stderr and
    // writes the difference image to null:. Exit code 2 is compare's error status, so that case,
    // like stderr that does not parse as an integer, gives -1.
    const Tool t = runTool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), a, b, QStringLiteral("null:")});
    bool ok = false;
    const int n = t.err.trimmed().toInt(&ok);
    return ok && t.code != 2 ? n : -1;
}

QStringList doneWhenGenerate(const QString &project, const QString &bmp)
{
    // Seed, size, grid, pen, depth and colours are all fixed, so two runs with different output
    // paths can be compared byte for byte. The test treats the seventh colour, 00FF00, as the
    // canvas colour.
    return {QStringLiteral("gridart"), QStringLiteral("generate"), QStringLiteral("--seed"), QStringLiteral("7"),
            QStringLiteral("--width"), QStringLiteral("96"), QStringLiteral("--height"), QStringLiteral("64"),
            QStringLiteral("--grid-size"), QStringLiteral("2"), QStringLiteral("--pen"), QStringLiteral("2"),
            QStringLiteral("--depth"), QStringLiteral("4"), QStringLiteral("--colours"),
            QStringLiteral("8D0A09,002494,D0B800,FFFFFF,000000,101010,00FF00"), QStringLiteral("--project"), project,
            QStringLiteral("--out"), bmp};
}

} // namespace

TEST(GridartCli, GenerateOpenEditAndHandOverToTheMosaic)
{
    test::ScopedHome home;
    const QString g = home.file(QStringLiteral("g.xml"));
    const QString bmp = home.file(QStringLiteral("g.bmp"));
    const QString again = home.file(QStringLiteral("again.bmp"));

    const test::CliRun first = test::RunCli(doneWhenGenerate(g, bmp), home.path());
    ASSERT_EQ(first.code, 0) << qPrintable(first.err);
    EXPECT_TRUE(first.out.contains(QStringLiteral(" areas"))) << qPrintable(first.out);
    const QByteArray bytes = test::ReadAll(bmp);
    // Same options with other file names: the picture and project must match byte for byte, so
    // output depends on the seed and settings, not on the paths.
    const test::CliRun second = test::RunCli(doneWhenGenerate(home.file(QStringLiteral("g2.xml")), again), home.path());
    ASSERT_EQ(second.code, 0);
    EXPECT_EQ(test::ReadAll(again), bytes);
    EXPECT_EQ(test::ReadAll(home.file(QStringLiteral("g2.xml"))), test::ReadAll(g));

    // 96 x 64, and with quotas summing to 100 no pixel shows the canvas colour.
    const Tool identify = runTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w x %h"), bmp});
    EXPECT_EQ(identify.out, QStringLiteral("96 x 64"));
    const QImage image(bmp);
    int canvas = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            canvas += (image.pixel(x, y) & 0xffffff) == 0x00ff00;
    EXPECT_EQ(canvas, 0);

    // xmllint reads the project: areas numbered from 1, largest first.
    const Tool lint = runTool(QStringLiteral("xmllint"),
                              {QStringLiteral("--xpath"), QStringLiteral("concat(/dataset/areas/area[1]/@number,' ',/dataset/areas/area[1]/size,' ',/dataset/areas/area[2]/size)"), g});
    ASSERT_EQ(lint.code, 0) << qPrintable(lint.err);
    const QStringList words = lint.out.trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 7) << qPrintable(lint.out);
    EXPECT_EQ(words[0], QStringLiteral("1"));
    const int firstSize = words[1].toInt() * words[3].toInt();
    const int secondSize = words[4].toInt() * words[6].toInt();
    EXPECT_GE(firstSize, secondSize);

    // Opened, it draws the same picture.
    const QString opened = home.file(QStringLiteral("opened.bmp"));
    const test::CliRun open = test::RunCli({QStringLiteral("gridart"), QStringLiteral("open"), g, QStringLiteral("--out"), opened}, home.path());
    ASSERT_EQ(open.code, 0) << qPrintable(open.err);
    EXPECT_EQ(differingPixels(bmp, opened), 0);

    // Cutting the largest area and undoing the cut draws it again exactly.
    const Tool area = runTool(QStringLiteral("xmllint"),
                              {QStringLiteral("--xpath"), QStringLiteral("concat(/dataset/areas/area[1]/left,' ',/dataset/areas/area[1]/top,' ',/dataset/areas/area[1]/right,' ',/dataset/areas/area[1]/bottom)"), g});
    const QStringList r = area.out.trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(r.size(), 4);
    // Integer midpoint of area 1's bounds: left 10 and right 51 give cx = 30.
    const int cx = (r[0].toInt() + r[2].toInt()) / 2, cy = (r[1].toInt() + r[3].toInt()) / 2;
    const QString edits = home.file(QStringLiteral("edits.txt"));
    const QString cutOnly = home.file(QStringLiteral("cut.txt"));
    // Two edit scripts at the same point: one cuts and then undoes, the other only cuts. The
    // undone picture must equal the original, and the cut one must differ from it.
    ASSERT_TRUE(test::WriteAll(edits, QStringLiteral("cut %1 %2 ctrl\nundo\n").arg(cx).arg(cy).toUtf8()));
    ASSERT_TRUE(test::WriteAll(cutOnly, QStringLiteral("cut %1 %2 ctrl\n").arg(cx).arg(cy).toUtf8()));
    const QString undone = home.file(QStringLiteral("undone.bmp"));
    const QString cut = home.file(QStringLiteral("cut.bmp"));
    const QString cutProject = home.file(QStringLiteral("cut.xml"));
    ASSERT_EQ(test::RunCli({QStringLiteral("gridart"), QStringLiteral("edit"), g, QStringLiteral("--edits"), edits, QStringLiteral("--out"), undone}, home.path()).code, 0);
    EXPECT_EQ(differingPixels(bmp, undone), 0);
    // Only this run writes a project. The cut must turn one area into two, so the area count grows
    // by exactly 1.
    ASSERT_EQ(test::RunCli({QStringLiteral("gridart"), QStringLiteral("edit"), g, QStringLiteral("--edits"), cutOnly, QStringLiteral("--out"), cut,
                            QStringLiteral("--project"), cutProject}, home.path()).code, 0);
    EXPECT_GT(differingPixels(bmp, cut), 0);
    EXPECT_EQ(runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("count(/dataset/areas/area)"), cutProject}).out.toInt(),
              runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QStringLiteral("count(/dataset/areas/area)"), g}).out.toInt() + 1);

    // The painting as the source of a 96 x 64 mosaic.
    const QString json = home.file(QStringLiteral("r.json"));
    // The mosaic is given the painting's own 96 × 64 size as studs, and the JSON's grid must
    // report the same dimensions.
    const test::CliRun mosaic = test::RunCli({QStringLiteral("mosaic"), bmp, QStringLiteral("--studs"), QStringLiteral("96"),
                                              QStringLiteral("--vertical"), QStringLiteral("64"), QStringLiteral("--json"), json,
                                              QStringLiteral("--out"), home.file(QStringLiteral("out"))}, home.path());
    ASSERT_EQ(mosaic.code, 0) << qPrintable(mosaic.err);
    const QJsonObject grid = QJsonDocument::fromJson(test::ReadAll(json)).object().value(QStringLiteral("grid")).toObject();
    EXPECT_EQ(grid.value(QStringLiteral("width")).toInt(), 96);
    EXPECT_EQ(grid.value(QStringLiteral("height")).toInt(), 64);
}

TEST(GridartCli, BadInputExitsOneAndWritesNothing)
{
    test::ScopedHome home;
    const QString bmp = home.file(QStringLiteral("bad.bmp"));
    const QString xml = home.file(QStringLiteral("bad.xml"));
    const QString good = home.file(QStringLiteral("good.xml"));
    // A valid project is generated first so the edit case below fails on its edits file and not on
    // the project.
    ASSERT_EQ(test::RunCli(doneWhenGenerate(good, home.file(QStringLiteral("good.bmp"))), home.path()).code, 0);
    const QString edits = home.file(QStringLiteral("bad.txt"));
    ASSERT_TRUE(test::WriteAll(edits, "undo\ncut 10\n"));
    // Every case asks for both a picture and a project, and neither file may exist after the run.
    const QStringList out{QStringLiteral("--out"), bmp, QStringLiteral("--project"), xml};
    const QString gen = QStringLiteral("generate");
    // Width 7 is below the accepted 8..1296 range, the second case has no --seed, --pen 41 is
    // rejected, four quotas draw a message containing "five", colours not in RRGGBB form are
    // rejected, --type 3 is rejected, a missing project is named, and a bad edit line is reported
    // by number.
    const struct {
        QStringList arguments;
        const char *says;
    } cases[] = {
        {QStringList{gen, QStringLiteral("--width"), QStringLiteral("7"), QStringLiteral("--height"), QStringLiteral("64"), QStringLiteral("--seed"), QStringLiteral("1")} + out, "8..1296"},
        {QStringList{gen, QStringLiteral("--width"), QStringLiteral("96"), QStringLiteral("--height"), QStringLiteral("64")} + out, "--seed"},
        {QStringList{gen, QStringLiteral("--width"), QStringLiteral("96"), QStringLiteral("--height"), QStringLiteral("64"), QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--pen"), QStringLiteral("41")} + out, "--pen"},
        {QStringList{gen, QStringLiteral("--width"), QStringLiteral("96"), QStringLiteral("--height"), QStringLiteral("64"), QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--quotas"), QStringLiteral("10,10,10,60")} + out, "five"},
        {QStringList{gen, QStringLiteral("--width"), QStringLiteral("96"), QStringLiteral("--height"), QStringLiteral("64"), QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--colours"), QStringLiteral("1,2,3,4,5,6,7")} + out, "RRGGBB"},
        {QStringList{gen, QStringLiteral("--width"), QStringLiteral("96"), QStringLiteral("--height"), QStringLiteral("64"), QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--type"), QStringLiteral("3")} + out, "--type"},
        {QStringList{QStringLiteral("open"), home.file(QStringLiteral("missing.xml"))} + out, "missing.xml"},
        {QStringList{QStringLiteral("edit"), good, QStringLiteral("--edits"), edits} + out, "edit line 2"},
    };
    for (const auto &c : cases) {
        const test::CliRun run = test::RunCli(QStringList{QStringLiteral("gridart")} + c.arguments, home.path());
        EXPECT_EQ(run.code, 1) << qPrintable(c.arguments.join(QLatin1Char(' ')));
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.says))) << qPrintable(run.err);
        EXPECT_FALSE(QFile::exists(bmp));
        EXPECT_FALSE(QFile::exists(xml));
    }
}
