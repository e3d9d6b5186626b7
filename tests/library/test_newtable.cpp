// The new-table grid: its initial cells, sizing, the checks before saving,
// the table it writes, grids read from CSV and the hints.
#include "librarytestutil.h"
#include "support/testhome.h"

#include "core/errorlog.h"
#include "library/newtablegrid.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Tests NewTableGrid, the editable grid behind a new table, and the functions that check and save
// it. Row 0 holds the headers: a name, three colour components, then one size per brick column.
// Each later row is a colour with its components and a cost for each brick. setSize resizes the
// bricks and colours, and FromCsv builds a grid from CSV bytes. CheckNewTable must return Ok
// before WriteNewTable produces a file; a failing check writes nothing and logs E030. NewTableHint
// maps a position to a hint number.
NewTableGrid initial()
{
    return NewTableGrid::Initial(NumberedTexts());
}

TEST(NewTable, InitialGrid)
{
    const NewTableGrid g = initial();
    EXPECT_EQ(g.bricks(), 2);
    EXPECT_EQ(g.colours(), 2);
    // Cells are addressed (column, row). The brick columns are headed 1x1 and 1x2, with cost 10 in
    // both colour rows.
    const QStringList rows[] = {
        {QStringLiteral("T545"), QStringLiteral("T548"), QStringLiteral("T549"), QStringLiteral("T550"), QStringLiteral("1x1"), QStringLiteral("1x2")},
        {QStringLiteral("T546"), QStringLiteral("231"), QStringLiteral("225"), QStringLiteral("210"), QStringLiteral("10"), QStringLiteral("10")},
        {QStringLiteral("T547"), QStringLiteral("70"), QStringLiteral("73"), QStringLiteral("79"), QStringLiteral("10"), QStringLiteral("10")},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(g.cell(c, r), rows[r][c]) << r << "," << c;
    EXPECT_EQ(g.summary(NumberedTexts()), QStringLiteral("2 T477 / 2 T478"));
    EXPECT_EQ(g.rowColour(1), qRgb(231, 225, 210));
    EXPECT_FALSE(g.beadsPossible());
}

TEST(NewTable, InitialGridSavesAsLego)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("new.xml"));
    // The second argument says whether the table is for beads.
    ASSERT_EQ(CheckNewTable(initial(), false), NewTableCheck::Ok);
    ASSERT_TRUE(WriteNewTable(initial(), path, 100, false, QStringLiteral("1.6.11.24")));
    EXPECT_EQ(XmlLint(path), 0);
    const QString text = QString::fromUtf8(ReadAll(path));
    // This writer spells bricklink in lower case, while the dataset writer tests expect True or
    // False.
    EXPECT_TRUE(text.contains(QStringLiteral("<bricklink>false</bricklink>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<set number=\"2\">")));
    Loader l;
    ASSERT_TRUE(l.loadFile(path).ok());
    const BrickLibrary &lib = l.library;
    ASSERT_EQ(lib.ColourCount, 2);
    ASSERT_EQ(lib.ShapeCount, 2);
    EXPECT_EQ(lib.KindName, QStringLiteral("Lego"));
    EXPECT_FALSE(lib.IsBeads);
    EXPECT_EQ(lib.colours[0].Number, 1);
    EXPECT_EQ(lib.colours[1].Number, 2);
    EXPECT_EQ(lib.colours[1].Name, QStringLiteral("T547"));
    // Shapes are numbered from 1 in column order rather than named after their size header.
    EXPECT_EQ(lib.shapes[0].Id, QStringLiteral("1"));
    EXPECT_EQ(lib.shapes[1].Id, QStringLiteral("2"));
    EXPECT_EQ(std::make_pair(lib.shapes[1].Width, lib.shapes[1].Height), std::make_pair(1, 2));
    for (const BrickColourEntry &e : lib.entries) {
        EXPECT_EQ(e.Available, 1);
        EXPECT_EQ(e.Cost, 10);
    }
}

TEST(NewTable, BeadsTakeOnlyOneByOne)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("beads.xml"));
    // Beads accept only 1x1 shapes. With a 1x2 column the check fails and the write leaves no
    // file.
    EXPECT_EQ(CheckNewTable(initial(), true), NewTableCheck::BeadsNeedOneByOne);
    EXPECT_EQ(NewTableCheckMessage(NewTableCheck::BeadsNeedOneByOne, NumberedTexts()), QStringLiteral("T479"));
    ErrorLog::instance().reset();
    EXPECT_FALSE(WriteNewTable(initial(), path, 100, true, QString()));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E030")});

    NewTableGrid g = initial();
    // One brick column leaves only the 1x1, so beads become possible. The unity passed to the
    // writer is stored in the table.
    g.setSize(1, 2);
    EXPECT_TRUE(g.beadsPossible());
    ASSERT_TRUE(WriteNewTable(g, path, 1000, true, QString()));
    Loader l;
    ASSERT_TRUE(l.loadFile(path).ok());
    EXPECT_TRUE(l.library.IsBeads);
    EXPECT_EQ(l.library.Unity, 1000);
}

TEST(NewTable, SizingKeepsAndCutsCells)
{
    NewTableGrid g = initial();
    // Three bricks make 4 fixed columns plus 3 brick columns. The added column starts empty, so
    // the grid no longer passes the check.
    g.setSize(3, 2);
    EXPECT_EQ(g.columnCount(), 7);
    EXPECT_EQ(g.cell(6, 0), QString());
    EXPECT_EQ(g.summary(NumberedTexts()), QStringLiteral("3 T477 / 2 T478"));
    // The new empty column: no "x" in its header and empty costs.
    EXPECT_EQ(CheckNewTable(g, false), NewTableCheck::BadCells);
    EXPECT_EQ(NewTableCheckMessage(NewTableCheck::BadCells, NumberedTexts()), QStringLiteral("T480\rT481"));
    // Shrinking to one colour drops row 2. Growing back gives it empty cells, not the old
    // contents.
    g.setSize(2, 1);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(0, 2), QString());
    g.setSize(2, 2);
    EXPECT_EQ(g.cell(0, 2), QString()); // cells cut off are lost
    // Sizes are clamped: zero bricks becomes 1, and 500 colours becomes MaxColours.
    g.setSize(0, 500);
    EXPECT_EQ(g.bricks(), 1);
    EXPECT_EQ(g.colours(), NewTableGrid::MaxColours);
}

TEST(NewTable, CellsThatStopTheSave)
{
    // Each case changes one cell of a fresh grid. Every case must fail the check with a non-empty
    // detail and leave no file after the write.
    const struct {
        int column, row;
        QString text;
    } cases[] = {
        {0, 1, QString()},                      // no name
        {1, 2, QStringLiteral("256")},          // component above 255
        {2, 1, QStringLiteral("-1")},           // component below 0
        {3, 1, QStringLiteral("blue")},         // component not a number
        {4, 1, QStringLiteral("abc")},          // cost not a number
        {5, 2, QStringLiteral("1.5")},          // cost with a fraction
        {5, 1, QStringLiteral("-3")},           // negative cost
        {4, 0, QStringLiteral("2x65")},         // side above 64
        {5, 0, QStringLiteral("x2")},           // no width
        {4, 0, QStringLiteral("1 by 1")},       // no "x" in a column other than the last
    };
    ScopedHome home;
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        NewTableGrid g = initial();
        g.setCell(c.column, c.row, c.text);
        QString detail;
        EXPECT_EQ(CheckNewTable(g, false, &detail), NewTableCheck::BadCells);
        EXPECT_FALSE(detail.isEmpty());
        const QString path = home.file(QStringLiteral("bad.xml"));
        EXPECT_FALSE(WriteNewTable(g, path, 100, false, QString()));
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    NewTableGrid g = initial();
    // Spaces around a component are accepted, 0 is in range, and a 2x4 size header passes.
    g.setCell(1, 1, QStringLiteral(" 0 "));
    g.setCell(4, 0, QStringLiteral("2x4"));
    EXPECT_EQ(CheckNewTable(g, false), NewTableCheck::Ok);
}

TEST(NewTable, GridFromCsv)
{
    // Quoted fields may hold commas, and a trailing empty field becomes an empty cell.
    const QByteArray good = "Name,R,G,B,1x1,2x2\r\n\"Red, dark\",120,0,0,5,9\r\nSky,0,120,255,6,\r\n";
    QString error;
    std::optional<NewTableGrid> g = NewTableGrid::FromCsv(good, &error);
    ASSERT_TRUE(g) << qPrintable(error);
    EXPECT_EQ(g->bricks(), 2);
    EXPECT_EQ(g->colours(), 2);
    EXPECT_EQ(g->cell(0, 1), QStringLiteral("Red, dark"));
    EXPECT_EQ(g->cell(5, 2), QString()); // a missing cost stops the save
    EXPECT_EQ(CheckNewTable(*g, false), NewTableCheck::BadCells);

    // Each of these fails with an error text: a header with no colour row, a header with no brick
    // column, and an unclosed quote.
    const QByteArray bad[] = {"Name,R,G,B,1x1\r\n", "Name,R,G,B\r\nRed,1,2,3\r\n", "Name,R,G,B,1x1\r\n\"Red,1,2,3,4\r\n"};
    for (const QByteArray &b : bad) {
        error.clear();
        EXPECT_FALSE(NewTableGrid::FromCsv(b, &error)) << b.constData();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(NewTable, HintsByPosition)
{
    const struct {
        int x, y, hint;
    } cases[] = {{300, 10, 202}, {296, 20, 202}, {200, 10, 203}, {294, 100, 203}, {161, 5, 203},
                 {300, 22, 204}, {400, 200, 204}, {10, 10, 205}, {159, 100, 205}, {160, 50, 0}, {295, 50, 0}, {300, 21, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(NewTableHint(c.x, c.y), c.hint) << c.x << "," << c.y;
}

} // namespace
