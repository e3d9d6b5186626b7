// Colour tables from BrickLink picks: members, entries and costs, the
// BrickLink writer read back by the program's reader and by xmllint, "Copy
// from current", table names and repricing.
#include "bricklink/bricklinkcatalogue.h"
#include "bricklink/bricklinkreprice.h"
#include "bricklink/bricklinktable.h"
#include "bricklinkfixture.h"
#include "core/errorlog.h"
#include "library/datasetwriter.h"
#include "library/librarytestutil.h"
#include "support/testhome.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Writes the fixture folder into a fresh temporary directory and loads it. Each test gets its own
// copy and may change data freely, and the directory lives as long as the Fixture.
struct Fixture {
    QTemporaryDir dir;
    BrickLinkData data;
    Fixture()
    {
        WriteFixtureFolder(dir.path());
        data = LoadBrickLinkCatalogue(dir.path()).data;
    }
};

// Renders each shape as id:widthxheight in library order, for example 3001:2x4, so one list
// comparison checks order and size together.
QStringList ShapeIds(const BrickLibrary &lib)
{
    QStringList ids;
    for (const BrickShape &s : lib.shapes)
        ids << QStringLiteral("%1:%2x%3").arg(s.Id).arg(s.Width).arg(s.Height);
    return ids;
}

// Colour numbers of the library in its order, as strings so a QStringList comparison can check
// them.
QStringList ColourNumbers(const BrickLibrary &lib)
{
    QStringList numbers;
    for (const LibraryColour &c : lib.colours)
        numbers << QString::number(c.Number);
    return numbers;
}

// Finds the shape with this id and the colour with this number. Returns the entry's cost when it
// is available, -1 when it exists but is not offered, and -2 when the part or colour is not in the
// library.
int CostOf(const BrickLibrary &lib, const char *id, int number)
{
    for (int s = 0; s < lib.ShapeCount; ++s)
        for (int c = 0; c < lib.ColourCount; ++c)
            if (lib.shapes[s].Id == QLatin1String(id) && lib.colours[c].Number == number)
                return lib.entry(s, c).Available == 1 ? lib.entry(s, c).Cost : -1;
    return -2;
}

// Runs xmllint's XPath query on a written file and returns its trimmed standard output.
// waitForFinished blocks until the process ends.
QString XPath(const QString &file, const QString &expression)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expression, file});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(BrickLinkTable, PicksBecomeShapesAndColoursOnlyThroughUsableCells)
{
    Fixture f;
    // One case gives the picked parts and colours and the price kind, then the shapes and colours
    // the built library must hold, with some expected costs.
    struct Case {
        const char *name;
        QStringList parts;
        std::vector<int> colours;
        int kind;
        QStringList shapes;
        QStringList colourNumbers;
        std::vector<std::tuple<const char *, int, int>> costs; // part, colour, cost (-1 not offered)
    };
    // Each expected cost is the chosen price times 100, rounded: 0.1305 gives 13 and the new
    // maximum 1.1682 gives 117. Colour 23 is picked but has no price, so it never becomes a
    // library colour.
    const std::vector<Case> cases = {
        {"two parts, three colours, one unpriced", {QStringLiteral("3001"), QStringLiteral("3003")}, {1, 11, 23},
         DefaultPriceKind, {QStringLiteral("3001:2x4"), QStringLiteral("3003:2x2")}, {QStringLiteral("1"), QStringLiteral("11")},
         {{"3001", 1, 13}, {"3003", 11, 8}, {"3001", 11, 13}, {"3003", 1, 7}}},
        {"new maximum", {QStringLiteral("3001"), QStringLiteral("3003")}, {1, 11, 23},
         static_cast<int>(PriceKind::NewMaximum), {QStringLiteral("3001:2x4"), QStringLiteral("3003:2x2")},
         {QStringLiteral("1"), QStringLiteral("11")}, {{"3001", 1, 117}, {"3003", 11, 31}}},
        {"part of width 0 is no shape", {QStringLiteral("9990"), QStringLiteral("3003")}, {1},
         DefaultPriceKind, {QStringLiteral("3003:2x2")}, {QStringLiteral("1")}, {{"3003", 1, 7}}},
        {"price 0 offers nothing", {QStringLiteral("3024")}, {5}, DefaultPriceKind, {}, {}, {}},
        {"unpicked colour adds nothing", {QStringLiteral("3001")}, {23}, DefaultPriceKind, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A separate matrix per case, because the price kind is passed at construction.
        const BrickLinkMatrix m(f.data, c.kind);
        const BrickLibrary lib = BuildLibraryFromPicks(m, PicksFor(m, c.parts, c.colours), 100);
        EXPECT_EQ(ShapeIds(lib), c.shapes);
        EXPECT_EQ(ColourNumbers(lib), c.colourNumbers);
        for (const auto &[part, colour, cost] : c.costs)
            EXPECT_EQ(CostOf(lib, part, colour), cost) << part << " in " << colour;
        // Each library built here carries the BrickLink flag, even when no shape or colour made it
        // in.
        EXPECT_TRUE(lib.UsesBrickLink);
    }
}

TEST(BrickLinkTable, WrittenTableReadsBackWithItsPricesAndEscapedNames)
{
    Fixture f;
    BrickLinkData data = f.data;
    // The first colour's name gets an ampersand, angle brackets and quotes. The writer must escape
    // them for both xmllint and the reader to get the name back unchanged.
    data.colours[0].Name = QStringLiteral("M&M <2x4> \"white\"");
    const BrickLinkMatrix m(data);
    const BrickLibrary lib = BuildLibraryFromPicks(
        m, PicksFor(m, {QStringLiteral("3001"), QStringLiteral("3003")}, {1, 11, 23}), 100);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("Picks.xml"));
    // The context's second string is the catalogue version, which reappears in the catalogue
    // element checked below.
    ASSERT_TRUE(WriteBrickLinkTable(lib, path, TableWriteContext{QStringLiteral("/bricks"), QStringLiteral("9.9.9"), {}}));

    EXPECT_EQ(XmlLint(path), 0);
    EXPECT_EQ(XPath(path, QStringLiteral("string(/dataset/bricklink)")), QStringLiteral("True"));
    EXPECT_EQ(XPath(path, QStringLiteral("string(/dataset/catalogue)")), QStringLiteral("9.9.9"));
    // A table built from picks writes no combo elements.
    EXPECT_EQ(XPath(path, QStringLiteral("count(/dataset/combo)")), QStringLiteral("0"));
    EXPECT_EQ(XPath(path, QStringLiteral("string(/dataset/bricks/stone[@ID='3001']/color[@number='1']/cost)")),
              QStringLiteral("13"));
    // 3003 in colour 1 has no file, and the writer puts the text "No file" in its place.
    EXPECT_EQ(XPath(path, QStringLiteral("string(/dataset/bricks/stone[@ID='3003']/color[@number='1']/file)")),
              QStringLiteral("No file"));

    // The program's own loader reads the file back, with the BrickLink data attached as its
    // catalogue.
    Loader loader;
    loader.catalogue = data;
    const TableLoadResult r = loader.loadFile(path);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(loader.library.colours[0].Name, QStringLiteral("M&M <2x4> \"white\""));
    EXPECT_EQ(CostOf(loader.library, "3003", 11), 8);
    // The first shape, 3001, comes back with width 2 and height 4.
    EXPECT_EQ(loader.library.shapes[0].Width, 2);
    EXPECT_EQ(loader.library.shapes[0].Height, 4);
}

TEST(BrickLinkTable, FailedWriteLogsE015AndKeepsTheOldFile)
{
    Fixture f;
    const BrickLinkMatrix m(f.data);
    const BrickLibrary lib = BuildLibraryFromPicks(m, PicksFor(m, {QStringLiteral("3001")}, {1}), 100);
    QTemporaryDir out;
    // A folder where the file should be: the save cannot replace it.
    const QString path = out.filePath(QStringLiteral("Blocked.xml"));
    // Creating a folder inside makes Blocked.xml a non-empty directory, which the write cannot
    // replace.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    // The log is reset so the E015 line can only come from this write.
    ErrorLog::instance().reset();
    QString error;
    EXPECT_FALSE(WriteBrickLinkTable(lib, path, {}, &error));
    EXPECT_TRUE(ErrorLog::instance().lines().contains(QStringLiteral("Error E015")));
    // The blocking folder and its content are still in place after the failed write.
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
}

TEST(BrickLinkTable, CopyFromCurrentMarksExactlyTheTablesPartsAndColours)
{
    Fixture f;
    const BrickLinkMatrix m(f.data);
    const BrickLibrary lib = BuildLibraryFromPicks(
        m, PicksFor(m, {QStringLiteral("3001"), QStringLiteral("3003")}, {1, 11, 23}), 100);
    // Goes back from the library to marks on the matrix. Colour 23 was picked but never reached
    // the library, so it is not marked.
    const BrickLinkPicks picks = PicksFromLibrary(m, lib);
    EXPECT_EQ(picks.parts, (std::vector<bool>{true, true, false, false}));  // 3001 3003 3024 9990
    EXPECT_EQ(picks.colours, (std::vector<bool>{true, false, true, false})); // 1 5 11 23
    // Four cells: both marked parts in both marked colours.
    EXPECT_EQ(PickedCellCount(m, picks), 4);
}

TEST(BrickLinkTable, TableNames)
{
    // Names with spaces, padding, parentheses or a single inner dot pass. Empty and blank names,
    // the dot names, path separators and a colon fail.
    for (const char *good : {"Picks", "My table (2)", "  padded  ", "a.b"})
        EXPECT_TRUE(IsValidTableName(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", "   ", "..", ".", "../x", "a/b", "a\\b", "c:x"})
        EXPECT_FALSE(IsValidTableName(QString::fromLatin1(bad))) << bad;
}

TEST(BrickLinkReprice, OfferedEntriesTakeTheUsedAverageAndASaveKeepsThem)
{
    Fixture f;
    // A table of 3001 and 3003 in White, Black and Pink: 3003 is not offered
    // in Black, Pink has no prices.
    TTable t;
    // The table is set up as data, turned into XML by TableXml and loaded, so repricing starts
    // from a loaded library whose costs are all 99.
    t.bricklink = QStringLiteral("True");
    t.colours = {{1, QStringLiteral("White"), 255, 255, 255}, {11, QStringLiteral("Black"), 33, 33, 33},
                 {23, QStringLiteral("Pink"), 255, 192, 203}};
    t.stones = {{QStringLiteral("3001"), {{1, 2, 4, 99}, {11, 2, 4, 99}, {23, 2, 4, 99}}},
                {QStringLiteral("3003"), {{1, 2, 2, 99}}}};
    Loader loader;
    ASSERT_TRUE(loader.load(TableXml(t)).ok());
    BrickLibrary &lib = loader.library;
    RecordingDialogs dialogs;
    // repriced counts the entries that got a new price, and unpriced those whose part and colour
    // have no price in the data. The single message joins two texts with a carriage return.
    const RepriceResult r = UpdateBrickLinkPrices(lib, f.data, loader.texts, dialogs);
    EXPECT_EQ(r.repriced, 3);
    EXPECT_EQ(r.unpriced, 1);
    EXPECT_EQ(CostOf(lib, "3001", 1), 13);
    EXPECT_EQ(CostOf(lib, "3001", 11), 13);
    EXPECT_EQ(CostOf(lib, "3003", 1), 7);
    EXPECT_EQ(CostOf(lib, "3003", 11), -1) << "a price does not put a part on offer";
    // Pink has no price, so its entry keeps the cost 99 it was loaded with.
    EXPECT_EQ(CostOf(lib, "3001", 23), 99);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("T171\rT172"));

    // The entry texts follow, so the table as saved carries the new prices.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("Repriced.xml"));
    ASSERT_TRUE(WriteLegoTable(lib, path, {}));
    // These checks read the saved file, not the library, so they see only what the writer took
    // from the entries.
    EXPECT_EQ(XPath(path, QStringLiteral("string(/dataset/bricks/stone[@ID='3001']/color[@number='11']/cost)")),
              QStringLiteral("13"));
    EXPECT_EQ(XPath(path, QStringLiteral("string(/dataset/bricks/stone[@ID='3003']/color[@number='1']/cost)")),
              QStringLiteral("7"));
}
