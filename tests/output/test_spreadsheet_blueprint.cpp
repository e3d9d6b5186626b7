// The spreadsheet blueprints of a small hand-made mosaic, read back by the
// Python readers and by LibreOffice: rows of the parts sheet, formulas as
// formulas with the right totals, grid sheets with their rim, split and
// borders, and the palette limit of the legacy format.
#include "core/interfacetexts.h"
#include "engine/mosaicresult.h"
#include "output/spreadsheet/spreadsheetblueprint.h"
#include "output/spreadsheet/spreadsheetwriters.h"
#include "support/realreaders.h"
#include "support/testhome.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// A brick whose top-left stud is (x, y), with extents ex by ey and a 0-based colour index.
// makeResult stores {colour, ex, ey} at the top-left stud only and marks every stud it covers.
struct Brick {
    int x, y, ex, ey, colour;
};

// A library shape: its id, its stud width and height, and its cost in cost units. The tests use a
// Unity of 100, so a cost of 30 shows as 0.30.
struct ShapeDef {
    const char *id;
    int w, h, cost;
};

// Supplies the interface texts that the blueprint writes onto its sheets. The tests compare cell
// texts and sheet names against these strings, such as "Parts", "Grid", "Total parts" and "Studs
// per part".
InterfaceTexts blueprintTexts()
{
    InterfaceTexts t;
    t.setInterface(103, QStringLiteral("Total cost"));
    t.setInterface(123, QStringLiteral("Parts"));
    t.setInterface(124, QStringLiteral("L-shape"));
    t.setInterface(125, QStringLiteral("Studs per part"));
    t.setInterface(126, QStringLiteral("Total parts"));
    t.setInterface(128, QStringLiteral("Grid"));
    t.setInterface(154, QStringLiteral("Too many colours"));
    t.setInterface(155, QStringLiteral("Written all the same"));
    t.setInterface(236, QStringLiteral("Colour"));
    return t;
}

// A finished result of `colours` colours and the given shapes; studs not
// covered by `bricks` get 1 x 1 bricks of colour (x + y) mod colours.
MosaicResult makeResult(int width, int height, int colours, const std::vector<ShapeDef> &shapes,
                        const std::vector<Brick> &bricks, LibraryKind kind = LibraryKind::Lego)
{
    // The library holds one entry per shape and colour, each available and priced at its shape's
    // cost.
    BrickLibrary library;
    library.resize(int(shapes.size()), colours);
    library.Unity = 100;
    library.KindName = QStringLiteral("Lego");
    for (int c = 0; c < colours; ++c) {
        LibraryColour &colour = library.colours[size_t(c)];
        // Colour numbers start at 100, so when the grid shows codes, the first colour appears as
        // 100.
        colour.Number = 100 + c;
        // Names are 1-based: colour index 0 is "Colour 1", which is what the parts sheet shows in
        // row 2.
        colour.Name = QStringLiteral("Colour %1").arg(c + 1);
        // Each channel is derived from the index, so the fills differ and tests can compare them
        // against result.Colours.
        colour.setRgb((c * 67 + 40) % 256, (c * 131 + 90) % 256, (c * 29 + 200) % 256);
        colour.Active = colour.Ticked = true;
    }
    for (size_t s = 0; s < shapes.size(); ++s) {
        library.shapes[s] = {QString::fromLatin1(shapes[s].id), shapes[s].w, shapes[s].h, true};
        for (int c = 0; c < colours; ++c) {
            library.entry(int(s), c).Available = 1;
            library.entry(int(s), c).Cost = shapes[s].cost;
        }
    }
    library.buildShapeBySize();
    MosaicState state;
    state.GridWidth = width;
    state.GridHeight = height;
    state.BrickPlacement.resize(width, height);
    // Marks the studs covered by the given bricks so that only the remaining studs get 1 x 1
    // fillers.
    Grid<int> covered(width, height, 0);
    for (const Brick &b : bricks) {
        // The entry goes on the top-left stud only; the other studs of the brick are just marked
        // as covered.
        state.BrickPlacement.at(b.x, b.y) = {b.colour, b.ex, b.ey};
        for (int dx = 0; dx < b.ex; ++dx)
            for (int dy = 0; dy < b.ey; ++dy)
                covered.at(b.x + dx, b.y + dy) = 1;
    }
    // Fillers take colour (x + y) mod colours. In the 10 x 2 mosaic the free studs (6..9, 1) get
    // indices 7, 8, 9, 10 mod 3 = 1, 2, 0, 1, which are colours 2, 3, 1, 2.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!covered.at(x, y))
                state.BrickPlacement.at(x, y) = {(x + y) % colours, 1, 1};

    MosaicResult result;
    result.valid = true;
    result.Kind = kind;
    result.KindLabel = QStringLiteral("Lego");
    result.Unity = 100;
    result.ColourCount = colours;
    result.ShapeCount = int(shapes.size());
    result.Colours = library.colours;
    result.Shapes = library.shapes;
    result.GridWidth = width;
    result.GridHeight = height;
    result.Placement = state.BrickPlacement;
    // Parts are counted from the placement by extents. Every colour that appears among the parts
    // is flagged in ColoursUsed and counted in UsedColourCount.
    result.Parts = PartsList::fromPlacement(state, library, PartsCounting::ByExtents);
    result.ColoursUsed.assign(size_t(colours), 0);
    for (int c : result.Parts.usedColours())
        result.ColoursUsed[size_t(c)] = 1;
    result.UsedColourCount = int(result.Parts.usedColours().size());
    return result;
}

const std::vector<ShapeDef> FiveShapes = {
    {"3005", 1, 1, 5}, {"3004", 1, 2, 8}, {"3003", 2, 2, 15}, {"3010", 1, 4, 20}, {"3001", 2, 4, 30}};

// 10 x 2 studs: a 2x4 in colour 1, a 2x2 in colour 2, a 1x4 in colour 3 and
// four 1x1 (colours 2, 3, 1, 2): 7 parts, 85 cost units.
MosaicResult threeColourMosaic()
{
    // Costs: the 4 x 2 brick at x 0..3 costs 30, the 2 x 2 at x 4..5 costs 15, and the 4 x 1 on
    // the top row at x 6..9 costs 20. The four 1 x 1 fillers cost 5 each, so 30 + 15 + 20 + 20 =
    // 85.
    return makeResult(10, 2, 3, FiveShapes, {{0, 0, 4, 2, 0}, {4, 0, 2, 2, 1}, {6, 0, 4, 1, 2}});
}

// Applies the test texts and options, then returns the path only if writeFile succeeds. An empty
// string therefore marks a failed write, and the writer's errorString gives the reason.
QString writeWith(SpreadsheetWriter &writer, const MosaicResult &result, const QString &path,
                  const SpreadsheetOptions &options = {})
{
    writer.setTexts(blueprintTexts());
    writer.setSpreadsheetOptions(options);
    return writer.writeFile(result, path) ? path : QString();
}

// Cells of one sheet from the JSON returned by the Python reader, keyed by references such as
// "B6".
QJsonObject cellsOf(const QJsonObject &book, int sheet)
{
    return book[QStringLiteral("sheets")].toArray()[sheet].toObject()[QStringLiteral("cells")].toObject();
}

QJsonValue valueAt(const QJsonObject &cells, const char *ref)
{
    return cells[QString::fromLatin1(ref)].toObject()[QStringLiteral("value")];
}

} // namespace

TEST(SpreadsheetBlueprint, ColumnLettersRollOverAfterZ)
{
    // Column letters count in base 26 with no zero digit: 26 is "AA", 52 is "BA", and 255, the
    // last legacy column, is "IV".
    const std::pair<int, const char *> cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {255, "IV"}};
    for (const auto &[col, letters] : cases)
        EXPECT_EQ(ColumnLetters(col), QString::fromLatin1(letters)) << col;
}

TEST(SpreadsheetBlueprint, LegacyPartsSheetRowsFormulasAndTotals)
{
    ScopedHome home;
    const MosaicResult result = threeColourMosaic();
    ASSERT_EQ(result.Parts.totalParts(), 7);
    XlsWriter writer;
    const QString path = writeWith(writer, result, home.file(QStringLiteral("m.xls")));
    ASSERT_FALSE(path.isEmpty()) << qPrintable(writer.errorString());

    QString error;
    const QJsonObject book = ReadWorkbook(path, &error);
    ASSERT_FALSE(book.isEmpty()) << qPrintable(error);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    // The legacy workbook has one parts sheet and one grid sheet; ten stud columns need no split.
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Parts"));
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Grid"));
    const QJsonObject parts = cellsOf(book, 0);
    EXPECT_EQ(valueAt(parts, "B1").toString(), QStringLiteral("Parts"));
    // Columns D to H hold the five shapes in FiveShapes order, so D is 3005 (1 x 1) and H is 3001
    // (2 x 4). Rows 2 to 4 hold colours 1 to 3.
    EXPECT_EQ(valueAt(parts, "D1").toString(), QStringLiteral("3005"));
    EXPECT_EQ(valueAt(parts, "C2").toString(), QStringLiteral("Colour 1"));
    // Row 3 is colour index 1. Its swatch fill is that colour's RGB as six hex digits, with the
    // alpha byte masked off.
    EXPECT_EQ(parts[QStringLiteral("B3")].toObject()[QStringLiteral("fill")].toString().toLower(),
              QStringLiteral("%1").arg(result.Colours[1].Colour32 & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    // Totals in row 6 (B6 all parts), studs per part in row 7, sizes in row 9.
    EXPECT_EQ(valueAt(parts, "D6").toDouble(), 4);
    EXPECT_EQ(valueAt(parts, "B6").toDouble(), 7);
    EXPECT_EQ(valueAt(parts, "C6").toString(), QStringLiteral("Total parts"));
    EXPECT_EQ(valueAt(parts, "H7").toDouble(), 8);
    EXPECT_EQ(valueAt(parts, "B7").toDouble(), 20);
    EXPECT_EQ(valueAt(parts, "E9").toString(), QStringLiteral("1 x 2"));
    // Costs in rows 11 to 13, their totals in row 15, studs again in row 16.
    EXPECT_DOUBLE_EQ(valueAt(parts, "H11").toDouble(), 0.30);
    EXPECT_DOUBLE_EQ(valueAt(parts, "D15").toDouble(), 0.20);
    EXPECT_DOUBLE_EQ(valueAt(parts, "B15").toDouble(), 0.85);
    EXPECT_EQ(parts[QStringLiteral("D15")].toObject()[QStringLiteral("numfmt")].toString(), QStringLiteral("0.00"));
    EXPECT_EQ(valueAt(parts, "C16").toString(), QStringLiteral("Studs per part"));

    // LibreOffice keeps the formulas as formulas and computes the same totals.
    const QString asXlsx = LibreOfficeConvert(path, QStringLiteral("xlsx"), home.path(), &error);
    ASSERT_FALSE(asXlsx.isEmpty()) << qPrintable(error);
    const QJsonObject converted = cellsOf(ReadWorkbook(asXlsx), 0);
    EXPECT_EQ(valueAt(converted, "D6").toString(), QStringLiteral("=SUM(D2:D4)"));
    EXPECT_EQ(valueAt(converted, "B6").toString(), QStringLiteral("=SUM(D6:H6)"));
    EXPECT_EQ(valueAt(converted, "D15").toString(), QStringLiteral("=SUM(D11:D13)"));
    // The CSV export holds computed values. Rows are 0-based, so rows[5] is sheet row 6 and
    // rows[14] is row 15, read in column B or D.
    const QList<QStringList> rows = LibreOfficeCsv(path, home.path(), &error);
    ASSERT_GE(rows.size(), 15) << qPrintable(error);
    EXPECT_EQ(rows[5].value(1), QStringLiteral("7"));
    EXPECT_EQ(rows[14].value(3), QStringLiteral("0.20"));
}

TEST(SpreadsheetBlueprint, LegacyGridDrawsBricksAsBlocksWithTheirEdges)
{
    const MosaicResult result = threeColourMosaic();
    // The workbook is built in memory without writing a file; sheet 1 is the grid.
    const Workbook wb = BuildLegacyBlueprint(result, blueprintTexts(), {});
    const Worksheet &grid = wb.sheets()[1];
    // Not all 1x1: a number rim, stud (x, y) in row y + 2, column x + 2.
    EXPECT_EQ(grid.cell(0, 1)->number, 1);
    EXPECT_EQ(grid.cell(2, 0)->number, 2);
    // cell(1, 1) is stud (0, 0), the top-left corner of the 4 x 2 brick, so only its left and top
    // borders are drawn.
    const CellStyle &corner = wb.styles()[size_t(grid.cell(1, 1)->style)];
    EXPECT_TRUE(corner.borderLeft && corner.borderTop);
    EXPECT_FALSE(corner.borderRight || corner.borderBottom);
    // cell(2, 3) is stud (2, 1), on the bottom edge of the same brick away from its ends, so only
    // the bottom border is drawn.
    const CellStyle &inner = wb.styles()[size_t(grid.cell(2, 3)->style)];
    EXPECT_TRUE(inner.borderBottom);
    EXPECT_FALSE(inner.borderLeft || inner.borderRight || inner.borderTop);
    EXPECT_EQ(grid.cell(2, 3)->number, 1); // blueprint number of colour 1
    EXPECT_EQ(inner.fill, result.Colours[0].Colour32);
}

TEST(SpreadsheetBlueprint, LegacyGridSplitsWideMosaicsAndDropsTheRimForSingles)
{
    // Width 300 with a rim: sheets of 240 and 60 stud columns.
    const LegacyGridSplit split = SplitLegacyGrid(300, false);
    // 300 columns at 240 per sheet need two sheets, holding 240 and 60. 481 columns need three,
    // since 2 x 240 = 480 is one short.
    EXPECT_EQ(split.ColumnsPerSheet, 240);
    EXPECT_EQ(split.Sheets, 2);
    EXPECT_EQ(SplitLegacyGrid(481, false).Sheets, 3);
    // With true, a sheet takes all 256 columns of the legacy format.
    EXPECT_EQ(SplitLegacyGrid(300, true).ColumnsPerSheet, 256);

    ScopedHome home;
    // The 2 x 2 brick makes the mosaic not all 1 x 1, so the grid keeps its rim and is split after
    // the parts sheet.
    const MosaicResult wide = makeResult(300, 2, 2, FiveShapes, {{0, 0, 2, 2, 1}});
    XlsWriter writer;
    const QString path = writeWith(writer, wide, home.file(QStringLiteral("wide.xls")));
    ASSERT_FALSE(path.isEmpty());
    const QJsonObject book = ReadWorkbook(path);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 3);
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Grid 1"));
    EXPECT_EQ(sheets[2].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Grid 2"));
    // Rim numbers carry on across sheets. B is the first stud column of the second grid sheet
    // (241), and BI, 59 columns later, is 300.
    EXPECT_EQ(valueAt(cellsOf(book, 2), "B1").toDouble(), 241); // counting on across sheets
    EXPECT_EQ(valueAt(cellsOf(book, 2), "BI1").toDouble(), 300);

    // All 1x1 with the rim option: no rim, the numbers below the grid.
    const MosaicResult singles = makeResult(4, 3, 2, FiveShapes, {});
    const Workbook wb = BuildLegacyBlueprint(singles, blueprintTexts(), {});
    const Worksheet &grid = wb.sheets()[1];
    EXPECT_EQ(grid.cell(0, 0)->number, 1);       // stud (0, 0), colour 1
    // With height 3 the column numbers go in row index 4 (H + 1), and column 3 carries the number
    // 4.
    EXPECT_EQ(grid.cell(4, 3)->number, 4);       // column number in row H + 2
    SpreadsheetOptions withRim;
    // With Rimless off the rim returns, and cell(3, 0) holds row number 3.
    withRim.Rimless = false;
    EXPECT_EQ(BuildLegacyBlueprint(singles, blueprintTexts(), withRim).sheets()[1].cell(3, 0)->number, 3);
}

TEST(SpreadsheetBlueprint, MinisteckSideCodesBecomeBorders)
{
    MosaicResult result = makeResult(3, 1, 2, FiveShapes, {});
    // A width of -1 marks a side code, held in the height slot. x = 0 and 2 get code 5, and x = 1
    // gets code 6.
    result.Kind = LibraryKind::Ministeck;
    for (int x = 0; x < 3; ++x)
        result.Placement.at(x, 0) = {0, -1, 5 + (x % 2)};
    const Workbook wb = BuildLegacyBlueprint(result, blueprintTexts(), {});
    const Worksheet &grid = wb.sheets()[1];
    // cell(1, 1) is stud (0, 0) with code 5. The test expects it closed on the left, right and
    // top, and open at the bottom.
    const CellStyle &five = wb.styles()[size_t(grid.cell(1, 1)->style)];
    EXPECT_TRUE(five.borderLeft && five.borderRight && five.borderTop);
    EXPECT_FALSE(five.borderBottom);
    // cell(1, 2) is stud (1, 0) with code 6, which is open at the top instead.
    const CellStyle &six = wb.styles()[size_t(grid.cell(1, 2)->style)];
    EXPECT_TRUE(six.borderLeft && six.borderRight && six.borderBottom);
    EXPECT_FALSE(six.borderTop);
}

TEST(SpreadsheetBlueprint, SixtyColoursWarnAndStillWriteTheLegacyWorkbook)
{
    ScopedHome home;
    // 60 studs of a single 1 x 1 shape; (x + 0) mod 60 gives each stud its own colour, so all 60
    // are used.
    const MosaicResult result = makeResult(60, 1, 60, {{"3005", 1, 1, 5}}, {});
    ASSERT_EQ(result.Parts.usedColours().size(), 60u);
    XlsWriter writer;
    const QString path = writeWith(writer, result, home.file(QStringLiteral("many.xls")));
    ASSERT_FALSE(path.isEmpty());
    // Sixty colours produce exactly one warning carrying the count in brackets. The file is still
    // written, with colour rows 2 to 61.
    ASSERT_EQ(writer.warnings().size(), 1);
    EXPECT_TRUE(writer.warnings().first().contains(QStringLiteral("(60)")));
    const QJsonObject parts = cellsOf(ReadWorkbook(path), 0);
    EXPECT_EQ(valueAt(parts, "C61").toString(), QStringLiteral("Colour 60"));
    // The first colour keeps its own fill.
    EXPECT_EQ(parts[QStringLiteral("B2")].toObject()[QStringLiteral("fill")].toString().toLower(),
              QStringLiteral("%1").arg(result.Colours[0].Colour32 & 0xFFFFFF, 6, 16, QLatin1Char('0')));
}

TEST(SpreadsheetBlueprint, OpenWorkbookMovesThePartsDownAndUsesExactColours)
{
    ScopedHome home;
    const MosaicResult result = threeColourMosaic();
    XlsxWriter writer;
    SpreadsheetOptions options;
    // The grid and swatches show the colour code instead of the blueprint number.
    options.Text = SpreadsheetOptions::GridText::Code;
    std::vector<int> steps;
    // Records every percentage reported; the first is expected to be 10 and the last 100.
    writer.setProgress([&](int percent) { steps.push_back(percent); });
    const QString path = writeWith(writer, result, home.file(QStringLiteral("m.xlsx")), options);
    ASSERT_FALSE(path.isEmpty()) << qPrintable(writer.errorString());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 10);
    EXPECT_EQ(steps.back(), 100);

    const QJsonObject book = ReadWorkbook(path);
    const QJsonObject parts = cellsOf(book, 0);
    // In the open format the parts table moves down one row. Shape sizes sit in row 1, headers in
    // row 2, colours in rows 3 to 5, part totals in row 7 and cost totals in row 16.
    EXPECT_EQ(valueAt(parts, "D1").toString(), QStringLiteral("1 x 1"));
    EXPECT_EQ(valueAt(parts, "A2").toString(), QStringLiteral("#"));
    EXPECT_EQ(valueAt(parts, "C2").toString(), QStringLiteral("Colour"));
    EXPECT_EQ(valueAt(parts, "B2").toString(), QStringLiteral("Parts"));
    // With GridText::Code the swatch shows the colour number: 100 for the first colour.
    EXPECT_EQ(valueAt(parts, "B3").toInt(), 100); // the colour's code in its swatch
    EXPECT_EQ(valueAt(parts, "D7").toString(), QStringLiteral("=SUM(D3:D5)"));
    EXPECT_EQ(valueAt(parts, "B7").toString(), QStringLiteral("=SUM(D7:H7)"));
    EXPECT_EQ(valueAt(parts, "D16").toString(), QStringLiteral("=SUM(D12:D14)"));
    EXPECT_EQ(parts[QStringLiteral("B3")].toObject()[QStringLiteral("font")].toString(), QStringLiteral("Arial"));
    const QJsonObject grid = cellsOf(book, 1);
    EXPECT_EQ(valueAt(grid, "B2").toInt(), 100);
    // The grid cell is filled with the colour's exact RGB.
    EXPECT_EQ(grid[QStringLiteral("B2")].toObject()[QStringLiteral("fill")].toString().toLower(),
              QStringLiteral("%1").arg(result.Colours[0].Colour32 & 0xFFFFFF, 6, 16, QLatin1Char('0')));

    const QList<QStringList> rows = LibreOfficeCsv(path, home.path());
    ASSERT_GE(rows.size(), 16);
    // LibreOffice computes B7 = 7 parts and B16 = 0.85 from the formulas.
    EXPECT_EQ(rows[6].value(1), QStringLiteral("7"));
    EXPECT_EQ(rows[15].value(1), QStringLiteral("0.85"));
}

TEST(SpreadsheetBlueprint, FailedWriteKeepsThePreviousFile)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("keep.xls"));
    ASSERT_TRUE(WriteAll(path, "previous"));
    XlsWriter writer;
    MosaicResult unfinished;
    // The unfinished result is refused, and the file that was already there keeps its bytes.
    EXPECT_FALSE(writer.writeFile(unfinished, path));
    EXPECT_EQ(ReadAll(path), QByteArray("previous"));
}

TEST(SpreadsheetBlueprint, MinisteckTablesAddSetsAndStripsWithTheirPrices)
{
    // 40 1x1 pieces in two colours: strips only, priced as typed.
    MosaicResult result = makeResult(20, 2, 2, {{"1x1", 1, 1, 0}, {"1x2", 1, 2, 0}}, {});
    result.Kind = LibraryKind::Ministeck;
    SpreadsheetOptions options;
    options.StripPrice = QStringLiteral("0.25");
    const Workbook wb = BuildLegacyBlueprint(result, blueprintTexts(), options);
    const Worksheet &parts = wb.sheets()[0];
    // n is the number of colours; it places the sum, price and product rows below the colour rows.
    const int n = 2;
    // Row 0 holds the headers: column J is Sets and column K is Strips.
    EXPECT_EQ(parts.cell(0, 9)->text, QStringLiteral("Sets"));
    EXPECT_EQ(parts.cell(0, 10)->text, QStringLiteral("Strips"));
    // Column K: the strips per colour, their sum over rows 2..n+2, the price
    // as typed and the product, in the price format.
    ASSERT_NE(parts.cell(1, 10), nullptr);
    EXPECT_GT(parts.cell(1, 10)->number, 0);
    // The sum sits at row index n + 2 (K5), the price at n + 3 (K6), and their product at n + 4
    // (K7).
    const Cell *sum = parts.cell(n + 2, 10);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->text, QStringLiteral("SUM(K2:K4)"));
    EXPECT_EQ(sum->number, parts.cell(1, 10)->number + parts.cell(2, 10)->number);
    // The price typed as the string "0.25" is stored as the number 0.25.
    EXPECT_DOUBLE_EQ(parts.cell(n + 3, 10)->number, 0.25);
    const Cell *product = parts.cell(n + 4, 10);
    EXPECT_EQ(product->text, QStringLiteral("K6*K5"));
    EXPECT_DOUBLE_EQ(product->number, 0.25 * sum->number);
    // The product takes the two-decimal price format.
    EXPECT_EQ(wb.styles()[size_t(product->style)].numberFormat, QStringLiteral("0.00"));
}
