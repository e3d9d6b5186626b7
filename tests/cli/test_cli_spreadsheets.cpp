// tegulor-cli mosaic --xls --xlsx: both workbooks beside the result image,
// named in the report, with the parts totals of the report as the Python
// readers and LibreOffice see them; bad option values refused.
#include "support/clirun.h"
#include "support/realreaders.h"
#include "support/testhome.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tegulor::test;

namespace {

// Returns the cells of the first sheet in the JSON that ReadWorkbook gives, keyed by references
// such as "B8". A workbook with no sheets yields an empty object.
QJsonObject partsCells(const QString &workbook)
{
    const QJsonArray sheets = ReadWorkbook(workbook)[QStringLiteral("sheets")].toArray();
    return sheets.isEmpty() ? QJsonObject() : sheets.first().toObject()[QStringLiteral("cells")].toObject();
}

double cellValue(const QJsonObject &cells, const QString &ref)
{
    return cells[ref].toObject()[QStringLiteral("value")].toDouble(-1);
}

} // namespace

TEST(CliSpreadsheets, MosaicWritesBothWorkbooksWithTheReportsTotals)
{
    ScopedHome home;
    const QString out = home.file(QStringLiteral("out"));
    const QString report = home.file(QStringLiteral("r.json"));
    const CliRun run = RunCli({QStringLiteral("mosaic"), TestData(QStringLiteral("pictures/astronaut.png")),
                               QStringLiteral("--studs"), QStringLiteral("24"), QStringLiteral("--out"), out,
                               QStringLiteral("--json"), report, QStringLiteral("--xls"), QStringLiteral("--xlsx")},
                              home.path());
    ASSERT_EQ(run.code, 0) << qPrintable(run.err);
    const QJsonObject json = QJsonDocument::fromJson(ReadAll(report)).object();
    // The parts total is the sum of the count of every colour listed in the report.
    double parts = 0;
    for (const QJsonValue &count : json[QStringLiteral("counts")].toArray())
        parts += count.toObject()[QStringLiteral("count")].toDouble();
    ASSERT_GT(parts, 0);
    // With n colours used, the xls total sits in B at row n + 3 and the xlsx total at row n + 4;
    // for example, n = 5 gives B8 and B9.
    const int n = json[QStringLiteral("usedColourCount")].toInt();
    ASSERT_GT(n, 0);
    QStringList files;
    for (const QJsonValue &file : json[QStringLiteral("files")].toArray())
        files << QFileInfo(file.toString()).fileName();
    EXPECT_TRUE(files.contains(QStringLiteral("astronaut_Result.xls"))) << qPrintable(files.join(u' '));
    EXPECT_TRUE(files.contains(QStringLiteral("astronaut_Result.xlsx")));

    const QString xls = out + QStringLiteral("/astronaut_Result.xls");
    const QString xlsx = out + QStringLiteral("/astronaut_Result.xlsx");
    EXPECT_EQ(cellValue(partsCells(xls), QStringLiteral("B%1").arg(n + 3)), parts);
    // The xlsx cell holds a formula rather than a number, so it is read as text; n = 5 expects it
    // to start with "=SUM(D9:".
    const QString total = partsCells(xlsx)[QStringLiteral("B%1").arg(n + 4)].toObject()[QStringLiteral("value")].toString();
    EXPECT_TRUE(total.startsWith(QStringLiteral("=SUM(D%1:").arg(n + 4))) << qPrintable(total);
    // LibreOffice computes the same number of parts from the formulas.
    QString error;
    // LibreOffice's CSV rows are zero-based, so rows[n + 2] is sheet row n + 3, and value(1) is
    // column B: the same cell as the xls check above.
    const QList<QStringList> rows = LibreOfficeCsv(xls, home.path(), &error);
    ASSERT_GT(rows.size(), n + 3) << qPrintable(error);
    EXPECT_EQ(rows[n + 2].value(1).toDouble(), parts);
}

TEST(CliSpreadsheets, BadSpreadsheetOptionsAreRefused)
{
    ScopedHome home;
    // Each pair is an invalid value for one spreadsheet option. The error must name that option,
    // and no workbook may be left in the output folder.
    for (const QStringList &bad : {QStringList{QStringLiteral("--xls-edges"), QStringLiteral("zz0000")},
                                   QStringList{QStringLiteral("--xlsx-text"), QStringLiteral("colour")}}) {
        const CliRun run = RunCli(QStringList{QStringLiteral("mosaic"), TestData(QStringLiteral("pictures/astronaut.png")),
                                              QStringLiteral("--out"), home.file(QStringLiteral("o")), QStringLiteral("--xlsx")}
                                      + bad,
                                  home.path());
        EXPECT_EQ(run.code, 1) << qPrintable(bad.join(u' '));
        EXPECT_TRUE(run.err.contains(bad.first())) << qPrintable(run.err);
        EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("o/astronaut_Result.xlsx"))));
    }
}
