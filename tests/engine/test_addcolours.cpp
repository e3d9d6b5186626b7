// "Add colours on the fly": the table built from a palette (only custom
// colours with and without a paint standard, kept tables with the farthest
// colours snapped), the names that are refused, a failed write, the file on
// disk read back, the palette of the picture and the question asked after.
#include "../library/librarytestutil.h"
#include "support/testhome.h"

#include "core/errorlog.h"
#include "core/options.h"
#include "engine/addcolours.h"
#include "engine/matching/colourreduction.h"
#include "library/datasetcheck.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Numbers 1, 3, 2 on purpose: the first number free from ColourCount (3) up
// is then 4. Shape 3001 costs nothing in any colour, 3004 is offered in Blue
// only.
BrickLibrary sourceTable(bool untickRed = false)
{
    // Source data: colours in the order White, Red, Blue; the kept-table test reads back 3005 at
    // costs 7, 4, 9, 3001 free in White and Red but not offered in Blue, and 3004 at 5 in Blue.
    TTable t;
    t.colours = {{1, QStringLiteral("White"), 250, 250, 250},
                 {3, QStringLiteral("Red"), 200, 0, 0},
                 {2, QStringLiteral("Blue"), 0, 0, 200}};
    t.stones = {{QStringLiteral("3005"), {{1, 1, 1, 7}, {3, 1, 1, 4}, {2, 1, 1, 9}}},
                {QStringLiteral("3001"), {{1, 2, 4, 0, 3}, {3, 2, 4, 0}}},
                {QStringLiteral("3004"), {{2, 1, 2, 5}}}};
    Loader l;
    // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function with a
    // value.
    EXPECT_TRUE(l.load(TableXml(t)).ok());
    // Index 1 is the second colour in table order, Red with number 3.
    if (untickRed)
        l.library.colours[1].Ticked = false;
    return l.library;
}

// One colour as expectColours compares it, in table order.
struct Expected {
    int number;
    QString name;
    int r, g, b;
};

void expectColours(const BrickLibrary &table, const std::vector<Expected> &expected)
{
    // ASSERT stops the test on a wrong count, so the loop below never indexes past the table's
    // colours.
    ASSERT_EQ(table.ColourCount, static_cast<int>(expected.size()));
    for (size_t c = 0; c < expected.size(); ++c) {
        const LibraryColour &got = table.colours[c];
        EXPECT_EQ(got.Number, expected[c].number) << c;
        EXPECT_EQ(got.Name, expected[c].name) << c;
        // Comparing the three channels as one list gives a single message per colour.
        EXPECT_EQ(QList<int>({got.Red, got.Green, got.Blue}), QList<int>({expected[c].r, expected[c].g, expected[c].b}))
            << c;
    }
}

// Cost per shape (3005, 3001, 3004) and colour; -1 = not offered.
void expectCosts(const BrickLibrary &table, const std::vector<std::vector<int>> &costs)
{
    // Each row of costs must hold ColourCount entries, one per column of the table.
    ASSERT_EQ(table.ShapeCount, static_cast<int>(costs.size()));
    for (int s = 0; s < table.ShapeCount; ++s)
        for (int c = 0; c < table.ColourCount; ++c) {
            const BrickColourEntry &e = table.entry(s, c);
            // Unoffered entries map to -1, so a cost stored for an unavailable colour is not
            // compared.
            const int got = e.Available == 1 ? e.Cost : -1;
            EXPECT_EQ(got, costs[s][c]) << "shape " << s << " colour " << c;
            // Every entry, offered or not, must carry an amount of 0.
            EXPECT_EQ(e.Amount, 0);
        }
}

// S2 and S4 share the same RGB, so a palette colour near them must pick one; the tests expect the
// earlier, S2.
StandardPalette paints()
{
    return {{QStringLiteral("S1"), QStringLiteral("Ivory"), 255, 255, 240},
            {QStringLiteral("S2"), QStringLiteral("Crimson"), 220, 20, 60},
            {QStringLiteral("S3"), QStringLiteral("Navy"), 0, 0, 128},
            {QStringLiteral("S4"), QStringLiteral("Crimson twin"), 220, 20, 60},
            {QStringLiteral("S5"), QStringLiteral("Grass"), 0, 160, 0}};
}

bool logged(const char *code)
{
    // True when the error log's lines contain the code.
    return ErrorLog::instance().lines().contains(QString::fromLatin1(code));
}

// 16 pixels: 8 near-white, 5 green, 3 olive.
QImage threeColourPicture()
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    // Pixels 0 to 7 fill the top two rows near-white, 8 to 12 green, 13 to 15 olive, so the counts
    // are 8, 5 and 3.
    for (int i = 0; i < 16; ++i)
        picture.setPixel(i % 4, i / 4, i < 8 ? qRgb(250, 250, 250) : i < 13 ? qRgb(0, 200, 0) : qRgb(128, 128, 0));
    return picture;
}

} // namespace

// ---------------------------------------------------------------- the table from a palette

TEST(AddColoursTable, OnlyCustomWithoutStandardTakesTheFirstPaletteColours)
{
    const BrickLibrary source = sourceTable();
    const std::vector<QRgb> palette = {qRgb(10, 20, 30), qRgb(0, 0, 0), qRgb(40, 50, 60), qRgb(70, 80, 90)};
    // Both a missing standard and an empty one count as no standard in only-custom mode.
    for (const std::optional<StandardPalette> &none : {std::optional<StandardPalette>(), std::optional(StandardPalette())}) {
        // NewCols is 3 with four palette colours, so the fourth is left out.
        const std::optional<BrickLibrary> table = BuildAddColoursTable(source, palette, 3, true, none);
        ASSERT_TRUE(table);
        // Pure black is never a table colour: it is kept as 1, 1, 1.
        expectColours(*table, {{1, QStringLiteral("RGB 10-20-30"), 10, 20, 30},
                               {2, QStringLiteral("RGB 0-0-0"), 1, 1, 1},
                               {3, QStringLiteral("RGB 40-50-60"), 40, 50, 60}});
        // Smallest positive cost of each shape; 3001 costs 0 everywhere.
        expectCosts(*table, {{4, 4, 4}, {10000000, 10000000, 10000000}, {5, 5, 5}});
        // The metadata comes from the source or is fixed: the same Unity, kind Lego, the catalogue
        // version, and neither BrickLink nor combos.
        EXPECT_EQ(table->Unity, source.Unity);
        EXPECT_EQ(table->KindName, QStringLiteral("Lego"));
        EXPECT_EQ(table->CatalogueVersion, QStringLiteral("1.8.8.9"));
        EXPECT_FALSE(table->UsesBrickLink);
        EXPECT_FALSE(table->HasCombos);
        // Shapes keep their source order and sizes: a 2 by 4 is found at index 1, the 3001.
        EXPECT_EQ(table->shapeFor(2, 4), 1);
    }
}

TEST(AddColoursTable, OnlyCustomWithStandardSnapsOnceEach)
{
    const BrickLibrary source = sourceTable();
    // The second and third both come nearest to Crimson (and Crimson wins
    // the tie with its twin); the fifth lies beyond NewCols.
    const std::vector<QRgb> palette = {qRgb(250, 250, 250), qRgb(210, 10, 50), qRgb(225, 25, 65), qRgb(0, 0, 100),
                                       qRgb(0, 150, 0)};
    // The first four palette colours snap to Ivory, Crimson, Crimson and Navy; the repeat is
    // dropped, leaving three colours numbered 1 to 3.
    const std::optional<BrickLibrary> table = BuildAddColoursTable(source, palette, 4, true, paints());
    ASSERT_TRUE(table);
    expectColours(*table, {{1, QStringLiteral("S1 - Ivory"), 255, 255, 240},
                           {2, QStringLiteral("S2 - Crimson"), 220, 20, 60},
                           {3, QStringLiteral("S3 - Navy"), 0, 0, 128}});
    // Costs follow the same rule as without a standard, since snapping changes only the colours.
    expectCosts(*table, {{4, 4, 4}, {10000000, 10000000, 10000000}, {5, 5, 5}});
}

TEST(AddColoursTable, KeptTableGainsTheFarthestPaletteColours)
{
    // Distances to the nearest table colour: 0, 30, 400, 10, 200. Sorted,
    // positions 4 and 5 (ColourCount + 1 .. N) are olive and then green;
    // ruby, close to Red, is not added although the standard has it.
    const std::vector<QRgb> palette = {qRgb(250, 250, 250), qRgb(190, 10, 10), qRgb(0, 200, 0), qRgb(0, 0, 190),
                                       qRgb(128, 128, 0)};
    // Green here differs from the picture's (0, 200, 0): the added colour takes the standard's RGB
    // and a name of code and name.
    const StandardColour green{QStringLiteral("G"), QStringLiteral("Green"), 0, 180, 0};
    const StandardColour olive{QStringLiteral("O"), QStringLiteral("Olive"), 128, 128, 0};
    const StandardColour ruby{QStringLiteral("R"), QStringLiteral("Ruby"), 190, 10, 10};
    // The source colours stay first, with their numbers 1, 3, 2 and their names, in table order.
    const std::vector<Expected> kept = {{1, QStringLiteral("White"), 250, 250, 250},
                                        {3, QStringLiteral("Red"), 200, 0, 0},
                                        {2, QStringLiteral("Blue"), 0, 0, 200}};
    struct Case {
        StandardPalette standard;
        std::vector<Expected> added;
    };
    const std::vector<Case> cases = {
        {{green, olive, ruby}, {{4, QStringLiteral("O - Olive"), 128, 128, 0}, {5, QStringLiteral("G - Green"), 0, 180, 0}}},
        // Both snap to the one colour: added once.
        {{olive}, {{4, QStringLiteral("O - Olive"), 128, 128, 0}}},
    };
    // Red is unticked, yet it stays in the table and still counts as a near colour, so ruby is not
    // added.
    const BrickLibrary source = sourceTable(/*untickRed=*/true);
    for (const Case &c : cases) {
        // False means the source table is kept and gains colours; NewCols is 2.
        const std::optional<BrickLibrary> table = BuildAddColoursTable(source, palette, 2, false, c.standard);
        ASSERT_TRUE(table);
        std::vector<Expected> all = kept;
        all.insert(all.end(), c.added.begin(), c.added.end());
        expectColours(*table, all);
        // Existing entries keep their costs, free ones included; new colours
        // get the smallest positive cost of the shape.
        std::vector<std::vector<int>> costs = {{7, 4, 9}, {0, 0, -1}, {-1, -1, 5}};
        // 3005's smallest positive cost is 4 and 3004's is 5; 3001 has no positive cost, so new
        // colours get 10000000.
        const int newCost[] = {4, 10000000, 5};
        for (int s = 0; s < 3; ++s)
            costs[s].insert(costs[s].end(), c.added.size(), newCost[s]);
        expectCosts(*table, costs);
        // Every colour, Red included, comes out ticked and active.
        for (const LibraryColour &colour : table->colours)
            EXPECT_TRUE(colour.Ticked && colour.Active);
    }
}

TEST(AddColoursTable, KeptTableNeedsAStandard)
{
    const BrickLibrary source = sourceTable();
    const std::vector<QRgb> palette = {qRgb(1, 2, 3), qRgb(100, 200, 50)};
    // Keeping the table has nothing to snap to without a standard, so both a missing and an empty
    // standard give no table.
    EXPECT_FALSE(BuildAddColoursTable(source, palette, 2, false, std::nullopt));
    EXPECT_FALSE(BuildAddColoursTable(source, palette, 2, false, StandardPalette()));
}

// ---------------------------------------------------------------- the whole command

class AddColoursRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder lies under the test's scoped home, so files written here never reach the real
        // home.
        folder = home.file(QStringLiteral("ColourTables"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // The error log is a shared instance; resetting it lets logged() and the empty-log checks
        // see only this test's lines.
        ErrorLog::instance().reset();
    }

    // An empty standard callback is the default; WithoutStandardNothingIsWritten treats it like a
    // missing standard.
    AddColoursResult run(const QString &name, std::function<std::optional<StandardPalette>()> standard = {})
    {
        return AddColoursOnTheFly({picture, library, options, folder, name, std::move(standard)});
    }

    ScopedHome home;
    QString folder;
    // Each test gets fresh members and may change options, picture or folder before calling run.
    BrickLibrary library = sourceTable();
    Options options;
    QImage picture = threeColourPicture();
};

TEST_F(AddColoursRun, WritesATableThatPassesTheCheckAndReadsBack)
{
    options.NewCols = 2;
    const StandardPalette standard = {{QStringLiteral("G"), QStringLiteral("Green & co"), 0, 180, 0},
                                      {QStringLiteral("O"), QStringLiteral("Olive"), 128, 128, 0}};
    // The standard is handed over through a callback that returns it.
    const AddColoursResult r = run(QStringLiteral("From picture"), [&] { return std::optional(standard); });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, AddColoursStatus::Written);
    // The table is written as the name plus .xml inside the folder.
    EXPECT_EQ(r.tablePath, folder + QStringLiteral("/From picture.xml"));
    // The picture has only three colours; its two farthest from the table
    // are added, in the order of their distance.
    expectColours(r.table, {{1, QStringLiteral("White"), 250, 250, 250},
                            {3, QStringLiteral("Red"), 200, 0, 0},
                            {2, QStringLiteral("Blue"), 0, 0, 200},
                            {4, QStringLiteral("O - Olive"), 128, 128, 0},
                            {5, QStringLiteral("G - Green & co"), 0, 180, 0}});

    QString lint;
    // XmlLint returns 0 for a valid file and fills lint with its report, which is printed on
    // failure.
    EXPECT_EQ(XmlLint(r.tablePath, &lint), 0) << qPrintable(lint);
    const QByteArray text = ReadAll(r.tablePath);
    // Each line is matched with its exact indentation and a CRLF ending.
    for (const char *line : {"  <library>Lego</library>\r\n", "  <folder/>\r\n", "  <bricklink>false</bricklink>\r\n",
                             "  <catalogue>1.8.8.9</catalogue>\r\n", "  <combo>false</combo>\r\n",
                             "  <set number=\"5\">\r\n", "        <amount>0</amount>\r\n",
                             "        <file>No file</file>\r\n", "        <cost>10000000</cost>\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
    // No entry is written with an amount of 3; amounts in the built table are all 0.
    EXPECT_FALSE(text.contains("<amount>3</amount>"));

    Loader back;
    QStringList problems;
    // The written file must pass the same check a table file gets, judged against the source
    // library.
    EXPECT_TRUE(CheckTableFile(r.tablePath, library, back.texts, back.dialogs, &problems))
        << qPrintable(problems.join(QLatin1Char('\n')));
    const TableLoadResult loaded = back.loadFile(r.tablePath);
    ASSERT_TRUE(loaded.ok());
    // Loading the new table raises no dialog message.
    EXPECT_TRUE(back.dialogs.messages.empty());
    expectColours(back.library, {{1, QStringLiteral("White"), 250, 250, 250},
                                 {3, QStringLiteral("Red"), 200, 0, 0},
                                 {2, QStringLiteral("Blue"), 0, 0, 200},
                                 {4, QStringLiteral("O - Olive"), 128, 128, 0},
                                 {5, QStringLiteral("G - Green & co"), 0, 180, 0}});
    // Read back, the old columns keep their costs and both new columns get 4, 10000000 and 5.
    expectCosts(back.library, {{7, 4, 9, 4, 4}, {0, 0, -1, 10000000, 10000000}, {-1, -1, 5, 5, 5}});
    EXPECT_EQ(back.library.Unity, r.table.Unity);
    EXPECT_FALSE(back.library.UsesBrickLink);
    EXPECT_EQ(back.library.CatalogueVersion, QStringLiteral("1.8.8.9"));
    // Shapes keep their ids and their order through the write and the read.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(back.library.shapes[s].Id, r.table.shapes[s].Id);
}

TEST_F(AddColoursRun, OnlyCustomTakesThePicturesMostUsedColours)
{
    options.NewCols = 2;
    options.CBOnlyCustom = true;
    const AddColoursResult r = run(QStringLiteral("custom"));
    ASSERT_TRUE(r.ok);
    // White (8 pixels) and green (5) are the two most used; olive (3) lies beyond NewCols, and
    // names take the form RGB r-g-b.
    expectColours(r.table, {{1, QStringLiteral("RGB 250-250-250"), 250, 250, 250},
                            {2, QStringLiteral("RGB 0-200-0"), 0, 200, 0}});
    Loader back;
    ASSERT_TRUE(back.loadFile(r.tablePath).ok());
    EXPECT_EQ(back.library.ColourCount, 2);
}

TEST_F(AddColoursRun, WithoutStandardNothingIsWritten)
{
    // Three forms of a missing standard: an empty callback, one returning nullopt, and one
    // returning an empty palette.
    const std::vector<std::function<std::optional<StandardPalette>()>> missing = {
        {}, [] { return std::optional<StandardPalette>(); }, [] { return std::optional(StandardPalette()); }};
    for (const auto &standard : missing) {
        const AddColoursResult r = run(QStringLiteral("none"), standard);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, AddColoursStatus::NoStandard);
    }
    // A refused run writes no file and logs nothing: a missing standard is not an error in the
    // log.
    EXPECT_TRUE(QDir(folder).isEmpty());
    EXPECT_TRUE(ErrorLog::instance().lines().isEmpty());
}

TEST_F(AddColoursRun, NamesThatLeadElsewhereAreRefused)
{
    options.CBOnlyCustom = true;
    const QString parent = QFileInfo(folder).path();
    // Empty and blank names, dot names, either path separator, an absolute path, a newline and a
    // NUL are each refused before anything is written.
    for (const QString &name : {QString(), QStringLiteral("   "), QStringLiteral("."), QStringLiteral(".."),
                                QStringLiteral("../evil"), QStringLiteral("sub/evil"), QStringLiteral("..\\evil"),
                                parent + QStringLiteral("/evil"), QStringLiteral("evil\nname"),
                                QStringLiteral("evil") + QChar(0)}) {
        const AddColoursResult r = run(name);
        EXPECT_FALSE(r.ok) << qPrintable(name);
        EXPECT_EQ(r.status, AddColoursStatus::NameRefused) << qPrintable(name);
        // IsSafeTableName agrees with the command on every refused name.
        EXPECT_FALSE(IsSafeTableName(name));
    }
    EXPECT_TRUE(QDir(folder).isEmpty());
    // No file escapes to the parent folder, nor is one written beside the folder under its own
    // name.
    EXPECT_FALSE(QFile::exists(parent + QStringLiteral("/evil.xml")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral(".xml")));
    EXPECT_TRUE(ErrorLog::instance().lines().isEmpty());

    // Dots and other characters inside a plain name are fine.
    for (const QString &name : {QStringLiteral("..dots.."), QStringLiteral("Küche & Bad (2)")}) {
        const AddColoursResult r = run(name);
        ASSERT_TRUE(r.ok) << qPrintable(name);
        // The name is used as it stands, umlaut, ampersand and brackets included.
        EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + name + QStringLiteral(".xml")));
        EXPECT_EQ(XmlLint(r.tablePath), 0);
    }
}

TEST_F(AddColoursRun, AFailedWriteIsLoggedAndReportsFalse)
{
    options.CBOnlyCustom = true;
    // A file where the folder should be.
    folder = home.file(QStringLiteral("blocker"));
    // WriteAll creates a plain file at the folder's path, so no table can be written into it.
    ASSERT_TRUE(WriteAll(folder, "x"));
    const AddColoursResult r = run(QStringLiteral("table"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, AddColoursStatus::WriteFailed);
    // A failed write is logged as E027.
    EXPECT_TRUE(logged(LogCode::E027));
    // The blocking file keeps its content.
    EXPECT_EQ(ReadAll(folder), QByteArray("x"));
}

TEST_F(AddColoursRun, NoPictureNoTable)
{
    options.CBOnlyCustom = true;
    // A null image has no palette, so the run stops before writing anything.
    picture = QImage();
    EXPECT_EQ(run(QStringLiteral("empty")).status, AddColoursStatus::NoPalette);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// ---------------------------------------------------------------- palette and question

TEST(RepresentativeColours, FewColoursComeBackExactlyMostUsedFirst)
{
    // Twenty are asked for but there are only three distinct colours: they come back exactly,
    // ordered by pixel count 8, 5, 3.
    const std::vector<QRgb> palette = RepresentativeColours(threeColourPicture(), 20);
    EXPECT_EQ(palette, (std::vector<QRgb>{qRgb(250, 250, 250), qRgb(0, 200, 0), qRgb(128, 128, 0)}));
    // More distinct colours than asked: the count is the limit.
    QImage gradient(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            gradient.setPixel(x, y, qRgb(x * 8, y * 8, (x + y) * 4));
    for (int n : {1, 5, 300}) {
        const std::vector<QRgb> colours = RepresentativeColours(gradient, n);
        EXPECT_GE(colours.size(), 1u);
        // At least one colour comes back, and never more than asked or 256, so a request for 300
        // yields at most 256.
        EXPECT_LE(colours.size(), static_cast<size_t>(std::min(n, 256)));
    }
    // A null image gives an empty palette.
    EXPECT_TRUE(RepresentativeColours(QImage(), 5).empty());
}

TEST(ConfirmNewTableText, AsksWithThePathOfTheNewTable)
{
    const InterfaceTexts texts = NumberedTexts();
    // Text 498, two CRs, the quoted path folder/name.xml with a full stop, two CRs, then text 499
    // with a question mark.
    EXPECT_EQ(ConfirmNewTableText(texts, QStringLiteral("/home/u/ColourTables"), QStringLiteral("Mine")),
              QStringLiteral("T498:\r\r\"/home/u/ColourTables/Mine.xml\".\r\rT499?"));
}
