// The wanted list: rows from the parts (single bricks and round-plate
// combinations), remarks kept over a refill, edits written, escaping, the
// schema, and a save that cannot happen.
#include "bricklink/bricklinkcatalogue.h"
#include "bricklinkfixture.h"
#include "core/errorlog.h"
#include "output/wantedlist.h"
#include "support/testhome.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Writes the fixture files into the temporary folder and loads them. The caller keeps the
// QTemporaryDir, so the folder lasts for the whole test.
BrickLinkData FixtureData(const QTemporaryDir &dir)
{
    WriteFixtureFolder(dir.path());
    return LoadBrickLinkCatalogue(dir.path()).data;
}

// Runs xmllint with standard output and error merged. It returns -1 if the process does not finish
// within QProcess's default wait, and otherwise its exit code; the output is only collected when a
// string to put it in is given.
int Lint(const QStringList &arguments, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), arguments);
    if (!p.waitForFinished())
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitCode();
}

QString Schema()
{
    // The schema path is fixed when the program is compiled, by joining the string literal
    // TEGULOR_SOURCE_DATA_DIR with the relative path.
    return QStringLiteral(TEGULOR_SOURCE_DATA_DIR "/../docs/wanted-list.xsd");
}

// A table of the given colours (each with a combination picture name at
// 1 x 1) and one 1 x 1 shape.
BrickLibrary ComboTable(const QStringList &pictureNames)
{
    // Builds a table with one shape and one colour per picture name. Colour c gets the number c +
    // 1 and the name as its picture at 1 x 1.
    BrickLibrary lib;
    lib.KindName = QStringLiteral("Lego");
    lib.resize(1, static_cast<int>(pictureNames.size()));
    lib.shapes[0] = BrickShape{QStringLiteral("3024"), 1, 1, true};
    for (int c = 0; c < pictureNames.size(); ++c) {
        lib.colours[static_cast<std::size_t>(c)].Number = c + 1;
        lib.setPictureFile(c, 1, 1, pictureNames[c]);
    }
    return lib;
}

} // namespace

TEST(WantedList, RowsOfSingleBricks)
{
    QTemporaryDir dir;
    const BrickLinkData data = FixtureData(dir);
    struct Case {
        const char *name;
        WantedPart part;
        QString maxPrice;
        QString lots;
    };
    // In the fixture, 3001 in colour 11 has the price row that gives "0.1286" and 3 lots. 3003 in
    // colour 5 has no row, so both fields stay empty, but the row is still made.
    const std::vector<Case> cases = {
        {"3001 in colour 11 twenty times", {QStringLiteral("3001"), 11, 20}, QStringLiteral("0.1286"), QStringLiteral("3")},
        {"no price row for that part and colour", {QStringLiteral("3003"), 5, 4}, QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One wanted part in must give exactly one row out.
        const std::vector<WantedListRow> rows = WantedRows({c.part}, data);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].PartId, c.part.PartId);
        EXPECT_EQ(rows[0].ColorId, QString::number(c.part.ColorNumber));
        EXPECT_EQ(rows[0].Amount, c.part.Amount);
        EXPECT_EQ(rows[0].MinQty, QString::number(c.part.Amount));
        EXPECT_EQ(rows[0].MaxPrice, c.maxPrice);
        EXPECT_EQ(rows[0].PriceGuide[0], c.lots);
        // Condition and Notify are always "N" here, whatever the part.
        EXPECT_EQ(rows[0].Condition, QStringLiteral("N"));
        EXPECT_EQ(rows[0].Notify, QStringLiteral("N"));
    }

    // Shapes first, then colours, in table order; unplaced entries make no row.
    BrickLibrary lib;
    lib.resize(2, 2);
    lib.shapes[0].Id = QStringLiteral("3001");
    lib.shapes[1].Id = QStringLiteral("3003");
    lib.colours[0].Number = 11;
    lib.colours[1].Number = 1;
    // The callback gives the count for each (shape, colour). Shape 0 gets 0 and makes no row;
    // shape 1 gets c + 1, so it gives 3003 in colour 11 once and in colour 1 twice.
    const auto parts = SingleWantedParts(lib, [](int s, int c) { return s == 0 ? 0 : c + 1; });
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].PartId, QStringLiteral("3003"));
    EXPECT_EQ(parts[0].ColorNumber, 11);
    EXPECT_EQ(parts[1].ColorNumber, 1);
    EXPECT_EQ(parts[1].Amount, 2);
}

TEST(WantedList, CombinationsSplitIntoPlatesOrMakeNoList)
{
    QTemporaryDir dir;
    const BrickLinkData data = FixtureData(dir);
    // White+Red on White twice: the square plates add up in one row.
    const BrickLibrary shared = ComboTable({QStringLiteral("Combos/White+Red_1+5_Combo.bmp"),
                                            QStringLiteral("White+Black_1+11_Combo.bmp")});
    // A combination name gives the square plate 3024 in the first colour number and the round
    // plate 4073 in the second. With 3 of White+Red and 4 of White+Black, the White square plates
    // add up to 3 + 4 = 7 in one row, followed by round Red and round Black.
    const auto parts = ComboWantedParts(shared, data, [](int c) { return c == 0 ? 3 : 4; });
    ASSERT_TRUE(parts.has_value());
    ASSERT_EQ(parts->size(), 3u);
    EXPECT_EQ((*parts)[0].PartId, QStringLiteral("3024"));
    EXPECT_EQ((*parts)[0].ColorNumber, 1);
    EXPECT_EQ((*parts)[0].Amount, 7);
    EXPECT_EQ((*parts)[1].PartId, QStringLiteral("4073"));
    EXPECT_EQ((*parts)[1].ColorNumber, 5);
    EXPECT_EQ((*parts)[2].ColorNumber, 11);

    // The bad names are: one with no numbers, one with a number that is not a number, and one
    // whose colour number is not in the data. Any one bad picture name voids the whole list, even
    // with a valid first colour.
    for (const char *bad : {"WhiteRed.bmp", "White+Red_x+5_Combo.bmp", "White+Red_1+999_Combo.bmp"}) {
        const BrickLibrary lib = ComboTable({QStringLiteral("White+Red_1+5_Combo.bmp"), QString::fromLatin1(bad)});
        EXPECT_FALSE(ComboWantedParts(lib, data, [](int) { return 1; }).has_value()) << bad;
    }
}

TEST(WantedList, RemarksSurviveARefillAndEditsAreWritten)
{
    QTemporaryDir dir;
    const BrickLinkData data = FixtureData(dir);
    // The two parts are 3001 in colour 1, five times, and 3003 in colour 11, twice.
    const std::vector<WantedPart> parts = {{QStringLiteral("3001"), 1, 5}, {QStringLiteral("3003"), 11, 2}};
    std::vector<WantedListRow> rows = WantedRows(parts, data);
    rows[1].Remarks = QStringLiteral("for the sky");
    rows[0].MaxPrice = QStringLiteral("0.5");
    rows[0].MinQty = QStringLiteral("9");
    // The refill keeps the remarks from the old rows but takes the prices from the fresh rows, so
    // the edited 0.5 goes back to the data price.
    rows = RefillWantedRows(rows, WantedRows(parts, data));
    EXPECT_EQ(rows[1].Remarks, QStringLiteral("for the sky"));
    EXPECT_EQ(rows[0].MaxPrice, QStringLiteral("0.1305")) << "a refill takes the prices again";
    // The edits are made again after the refill, so the written file can be checked for them.
    rows[0].MaxPrice = QStringLiteral("0.5");
    rows[0].MinQty = QStringLiteral("9");

    const QString path = dir.filePath(QStringLiteral("list.xml"));
    ASSERT_TRUE(WriteWantedList(rows, path));
    QString out;
    // The file must validate against the schema. On failure, xmllint's messages are printed with
    // the test output.
    EXPECT_EQ(Lint({QStringLiteral("--noout"), QStringLiteral("--schema"), Schema(), path}, &out), 0) << qPrintable(out);
    // The XPath joins item 1's MAXPRICE, item 1's MINQTY and item 2's REMARKS with '|', so one
    // string shows all three written values.
    Lint({QStringLiteral("--xpath"), QStringLiteral("concat(//ITEM[1]/MAXPRICE,'|',//ITEM[1]/MINQTY,'|',//ITEM[2]/REMARKS)"), path}, &out);
    EXPECT_EQ(out.trimmed(), QStringLiteral("0.5|9|for the sky"));
}

TEST(WantedList, FileLayoutAndEscaping)
{
    WantedListRow row;
    row.PartId = QStringLiteral("3001");
    row.ColorId = QStringLiteral("11");
    row.MinQty = QStringLiteral("20");
    // The remarks hold &, <, > and quotes. Reading them back through XPath string() shows that the
    // escaping gives the same text again.
    row.Remarks = QStringLiteral("Tom & Jerry <2x4> \"red\" M&M");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xml"));
    ASSERT_TRUE(WriteWantedList({row}, path));
    const QByteArray bytes = ReadAll(path);
    // The file uses CRLF line endings and indents of two spaces per level. An empty MaxPrice is
    // written as a self-closing element.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<INVENTORY>\r\n  <ITEM>\r\n"
                                 "    <ITEMTYPE>P</ITEMTYPE>\r\n    <ITEMID>3001</ITEMID>\r\n    <COLOR>11</COLOR>\r\n"
                                 "    <MAXPRICE/>\r\n"))
        << bytes.constData();
    QString out;
    EXPECT_EQ(Lint({QStringLiteral("--noout"), QStringLiteral("--schema"), Schema(), path}, &out), 0) << qPrintable(out);
    Lint({QStringLiteral("--xpath"), QStringLiteral("string(//REMARKS)"), path}, &out);
    EXPECT_EQ(out.trimmed(), row.Remarks);
    // Element order is fixed.
    Lint({QStringLiteral("--xpath"), QStringLiteral("count(//ITEM/*[6][self::CONDITION])"), path}, &out);
    EXPECT_EQ(out.trimmed(), QStringLiteral("1"));
}

TEST(WantedList, ASaveThatCannotHappenLogsE012AndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString results = dir.filePath(QStringLiteral("results"));
    // A plain file named "results" sits where the folder should be, so no file can be created
    // inside it.
    ASSERT_TRUE(WriteAll(results, "a file where the results folder should be"));
    // The log is cleared first, so any E012 line found below comes from this save.
    ErrorLog::instance().reset();
    QString error;
    EXPECT_FALSE(WriteWantedList({WantedListRow{}}, results + QStringLiteral("/Bricklink_Want_List.xml"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ErrorLog::instance().lines().contains(QStringLiteral("Error E012")));
    // The failed save must leave the blocking file's bytes as they were.
    EXPECT_EQ(ReadAll(results), QByteArray("a file where the results folder should be"));
}
