// tegulor-cli mosaic end to end: the grid, crop and row height it reports on
// a table of sizing cases, parts lists that stay whole with tables of
// duplicate shape sizes, and reports that keep their schema.
#include "support/clirun.h"
#include "support/testhome.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <array>
#include <gtest/gtest.h>

using namespace tegulor::test;

namespace {

// A shape for the generated table: its ID, its size in studs, and the cost written for it in every
// colour.
struct Shape {
    const char *id;
    int width, height, cost;
};

// A small LEGO table: the given shapes, each offered in every colour.
QString writeTable(const ScopedHome &home, const QString &name, const std::vector<Shape> &shapes, int unity,
                   const std::vector<std::array<int, 3>> &colours)
{
    // The header carries the unity and, as the set's number attribute, the count of colours that
    // follow.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataset>\n  <unity>%1</unity>\n"
                                 "  <library>Lego</library>\n  <folder/>\n  <bricklink>False</bricklink>\n"
                                 "  <catalogue>1.0.0.0</catalogue>\n  <combo>False</combo>\n  <set number=\"%2\">\n")
                      .arg(unity)
                      .arg(colours.size());
    // Colours are numbered from 1 and named "C" plus their number, so colour 1 is "C1".
    for (size_t c = 0; c < colours.size(); ++c)
        xml += QStringLiteral("    <color number=\"%1\">\n      <name>C%1</name>\n      <red>%2</red>\n"
                              "      <green>%3</green>\n      <blue>%4</blue>\n    </color>\n")
                   .arg(c + 1)
                   .arg(colours[c][0])
                   .arg(colours[c][1])
                   .arg(colours[c][2]);
    xml += QStringLiteral("  </set>\n  <bricks>\n");
    for (const Shape &s : shapes) {
        xml += QStringLiteral("    <stone ID=\"%1\">\n").arg(QString::fromLatin1(s.id));
        // Each stone repeats every colour with the same size and cost, an amount of 0 and no
        // picture file.
        for (size_t c = 0; c < colours.size(); ++c)
            xml += QStringLiteral("      <color number=\"%1\">\n        <name>C%1</name>\n        <width>%2</width>\n"
                                  "        <height>%3</height>\n        <cost>%4</cost>\n        <amount>0</amount>\n"
                                  "        <file>No file</file>\n      </color>\n")
                       .arg(c + 1)
                       .arg(s.width)
                       .arg(s.height)
                       .arg(s.cost);
        xml += QStringLiteral("    </stone>\n");
    }
    xml += QStringLiteral("  </bricks>\n</dataset>\n");
    const QString path = home.file(name);
    QFile file(path);
    // EXPECT rather than ASSERT because the function returns a value; a failed open is recorded,
    // but the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    return path;
}

// Blocks of colour with a diagonal, so that every shape finds room.
QString writePicture(const ScopedHome &home, const QString &name, int w, int h)
{
    // Red fills the picture, blue covers the top-left quarter and light grey the bottom-right
    // quarter; w - w / 2 covers odd sizes, so w = 5 gives a left part of 2 and a right part of 3.
    QImage picture(w, h, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, w, h, QColor(200, 30, 20));
    painter.fillRect(0, 0, w / 2, h / 2, QColor(20, 90, 170));
    painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(240, 240, 240));
    painter.end();
    const QString path = home.file(name);
    picture.save(path);
    return path;
}

// Parses standard output as JSON; output that is not valid JSON gives an empty object, so later
// lookups fail as missing values.
QJsonObject report(const CliRun &run)
{
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

struct GridCase {
    const char *name;
    const char *table; // shipped table, empty: the built-in one
    int pictureWidth, pictureHeight;
    QStringList arguments;
    int width, height;
    double rowHeightFactor;
    QRect crop; // null: the whole picture was used
};

} // namespace

TEST(CliMosaic, GridCropAndRowHeightOnATableOfCases)
{
    // In bricks_crop, 20 x 20 studs on a 400 x 200 picture keep a centred 200-pixel square, x 100
    // to 299; for wall_plates, rows 0.4 studs high turn 12 across a square into 12 / 0.4 = 30
    // down.
    const std::vector<GridCase> cases{
        {"bricks", "", 400, 300, {QStringLiteral("--studs"), QStringLiteral("40")}, 40, 30, 1.0, QRect()},
        {"bricks_crop", "", 400, 200, {QStringLiteral("--studs"), QStringLiteral("20"), QStringLiteral("--vertical"), QStringLiteral("20")},
         20, 20, 1.0, QRect(QPoint(100, 0), QPoint(299, 199))},
        // DUPLO halves the grid for the layout and crops at the halved
        // grid's proportion: the whole 96 x 72 picture.
        {"duplo_smart", "DUPLO.xml", 96, 72, {QStringLiteral("--studs"), QStringLiteral("48"), QStringLiteral("--resize"), QStringLiteral("smart")},
         48, 36, 1.0, QRect()},
        // A wall's rows are 1.2 studs high: 12 across a square is 10 down.
        {"wall", "", 120, 120, {QStringLiteral("--studs"), QStringLiteral("12"), QStringLiteral("--wall")}, 12, 10, 1.2, QRect()},
        {"wall_plates", "LEGO plates.xml", 120, 120, {QStringLiteral("--studs"), QStringLiteral("12"), QStringLiteral("--wall")},
         12, 30, 0.4, QRect()},
        {"plates_smart", "LEGO plates.xml", 300, 300, {QStringLiteral("--studs"), QStringLiteral("24"), QStringLiteral("--resize"), QStringLiteral("smart")},
         24, 24, 1.0, QRect()},
    };
    for (const GridCase &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedHome home;
        QStringList args{QStringLiteral("mosaic"), writePicture(home, QStringLiteral("p.png"), c.pictureWidth, c.pictureHeight),
                         QStringLiteral("--out"), home.file(QStringLiteral("out")), QStringLiteral("--json"), QStringLiteral("-")};
        // Only a non-empty table name adds --table; otherwise the built-in table is used.
        if (*c.table)
            args << QStringLiteral("--table") << QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../data/tables/") + QString::fromLatin1(c.table);
        args << c.arguments;
        const CliRun run = RunCli(args, home.path());
        ASSERT_EQ(run.code, 0) << qPrintable(run.err);
        const QJsonObject r = report(run);
        const QJsonObject grid = r.value(QStringLiteral("grid")).toObject();
        EXPECT_EQ(grid.value(QStringLiteral("width")).toInt(), c.width);
        EXPECT_EQ(grid.value(QStringLiteral("height")).toInt(), c.height);
        EXPECT_NEAR(grid.value(QStringLiteral("rowHeightFactor")).toDouble(), c.rowHeightFactor, 1e-6);
        const QJsonValue crop = r.value(QStringLiteral("crop"));
        if (c.crop.isNull()) {
            // Not cut, or cut to the whole picture.
            if (!crop.isNull()) {
                const QJsonObject o = crop.toObject();
                // QRect built from two corner points includes both corners, so a whole 120 x 120
                // picture reported as 0,0 to 119,119 equals QRect(0, 0, 120, 120).
                EXPECT_EQ(QRect(QPoint(o.value(QStringLiteral("x1")).toInt(), o.value(QStringLiteral("y1")).toInt()),
                                QPoint(o.value(QStringLiteral("x2")).toInt(), o.value(QStringLiteral("y2")).toInt())),
                          QRect(0, 0, c.pictureWidth, c.pictureHeight));
            }
        } else {
            const QJsonObject o = crop.toObject();
            EXPECT_EQ(QRect(QPoint(o.value(QStringLiteral("x1")).toInt(), o.value(QStringLiteral("y1")).toInt()),
                            QPoint(o.value(QStringLiteral("x2")).toInt(), o.value(QStringLiteral("y2")).toInt())),
                      c.crop);
        }
        // The parts cover the grid once (a wall's courses included).
        long long studs = 0;
        // Entries 3 and 4 of each anchor are multiplied as a part's width and height; only entries
        // with both above zero add to the stud count.
        for (const QJsonValue &a : r.value(QStringLiteral("anchors")).toArray()) {
            const QJsonArray cell = a.toArray();
            if (cell[3].toInt() > 0 && cell[4].toInt() > 0)
                studs += cell[3].toInt() * cell[4].toInt();
        }
        // The sum must equal the grid area exactly: a gap or an overlap would change it. The long
        // long product keeps large grids from overflowing int.
        EXPECT_EQ(studs, static_cast<long long>(c.width) * c.height);
        EXPECT_EQ(ReportSchemaProblems(run.out), QString());

        // The text output says the same.
        args.removeAt(args.indexOf(QStringLiteral("--json")) + 1);
        args.removeAll(QStringLiteral("--json"));
        const CliRun text = RunCli(args, home.path());
        ASSERT_EQ(text.code, 0) << qPrintable(text.err);
        EXPECT_TRUE(text.out.contains(QStringLiteral("Grid: %1 x %2 studs").arg(c.width).arg(c.height))) << qPrintable(text.out);
        // The text output must report the same grid and a coverage of width times height studs,
        // for example 40 x 30 = 1200.
        EXPECT_TRUE(text.out.contains(QStringLiteral("covering %1 studs").arg(c.width * c.height))) << qPrintable(text.out);
    }
}

TEST(CliMosaic, DuplicateShapeSizesCountOnceAndCostAgrees)
{
    ScopedHome home;
    // Two 1 x 2 shapes and two 2 x 2 shapes (one turned) with different costs.
    const QString table = writeTable(home, QStringLiteral("dup.xml"),
                                     {{"3005", 1, 1, 5}, {"A12", 1, 2, 9}, {"B12", 2, 1, 7},
                                      {"3003", 2, 2, 20}, {"X22", 2, 2, 11}, {"3001", 2, 4, 30}},
                                     100, {{200, 30, 20}, {20, 90, 170}, {240, 240, 240}});
    const QString picture = writePicture(home, QStringLiteral("p.png"), 160, 120);
    const QStringList args{QStringLiteral("mosaic"), picture, QStringLiteral("--table"), table, QStringLiteral("--studs"),
                           QStringLiteral("32"), QStringLiteral("--out"), home.file(QStringLiteral("out"))};
    const CliRun text = RunCli(args, home.path());
    ASSERT_EQ(text.code, 0) << qPrintable(text.err);
    // Duplicate sizes must be warned about on standard error while the run still succeeds.
    EXPECT_TRUE(text.err.contains(QStringLiteral("Two brick shapes have the same size ("))) << qPrintable(text.err);
    EXPECT_FALSE(text.err.contains(QLatin1Char('\r'))) << "message lines end in line feeds on a terminal";
    // No line may end in whitespace followed by a negative number, so no count or amount in the
    // text output is printed below zero.
    EXPECT_FALSE(text.out.contains(QRegularExpression(QStringLiteral("\\s-\\d+\\n")))) << qPrintable(text.out);

    const CliRun json = RunCli(args + QStringList{QStringLiteral("--json"), QStringLiteral("-")}, home.path());
    ASSERT_EQ(json.code, 0) << qPrintable(json.err);
    const QJsonObject r = report(json);
    // The costs mirror the table written above, so the report's counts can be priced independently
    // of the program.
    const QHash<QString, int> cost{{QStringLiteral("3005"), 5}, {QStringLiteral("A12"), 9}, {QStringLiteral("B12"), 7},
                                   {QStringLiteral("3003"), 20}, {QStringLiteral("X22"), 11}, {QStringLiteral("3001"), 30}};
    long long units = 0;
    for (const QJsonValue &v : r.value(QStringLiteral("counts")).toArray()) {
        const QJsonObject line = v.toObject();
        EXPECT_GT(line.value(QStringLiteral("count")).toInt(), 0);
        // The shadowed shapes must never show up in the parts list, and every listed count must be
        // positive.
        EXPECT_NE(line.value(QStringLiteral("shapeId")).toString(), QStringLiteral("A12")) << "shadowed by B12";
        EXPECT_NE(line.value(QStringLiteral("shapeId")).toString(), QStringLiteral("3003")) << "shadowed by X22";
        units += static_cast<long long>(line.value(QStringLiteral("count")).toInt())
                 * cost.value(line.value(QStringLiteral("shapeId")).toString());
    }
    const QJsonObject total = r.value(QStringLiteral("totalCost")).toObject();
    // The report's total units must equal the sum of count times cost computed here.
    EXPECT_EQ(total.value(QStringLiteral("units")).toInteger(), units);
    // The printed cost, the cost line and the report agree.
    EXPECT_TRUE(text.out.contains(QStringLiteral("(%1 cost units").arg(units))) << qPrintable(text.out);
    // With a unity of 100, units are divided by 100 and printed with no decimals in a field at
    // least 3 wide: 12345 units gives "123".
    EXPECT_TRUE(text.out.contains(QStringLiteral("Est. cost: %1 EUR").arg(units / 100.0, 3, 'f', 0)))
        << qPrintable(text.out);
    EXPECT_EQ(ReportSchemaProblems(json.out), QString());
}

TEST(CliMosaic, UnityBelowOneIsReportedAsOne)
{
    // A unity of 0 and a negative unity must both run and be reported as 1.
    for (const int unity : {0, -5}) {
        ScopedHome home;
        const QString table = writeTable(home, QStringLiteral("u.xml"), {{"3005", 1, 1, 5}}, unity,
                                         {{200, 30, 20}, {20, 90, 170}});
        const CliRun run = RunCli({QStringLiteral("mosaic"), writePicture(home, QStringLiteral("p.png"), 80, 60),
                                   QStringLiteral("--table"), table, QStringLiteral("--studs"), QStringLiteral("16"),
                                   QStringLiteral("--out"), home.file(QStringLiteral("out")), QStringLiteral("--json"),
                                   QStringLiteral("-")},
                                  home.path());
        ASSERT_EQ(run.code, 0) << qPrintable(run.err);
        EXPECT_EQ(report(run).value(QStringLiteral("table")).toObject().value(QStringLiteral("unity")).toInt(), 1);
        EXPECT_EQ(ReportSchemaProblems(run.out), QString());
    }
}
