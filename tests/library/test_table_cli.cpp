// tegulor-cli table info and table sort, run as a user runs them.
#include "librarytestutil.h"
#include "support/clirun.h"
#include "support/testhome.h"

#include "core/shippeddata.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Runs tegulor-cli with the arguments, using the scoped home's path, and returns its exit code and
// output.
CliRun cli(const ScopedHome &home, const QStringList &arguments)
{
    return RunCli(arguments, home.path());
}

// Full path of a table shipped under tables/.
QString table(const char *name)
{
    return ShippedFile(QStringLiteral("tables/") + QString::fromLatin1(name));
}

// Each shipped table must load with exit code 0, report its kind and report zero messages. The
// expected texts carry a newline on both sides, so they must be whole lines of the output.
TEST(TableCli, InfoPrintsKindAndCounts)
{
    ScopedHome home;
    const struct {
        const char *file;
        const char *kind;
    } cases[] = {{"LEGO bricks.xml", "Lego"}, {"LEGO plates.xml", "Plates"}, {"DUPLO.xml", "Duplo"},
                 {"Beads.xml", "Beads"}, {"Ministeck.xml", "Ministeck"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun r = cli(home, {QStringLiteral("table"), QStringLiteral("info"), table(c.file)});
        EXPECT_EQ(r.code, 0) << qPrintable(r.err);
        EXPECT_TRUE(r.out.contains(QStringLiteral("\nKind: %1\n").arg(QString::fromLatin1(c.kind)))) << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("\nMessages: 0\n")));
    }
    // For the brick table, the counts 46 and 11 must be on consecutive lines. Each shape is listed
    // indented as "ID: size".
    const CliRun r = cli(home, {QStringLiteral("table"), QStringLiteral("info"), table("LEGO bricks.xml")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nColours: 46\nShapes: 11\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n  3001: 2 x 4\n")));
}

// Both colours are pure white (255, 255, 255), so loading gives a warning pairing the two names.
// The expected count of 2 shows the report also holds a second message.
TEST(TableCli, InfoShowsTheMessagesOfTheLoad)
{
    ScopedHome home;
    TTable t = SimpleTable({{1, QStringLiteral("White"), 255, 255, 255}, {2, QStringLiteral("Snow"), 255, 255, 255}},
                           {{1, 2}, {2, 1}});
    const QString path = home.file(QStringLiteral("twins.xml"));
    ASSERT_TRUE(WriteAll(path, TableXml(t)));
    const CliRun r = cli(home, {QStringLiteral("table"), QStringLiteral("info"), path});
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nMessages: 2\n  Warning: "))) << qPrintable(r.out);
    EXPECT_TRUE(r.out.contains(QStringLiteral("White = Snow")));
    // The report is printed with plain newlines only, with no carriage returns.
    EXPECT_FALSE(r.out.contains(QLatin1Char('\r')));
}

// Three broken inputs: a dataset with an empty set, XML cut off inside a tag, and an empty file.
TEST(TableCli, BadInputFailsWithAMessage)
{
    ScopedHome home;
    const QString bad = home.file(QStringLiteral("bad.xml"));
    ASSERT_TRUE(WriteAll(bad, "<dataset><set/></dataset>"));
    const QString damaged = home.file(QStringLiteral("damaged.xml"));
    ASSERT_TRUE(WriteAll(damaged, "<dataset><set><color"));
    const QString empty = home.file(QStringLiteral("empty.xml"));
    ASSERT_TRUE(WriteAll(empty, ""));

    // Exit code 2 is for a command line that cannot be used: no file, an unknown option, sort
    // without --by or --out, or a --by value not accepted. Exit code 1 is for a well-formed
    // command whose file cannot be read or written.
    const struct {
        QStringList arguments;
        int code;
    } cases[] = {
        {{QStringLiteral("table"), QStringLiteral("info")}, 2},
        {{QStringLiteral("table"), QStringLiteral("info"), QStringLiteral("--bogus"), bad}, 2},
        {{QStringLiteral("table"), QStringLiteral("info"), home.file(QStringLiteral("missing.xml"))}, 1},
        {{QStringLiteral("table"), QStringLiteral("info"), bad}, 1},
        {{QStringLiteral("table"), QStringLiteral("info"), damaged}, 1},
        {{QStringLiteral("table"), QStringLiteral("info"), empty}, 1},
        {{QStringLiteral("table"), QStringLiteral("info"), home.path()}, 1},
        {{QStringLiteral("table"), QStringLiteral("sort"), table("DUPLO.xml"), QStringLiteral("--out"), home.file(QStringLiteral("o.xml"))}, 2},
        {{QStringLiteral("table"), QStringLiteral("sort"), table("DUPLO.xml"), QStringLiteral("--by"), QStringLiteral("hue"),
          QStringLiteral("--out"), home.file(QStringLiteral("o.xml"))},
         2},
        {{QStringLiteral("table"), QStringLiteral("sort"), table("DUPLO.xml"), QStringLiteral("--by"), QStringLiteral("Hue")}, 2},
        {{QStringLiteral("table"), QStringLiteral("sort"), bad, QStringLiteral("--by"), QStringLiteral("Hue"), QStringLiteral("--out"),
          home.file(QStringLiteral("o.xml"))},
         1},
        {{QStringLiteral("table"), QStringLiteral("sort"), table("DUPLO.xml"), QStringLiteral("--by"), QStringLiteral("Hue"),
          QStringLiteral("--out"), home.file(QStringLiteral("no folder/o.xml"))},
         1},
    };
    // Whatever the code, every failure must print a message on the error stream naming
    // "tegulor-cli table".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CliRun r = cli(home, c.arguments);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(QStringLiteral("tegulor-cli table"))) << qPrintable(r.err);
    }
    // No case may leave an o.xml behind, not even the ones that got as far as sorting.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("o.xml"))));
}

// Four colours with mixed-case names and one shape. The cost of 77 is on the entry of colour 2,
// "Apple", and that cost must travel with the colour when it is sorted.
TEST(TableCli, SortWritesTheSortedTable)
{
    ScopedHome home;
    TTable t = SimpleTable({{1, QStringLiteral("pear"), 200, 220, 40}, {2, QStringLiteral("Apple"), 200, 20, 20},
                            {3, QStringLiteral("banana"), 250, 230, 80}, {4, QStringLiteral("apple"), 10, 200, 10}},
                           {{1, 1}});
    t.folder = QStringLiteral("/my/pictures");
    t.stones[0].entries[1].cost = 77;
    const QString path = home.file(QStringLiteral("fruit.xml"));
    ASSERT_TRUE(WriteAll(path, TableXml(t)));
    const QString out = home.file(QStringLiteral("sorted.xml"));
    const CliRun r = cli(home, {QStringLiteral("table"), QStringLiteral("sort"), path, QStringLiteral("--by"),
                             QStringLiteral("Alphabetical"), QStringLiteral("--out"), out});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // Success prints one line with the colour count, the chosen order and the output path.
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("Sorted 4 colours by Alphabetical into ") + out);
    EXPECT_EQ(XmlLint(out), 0);
    Loader l;
    l.loadFile(out);
    QStringList names;
    for (const LibraryColour &c : l.library.colours)
        names << c.Name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Apple"), QStringLiteral("apple"), QStringLiteral("banana"),
                                  QStringLiteral("pear")}));
    // "Apple" is now colour 0, so its cost of 77 is found at entry(0, 0). Costs are moved with
    // their colours, not left by position.
    EXPECT_EQ(l.library.entry(0, 0).Cost, 77);
    // The table's picture folder survives the sort.
    EXPECT_EQ(l.library.PictureFolder, QStringLiteral("/my/pictures"));

    // --help on either subcommand exits 0 and prints usage on standard output.
    const CliRun help = cli(home, {QStringLiteral("table"), QStringLiteral("sort"), QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--by")));
    const CliRun infoHelp = cli(home, {QStringLiteral("table"), QStringLiteral("info"), QStringLiteral("--help")});
    EXPECT_EQ(infoHelp.code, 0);
    EXPECT_TRUE(infoHelp.out.contains(QStringLiteral("Usage: tegulor-cli table info FILE")));
}

} // namespace
