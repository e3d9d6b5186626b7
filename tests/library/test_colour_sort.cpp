// The colour sorts: keys, tie order, permutation of every per-colour table,
// and the whole command on the program state (temporary table, DataFile).
#include "librarytestutil.h"
#include "support/testhome.h"

#include "app/palettecommands.h"
#include "app/tableloading.h"
#include "core/shellsortpairs.h"
#include "library/coloursort.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// The names list is in index order: index 5 is "Alphabetical", the sixth name. Name lookup matches
// case ("hue" fails), and index 6 is past the end.
TEST(ColourSort, Names)
{
    EXPECT_EQ(ColourSortNames(), (QStringList{QStringLiteral("Original"), QStringLiteral("Hue"),
                                               QStringLiteral("Windows RGB"), QStringLiteral("Perceptive"),
                                               QStringLiteral("Luminance"), QStringLiteral("Alphabetical")}));
    EXPECT_EQ(ColourSortFromName(QStringLiteral("Windows RGB")), ColourSort::WindowsRgb);
    EXPECT_FALSE(ColourSortFromName(QStringLiteral("hue")).has_value());
    EXPECT_EQ(ColourSortFromIndex(5), ColourSort::Alphabetical);
    EXPECT_FALSE(ColourSortFromIndex(6).has_value());
}

TEST(ColourSort, Buckets)
{
    // The bucket is Round(100 x) div 10, with Round taking halves to the even neighbour and div
    // cutting toward zero: -0.04 gives Round(-4) = -4, and -4 div 10 = 0.
    EXPECT_EQ(SortBucket(-0.04), 0); // the bucket at zero takes small negative values
    EXPECT_EQ(SortBucket(-0.05), 0); // Round(-5) = -5, -5 div 10 = 0
    // Round(-15) = -15, and -15 div 10 = -1: negative values past the first ten hundredths go
    // below zero.
    EXPECT_EQ(SortBucket(-0.15), -1);
    EXPECT_EQ(SortBucket(0.005), 0); // Round(0.5) = 0
    EXPECT_EQ(SortBucket(0.15), 1);
    EXPECT_EQ(SortBucket(0.25), 2);
    // 99.5 rounds to the even 100, so 0.995 lands in bucket 10, the same bucket as 1.0.
    EXPECT_EQ(SortBucket(0.995), 10); // Round(99.5) = 100
    EXPECT_EQ(SortBucket(1.0), 10);
}

TEST(ColourSort, Hsl)
{
    Hsl red = RgbToHsl(255, 0, 0);
    // H, S and L all lie in 0..1, and H is a fraction of a full turn, so pure red gives 0 and
    // magenta gives 5/6.
    EXPECT_DOUBLE_EQ(red.H, 0);
    EXPECT_DOUBLE_EQ(red.S, 1);
    EXPECT_DOUBLE_EQ(red.L, 0.5);
    Hsl magenta = RgbToHsl(255, 0, 255);
    EXPECT_NEAR(magenta.H, 5.0 / 6.0, 1e-12);
    Hsl grey = RgbToHsl(128, 128, 128);
    // A colour with no saturation gets hue 0.
    EXPECT_DOUBLE_EQ(grey.H, 0);
    EXPECT_DOUBLE_EQ(grey.S, 0);
    Hsl pale = RgbToHsl(255, 200, 200); // L above 0.5
    // With L above 0.5, S is (max - min) / (2 - max - min): (1 - 0.784) / (2 - 1.784) = 1.
    EXPECT_NEAR(pale.S, 1.0, 1e-12);
}

TEST(ColourSort, Keys)
{
    // Hue: bucket(H) x 10 + Round(8 L + 4 S)
    EXPECT_EQ(ColourSortKey(ColourSort::Hue, 255, 0, 0), 8);
    // Green: L 0.5 and S 1 give Round(4 + 4) = 8, and H 1/3 gives bucket 3, so 30 + 8 = 38.
    EXPECT_EQ(ColourSortKey(ColourSort::Hue, 0, 255, 0), 38);  // H 1/3 -> bucket 3
    EXPECT_EQ(ColourSortKey(ColourSort::Hue, 0, 0, 255), 68);  // H 2/3 -> Round(66.67) div 10 = 6
    // White gets the same key as red (8), so Hue has ties for the tie order to settle.
    EXPECT_EQ(ColourSortKey(ColourSort::Hue, 255, 255, 255), 8); // L 1, S 0
    // WindowsRgb packs the channels as R x 65536 + G x 256 + B.
    EXPECT_EQ(ColourSortKey(ColourSort::WindowsRgb, 1, 2, 3), 65536 + 512 + 3);
    // Perceptive: bucket(Cr) x 10 + Round(-10 Y)
    EXPECT_EQ(ColourSortKey(ColourSort::Perceptive, 255, 255, 255), -10);
    // Red: Cr 0.5 gives bucket 5, so 50, and Round(-10 x 0.299) = Round(-2.99) = -3.
    EXPECT_EQ(ColourSortKey(ColourSort::Perceptive, 255, 0, 0), 50 - 3); // Cr 0.5, Y 0.299
    // Luminance: bucket(L) x 10 + Round(7 H)
    EXPECT_EQ(ColourSortKey(ColourSort::Luminance, 0, 0, 255), 50 + 5); // L 0.5, H 2/3 -> Round(4.67) = 5
    // Near black: L is about 0.004, so bucket 0, and H 0 adds nothing.
    EXPECT_EQ(ColourSortKey(ColourSort::Luminance, 1, 1, 1), 0);
}

// Loads a table with the given colours and a single 1x1 stone. Colour indices follow the order of
// the list.
BrickLibrary colourLibrary(const std::vector<TColour> &colours)
{
    Loader l;
    l.load(TableXml(SimpleTable(colours, {{1, 1}})));
    return l.library;
}

TEST(ColourSort, KeyedSortsUseShellSortPairs)
{
    // Colours a and f are identical and c is almost the same, so every keyed sort meets equal or
    // near-equal keys.
    const BrickLibrary lib = colourLibrary({{1, QStringLiteral("a"), 200, 10, 10},
                                            {2, QStringLiteral("b"), 10, 200, 10},
                                            {3, QStringLiteral("c"), 201, 11, 11},
                                            {4, QStringLiteral("d"), 10, 10, 200},
                                            {5, QStringLiteral("e"), 120, 120, 120},
                                            {6, QStringLiteral("f"), 200, 10, 10}});
    for (ColourSort sort : {ColourSort::Hue, ColourSort::WindowsRgb, ColourSort::Perceptive, ColourSort::Luminance}) {
        // Both vectors start with a dummy 0 so ShellSortPairs sorts positions 1..ColourCount;
        // expected drops that slot again.
        std::vector<int> keys{0}, indices{0};
        for (int c = 0; c < lib.ColourCount; ++c) {
            keys.push_back(ColourSortKey(sort, lib.colours[c].Red, lib.colours[c].Green, lib.colours[c].Blue));
            indices.push_back(c);
        }
        // The reference: the keyed sorts must give exactly the order ShellSortPairs gives, ties
        // included.
        ShellSortPairs(keys, indices, lib.ColourCount);
        const std::vector<int> expected(indices.begin() + 1, indices.end());
        EXPECT_EQ(ColourSortOrder(sort, lib), expected) << qPrintable(ColourSortName(sort));
    }
    EXPECT_EQ(ColourSortOrder(ColourSort::Original, lib), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Worked case: d (10,10,200) is smallest, then b, e, a and f, with c (201,...) last. The equal
    // keys of a and f come out in index order, 0 before 5.
    EXPECT_EQ(ColourSortOrder(ColourSort::WindowsRgb, lib), (std::vector<int>{3, 1, 4, 0, 5, 2}));
}

TEST(ColourSort, AlphabeticalIgnoresCaseAndKeepsIndexOrderForEqualNames)
{
    const BrickLibrary lib = colourLibrary({{1, QStringLiteral("red"), 1, 1, 1},
                                            {2, QStringLiteral("Blue"), 2, 2, 2},
                                            {3, QStringLiteral("Red"), 3, 3, 3},
                                            {4, QStringLiteral("blue"), 4, 4, 4},
                                            {5, QStringLiteral("Red"), 5, 5, 5},
                                            {6, QStringLiteral("apple"), 6, 6, 6}});
    // Case is ignored: apple(5), Blue(1), blue(3), red(0), Red(2), Red(4). Names equal apart from
    // case keep index order.
    EXPECT_EQ(ColourSortOrder(ColourSort::Alphabetical, lib), (std::vector<int>{5, 1, 3, 0, 2, 4}));
}

TEST(ColourSort, AlphabeticalSupportsAThousandColours)
{
    std::vector<TColour> colours;
    for (int i = 0; i < 1000; ++i)
        colours.push_back({i, QStringLiteral("c%1").arg(999 - i, 3, 10, QLatin1Char('0')), 1, 1, 1});
    BrickLibrary lib = colourLibrary(colours);
    const auto order = ColourSortOrder(ColourSort::Alphabetical, lib);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->front(), 999);
    EXPECT_EQ(order->back(), 0);
    lib.resize(1, 1001);
    // After this resize the alphabetical sort gives no order at all, rather than a partial one.
    EXPECT_FALSE(ColourSortOrder(ColourSort::Alphabetical, lib).has_value());
}

TEST(ColourSort, PermuteMovesEveryPerColourTable)
{
    Loader l;
    TTable t = SimpleTable({{1, QStringLiteral("A"), 10, 0, 0}, {2, QStringLiteral("B"), 0, 10, 0}, {3, QStringLiteral("C"), 0, 0, 10}},
                           {{1, 1}, {1, 2}});
    // Removes entry 1 of the 1x1 stone, which is colour B.
    t.stones[0].entries.erase(t.stones[0].entries.begin() + 1); // B not offered as 1x1
    // Entry 2 of the 1x2 stone belongs to colour C.
    t.stones[1].entries[2].cost = 33;
    t.stones[1].entries[2].file = QStringLiteral("c.png");
    l.load(TableXml(t));
    BrickLibrary &lib = l.library;
    // Unticking A checks that the flag moves with its colour.
    lib.colours[0].Ticked = false;
    // Position i takes old colour perm[i]: {2,0,1} puts C first, then A, then B.
    ASSERT_TRUE(lib.permuteColours({2, 0, 1}));
    EXPECT_EQ(lib.colours[0].Name, QStringLiteral("C"));
    EXPECT_EQ(lib.colours[1].Name, QStringLiteral("A"));
    EXPECT_FALSE(lib.colours[1].Ticked);
    EXPECT_EQ(lib.colours[2].Number, 2);
    // entry takes the shape first and the colour second: the 1x1 stone in B, now at index 2, is
    // still not offered and has no cost text.
    EXPECT_EQ(lib.entry(0, 2).Available, 0);
    EXPECT_TRUE(lib.entry(0, 2).CostText.isEmpty());
    // C's 1x2 cost of 33 moved to colour index 0, and its text came along.
    EXPECT_EQ(lib.entry(1, 0).Cost, 33);
    EXPECT_EQ(lib.entry(1, 0).CostText, QStringLiteral("33"));
    // The picture file follows its colour too: C, now at index 0, has c.png, while B at index 2
    // keeps the default.
    EXPECT_EQ(lib.pictureFile(0, 1, 2), QStringLiteral("c.png"));
    EXPECT_EQ(lib.pictureFile(2, 1, 2), QStringLiteral("No file"));
    // A permutation with a repeated index or the wrong length is refused.
    EXPECT_FALSE(lib.permuteColours({0, 0, 1}));
    EXPECT_FALSE(lib.permuteColours({0, 1}));
}

// The whole command on the program state.
class SortCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sort writes its output to the temp folder, so that folder must exist before any test
        // runs.
        state.folders = AppFolders::resolve();
        ASSERT_TRUE(state.folders.createTempFolder());
        state.texts = NumberedTexts();
        table = home.file(QStringLiteral("My table.xml"));
        TTable t = SimpleTable({{1, QStringLiteral("Yellow"), 250, 220, 10},
                                {2, QStringLiteral("blue"), 10, 20, 200},
                                {3, QStringLiteral("Red"), 200, 10, 10},
                                {4, QStringLiteral("Green"), 10, 160, 40},
                                {5, QStringLiteral("Grey"), 128, 128, 128}},
                               {{1, 1}, {2, 2}});
        // Entry 2 of the 2x2 stone is Red; cost 44 checks that it moves with Red.
        t.stones[1].entries[2].cost = 44;
        ASSERT_TRUE(WriteAll(table, TableXml(t)));
        state.DataFile = table;
        // A marker value, so the tests can see whether a command replaces or restores OldDataFile.
        state.OldDataFile = QStringLiteral("previous.xml");
        ASSERT_TRUE(LoadCurrentTable(state, dialogs));
    }

    // Colour names in the library's current order.
    QStringList names() const
    {
        QStringList out;
        for (const LibraryColour &c : state.library.colours)
            out << c.Name;
        return out;
    }

    ScopedHome home;
    AppState state;
    RecordingDialogs dialogs;
    QString table;
};

TEST_F(SortCommand, HueWritesTheSortedTableAndKeepsTheUsersFile)
{
    // The library as loaded from the file, before any sort, for working out the expected order.
    BrickLibrary fromFile = state.library;
    const auto expected = ColourSortOrder(ColourSort::Hue, fromFile);
    ASSERT_TRUE(SortColours(state, ColourSort::Hue, dialogs));
    // The sorted table goes to the temp folder under the user's file name plus " (Sorted)".
    const QString sorted = state.folders.TempFolder + QStringLiteral("/My table (Sorted).xml");
    EXPECT_EQ(SortedTablePath(state, table), sorted);
    EXPECT_TRUE(QFileInfo::exists(sorted));
    // The user's file stays the current table, and OldDataFile now names it instead of the marker.
    EXPECT_EQ(state.DataFile, table);
    EXPECT_EQ(state.OldDataFile, table);
    QStringList expectedNames;
    for (int i : *expected)
        expectedNames << fromFile.colours[i].Name;
    EXPECT_EQ(names(), expectedNames);
    // The red 2x2 entry moved with its colour.
    const int red = static_cast<int>(names().indexOf(QStringLiteral("Red")));
    // Shape 1 is the 2x2 stone. Its Red cost of 44 follows Red to its new index.
    EXPECT_EQ(state.library.entry(1, red).Cost, 44);

    // Sorting again starts from the file: the same order.
    const QStringList once = names();
    // Each sort starts from the file, not from the last result, so sorting twice gives the same
    // list.
    ASSERT_TRUE(SortColours(state, ColourSort::Hue, dialogs));
    EXPECT_EQ(names(), once);

    // Original is the file's order.
    ASSERT_TRUE(SortColours(state, ColourSort::Original, dialogs));
    // Original gives back the order the file has.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Yellow"), QStringLiteral("blue"), QStringLiteral("Red"),
                                    QStringLiteral("Green"), QStringLiteral("Grey")}));
}

TEST_F(SortCommand, AlphabeticalAndMinisteckTables)
{
    // Case is ignored here too, so lowercase "blue" comes first.
    ASSERT_TRUE(SortColours(state, ColourSort::Alphabetical, dialogs));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("blue"), QStringLiteral("Green"), QStringLiteral("Grey"),
                                    QStringLiteral("Red"), QStringLiteral("Yellow")}));

    TTable t = SimpleTable({{1, QStringLiteral("b"), 1, 2, 3}, {2, QStringLiteral("a"), 3, 2, 1}}, {{1, 1}, {2, 2}});
    t.library = QStringLiteral("Ministeck");
    // Renaming the second stone marks it as the L shape. The sort must keep LShapeIndex pointing
    // at it, and the sorted file must keep the Ministeck library name.
    t.stones[1].id = QStringLiteral("L-shape");
    const QString mini = home.file(QStringLiteral("mini.xml"));
    ASSERT_TRUE(WriteAll(mini, TableXml(t)));
    ASSERT_TRUE(OpenTable(state, mini, dialogs));
    ASSERT_TRUE(SortColours(state, ColourSort::Alphabetical, dialogs));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(state.library.LShapeIndex, 1);
    EXPECT_TRUE(ReadAll(state.folders.TempFolder + QStringLiteral("/mini (Sorted).xml")).contains("<library>Ministeck</library>"));
}

TEST_F(SortCommand, WithPictureLayoutOnlyTheListIsRefilled)
{
    // With the picture layout on, only the colour list is rebuilt: every tick stays set and the
    // current table stays the user's file.
    state.options.RBUsePict = true;
    ASSERT_TRUE(SortColours(state, ColourSort::WindowsRgb, dialogs));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("blue"), QStringLiteral("Green"), QStringLiteral("Grey"),
                                    QStringLiteral("Red"), QStringLiteral("Yellow")}));
    for (const LibraryColour &c : state.library.colours)
        EXPECT_TRUE(c.Ticked);
    EXPECT_EQ(state.DataFile, table);
}

TEST_F(SortCommand, FailedReloadChangesNothing)
{
    // Overwrites the table with one that fails to load, so the sort's reload from the file fails.
    ASSERT_TRUE(WriteAll(table, "<dataset><set/></dataset>"));
    const QStringList before = names();
    EXPECT_FALSE(SortColours(state, ColourSort::Hue, dialogs));
    EXPECT_EQ(names(), before);
    // After the failed reload the colour list is unchanged and DataFile holds the marker
    // OldDataFile held.
    EXPECT_EQ(state.DataFile, QStringLiteral("previous.xml")); // the check sets the previous table back
}

TEST_F(SortCommand, APaletteThatReplacedTheTableIsSortedInsteadOfTheFile)
{
    // A palette in the standards folder, chosen from Label39: the mark is set.
    ASSERT_TRUE(QDir().mkpath(state.folders.StandardsFolder));
    // A palette file with CR LF line ends: a title line, a column header, then three colours.
    ASSERT_TRUE(WriteAll(state.folders.StandardsFolder + QStringLiteral("/Paint.dat"),
                         "Paint\r\nindex,code,red,green,blue,name\r\n"
                         "0,P1,240,240,240,White\r\n0,P2,20,20,200,Blue\r\n0,P3,200,20,20,Red\r\n"));
    const PaletteReadResult paint = ReadPaletteFile(PaletteFilePath(state.folders.StandardsFolder, QStringLiteral("Paint")));
    ASSERT_TRUE(paint.ok);
    // Answers yes to the one question the Label trigger asks.
    dialogs.yesNoAnswers = {true};
    ASSERT_TRUE(ReplaceLibraryByPalette(state, dialogs, paint.colours, QStringLiteral("Paint"), PaletteTrigger::Label).replaced);
    EXPECT_EQ(state.PaletteMark, QStringLiteral("Paint"));

    // The sort rebuilds the palette, not the table file; the mark stays.
    ASSERT_TRUE(SortColours(state, ColourSort::Alphabetical, dialogs));
    // Palette colours are named code, dash, name. The rebuilt palette library has ten shapes.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("P1 - White"), QStringLiteral("P2 - Blue"),
                                    QStringLiteral("P3 - Red")}));
    EXPECT_EQ(state.library.ShapeCount, 10);
    EXPECT_EQ(state.PaletteMark, QStringLiteral("Paint"));
    ASSERT_TRUE(SortColours(state, ColourSort::WindowsRgb, dialogs));
    // WindowsRgb keys are led by red: 20 for P2, then 200 for P3, then 240 for P1.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("P2 - Blue"), QStringLiteral("P3 - Red"),
                                    QStringLiteral("P1 - White")}));
    EXPECT_EQ(state.DataFile, table);

    // Apply (no question) replaces without the mark and drops the old one:
    // the next sort goes back to the table file.
    ASSERT_TRUE(ReplaceLibraryByPalette(state, dialogs, paint.colours, QStringLiteral("Paint"),
                                        PaletteTrigger::ApplyButton).replaced);
    EXPECT_TRUE(state.PaletteMark.isEmpty());
    ASSERT_TRUE(SortColours(state, ColourSort::Original, dialogs));
    // With no mark the sort reads the table file again, so its five colours return.
    EXPECT_EQ(state.library.ColourCount, 5);

    // Any table read from a file (opened, or a project's) clears a mark too.
    for (const bool open : {true, false}) {
        dialogs.yesNoAnswers = {true};
        ASSERT_TRUE(ReplaceLibraryByPalette(state, dialogs, paint.colours, QStringLiteral("Paint"),
                                            PaletteTrigger::Label)
                        .replaced);
        ASSERT_TRUE(open ? OpenTable(state, table, dialogs) : LoadTableFile(state, table, dialogs));
        EXPECT_TRUE(state.PaletteMark.isEmpty());
    }
    // Once the mark is cleared, Hue also sorts the file's five colours.
    ASSERT_TRUE(SortColours(state, ColourSort::Hue, dialogs));
    EXPECT_EQ(state.library.ColourCount, 5);
}

} // namespace
