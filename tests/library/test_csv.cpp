// The CSV form of a colour table: its layout, round trips of every shipped
// table, edits that reach the table file, and files that are refused.
#include "librarytestutil.h"
#include "support/testhome.h"

#include "core/errorlog.h"
#include "core/shippeddata.h"
#include "library/datasetwriter.h"
#include "library/emergencytable.h"
#include "library/tablecsv.h"
#include "library/tableeditcommands.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// One fixed write context for every comparison, so two written texts differ only where the
// libraries do.
const TableWriteContext kContext{QStringLiteral("/bricks"), QStringLiteral("1.6.11.24"), QString()};

// The library's full table text, used as a snapshot: equal texts mean equal tables.
QString written(const BrickLibrary &library)
{
    return BuildLegoTableText(library, kContext);
}

// White, Light Gray and Red against the shapes A (1x1), B (1x2), C (2x2).
TTable threeByThree()
{
    // The colour numbers 1, 9, 5 are out of order, so the tests see numbers kept apart from
    // positions.
    TTable t = SimpleTable({{1, QStringLiteral("White"), 255, 255, 255},
                            {9, QStringLiteral("Light Gray"), 156, 156, 156},
                            {5, QStringLiteral("Red"), 179, 0, 6}},
                           {{1, 1}, {1, 2}, {2, 2}});
    t.stones[0].id = QStringLiteral("A");
    t.stones[1].id = QStringLiteral("B");
    t.stones[2].id = QStringLiteral("C");
    // Drops B's last entry, which is Red.
    t.stones[1].entries.pop_back(); // B is not offered in Red
    // C's entry for Light Gray gets cost 33 and amount 4, so one cell differs from the defaults.
    t.stones[2].entries[1].cost = 33;
    t.stones[2].entries[1].amount = 4;
    return t;
}

QStringList csvLines(const QByteArray &csv)
{
    // The text ends in CR LF, so the split leaves one empty last element, checked and removed
    // here.
    QStringList lines = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()); // the last line ends in CR LF too
    return lines;
}

TEST(TableCsv, WritesTheMatrixLayout)
{
    Loader l;
    l.load(TableXml(threeByThree()));
    const QStringList lines = csvLines(BuildTableCsv(l.library, QStringLiteral("my table.xml")));
    // Eleven lines: four header lines, three shape rows (ID, width, height), the column header and
    // one line per colour.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("Dataset,my table.xml"));
    EXPECT_EQ(lines[1], QStringLiteral("Multiplier,100"));
    EXPECT_EQ(lines[2], QStringLiteral("Colours,3"));
    EXPECT_EQ(lines[3], QStringLiteral("Bricks,3"));
    // The shape IDs appear twice, once for the cost block and once for the amount block, and an
    // empty column comes before each block.
    EXPECT_EQ(lines[4], QStringLiteral(",,,,BrickID,,A,B,C,,A,B,C"));
    EXPECT_EQ(lines[5], QStringLiteral(",,,,,,1,1,2,,1,1,2"));
    EXPECT_EQ(lines[6], QStringLiteral(",,,,,,1,2,2,,1,2,2"));
    EXPECT_EQ(lines[7], QStringLiteral("ID,Name,R,G,B,,Cost,,,,Amount"));
    // Default entries show cost 10 and amount 0.
    EXPECT_EQ(lines[8], QStringLiteral("1,White,255,255,255,,10,10,10,,0,0,0"));
    EXPECT_EQ(lines[9], QStringLiteral("9,Light Gray,156,156,156,,10,10,33,,0,0,4"));
    // Not offered: written as 0 and 0.
    EXPECT_EQ(lines[10], QStringLiteral("5,Red,179,0,6,,10,0,10,,0,0,0"));
}

TEST(TableCsv, QuotesOnlyWhatNeedsIt)
{
    // A field is quoted for a comma, a quote, a line break or a leading or trailing space, and an
    // inner quote is doubled. The empty string stays empty.
    const struct {
        QString value;
        QString field;
    } cases[] = {
        {QStringLiteral("Light Gray"), QStringLiteral("Light Gray")},
        {QStringLiteral("1 x 1"), QStringLiteral("1 x 1")},
        {QStringLiteral("Red, dark"), QStringLiteral("\"Red, dark\"")},
        {QStringLiteral("12\" plate"), QStringLiteral("\"12\"\" plate\"")},
        {QStringLiteral("Dark Bluish\nGray"), QStringLiteral("\"Dark Bluish\nGray\"")},
        {QStringLiteral(" padded "), QStringLiteral("\" padded \"")},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CsvField(c.value), c.field);
        // Putting the field between x and y checks that the parser gives back exactly three
        // fields, with the value unchanged.
        const auto parsed = ParseCsv((QStringLiteral("x,") + CsvField(c.value) + QStringLiteral(",y\r\n")).toUtf8());
        ASSERT_TRUE(parsed);
        ASSERT_EQ(parsed->size(), 1u);
        EXPECT_EQ(parsed->front(), (QStringList{QStringLiteral("x"), c.value, QStringLiteral("y")}));
    }
}

TEST(TableCsv, ParserTakesBomLfAndRejectsBrokenQuotes)
{
    // The BOM is skipped, a bare LF ends a line, a quoted CR LF stays in the field, and trailing
    // commas give empty fields.
    auto parsed = ParseCsv("\xEF\xBB\xBF" "a,b\n\"c\r\nd\",e,,\n");
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 2u);
    EXPECT_EQ((*parsed)[0], (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ((*parsed)[1], (QStringList{QStringLiteral("c\r\nd"), QStringLiteral("e"), QString(), QString()}));

    // The broken inputs are a quote never closed, a quote inside an unquoted field, text after a
    // closing quote, and bytes that are not UTF-8.
    const char *broken[] = {"a,\"b\nc", "a,b\"c\",d", "a,\"b\"c,d", "\xFF\xFE"};
    for (const char *text : broken) {
        QString error;
        EXPECT_FALSE(ParseCsv(QByteArray(text), &error)) << text;
        EXPECT_FALSE(error.isEmpty());
    }
}

// Every shipped table and the emergency table (with its colour name over two
// lines) come back from their CSV as the same table.
TEST(TableCsv, EveryShippedTableRoundTrips)
{
    std::vector<std::pair<QString, QByteArray>> tables;
    for (const QString &name : QDir(ShippedFile(QStringLiteral("tables"))).entryList({QStringLiteral("*.xml")}))
        tables.emplace_back(name, ReadAll(ShippedFile(QStringLiteral("tables/") + name)));
    tables.emplace_back(QStringLiteral("EmergencySet.xml"), EmergencyTableBytes());
    ASSERT_GE(tables.size(), 6u);
    for (const auto &[name, xml] : tables) {
        SCOPED_TRACE(qPrintable(name));
        // Two loaders read the same XML: original stays as the reference while target takes the
        // import.
        Loader original;
        original.load(xml);
        const QByteArray csv = BuildTableCsv(original.library, name);
        Loader target;
        target.load(xml);
        const CsvImport r = ImportTableCsv(csv, target.library, name, target.texts, target.dialogs);
        ASSERT_TRUE(r.ok()) << qPrintable(r.reason);
        // kept lists the values that kept the table's value, so an empty list means every CSV
        // value was accepted.
        EXPECT_TRUE(r.kept.isEmpty()) << qPrintable(r.kept.join(QLatin1Char('\n')));
        // Needed before writing: the entry texts hold the old values until they are rebuilt.
        target.library.buildEntryTexts();
        EXPECT_EQ(written(target.library), written(original.library));
        // The same file read by Python's csv module: one row per line, the
        // names as the table has them.
        if (name == QLatin1String("EmergencySet.xml")) {
            ScopedHome home;
            const QString path = home.file(QStringLiteral("e.csv"));
            ASSERT_TRUE(WriteAll(path, csv));
            QProcess py;
            // Rows 0 to 7 are header rows, so 24 rows mean 16 colours and row 10 is the third
            // colour. Each row's 17 fields are the six leading columns, 5 costs, a gap and 5
            // amounts.
            py.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                                     "print(len(rows)); print(repr(rows[10][1])); print(len(rows[8]))"),
                      path});
            ASSERT_TRUE(py.waitForFinished(30000));
            EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()),
                      QStringLiteral("24\n'Dark Bluish\\nGray'\n17\n"));
        }
    }
}

TEST(TableCsv, ACostChangedInTheCsvReachesTheFile)
{
    Loader l;
    l.load(TableXml(threeByThree()));
    QString csv = QString::fromUtf8(BuildTableCsv(l.library, QStringLiteral("t.xml")));
    // Changes Light Gray's cost for shape C from 33 to 47. entry(2, 1) is shape C, colour index 1.
    csv.replace(QStringLiteral("9,Light Gray,156,156,156,,10,10,33,"), QStringLiteral("9,Light Gray,156,156,156,,10,10,47,"));
    const CsvImport r = ImportTableCsv(csv.toUtf8(), l.library, QStringLiteral("t.xml"), l.texts, l.dialogs);
    ASSERT_TRUE(r.ok()) << qPrintable(r.reason);
    EXPECT_EQ(l.library.entry(2, 1).Cost, 47);
    // The entry texts still hold the old cost until they are rebuilt.
    EXPECT_TRUE(written(l.library).contains(QStringLiteral("<cost>33</cost>")));
    l.library.buildEntryTexts();
    EXPECT_TRUE(written(l.library).contains(QStringLiteral("<cost>47</cost>")));
    EXPECT_FALSE(written(l.library).contains(QStringLiteral("<cost>33</cost>")));
    EXPECT_EQ(l.library.colours[1].Name, QStringLiteral("Light Gray"));
}

TEST(TableCsv, AnotherTablesCsvIsRefusedWithTheWarning)
{
    Loader l;
    l.load(TableXml(threeByThree()));
    const QString before = written(l.library);
    QByteArray csv = BuildTableCsv(l.library, QStringLiteral("other table.xml"));
    // A CSV naming another table, with a colour renamed, is refused: the warning is texts 165 to
    // 167 with the found name, and the table's text stays the same.
    csv.replace("Light Gray", "Silver");
    const CsvImport r = ImportTableCsv(csv, l.library, QStringLiteral("t.xml"), l.texts, l.dialogs);
    EXPECT_EQ(r.status, CsvImportStatus::OtherTable);
    EXPECT_EQ(r.foundName, QStringLiteral("other table.xml"));
    EXPECT_EQ(l.dialogs.texts(), QStringList{QStringLiteral("T165\rT166 (\"other table.xml\") T167")});
    EXPECT_EQ(written(l.library), before);
}

// Files that do not fit are refused whole; values the table would not accept
// keep the table's value.
TEST(TableCsv, BadFilesAndValues)
{
    Loader base;
    base.load(TableXml(threeByThree()));
    const QString good = QString::fromUtf8(BuildTableCsv(base.library, QStringLiteral("t.xml")));
    // A whole colour line, used as the anchor for the line-level replacements.
    const QString white = QStringLiteral("1,White,255,255,255,,10,10,10,,0,0,0\r\n");
    const struct {
        const char *what;
        QString from, to;
        bool refused;
        int keptCount;
    } cases[] = {
        {"extra colour", QStringLiteral("Colours,3"), QStringLiteral("Colours,4"), true, 0},
        {"extra colour line", white, white + QStringLiteral("2,Tan,222,198,156,,1,1,1,,0,0,0\r\n"), true, 0},
        {"extra shape column", QStringLiteral(",,,,BrickID,,A,B,C,,A,B,C"), QStringLiteral(",,,,BrickID,,A,B,C,,A,B,C,D"), true, 0},
        {"extra shape count", QStringLiteral("Bricks,3"), QStringLiteral("Bricks,4"), true, 0},
        {"short line", white, QStringLiteral("1,White,255,255,255,,10,10,10,,0,0\r\n"), true, 0},
        {"missing line", white, QString(), true, 0},
        {"not a table csv", QStringLiteral("Multiplier,100"), QStringLiteral("Unity,100"), true, 0},
        {"open quote", QStringLiteral("Light Gray"), QStringLiteral("\"Light Gray"), true, 0},
        {"text as cost", white, QStringLiteral("1,White,255,255,255,,ten,10,10,,0,0,0\r\n"), false, 1},
        {"256 as red", white, QStringLiteral("1,White,256,255,255,,10,10,10,,0,0,0\r\n"), false, 1},
        {"-1 as amount", white, QStringLiteral("1,White,255,255,255,,10,10,10,,-1,0,0\r\n"), false, 1},
        {"-1 as number and empty name", white, QStringLiteral("-1,,255,255,255,,10,10,10,,0,0,0\r\n"), false, 2},
        {"unity 0", QStringLiteral("Multiplier,100"), QStringLiteral("Multiplier,0"), false, 1},
        {"width 65", QStringLiteral(",,,,,,1,1,2,"), QStringLiteral(",,,,,,65,1,2,"), false, 1},
        {"padded rows and LF", QStringLiteral("\r\n"), QStringLiteral(",,,,\n"), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Loader l;
        l.load(TableXml(threeByThree()));
        const QString before = written(l.library);
        QString csv = good;
        // replace changes every match: all line ends in the LF case, but only White's line for the
        // line anchors.
        csv.replace(c.from, c.to);
        const CsvImport r = ImportTableCsv(csv.toUtf8(), l.library, QStringLiteral("t.xml"), l.texts, l.dialogs);
        EXPECT_EQ(r.status, c.refused ? CsvImportStatus::Refused : CsvImportStatus::Imported) << qPrintable(r.reason);
        if (c.refused)
            EXPECT_FALSE(r.reason.isEmpty());
        EXPECT_EQ(r.kept.size(), c.keptCount) << qPrintable(r.kept.join(QLatin1Char('\n')));
        l.library.buildEntryTexts();
        // In every case the table comes out unchanged: refused files change nothing, and bad
        // values keep the table's value.
        EXPECT_EQ(written(l.library), before);
    }
}

TEST(TableCsv, FileCommandsReportAndFailSafely)
{
    ScopedHome home;
    Loader l;
    l.load(TableXml(threeByThree()));
    const QString table = home.file(QStringLiteral("t.xml"));
    // The CSV sits beside the table, with .csv in place of .xml.
    const QString csv = CsvPathFor(table);
    EXPECT_EQ(csv, home.file(QStringLiteral("t.csv")));
    ASSERT_TRUE(ExportTableCsv(l.library, table, csv, l.texts, l.dialogs));
    // A successful export shows text 450, then CR and the CSV's path.
    EXPECT_EQ(l.dialogs.texts(), QStringList{QStringLiteral("T450\r") + csv});

    // A target that cannot be written: logged, no message, the old file whole.
    ErrorLog::instance().reset();
    l.dialogs.clear();
    // "plain" is a file, so plain/t.csv cannot be made: E028 is logged and no dialog is shown.
    ASSERT_TRUE(WriteAll(home.file(QStringLiteral("plain")), "x"));
    EXPECT_FALSE(ExportTableCsv(l.library, table, home.file(QStringLiteral("plain/t.csv")), l.texts, l.dialogs));
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E028")});
    EXPECT_TRUE(l.dialogs.texts().isEmpty());
    // A target held by something else (here a folder of that name): 281.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("held.csv")));
    EXPECT_FALSE(ExportTableCsv(l.library, table, home.file(QStringLiteral("held.csv")), l.texts, l.dialogs));
    EXPECT_EQ(l.dialogs.texts(), QStringList{QStringLiteral("T281")});

    // Import: unreadable file 281; an import rebuilds the texts and marks
    // the editor not built.
    l.dialogs.clear();
    TableEditor editor;
    // The editor starts built. A failed import leaves it built, while a successful one marks it
    // not built.
    editor.build(l.library);
    EXPECT_FALSE(ImportTableCsvFile(home.file(QStringLiteral("none.csv")), l.library, table, l.texts, l.dialogs, &editor).ok());
    EXPECT_EQ(l.dialogs.texts(), QStringList{QStringLiteral("T281")});
    EXPECT_TRUE(editor.built());
    QByteArray edited = ReadAll(csv);
    // Changes Red's cost for shape A from 10 to 12. The new text "12" shows that the import
    // rebuilds the entry texts itself.
    edited.replace("5,Red,179,0,6,,10,0,10", "5,Red,179,0,6,,12,0,10");
    ASSERT_TRUE(WriteAll(csv, edited));
    l.dialogs.clear();
    ASSERT_TRUE(ImportTableCsvFile(csv, l.library, table, l.texts, l.dialogs, &editor).ok());
    EXPECT_FALSE(editor.built());
    EXPECT_EQ(l.library.entry(0, 2).CostText, QStringLiteral("12"));
    EXPECT_TRUE(l.dialogs.texts().isEmpty()) << qPrintable(l.dialogs.texts().join(QLatin1Char('\n')));
}

} // namespace
