// The table commands on the program state, and the shipped tables.
#include "librarytestutil.h"
#include "support/testhome.h"

#include "app/tableloading.h"
#include "bricklink/bricklinkreader.h"
#include "core/shippeddata.h"
#include "library/datasetcheck.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Each test gets a fresh home and state. The folders are resolved and a temp folder is created
// before any table is opened. Dialogs are recorded rather than shown, so their texts can be
// compared, written in the numbered form such as "T495".
class TableCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.folders = AppFolders::resolve();
        ASSERT_TRUE(state.folders.createTempFolder());
        state.texts = NumberedTexts();
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
    // returns a value. A failed write is reported, and the path is still returned.
    QString writeTable(const QString &name, const TTable &t)
    {
        const QString path = home.file(name);
        EXPECT_TRUE(WriteAll(path, TableXml(t)));
        return path;
    }

    ScopedHome home;
    AppState state;
    RecordingDialogs dialogs;
};

TEST_F(TableCommands, OpenTableLoadsAndRemembersThePreviousFile)
{
    // The first table has one shape (1, 1). The second has two shapes, (2, 2) and (2, 4), and a
    // second colour.
    const QString first = writeTable(QStringLiteral("a.xml"), SimpleTable({{1, QStringLiteral("W"), 9, 9, 9}}, {{1, 1}}));
    const QString second = writeTable(QStringLiteral("b.xml"),
                                      SimpleTable({{1, QStringLiteral("W"), 9, 9, 9}, {2, QStringLiteral("R"), 200, 0, 0}},
                                                  {{2, 2}, {2, 4}}));
    ASSERT_TRUE(OpenTable(state, first, dialogs));
    // A table whose only shape is (1, 1) gets the label "Lego 1+". The second table, with shapes
    // (2, 2) and (2, 4), gets "Lego 2+".
    EXPECT_EQ(state.TypeLabel, QStringLiteral("Lego 1+"));
    ASSERT_TRUE(OpenTable(state, second, dialogs));
    // Opening a second table moves the current DataFile into OldDataFile.
    EXPECT_EQ(state.OldDataFile, first);
    EXPECT_EQ(state.DataFile, second);
    EXPECT_EQ(state.library.ColourCount, 2);
    EXPECT_EQ(state.TypeLabel, QStringLiteral("Lego 2+"));
    // Every colour of a freshly opened table is ticked.
    for (const LibraryColour &c : state.library.colours)
        EXPECT_TRUE(c.Ticked);
}

TEST_F(TableCommands, FailedCheckKeepsTheLibraryAndRestoresThePreviousFile)
{
    const QString good = writeTable(QStringLiteral("good.xml"), SimpleTable({{1, QStringLiteral("W"), 9, 9, 9}}, {{1, 1}}));
    // Red 256 is out of range, so this table fails the check before it is read.
    TTable badTable = SimpleTable({{1, QStringLiteral("W"), 256, 9, 9}}, {{1, 1}});
    const QString bad = writeTable(QStringLiteral("bad.xml"), badTable);
    ASSERT_TRUE(OpenTable(state, good, dialogs));
    // Cleared so that only the dialogs of the failing open are compared.
    dialogs.clear();
    const BrickLibrary before = state.library;
    // The refused open leaves DataFile, the colour count and the colour values as they were
    // before.
    EXPECT_FALSE(OpenTable(state, bad, dialogs));
    EXPECT_EQ(state.DataFile, good);
    EXPECT_EQ(state.library.ColourCount, before.ColourCount);
    EXPECT_EQ(state.library.colours[0].Red, before.colours[0].Red);
    // One dialog, holding the check's heading and one line for the fault.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("T495:\r- T489 0")});
}

// A table that passes the check but cannot be read whole (here: no `unity`)
// is not taken: the previous table, its name and its settings come back.
TEST_F(TableCommands, FailedReadPutsThePreviousTableBack)
{
    const QString good = writeTable(QStringLiteral("good.xml"),
                                    SimpleTable({{1, QStringLiteral("W"), 9, 9, 9}, {2, QStringLiteral("R"), 200, 0, 0}},
                                                {{2, 2}}));
    // A Ministeck table. If it were loaded, the CB3D option would change, which lets the test see
    // that settings are put back.
    TTable t = SimpleTable({{1, QStringLiteral("B"), 0, 0, 0}}, {{1, 1}});
    t.library = QStringLiteral("Ministeck");
    const QString bad = home.file(QStringLiteral("nounity.xml"));
    // Cutting out the unity element lets the file pass the check but fails the full read.
    ASSERT_TRUE(WriteAll(bad, TableXml(t).replace("<unity>100</unity>", "")));
    ASSERT_TRUE(OpenTable(state, good, dialogs));
    // Settings changed after the good load must survive the failed one.
    state.options.CB3D = true;
    state.PaletteMark = QStringLiteral("Hama");
    dialogs.clear();

    EXPECT_FALSE(OpenTable(state, bad, dialogs));
    EXPECT_EQ(state.DataFile, good);
    EXPECT_EQ(state.library.ColourCount, 2);
    EXPECT_EQ(state.library.colours[1].Red, 200);
    EXPECT_EQ(state.TypeLabel, QStringLiteral("Lego 2+"));
    EXPECT_TRUE(state.options.CB3D); // a Ministeck load would have turned it off
    EXPECT_EQ(state.PaletteMark, QStringLiteral("Hama"));
    // The last dialog names the fault and ends with the path of the refused file.
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts().last().startsWith(QStringLiteral("T495:\r- The file cannot be read whole: ")));
    EXPECT_TRUE(dialogs.texts().last().endsWith(bad));
}

TEST_F(TableCommands, PictureTableMovesTheBricksFolder)
{
    const QString folder = home.file(QStringLiteral("pictures"));
    QDir().mkpath(folder);
    // The picture must exist in the table's folder, because the entry below points at a.png in it.
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/a.png"), "x"));
    TTable t = SimpleTable({{1, QStringLiteral("W"), 9, 9, 9}}, {{1, 1}});
    t.folder = folder;
    t.stones[0].entries[0].file = QStringLiteral("a.png");
    const QString path = writeTable(QStringLiteral("p.xml"), t);
    int rebuilt = 0;
    TableLoadHooks hooks;
    // Counts calls, so the test sees that opening a table with pictures rebuilds the library from
    // them exactly once.
    hooks.rebuildFromPictures = [&](BrickLibrary &) { ++rebuilt; };
    ASSERT_TRUE(OpenTable(state, path, dialogs, hooks));
    // The bricks folder follows the folder named in the opened table.
    EXPECT_EQ(state.folders.BricksFolder, folder);
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(TableCommands, WriteCurrentTableUsesTheKindsWriter)
{
    // Marked as Ministeck, so writing goes through the Ministeck writer.
    TTable t = SimpleTable({{1, QStringLiteral("W"), 9, 9, 9}}, {{1, 1}});
    t.library = QStringLiteral("Ministeck");
    ASSERT_TRUE(OpenTable(state, writeTable(QStringLiteral("m.xml"), t), dialogs));
    const QString out = home.file(QStringLiteral("out.xml"));
    ASSERT_TRUE(WriteCurrentTable(state, out));
    // The Ministeck writer names the stone "1x1" and writes the current BricksFolder as the
    // folder.
    EXPECT_TRUE(ReadAll(out).contains("<stone ID=\"1x1\">"));
    EXPECT_TRUE(ReadAll(out).contains("<folder>" + state.folders.BricksFolder.toUtf8() + "</folder>"));

    // The optional third argument is put into the written file as given.
    ASSERT_TRUE(WriteCurrentTable(state, out, QStringLiteral("<settings><horsize>8</horsize></settings>")));
    EXPECT_TRUE(ReadAll(out).contains("<horsize>8</horsize>"));
}

TEST_F(TableCommands, LoadTableFileLeavesDataFileAlone)
{
    // LoadTableFile replaces the library but not DataFile, so loading a table for another purpose
    // leaves the current table's name alone.
    const QString project = writeTable(QStringLiteral("project.xml"), SimpleTable({{1, QStringLiteral("W"), 9, 9, 9}}, {{1, 1}}));
    state.DataFile = QStringLiteral("current.xml");
    ASSERT_TRUE(LoadTableFile(state, project, dialogs));
    EXPECT_EQ(state.DataFile, QStringLiteral("current.xml"));
    EXPECT_EQ(state.library.ColourCount, 1);
}

// Every shipped table passes the check and, with the shipped catalogue,
// tells its kind without a single message.
TEST(ShippedTables, PassTheCheckAndTellTheirKind)
{
    // Each shipped table file must appear in this map. The size check below fails when a table is
    // added or removed without updating it.
    ScopedHome home;
    const QMap<QString, QString> labels{{QStringLiteral("LEGO bricks.xml"), QStringLiteral("Lego")},
                                        {QStringLiteral("LEGO plates.xml"), QStringLiteral("Plates")},
                                        {QStringLiteral("DUPLO.xml"), QStringLiteral("Duplo")},
                                        {QStringLiteral("Beads.xml"), QStringLiteral("Beads")},
                                        {QStringLiteral("Ministeck.xml"), QStringLiteral("Ministeck")}};
    const QDir tables(ShippedFile(QStringLiteral("tables")));
    const QStringList files = tables.entryList({QStringLiteral("*.xml")});
    EXPECT_EQ(files.size(), labels.size());

    // One state is reused for every table, so each open replaces the table opened before it. The
    // shipped catalogue is loaded first, because without it a kind is not told without messages.
    AppState state;
    state.folders = AppFolders::resolve();
    state.texts = NumberedTexts();
    state.bricklink = ReadBrickLinkData(ShippedFile(QStringLiteral("catalogue")));
    ASSERT_FALSE(state.bricklink.catalogue.empty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(labels.contains(name)) << "a shipped table without an expected kind";
        RecordingDialogs dialogs;
        ASSERT_TRUE(OpenTable(state, tables.filePath(name), dialogs));
        EXPECT_EQ(state.TypeLabel, labels.value(name));
        EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join(QLatin1Char('\n')));
        EXPECT_TRUE(dialogs.questions.isEmpty());
        // DUPLO only needs 12 colours. The other tables need at least 25.
        EXPECT_GE(state.library.ColourCount, name == QStringLiteral("DUPLO.xml") ? 12 : 25);
        EXPECT_EQ(XmlLint(tables.filePath(name)), 0);
        // Every entry of every shape and colour must have a positive cost, including colours not
        // offered in a shape.
        for (int s = 0; s < state.library.ShapeCount; ++s)
            for (int c = 0; c < state.library.ColourCount; ++c)
                EXPECT_GT(state.library.entry(s, c).Cost, 0);
    }
}

// Each shape ID in the three Lego-type tables must be a catalogue part. Its size must match the
// catalogue's width and length in either orientation, hence the min and max comparison.
TEST(ShippedTables, LegoTablesUseTheCataloguedPartsAndSizes)
{
    const BrickLinkData catalogue = ReadBrickLinkData(ShippedFile(QStringLiteral("catalogue")));
    for (const char *file : {"LEGO bricks.xml", "LEGO plates.xml", "DUPLO.xml"}) {
        SCOPED_TRACE(file);
        Loader l;
        l.catalogue = catalogue;
        l.loadFile(ShippedFile(QStringLiteral("tables/") + QString::fromLatin1(file)));
        for (const BrickShape &shape : l.library.shapes) {
            const auto record = std::find_if(catalogue.catalogue.begin(), catalogue.catalogue.end(),
                                             [&](const CatalogueRecord &r) { return r.PartId == shape.Id; });
            ASSERT_NE(record, catalogue.catalogue.end()) << qPrintable(shape.Id);
            EXPECT_EQ(std::min(shape.Width, shape.Height), std::min(record->Width, record->Length));
            EXPECT_EQ(std::max(shape.Width, shape.Height), std::max(record->Width, record->Length));
        }
    }
}

} // namespace
