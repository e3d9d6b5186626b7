// tegulor-cli table to-csv, from-csv, edit and new, run as a user runs them.
#include "librarytestutil.h"
#include "support/clirun.h"
#include "support/testhome.h"

#include "core/shippeddata.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Takes the arguments by value so "table" can be put in front of the caller's list, and runs the
// CLI with the scoped home as its home folder.
CliRun cli(const ScopedHome &home, QStringList arguments)
{
    arguments.prepend(QStringLiteral("table"));
    return RunCli(arguments, home.path());
}

// Resolves a table's name inside the shipped tables folder.
QString shipped(const QString &name)
{
    return ShippedFile(QStringLiteral("tables/") + name);
}

// Every shipped table comes back from its CSV as the bytes the unchanged
// table is written with.
TEST(TableEditorCli, EveryShippedTableRoundTripsThroughCsv)
{
    ScopedHome home;
    // Only the .xml files are listed, and the size check keeps an empty or missing folder from
    // letting the loop pass with nothing tested.
    const QStringList tables = QDir(ShippedFile(QStringLiteral("tables"))).entryList({QStringLiteral("*.xml")});
    ASSERT_GE(tables.size(), 5);
    for (const QString &name : tables) {
        SCOPED_TRACE(qPrintable(name));
        // The same three scratch paths are reused for every table, so each pass overwrites the
        // previous table's files.
        const QString csv = home.file(QStringLiteral("t.csv"));
        const QString back = home.file(QStringLiteral("back.xml"));
        const QString orig = home.file(QStringLiteral("orig.xml"));
        CliRun r = cli(home, {QStringLiteral("to-csv"), shipped(name), QStringLiteral("--out"), csv});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        r = cli(home, {QStringLiteral("from-csv"), shipped(name), csv, QStringLiteral("--out"), back});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        // The reference copy is also written by the tool (sorted by Original), so the comparison
        // covers only what the CSV round trip changes.
        r = cli(home, {QStringLiteral("sort"), shipped(name), QStringLiteral("--by"), QStringLiteral("Original"),
                       QStringLiteral("--out"), orig});
        ASSERT_EQ(r.code, 0) << qPrintable(r.err);
        EXPECT_EQ(XmlLint(back), 0);
        // Two empty outputs would compare equal, so emptiness is checked first.
        EXPECT_FALSE(ReadAll(back).isEmpty());
        EXPECT_EQ(ReadAll(back), ReadAll(orig));
    }
}

TEST(TableEditorCli, CsvBesideTheTableAndEditsReachTheFile)
{
    ScopedHome home;
    // The space in the name checks that both the CSV's file name and its Dataset row keep it
    // unchanged.
    const QString table = home.file(QStringLiteral("My bricks.xml"));
    ASSERT_TRUE(WriteAll(table, ReadAll(shipped(QStringLiteral("DUPLO.xml")))));
    // Without --out the CSV lands beside the table, with .csv in place of .xml.
    CliRun r = cli(home, {QStringLiteral("to-csv"), table});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    const QString csv = home.file(QStringLiteral("My bricks.csv"));
    QByteArray text = ReadAll(csv);
    // Rows end in CRLF, and the first row names the table by file name only, not its full path.
    ASSERT_TRUE(text.startsWith("Dataset,My bricks.xml\r\n")) << text.left(60).constData();

    // Edit the first colour's first cost; a value the table would reject is kept.
    QList<QByteArray> lines = text.split('\n');
    // Splitting on '\n' leaves each '\r' on its line; row 8 is taken as the first colour's row,
    // field 6 as its first cost and field 2 as a value the table refuses.
    QList<QByteArray> fields = lines[8].split(',');
    fields[6] = "777";
    fields[2] = "300";
    lines[8] = fields.join(',');
    // Joining on '\n' puts the file back with its CRLF endings, because each line still ends in
    // '\r'.
    ASSERT_TRUE(WriteAll(csv, lines.join('\n')));
    const QString out = home.file(QStringLiteral("out.xml"));
    r = cli(home, {QStringLiteral("from-csv"), table, csv, QStringLiteral("--out"), out});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // The refused value is named, in quotes, on stderr while the exit code stays 0; the good edit
    // is still applied.
    EXPECT_TRUE(r.err.contains(QStringLiteral("\"300\""))) << qPrintable(r.err);
    EXPECT_TRUE(ReadAll(out).contains("<cost>777</cost>"));
    // info must load the written table, which shows the output is a table the tool can read.
    r = cli(home, {QStringLiteral("info"), out});
    EXPECT_EQ(r.code, 0) << qPrintable(r.out + r.err);

    // Another table's CSV: refused, nothing written.
    const QString refused = home.file(QStringLiteral("refused.xml"));
    // The CSV's Dataset row names My bricks.xml, not DUPLO.xml, so from-csv exits with 1, names
    // the CSV's own table and creates no output file.
    r = cli(home, {QStringLiteral("from-csv"), shipped(QStringLiteral("DUPLO.xml")), csv, QStringLiteral("--out"), refused});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("My bricks.xml"))) << qPrintable(r.err);
    EXPECT_FALSE(QFileInfo::exists(refused));
}

TEST(TableEditorCli, EditSwitchesOffAndTypes)
{
    ScopedHome home;
    const QString table = shipped(QStringLiteral("LEGO bricks.xml"));
    const QString out = home.file(QStringLiteral("edited.xml"));
    // Colour numbers here are 1-based, since 0 is refused below. A zero cost is reported on stdout
    // and skipped, and the run still exits with 0.
    CliRun r = cli(home, {QStringLiteral("edit"), table, QStringLiteral("--out"), out, QStringLiteral("--colour-off"),
                          QStringLiteral("1"), QStringLiteral("--cost"), QStringLiteral("1:2=0"), QStringLiteral("--cost"),
                          QStringLiteral("2:2=55")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("The value for \"Cost\" cannot be zero"))) << qPrintable(r.out);
    EXPECT_EQ(XmlLint(out), 0);
    Loader original, edited;
    original.loadFile(table);
    ASSERT_TRUE(edited.loadFile(out).ok());
    // With colour 1 gone, the former second colour comes first; entry (0,0) reads 10 rather than
    // the refused 0, and entry (1,0) takes the 55.
    EXPECT_EQ(edited.library.ColourCount, original.library.ColourCount - 1);
    EXPECT_EQ(edited.library.colours[0].Name, original.library.colours[1].Name);
    EXPECT_EQ(edited.library.entry(0, 0).Cost, 10);
    EXPECT_EQ(edited.library.entry(1, 0).Cost, 55);

    const QString mini = home.file(QStringLiteral("mini.xml"));
    // --ministeck changes the table's kind; info then reports Ministeck with 5 shapes.
    r = cli(home, {QStringLiteral("edit"), table, QStringLiteral("--ministeck"), QStringLiteral("--out"), mini});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    r = cli(home, {QStringLiteral("info"), mini});
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nKind: Ministeck\n"))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nShapes: 5\n")));

    // Exit code 1 is for a value that is not a number; 2 is for a colour outside the table, colour
    // 0, or a spec such as "1-1=5" that has no colon.
    const struct {
        QStringList arguments;
        int code;
    } bad[] = {
        {{QStringLiteral("--cost"), QStringLiteral("1:1=abc")}, 1},
        {{QStringLiteral("--cost"), QStringLiteral("99:1=5")}, 2},
        {{QStringLiteral("--colour-off"), QStringLiteral("0")}, 2},
        {{QStringLiteral("--amount"), QStringLiteral("1-1=5")}, 2},
    };
    for (const auto &b : bad) {
        // Each failing run uses the same output path, and every one must leave it absent.
        const QString none = home.file(QStringLiteral("none.xml"));
        r = cli(home, QStringList{QStringLiteral("edit"), table, QStringLiteral("--out"), none} + b.arguments);
        EXPECT_EQ(r.code, b.code) << qPrintable(b.arguments.join(QLatin1Char(' ')) + r.err);
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(none));
    }
    // edit without --out exits with 2.
    r = cli(home, {QStringLiteral("edit"), table});
    EXPECT_EQ(r.code, 2);
}

TEST(TableEditorCli, NewTable)
{
    ScopedHome home;
    const QString out = home.file(QStringLiteral("new.xml"));
    // new with no CSV builds a default table of 2 colours and 2 shapes.
    CliRun r = cli(home, {QStringLiteral("new"), QStringLiteral("--out"), out});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    r = cli(home, {QStringLiteral("info"), out});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nColours: 2\nShapes: 2\n"))) << qPrintable(r.out);

    const QString grid = home.file(QStringLiteral("grid.csv"));
    // The header is Name,R,G,B and then one column per shape, so three rows and one 1x1 column
    // give 3 colours and 1 shape.
    ASSERT_TRUE(WriteAll(grid, "Name,R,G,B,1x1\nWhite,255,255,255,2\nBlack,20,20,20,3\nRed,200,0,0,2\n"));
    const QString beads = home.file(QStringLiteral("beads.xml"));
    r = cli(home, {QStringLiteral("new"), grid, QStringLiteral("--beads"), QStringLiteral("--out"), beads});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    r = cli(home, {QStringLiteral("info"), beads});
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nKind: Beads\n"))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nColours: 3\nShapes: 1\n")));

    const QString none = home.file(QStringLiteral("none.xml"));
    // --beads without a grid exits with 1, and the message mentions bead.
    r = cli(home, {QStringLiteral("new"), QStringLiteral("--beads"), QStringLiteral("--out"), none});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("bead"))) << qPrintable(r.err);
    // A colour component of 256 is out of range; the error names the value and nothing is written.
    ASSERT_TRUE(WriteAll(grid, "Name,R,G,B,1x1\nWhite,256,255,255,2\n"));
    r = cli(home, {QStringLiteral("new"), grid, QStringLiteral("--out"), none});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("256"))) << qPrintable(r.err);
    EXPECT_FALSE(QFileInfo::exists(none));
    // new with neither a grid nor --out exits with 2.
    r = cli(home, {QStringLiteral("new")});
    EXPECT_EQ(r.code, 2);
}

} // namespace
