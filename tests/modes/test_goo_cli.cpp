// tegulor-cli goo apply: the canvas beside the source, the preview's beads,
// a smear that stays inside its brush, a draw stroke in a table colour, and
// bad input that writes nothing; judged with PIL, xmllint and identify.
#include "support/clirun.h"
#include "support/testhome.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

using Tool = test::CliRun;

// Standard output and error together, trimmed: a checker's one-line answer.
Tool runTool(const QString &program, const QStringList &arguments)
{
    // Trimming matters because the checkers' answers are compared as whole strings: a trailing
    // newline after "696x464" or "none" would fail the equality checks below.
    Tool t = test::RunTool(program, arguments, 120000, true);
    t.out = t.out.trimmed();
    return t;
}

Tool check(const QStringList &arguments)
{
    // Runs the Python checker script named by TEGULOR_GOO_CHECKER, with the script path placed
    // before the arguments. The first argument picks the check ("canvas", "preview", "changed",
    // "colour"). Exit code 0 means the check passed, and `out` holds its one-line answer or
    // complaint.
    return runTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(TEGULOR_GOO_CHECKER)} + arguments);
}

// A 300 x 200 pegboard with a peg every 25 pixels, code "1".
QString writePegboard(const test::ScopedHome &home)
{
    // Pegs sit at x = 12, 37, …, 287 (12 columns) and y = 12, 37, …, 187 (8 rows). That gives 12 ×
    // 8 = 96 pegs, the count that the preview check and the JSON report are expected to give.
    QImage board(300, 200, QImage::Format_RGB32);
    board.fill(Qt::white);
    for (int x = 12; x < 300; x += 25)
        for (int y = 12; y < 200; y += 25)
            board.setPixel(x, y, qRgb(0, 0, 0));
    const QString file = home.file(QStringLiteral("Test_1.png"));
    board.save(file);
    return file;
}

QString writeStrokes(const test::ScopedHome &home, const QString &name, const QByteArray &text)
{
    // The bad-input test rewrites the same name "bad.txt" for every case, so each parse error it
    // expects cites bad.txt with that case's line number.
    const QString file = home.file(name);
    test::WriteAll(file, text);
    return file;
}

QStringList apply(const QString &picture, const QString &pegboard, const QString &strokes, const QString &out)
{
    // Every run gets the same bead table. The draw check later reads a colour from this table with
    // xmllint, so the two must be the same file. The list is returned by value so callers can
    // append --preview or --json with <<.
    QStringList a{QStringLiteral("goo"), QStringLiteral("apply"), picture, QStringLiteral("--strokes"), strokes,
                  QStringLiteral("--out"), out, QStringLiteral("--table"), QStringLiteral(TEGULOR_BEAD_TABLE)};
    // An empty pegboard leaves the option out entirely; the draw run relies on this to get a
    // canvas in the picture's own proportions.
    if (!pegboard.isEmpty())
        a << QStringLiteral("--pegboard") << pegboard;
    return a;
}

} // namespace

TEST(GooCli, CanvasPreviewSmearAndDraw)
{
    test::ScopedHome home;
    const QString astronaut = test::TestData(QStringLiteral("pictures/astronaut.png"));
    const QString board = writePegboard(home);
    // An empty strokes file applies no strokes, so `a` holds only the canvas with the picture
    // placed on it.
    const QString none = writeStrokes(home, QStringLiteral("none.txt"), "");
    const QString a = home.file(QStringLiteral("a.png")), preview = home.file(QStringLiteral("p.png"));
    const QString report = home.file(QStringLiteral("a.json"));

    test::CliRun run = test::RunCli(apply(astronaut, board, none, a) << QStringLiteral("--preview") << preview
                                        << QStringLiteral("--json") << report,
                                    home.path());
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    // 696 = 464 × 300 / 200: the pegboard's 3:2 shape at the square picture's height of 464. That
    // leaves (696 − 464) / 2 = 116 white columns on each side, which the canvas check is given.
    EXPECT_EQ(runTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%wx%h"), a}).out,
              QStringLiteral("696x464"));
    // The square source fills the middle 464 columns; 116 white columns each side.
    Tool t = check({QStringLiteral("canvas"), a, QStringLiteral("116")});
    EXPECT_EQ(t.code, 0) << qPrintable(t.out);
    // The preview check gets the canvas, the preview and the pegboard it was made from; 96 is the
    // 12 × 8 pegs of writePegboard.
    t = check({QStringLiteral("preview"), a, preview, board});
    EXPECT_EQ(t.code, 0) << qPrintable(t.out);
    EXPECT_TRUE(t.out.contains(QStringLiteral("pegs 96"))) << qPrintable(t.out);
    const QJsonObject json = QJsonDocument::fromJson(test::ReadAll(report)).object();
    EXPECT_EQ(json.value(QStringLiteral("width")).toInt(), 696);
    EXPECT_EQ(json.value(QStringLiteral("height")).toInt(), 464);
    EXPECT_EQ(json.value(QStringLiteral("pegs")).toInt(), 96);
    // The timing keys are only checked for presence because their values vary from run to run.
    EXPECT_TRUE(json.contains(QStringLiteral("stepMsMedian")) && json.contains(QStringLiteral("stepMsMax")));

    // A 10-pixel smear at brush 100 changes pixels inside the brush
    // rectangles only: presses at (300, 200) and (290, 200), corners 50 less.
    const QString smear = home.file(QStringLiteral("smear.png"));
    run = test::RunCli(apply(astronaut, board,
                             writeStrokes(home, QStringLiteral("smear.txt"), "# a short push\nbrush 100\npress 300 200\nmove 290 200\ntick 3\nrelease\n"),
                             smear) << QStringLiteral("--json") << report,
                       home.path());
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    EXPECT_EQ(QJsonDocument::fromJson(test::ReadAll(report)).object().value(QStringLiteral("steps")).toInt(), 4);
    // "changed" compares the plain canvas `a` with the smeared one and prints either "none" or a
    // box "left top right bottom" around the differing pixels.
    t = check({QStringLiteral("changed"), a, smear});
    ASSERT_NE(t.out, QStringLiteral("none"));
    const QStringList box = t.out.split(QLatin1Char(' '));
    ASSERT_EQ(box.size(), 4) << qPrintable(t.out);
    // Worked bounds: brush 100 around (300, 200) covers 250..350 × 150..250, and around (290, 200)
    // covers 240..340 × 150..250. Their union is 240..350 × 150..250, which is what these four
    // limits encode.
    EXPECT_GE(box[0].toInt(), 240);
    EXPECT_GE(box[1].toInt(), 150);
    EXPECT_LE(box[2].toInt(), 350); // PIL's box ends one past the last pixel
    EXPECT_LE(box[3].toInt(), 250);

    // A draw stroke in table colour 2 leaves exactly that colour, even after
    // goo mode is entered again.
    const QString drawn = home.file(QStringLiteral("draw.png"));
    // Passing QString() drops --pegboard. The script ends with "mode goo" so the check also covers
    // switching back after drawing.
    run = test::RunCli(apply(astronaut, QString(),
                             writeStrokes(home, QStringLiteral("draw.txt"),
                                          "mode draw\nbrush 20\ncolour 2\npress 100 100\nmove 300 100\nrelease\nmode goo\n"),
                             drawn),
                       home.path());
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    EXPECT_EQ(QImage(drawn).size(), QSize(464, 464)); // no pegboard: the picture's proportions
    QStringList rgb;
    // Reads the red, green and blue of the table's second color element; XPath counts from 1. The
    // test expects stroke "colour 2" to paint exactly that entry, compared as "r,g,b" against the
    // checker's output.
    for (const char *c : {"red", "green", "blue"})
        rgb << runTool(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                                   QStringLiteral("string(/dataset/set/color[2]/%1)").arg(QLatin1String(c)),
                                                   QStringLiteral(TEGULOR_BEAD_TABLE)})
                   .out;
    // Sample points at the stroke's start, middle and end on row 100, the middle one 5 pixels
    // above and the end one 8 pixels below the row, all expected to carry the table colour.
    for (auto [x, y] : {std::pair{100, 100}, {200, 95}, {300, 108}})
        EXPECT_EQ(check({QStringLiteral("colour"), drawn, QString::number(x), QString::number(y)}).out, rgb.join(QLatin1Char(',')))
            << x << "," << y;
}

TEST(GooCli, BadInputExitsOneAndWritesNothing)
{
    test::ScopedHome home;
    const QString astronaut = test::TestData(QStringLiteral("pictures/astronaut.png"));
    const QString board = writePegboard(home);
    const QString none = writeStrokes(home, QStringLiteral("none.txt"), "");
    const QString damagedPicture = home.file(QStringLiteral("damaged.png"));
    // The first 300 bytes of a real PNG make a truncated image that starts out valid.
    test::WriteAll(damagedPicture, test::ReadAll(astronaut).left(300));
    const QString damagedBoard = home.file(QStringLiteral("Bad_1.png"));
    // The explicit length 18 is the 8-byte PNG signature plus the 10 characters after it, so the
    // file looks like a PNG until its contents are read.
    test::WriteAll(damagedBoard, QByteArray("\x89PNG\r\n\x1a\nnot really", 18));
    // A 900 × 100 board is nine times as wide as it is high; the expected rejection message
    // contains "8 times".
    QImage wide(900, 100, QImage::Format_RGB32);
    wide.fill(Qt::white);
    const QString wideBoard = home.file(QStringLiteral("Wide_1.png"));
    wide.save(wideBoard);

    struct Case {
        const char *what;
        QString picture;
        QString pegboard;
        QByteArray strokes;
        QString needle; // in stderr
    };
    const Case cases[] = {
        {"damaged picture", damagedPicture, board, "", QStringLiteral("damaged.png")},
        {"damaged pegboard", astronaut, damagedBoard, "", QStringLiteral("Bad_1.png")},
        {"missing pegboard", astronaut, home.file(QStringLiteral("gone_1.png")), "", QStringLiteral("gone_1.png")},
        {"pegboard too wide", astronaut, wideBoard, "", QStringLiteral("8 times")},
        {"unknown stroke", astronaut, board, "press 1 1\nsmear 3 4\n", QStringLiteral("bad.txt:2:")},
        {"brush too small", astronaut, board, "\nbrush 4\n", QStringLiteral("bad.txt:2:")},
        {"brush too large", astronaut, board, "brush 301\n", QStringLiteral("bad.txt:1:")},
        {"move without Y", astronaut, board, "press 5 5\nmove 7\n", QStringLiteral("bad.txt:2:")},
        {"colour past the table", astronaut, board, "mode draw\ncolour 9999\n", QStringLiteral("bad.txt:2:")},
        {"drawing without a colour", astronaut, board, "mode draw\n\npress 10 10\n",
         QStringLiteral("bad.txt:3: Please select a colour before drawing")},
    };
    // All cases share one output and one preview path. A file left behind by one case also makes
    // every later case's existence check fail, so read the first failure first.
    const QString out = home.file(QStringLiteral("out.png")), preview = home.file(QStringLiteral("p.png"));
    for (const Case &c : cases) {
        const QString strokes = writeStrokes(home, QStringLiteral("bad.txt"), c.strokes);
        const test::CliRun run = test::RunCli(apply(c.picture, c.pegboard, strokes, out) << QStringLiteral("--preview") << preview,
                                              home.path());
        EXPECT_EQ(run.code, 1) << c.what;
        EXPECT_TRUE(run.err.contains(c.needle)) << c.what << ": " << qPrintable(run.err);
        // Both files must be absent: a failing run may not leave even the preview written before
        // it stopped.
        EXPECT_FALSE(QFileInfo::exists(out) || QFileInfo::exists(preview)) << c.what;
    }
}
