// tegulor-cli bricklink ...: the commands run as a user runs them, their
// files read back with xmllint and the program's own table loading.
#include "bricklinkfixture.h"
#include "support/clirun.h"
#include "support/testhome.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor::test;

namespace {

// Runs xmllint with --xpath on the file, waits for it and returns its trimmed standard output.
// Standard error is dropped, so a missing tool or a failed query gives an empty string and the
// comparing expectation fails.
QString XPath(const QString &file, const QString &expression)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Asks for the cost text of one colour entry of one stone; XPath string() turns a missing node
// into empty text rather than an error.
QString Cost(const QString &file, const char *part, const char *colour)
{
    return XPath(file, QStringLiteral("string(/dataset/bricks/stone[@ID='%1']/color[@number='%2']/cost)")
                           .arg(QLatin1String(part), QLatin1String(colour)));
}

} // namespace

TEST(BrickLinkCli, TableFromPicksWithTheShippedPrices)
{
    QTemporaryDir home;
    const QString out = home.filePath(QStringLiteral("out"));
    const QStringList picks = {QStringLiteral("bricklink"), QStringLiteral("table"), QStringLiteral("--parts"),
                               QStringLiteral("3001,3003"), QStringLiteral("--colours"), QStringLiteral("1,11,23"),
                               QStringLiteral("--out"), out};
    // No --data is given, so the shipped data are read. The table is written as out/Picks.xml, and
    // the printout lists each part with its size and its cost per colour.
    const CliRun used = RunCli(picks + QStringList{QStringLiteral("--name"), QStringLiteral("Picks")}, home.path());
    ASSERT_EQ(used.code, 0) << qPrintable(used.err);
    const QString table = out + QStringLiteral("/Picks.xml");
    EXPECT_EQ(XPath(table, QStringLiteral("string(/dataset/unity)")), QStringLiteral("100"));
    EXPECT_EQ(XPath(table, QStringLiteral("count(/dataset/bricks/stone)")), QStringLiteral("2"));
    // Colour 23 was asked for but is missing from the set, which holds two colours although three
    // were requested.
    EXPECT_EQ(XPath(table, QStringLiteral("count(/dataset/set/color)")), QStringLiteral("2"));
    EXPECT_EQ(XPath(table, QStringLiteral("count(/dataset/set/color[@number='23'])")), QStringLiteral("0"));
    EXPECT_EQ(Cost(table, "3001", "1"), QStringLiteral("13"));
    EXPECT_EQ(Cost(table, "3003", "11"), QStringLiteral("8"));
    EXPECT_TRUE(used.out.contains(QStringLiteral("3001 (2 x 4): 1=13 11=13"))) << qPrintable(used.out);

    // A second command, table info, reads the written file back through the program's own table
    // loading.
    const CliRun info = RunCli({QStringLiteral("table"), QStringLiteral("info"), table}, home.path());
    EXPECT_EQ(info.code, 0) << qPrintable(info.out + info.err);
    EXPECT_TRUE(info.out.contains(QStringLiteral("BrickLink: yes"))) << qPrintable(info.out);

    // A table of that name is not replaced unasked; a new price kind is.
    EXPECT_EQ(RunCli(picks + QStringList{QStringLiteral("--name"), QStringLiteral("Picks")}, home.path()).code, 1);
    // With the same name, only --overwrite lets the run replace the table. The costs that follow
    // differ from the first run's 13 and 8, which shows the New Maximum kind was used.
    const CliRun newMax = RunCli(picks + QStringList{QStringLiteral("--name"), QStringLiteral("Picks"),
                                                     QStringLiteral("--price-kind"), QStringLiteral("New Maximum"),
                                                     QStringLiteral("--overwrite")},
                                 home.path());
    ASSERT_EQ(newMax.code, 0) << qPrintable(newMax.err);
    EXPECT_EQ(Cost(table, "3001", "1"), QStringLiteral("117"));
    EXPECT_EQ(Cost(table, "3003", "11"), QStringLiteral("31"));

    // An empty name, a name that climbs with .. and a name with a slash are each refused with exit
    // 2.
    for (const char *bad : {"", "../Picks", "a/b"}) {
        const CliRun r = RunCli(picks + QStringList{QStringLiteral("--name"), QString::fromLatin1(bad)}, home.path());
        EXPECT_EQ(r.code, 2) << bad;
    }
    // Only Picks.xml is in the folder, so neither the refused names nor the overwrite left another
    // file behind.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{QStringLiteral("Picks.xml")});
}

TEST(BrickLinkCli, InfoInstallAndMatrix)
{
    QTemporaryDir home;
    const CliRun shipped = RunCli({QStringLiteral("bricklink"), QStringLiteral("info")}, home.path());
    EXPECT_EQ(shipped.code, 0) << qPrintable(shipped.err);
    // Without --data, info reports the shipped price file and its 633 records.
    EXPECT_TRUE(shipped.out.contains(QStringLiteral("Bricklink_Prices.xml: read, 633 records"))) << qPrintable(shipped.out);

    // Install a small data set into another folder, then read it.
    const QString source = home.filePath(QStringLiteral("new"));
    ASSERT_TRUE(WriteFixtureFolder(source));
    const QString data = home.filePath(QStringLiteral("other"));
    // The fixture folder is the source. --data names the folder it is installed into, which the
    // later commands also read.
    const CliRun install = RunCli({QStringLiteral("bricklink"), QStringLiteral("install"), source,
                                   QStringLiteral("--data"), data},
                                  home.path());
    ASSERT_EQ(install.code, 0) << qPrintable(install.err);
    // The counts match the fixture: 4 catalogue items, 4 colours, 9 part records and 9 price
    // records.
    EXPECT_TRUE(install.out.contains(QStringLiteral("Catalogue: 4, colours: 4, parts: 9, prices: 9"))) << qPrintable(install.out);
    const CliRun info = RunCli({QStringLiteral("bricklink"), QStringLiteral("info"), QStringLiteral("--data"), data},
                               home.path());
    EXPECT_EQ(info.code, 0);
    // The two skipped records are the fixture's 4242/1, which has no catalogue item, and 3003/77,
    // which has no colour.
    EXPECT_TRUE(info.out.contains(QStringLiteral("Records of unknown parts or colours (skipped): 2"))) << qPrintable(info.out);

    const QString csv = home.filePath(QStringLiteral("matrix.csv"));
    // Price kind 7 is New Maximum, so the cells checked below are the fixture's newmax values.
    const CliRun matrix = RunCli({QStringLiteral("bricklink"), QStringLiteral("matrix"), QStringLiteral("--data"), data,
                                  QStringLiteral("--price-kind"), QStringLiteral("7"), QStringLiteral("--csv"), csv},
                                 home.path());
    ASSERT_EQ(matrix.code, 0) << qPrintable(matrix.err);
    const QStringList lines = QString::fromUtf8(ReadAll(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The file holds a header plus one line for each of the four colours. White reads 1.1682,
    // 0.3889 and 0.9 for 3001, 3003 and 9990, and nothing for 3024, which has only a Red record.
    // Pink is empty throughout because 3001/23 has an empty new maximum.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("ColorID,Name,3001,3003,3024,9990"));
    EXPECT_EQ(lines[1], QStringLiteral("1,White,1.1682,0.3889,,0.9"));
    EXPECT_EQ(lines[4], QStringLiteral("23,Pink,,,,"));

    // Damaged data: named, exit 1; a damaged install changes nothing.
    ASSERT_TRUE(WriteAll(data + QStringLiteral("/Bricklink_Colours.xml"), "<colours"));
    // The colours file was cut to an unclosed tag; info exits 1 and names that file on standard
    // error.
    const CliRun damaged = RunCli({QStringLiteral("bricklink"), QStringLiteral("info"), QStringLiteral("--data"), data},
                                  home.path());
    EXPECT_EQ(damaged.code, 1);
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("Bricklink_Colours.xml: damaged"))) << qPrintable(damaged.err);
    ASSERT_TRUE(WriteAll(source + QStringLiteral("/Bricklink_Parts.xml"), "not xml <"));
    const QByteArray before = ReadAll(data + QStringLiteral("/Bricklink_Parts.xml"));
    // The source parts file is broken before the install, and the installed parts file must stay
    // byte for byte as it was.
    EXPECT_EQ(RunCli({QStringLiteral("bricklink"), QStringLiteral("install"), source, QStringLiteral("--data"), data},
                     home.path()).code,
              1);
    EXPECT_EQ(ReadAll(data + QStringLiteral("/Bricklink_Parts.xml")), before);
}

TEST(BrickLinkCli, RepriceWritesTheUsedAverages)
{
    QTemporaryDir home;
    const QString table = home.filePath(QStringLiteral("old.xml"));
    // An existing table with cost 1 for 3001 in both White and Black; reprice reads it together
    // with the shipped data.
    ASSERT_TRUE(WriteAll(table,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataset><unity>100</unity><library>Lego</library><folder/>"
        "<bricklink>True</bricklink><catalogue>1.6.11.24</catalogue><combo>False</combo>"
        "<set number=\"2\"><color number=\"1\"><name>White</name><red>255</red><green>255</green><blue>255</blue></color>"
        "<color number=\"11\"><name>Black</name><red>33</red><green>33</green><blue>33</blue></color></set>"
        "<bricks><stone ID=\"3001\">"
        "<color number=\"1\"><name>White</name><width>2</width><height>4</height><cost>1</cost><amount>0</amount><file>No file</file></color>"
        "<color number=\"11\"><name>Black</name><width>2</width><height>4</height><cost>1</cost><amount>0</amount><file>No file</file></color>"
        "</stone></bricks></dataset>\n"));
    const QString out = home.filePath(QStringLiteral("new.xml"));
    const CliRun r = RunCli({QStringLiteral("bricklink"), QStringLiteral("reprice"), table, QStringLiteral("--out"), out},
                            home.path());
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // Both colour entries are repriced, and each gets cost 13, the same as the cost of 3001/1 in
    // the table test, which also used the Used Average kind.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Repriced entries: 2"))) << qPrintable(r.out);
    EXPECT_EQ(Cost(out, "3001", "1"), QStringLiteral("13"));
    EXPECT_EQ(Cost(out, "3001", "11"), QStringLiteral("13"));
}
