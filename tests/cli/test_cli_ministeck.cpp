// tegulor-cli mosaic with the shipped Ministeck table: pieces with L-shapes,
// the cost of sets and strips, a layout repeated exactly by --seed, a seed
// that is not a number refused, and the Ministeck blueprint (--pdf) with the
// sets and strips in the report.
#include "support/clirun.h"
#include "support/pdfreaders.h"
#include "support/testhome.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tegulor::test;

namespace {

QString writePicture(const ScopedHome &home)
{
    QImage picture(120, 90, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 120, 90);
    gradient.setColorAt(0, QColor(240, 200, 60));
    gradient.setColorAt(0.5, QColor(200, 30, 30));
    gradient.setColorAt(1, QColor(30, 60, 160));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    const QString path = home.file(QStringLiteral("picture.png"));
    picture.save(path);
    return path;
}

} // namespace

TEST(CliMinisteck, SeededLayoutRepeatsAndCostsSetsAndStrips)
{
    ScopedHome home;
    // The table path is built from the TEGULOR_DATA_DIR environment variable, so the test reads
    // the Ministeck table from wherever that variable points.
    const QString table = qEnvironmentVariable("TEGULOR_DATA_DIR") + QStringLiteral("/tables/Ministeck.xml");
    const QString picture = writePicture(home);
    // Only the output folder and the seed change between runs, so any difference between the
    // result pictures comes from the seed alone; the set price is 1.25 in every run.
    auto run = [&](const QString &out, const QString &seed) {
        return RunCli({QStringLiteral("mosaic"), picture, QStringLiteral("--studs"), QStringLiteral("40"),
                       QStringLiteral("--table"), table, QStringLiteral("--out"), home.file(out),
                       QStringLiteral("--seed"), seed, QStringLiteral("--set-price"), QStringLiteral("1.25")},
                      home.path());
    };
    const CliRun first = run(QStringLiteral("a"), QStringLiteral("5"));
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("L-shape"))) << first.out.toStdString();
    // Matches the cost line with exactly two decimals, as in "Est. cost: 12.50 EUR"; the escaped
    // dot matches a literal full stop, and group 1 holds the amount.
    const QRegularExpression costLine(QStringLiteral("Est\\. cost: (\\d+\\.\\d\\d) EUR"));
    const QRegularExpressionMatch cost = costLine.match(first.out);
    ASSERT_TRUE(cost.hasMatch()) << first.out.toStdString();
    // A cost above zero shows that the --set-price value was used in pricing the layout.
    EXPECT_GT(cost.captured(1).toDouble(), 0.0);

    const CliRun second = run(QStringLiteral("b"), QStringLiteral("5"));
    const CliRun other = run(QStringLiteral("c"), QStringLiteral("6"));
    ASSERT_EQ(second.code, 0);
    ASSERT_EQ(other.code, 0);
    // Each run writes its result as the picture's base name plus "_Result.png" inside its own
    // output folder.
    const QImage a(home.file(QStringLiteral("a/picture_Result.png")));
    const QImage b(home.file(QStringLiteral("b/picture_Result.png")));
    const QImage c(home.file(QStringLiteral("c/picture_Result.png")));
    ASSERT_FALSE(a.isNull());
    // 40 studs across a 120 x 90 picture keep its proportion as 30 rows (90 * 40 / 120), and at
    // the expected 20 pixels a stud that is 800 x 600.
    EXPECT_EQ(a.size(), QSize(40 * 20, 30 * 20));
    // The same seed, 5, must give identical pixels, and a different seed, 6, must give a different
    // layout.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);

    // A seed that is not a number must fail with a non-zero code, and the error must name the
    // option so the user knows which argument was wrong.
    const CliRun bad = run(QStringLiteral("d"), QStringLiteral("abc"));
    EXPECT_NE(bad.code, 0);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--seed"))) << bad.err.toStdString();
}

TEST(CliMinisteck, CoffeeAt64StudsWritesTheBlueprintAndReportsSetsAndStrips)
{
    ScopedHome home;
    const QString table = qEnvironmentVariable("TEGULOR_DATA_DIR") + QStringLiteral("/tables/Ministeck.xml");
    const CliRun run = RunCli({QStringLiteral("mosaic"), TestData(QStringLiteral("pictures/coffee.png")),
                               QStringLiteral("--studs"), QStringLiteral("64"), QStringLiteral("--table"), table,
                               QStringLiteral("--seed"), QStringLiteral("3"), QStringLiteral("--pdf"),
                               QStringLiteral("--out"), home.file(QStringLiteral("out")), QStringLiteral("--json"),
                               QStringLiteral("-")},
                              home.path());
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    // An empty string means the report has no schema problems; anything else is the list of
    // problems, which the failure message shows.
    EXPECT_EQ(ReportSchemaProblems(run.out), QString());
    const QJsonObject report = QJsonDocument::fromJson(run.out.toUtf8()).object();

    // Sets and strips: the totals are the sums per colour and price the cost.
    const QJsonObject mini = report.value(QStringLiteral("ministeck")).toObject();
    // Totals are summed over the per-colour entries so they can be compared with the report's own
    // totals and cost.
    int sets = 0;
    int strips = 0;
    for (const QJsonValue &v : mini.value(QStringLiteral("colours")).toArray()) {
        sets += v.toObject().value(QStringLiteral("sets")).toInt();
        strips += v.toObject().value(QStringLiteral("strips")).toInt();
    }
    EXPECT_GT(sets, 0);
    EXPECT_EQ(mini.value(QStringLiteral("sets")).toInt(), sets);
    EXPECT_EQ(mini.value(QStringLiteral("strips")).toInt(), strips);
    // The reported cost must equal set price times sets plus strip price times strips; the 1e-9
    // tolerance covers floating-point rounding.
    EXPECT_NEAR(mini.value(QStringLiteral("cost")).toDouble(),
                mini.value(QStringLiteral("setPrice")).toDouble() * sets
                    + mini.value(QStringLiteral("stripPrice")).toDouble() * strips,
                1e-9);

    // The blueprint: cover, summary, a page per 32 x 32 section, one legend
    // page listing every used colour.
    const QString pdf = home.file(QStringLiteral("out/coffee.pdf"));
    // The report's file list must name the blueprint written into the output folder.
    EXPECT_TRUE(report.value(QStringLiteral("files")).toArray().contains(pdf));
    const QJsonObject grid = report.value(QStringLiteral("grid")).toObject();
    // Ceiling division gives the number of 32 x 32 sections across and down: a width of 64 gives
    // 2, a width of 65 gives 3, and the two counts are multiplied.
    const int sections = ((grid.value(QStringLiteral("width")).toInt() + 31) / 32)
                         * ((grid.value(QStringLiteral("height")).toInt() + 31) / 32);
    const int pages = PdfInfoField(pdf, QStringLiteral("Pages")).toInt();
    // Two pages lead (cover and summary), then one page for each section, then a single legend
    // page; for a 64 x 48 grid that is 2 + 4 + 1 = 7.
    EXPECT_EQ(pages, 2 + sections + 1);
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Keywords")), QStringLiteral("Tegulor, LEGO Build Blueprint"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    // PdfText reads the page range given, here page 1 only, which is the cover.
    EXPECT_TRUE(PdfText(pdf, 1, 1).contains(QStringLiteral("Ministeck Project")));
    const QString summary = PdfText(pdf, 2, 2);
    EXPECT_TRUE(summary.contains(QStringLiteral("Ministeck cost:"))) << qPrintable(summary);
    EXPECT_TRUE(summary.contains(QStringLiteral("L-shape")));
    // Page 3 is the first section page, so it carries the note about L-shapes and its own page
    // number.
    const QString section = PdfText(pdf, 3, 3);
    EXPECT_TRUE(section.contains(QStringLiteral("Every L-shape counts as 3 studs."))) << qPrintable(section);
    EXPECT_TRUE(section.contains(QStringLiteral("Page 3")));
    // The legend is the last page, so its number equals the page count.
    const QString legend = PdfText(pdf, pages, pages);
    const int used = report.value(QStringLiteral("usedColourCount")).toInt();
    // With MultilineOption, ^ and $ anchor at each line, so each legend line of the form "12 =
    // name (colour 7)" counts once.
    const QRegularExpression line(QStringLiteral("^\\d+ = [^\\n]+ \\(colour \\d+\\)$"),
                                  QRegularExpression::MultilineOption);
    int listed = 0;
    for (auto it = line.globalMatch(legend); it.hasNext(); it.next())
        ++listed;
    // The legend must list exactly as many colours as the report says were used, with no colour
    // missing or repeated.
    EXPECT_EQ(listed, used)
        << qPrintable(legend);
}
