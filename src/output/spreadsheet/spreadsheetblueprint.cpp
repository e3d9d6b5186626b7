/*
 * Builds the blueprint workbooks of a finished mosaic in two layouts. The legacy layout is limited
 * to 256 columns and split over several grid sheets; the open layout has one grid sheet. Both
 * first wrap the result in a Blueprint, which numbers the used colours 1..n in table order and,
 * for Ministeck, counts sets and strips. Both then fill the same parts sheet and draw each placed
 * brick cell by cell through forEachBrickCell. Brick styles go through Styles, which asks the
 * workbook for each fill, border and alignment combination once per sheet.
 */
#include "output/spreadsheet/spreadsheetblueprint.h"

#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "engine/parts/ministeckcount.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tegulor {

namespace {

// Columns a legacy sheet can hold; brick cells beyond it are dropped.
constexpr int LegacyMaxColumns = 256;

// Which sides of a Ministeck stud are piece borders, by side code 1..8:
// bottom, left, right, top.
constexpr bool SideBorders[9][4] = {
    {false, false, false, false},
    {true, true, false, false},  {false, true, false, true}, {false, false, true, true},
    {true, false, true, false},  {false, true, true, true},  {true, true, true, false},
    {true, true, false, true},   {true, false, true, true},
};

// Lightness is the mean of the largest and smallest channel, and above 79 means dark text: red
// (255,0,0) gives 127.5 and black text, navy (0,0,128) gives 64 and white text.
bool darkText(QRgb c)
{
    const int maxC = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int minC = std::min({qRed(c), qGreen(c), qBlue(c)});
    return (maxC + minC) / 2.0 > 79;
}

// What both layouts read from the result, in blueprint terms.
struct Blueprint {
    const MosaicResult &result;
    std::vector<int> used;         // table colour indices, table order
    std::vector<int> numberOf;     // per table colour: blueprint number, 0 when unused
    int shapes = 0;
    bool ministeck = false;
    bool duploWall = false;
    bool plates = false;
    MinisteckTally tally;

    explicit Blueprint(const MosaicResult &r, const SpreadsheetOptions &options) : result(r)
    {
        const int colours = int(r.Colours.size());
        numberOf.assign(size_t(colours), 0);
        std::vector<int> fromParts;
        // When ColoursUsed is shorter than the colour table, the used marks come from the parts
        // list instead; otherwise ColoursUsed is read as it stands.
        if (int(r.ColoursUsed.size()) < colours) {
            fromParts.assign(size_t(colours), 0);
            for (int c : r.Parts.usedColours())
                fromParts[size_t(c)] = 1;
        }
        const std::vector<int> &usedMarks = fromParts.empty() ? r.ColoursUsed : fromParts;
        for (int c = 0; c < colours; ++c) {
            if (usedMarks[size_t(c)] != 0) {
                used.push_back(c);
                // Numbers are 1-based, the k-th used colour getting k, so 0 is left to mean
                // unused.
                numberOf[size_t(c)] = int(used.size());
            }
        }
        shapes = int(r.Shapes.size());
        ministeck = r.Kind == LibraryKind::Ministeck;
        duploWall = r.Wall && r.Kind == LibraryKind::Duplo;
        plates = r.KindLabel == QLatin1String("Plates");
        // A library is rebuilt from the result's shapes and colours so that CountSetsAndStrips can
        // read the part counts as a matrix.
        if (ministeck) {
            BrickLibrary library;
            library.resize(shapes, colours);
            library.shapes = r.Shapes;
            library.colours = r.Colours;
            EntryMatrix counts;
            r.Parts.writeCounts(counts, shapes, colours);
            tally = CountSetsAndStrips(library, counts, options.SetPrice, options.StripPrice);
        }
    }

    int n() const { return int(used.size()); }
    bool isL(int s) const { return result.Shapes[size_t(s)].Id == QLatin1String("L-shape"); }
    QString shapeName(int s, const InterfaceTexts &texts) const
    {
        return isL(s) ? texts.it(124) : result.Shapes[size_t(s)].Id;
    }
    int studsPerPart(int s) const
    {
        const BrickShape &shape = result.Shapes[size_t(s)];
        // An L-shape counts 3 studs whatever its width and height.
        return isL(s) ? 3 : shape.Width * shape.Height;
    }
    QString sizeText(int s) const
    {
        const BrickShape &shape = result.Shapes[size_t(s)];
        return Format("%d x %d", {shape.Width, shape.Height});
    }
    int count(int s, int c) const { return result.Parts.count(s, c); }
    double cost(int s, int c) const
    {
        const PartsLine *line = result.Parts.line(s, c);
        return line ? double(line->costUnits()) / result.Parts.unity() : 0.0;
    }
    QRgb colour(int c) const { return result.Colours[size_t(c)].Colour32; }
    long long shapeTotal(int s) const
    {
        long long total = 0;
        for (int c : used)
            total += count(s, c);
        return total;
    }
    double shapeCost(int s) const
    {
        double total = 0;
        for (int c : used)
            total += cost(s, c);
        return total;
    }
    // Colours past the end of the tally's vectors give 0.
    int sets(int c) const { return c < int(tally.MinisteckSets.size()) ? tally.MinisteckSets[size_t(c)] : 0; }
    int strips(int c) const { return c < int(tally.MinisteckStrips.size()) ? tally.MinisteckStrips[size_t(c)] : 0; }
};

QString sumOf(int firstRow, int lastRow, int col)
{
    return Format("SUM(%s:%s)", {CellReference(firstRow, col), CellReference(lastRow, col)});
}

// Styles of one sheet, made once per distinct look.
class Styles {
public:
    Styles(Workbook &wb, CellStyle base) : m_wb(wb), m_base(std::move(base)) {}

    int plain() { return m_wb.style(m_base); }
    int with(const std::function<void(CellStyle &)> &change)
    {
        CellStyle s = m_base;
        change(s);
        return m_wb.style(s);
    }
    // A filled brick cell: fill, text colour by lightness, borders (bit 0
    // left, 1 right, 2 top, 3 bottom) in the edge colour.
    int brick(QRgb fill, int borders, QRgb edge, CellHAlign align = CellHAlign::Centre)
    {
        // The key packs the RGB fill above the four border bits and puts left alignment in bit 4;
        // the edge colour is not part of it, and every call in this file passes
        // options.EdgeColour.
        const quint64 key = (quint64(fill & 0xFFFFFF) << 8) | quint64(borders) | (align == CellHAlign::Left ? 0x10 : 0);
        const auto it = m_bricks.constFind(key);
        if (it != m_bricks.constEnd())
            return it.value();
        CellStyle s = m_base;
        s.fill = fill;
        s.fontColour = darkText(fill) ? 0xFF000000 : 0xFFFFFFFF;
        s.borderLeft = borders & 1;
        s.borderRight = borders & 2;
        s.borderTop = borders & 4;
        s.borderBottom = borders & 8;
        s.borderColour = edge;
        s.hAlign = align;
        const int id = m_wb.style(s);
        m_bricks.insert(key, id);
        return id;
    }

private:
    Workbook &m_wb;
    CellStyle m_base;
    QHash<quint64, int> m_bricks;
};

// The parts sheet of both layouts; `top` is 0 for the legacy layout and 1 for
// the open one (one row lower, with a size row above).
void fillPartsSheet(Workbook &wb, Worksheet &sheet, const Blueprint &bp, const InterfaceTexts &texts,
                    const SpreadsheetOptions &options, bool open)
{
    const int n = bp.n();
    const int S = bp.shapes;
    const int top = open ? 1 : 0;
    const MosaicResult &r = bp.result;
    CellStyle base;
    base.fontSize = 8;
    base.hAlign = CellHAlign::Centre;
    Styles styles(wb, base);
    const int centred = styles.plain();
    const int left = styles.with([](CellStyle &s) { s.hAlign = CellHAlign::Left; });
    const int price = styles.with([](CellStyle &s) { s.numberFormat = QStringLiteral("0.00"); });
    const int leftPrice = styles.with([](CellStyle &s) {
        s.hAlign = CellHAlign::Left;
        s.numberFormat = QStringLiteral("0.00");
    });
    // Shape columns start at index 3, after the number, swatch or code, and name columns.
    const auto shapeCol = [](int s) { return s + 3; };
    const bool withCode = open && options.Text == SpreadsheetOptions::GridText::Code;

    // Rows counted as on the legacy sheet; the open sheet adds `top`.
    const int lastRow = 2 * n + 9 + top;
    const int lastCol = S + 5;
    // Every cell of the block is styled first so that empty cells look alike; column 2, the names,
    // is left-aligned.
    for (int row = 0; row <= lastRow; ++row)
        for (int col = 0; col <= lastCol; ++col)
            sheet.setStyle(row, col, col == 2 ? left : centred);

    // Header of a block: the shape names (and, open, the sizes above them).
    const auto header = [&](int row) {
        if (open) {
            for (int s = 0; s < S; ++s)
                sheet.setText(row - 1, shapeCol(s), bp.sizeText(s), centred);
            sheet.setText(row, 0, QStringLiteral("#"), centred);
            sheet.setText(row, 2, texts.it(236), left);
            if (withCode)
                sheet.setText(row, 1, texts.it(123), centred);
        } else {
            sheet.setText(row, 1, texts.it(123), left);
        }
        for (int s = 0; s < S; ++s)
            sheet.setText(row, shapeCol(s), bp.shapeName(s, texts), centred);
    };
    // A colour row: number, swatch, name.
    const auto colourCells = [&](int row, int k, int c) {
        sheet.setNumber(row, 0, k, centred);
        // A swatch style is requested anew for each colour row; Styles does not cache these.
        const int swatch = wb.style([&] {
            CellStyle s = base;
            s.fill = bp.colour(c);
            s.fontColour = darkText(bp.colour(c)) ? 0xFF000000 : 0xFFFFFFFF;
            return s;
        }());
        if (withCode)
            sheet.setNumber(row, 1, r.Colours[size_t(c)].Number, swatch);
        else
            sheet.setStyle(row, 1, swatch);
        sheet.setText(row, 2, r.Colours[size_t(c)].Name, left);
    };

    // Counts.
    const int countHeader = top;
    const int firstCount = countHeader + 1;
    const int lastCount = countHeader + n;
    header(countHeader);
    for (int k = 1; k <= n; ++k) {
        const int c = bp.used[size_t(k - 1)];
        const int row = countHeader + k;
        colourCells(row, k, c);
        for (int s = 0; s < S; ++s)
            if (bp.count(s, c) > 0)
                sheet.setNumber(row, shapeCol(s), bp.count(s, c), centred);
    }
    // One empty row separates the counts from their totals, and studs per part go in the row
    // below.
    const int totalsRow = lastCount + 2;
    long long parts = 0;
    for (int s = 0; s < S; ++s) {
        const long long total = bp.shapeTotal(s);
        parts += total;
        sheet.setFormula(totalsRow, shapeCol(s), sumOf(firstCount, lastCount, shapeCol(s)), double(total), centred);
        sheet.setNumber(totalsRow + 1, shapeCol(s), bp.studsPerPart(s), centred);
    }
    // The grand total sums the shape totals across the row; with no shapes max(S, 1) keeps the
    // range at column 3 alone.
    sheet.setFormula(totalsRow, 1,
                     Format("SUM(%s:%s)", {CellReference(totalsRow, shapeCol(0)),
                                           CellReference(totalsRow, shapeCol(std::max(S, 1) - 1))}),
                     double(parts), centred);
    sheet.setText(totalsRow, 2, texts.it(126), left);
    sheet.setNumber(totalsRow + 1, 1, double(r.GridWidth) * r.GridHeight, centred);
    sheet.setText(totalsRow + 1, 2, texts.it(125), left);

    // Costs.
    if (!open)
        for (int s = 0; s < S; ++s)
            sheet.setText(n + 5, shapeCol(s), bp.sizeText(s), centred);
    const int costHeader = n + 6 + top;
    header(costHeader);
    const int firstCost = costHeader + 1;
    const int lastCost = costHeader + n;
    for (int k = 1; k <= n; ++k) {
        const int c = bp.used[size_t(k - 1)];
        const int row = costHeader + k;
        colourCells(row, k, c);
        for (int s = 0; s < S; ++s)
            if (bp.count(s, c) > 0)
                sheet.setNumber(row, shapeCol(s), bp.cost(s, c), price);
    }
    // The price format covers the cost rows and their totals.
    for (int row = firstCost; row <= lastCost + 2; ++row)
        for (int col = 2; col <= S + 4; ++col)
            if (!sheet.cell(row, col) || sheet.cell(row, col)->kind != Cell::Kind::Text)
                sheet.setStyle(row, col, col == 2 ? leftPrice : price);
    const int costTotals = lastCost + 2;
    for (int s = 0; s < S; ++s) {
        sheet.setFormula(costTotals, shapeCol(s), sumOf(firstCost, lastCost, shapeCol(s)), bp.shapeCost(s), price);
        sheet.setNumber(costTotals + 1, shapeCol(s), bp.studsPerPart(s), centred);
    }
    // The overall cost is the parts list amount written as a plain number, not a formula.
    sheet.setNumber(costTotals, 1, r.Parts.amount(), price);
    sheet.setText(costTotals, 2, texts.it(103), left);
    sheet.setText(costTotals + 1, 2, texts.it(125), left);

    if (bp.ministeck) {
        // Sets and strips go in columns 9 and 10, beside the count block.
        const int J = 9, K = 10;
        sheet.setText(top, J, QStringLiteral("Sets"), centred);
        sheet.setText(top, K, QStringLiteral("Strips"), centred);
        for (int k = 1; k <= n; ++k) {
            const int c = bp.used[size_t(k - 1)];
            if (bp.sets(c) > 0)
                sheet.setNumber(top + k, J, bp.sets(c), centred);
            if (bp.strips(c) > 0)
                sheet.setNumber(top + k, K, bp.strips(c), centred);
        }
        // sumRow is the counts' totals row (lastCount + 2), with the price and product rows below
        // it.
        const int sumRow = n + 2 + top;
        const int priceRow = sumRow + 1;
        const int productRow = sumRow + 2;
        // Both layouts sum from row 2 (the open sheet's header row: the text
        // there counts nothing) to the row below the last colour.
        const int sumFirst = 1, sumLast = n + 1;
        const double prices[2] = {bp.tally.SetPrice, bp.tally.StripPrice};
        const long long totals[2] = {bp.tally.TotalSets, bp.tally.TotalStrips};
        const int cols[2] = {J, K};
        for (int i = 0; i < 2; ++i) {
            const int col = cols[i];
            // The legacy layout keeps the centred plain style for the sums and prices, while the
            // open one formats them as prices.
            sheet.setFormula(sumRow, col, sumOf(sumFirst, sumLast, col), double(totals[i]), open ? price : centred);
            sheet.setNumber(priceRow, col, prices[i], open ? price : centred);
            sheet.setFormula(productRow, col,
                             Format("%s*%s", {CellReference(priceRow, col), CellReference(sumRow, col)}),
                             prices[i] * double(totals[i]), price);
        }
    }

    if (open) {
        sheet.setColumnWidthPixels(0, 32);
        sheet.setColumnWidthPixels(1, 80);
        sheet.setColumnWidthPixels(2, 150);
        for (int row = 0; row <= lastRow + 1; ++row)
            sheet.setRowHeightPixels(row, 18);
    } else {
        sheet.setColumnWidthChars(0, 3);
        sheet.setColumnWidthChars(1, 6);
        // The name column is wider when there are more than 99 colours.
        sheet.setColumnWidthChars(2, n > 99 ? 24 : 18);
        for (int col = 3; col <= lastCol; ++col)
            sheet.setColumnWidthChars(col, 6);
    }
}

// The cells a brick of the placement covers on a grid sheet, with the
// borders of each cell; calls `cell(x, y, borders)` in stud coordinates
// (y already halved for a DUPLO wall).
template <typename CellFn>
void forEachBrickCell(const Blueprint &bp, int x, int y, const PlacementCell &p, CellFn cell)
{
    // A negative ExtentX marks one Ministeck stud whose ExtentY holds the side code. The table's
    // bottom, left, right, top order maps onto the bits left 1, right 2, top 4, bottom 8, so code
    // 1 (bottom and left) gives 9.
    if (p.ExtentX < 0) { // a Ministeck stud with its side code
        const int code = std::clamp(p.ExtentY, 0, 8);
        const int borders = (SideBorders[code][1] ? 1 : 0) | (SideBorders[code][2] ? 2 : 0)
                            | (SideBorders[code][3] ? 4 : 0) | (SideBorders[code][0] ? 8 : 0);
        cell(x, y, borders);
        return;
    }
    // A DUPLO wall brick fills one row at half its y, so y 6 lands on row 3, whatever its ExtentY.
    const int rows = bp.duploWall ? 1 : p.ExtentY;
    const int top = bp.duploWall ? y / 2 : y;
    // Outer edges only: a 2 x 1 brick gives 13 for its left cell and 14 for its right.
    for (int dx = 0; dx < p.ExtentX; ++dx)
        for (int dy = 0; dy < rows; ++dy)
            cell(x + dx, top + dy,
                 (dx == 0 ? 1 : 0) | (dx == p.ExtentX - 1 ? 2 : 0) | (dy == 0 ? 4 : 0) | (dy == rows - 1 ? 8 : 0));
}

bool drawnCell(const PlacementCell &p)
{
    // Only a brick's anchor or a Ministeck stud starts drawing, so each brick is drawn once; a
    // negative colour index is never drawn.
    return p.ColourIndex >= 0 && (p.isAnchor() || p.ExtentX < 0);
}

double rowScale(float factor)
{
    // A factor and its reciprocal scale alike: 0.5 and 2 both give 2, and zero or less gives 1.
    return factor > 0 ? std::max(double(factor), 1.0 / factor) : 1.0;
}

} // namespace

LegacyGridSplit SplitLegacyGrid(int width, bool rimless)
{
    LegacyGridSplit split;
    // Up to 255 columns fit one sheet beside the row-number column. Wider grids use 256 per sheet
    // when rimless, else 240: a width of 500 gives three sheets (240, 240, 20), or two when
    // rimless.
    split.ColumnsPerSheet = width <= 255 ? std::max(width, 1) : (rimless ? 256 : 240);
    // Whole sheets for every column: a width just past a multiple of the
    // sheet width still gets its last sheet.
    split.Sheets = std::max(1, (width + split.ColumnsPerSheet - 1) / split.ColumnsPerSheet);
    return split;
}

Workbook BuildLegacyBlueprint(const MosaicResult &result, const InterfaceTexts &texts,
                              const SpreadsheetOptions &options, QStringList *warnings)
{
    Workbook wb;
    const Blueprint bp(result, options);
    const int n = bp.n();

    // Palette: the used colours first, then white, black and the edge colour.
    std::vector<QRgb> palette;
    // Only the first XlsOwnFillLimit used colours get palette places, and a warning is added when
    // there are more.
    for (int k = 0; k < n && k < XlsOwnFillLimit; ++k)
        palette.push_back(bp.colour(bp.used[size_t(k)]));
    palette.push_back(0xFFFFFFFF);
    palette.push_back(0xFF000000);
    palette.push_back(options.EdgeColour);
    wb.setPreferredPalette(palette);
    if (n > XlsOwnFillLimit && warnings)
        warnings->append(texts.it(154) + Format(" (%d) ", {n}) + QLatin1Char('\r') + texts.it(155));

    Worksheet &parts = wb.addSheet(texts.it(123));
    fillPartsSheet(wb, parts, bp, texts, options, false);

    const int W = result.GridWidth;
    const int H = result.GridHeight;
    const Grid<PlacementCell> &placement = result.Placement;
    // The rimless layout is allowed only when every cell is a 1 x 1 brick; an empty grid never
    // counts as all singles.
    bool allSingles = W > 0 && H > 0;
    for (int y = 0; y < H && allSingles; ++y)
        for (int x = 0; x < W; ++x)
            if (placement.at(x, y).ExtentX != 1 || placement.at(x, y).ExtentY != 1) {
                allSingles = false;
                break;
            }
    const bool rimless = options.Rimless && allSingles;
    // With the rim, row 0 and column 0 hold the numbers and the grid starts at (1, 1).
    const int off = rimless ? 0 : 1;
    const LegacyGridSplit split = SplitLegacyGrid(W, rimless);

    CellStyle gridBase;
    gridBase.fontSize = bp.plates ? 5 : (n > 99 ? 6 : 7);
    gridBase.hAlign = CellHAlign::Centre;
    gridBase.vAlign = CellVAlign::Centre;
    for (int sheetNo = 0; sheetNo < split.Sheets; ++sheetNo) {
        const QString name = split.Sheets == 1 ? texts.it(128) : Format("%s %d", {texts.it(128), sheetNo + 1});
        Worksheet &sheet = wb.addSheet(name);
        Styles styles(wb, gridBase);
        const int white = styles.with([](CellStyle &s) { s.fill = 0xFFFFFFFF; });
        const int x0 = sheetNo * split.ColumnsPerSheet;
        const int columns = std::min(split.ColumnsPerSheet, W - x0);
        const bool last = sheetNo == split.Sheets - 1;
        // A sheet followed by another gets room for bricks running past it.
        const int fillColumns = std::min(LegacyMaxColumns, last ? columns + 2 : split.ColumnsPerSheet + 16);
        for (int row = 0; row < H + 2; ++row)
            for (int col = 0; col < fillColumns; ++col)
                sheet.setStyle(row, col, white);
        for (int j = 0; j < columns; ++j) {
            // Rimless sheets put the column numbers in row H + 1, below the grid, because row 0
            // holds bricks.
            if (rimless)
                sheet.setNumber(H + 1, j, x0 + j + 1, white);
            else
                sheet.setNumber(0, j + 1, x0 + j + 1, white);
        }
        if (!rimless)
            for (int y = 0; y < H; ++y)
                sheet.setNumber(y + 1, 0, y + 1, white);

        // Bricks anchored on this sheet are drawn whole, even their cells past its last column, up
        // to column 255; a brick anchored on the previous sheet is not drawn again here.
        for (int x = x0; x < x0 + columns; ++x) {
            for (int y = 0; y < H; ++y) {
                const PlacementCell &p = placement.at(x, y);
                if (!drawnCell(p))
                    continue;
                const QRgb fill = bp.colour(p.ColourIndex);
                const int number = bp.numberOf[size_t(p.ColourIndex)];
                forEachBrickCell(bp, x, y, p, [&](int cx, int cy, int borders) {
                    const int col = cx - x0 + off;
                    if (col < LegacyMaxColumns)
                        sheet.setNumber(cy + off, col, number, styles.brick(fill, borders, options.EdgeColour));
                });
            }
        }
        if (bp.duploWall) {
            // A wall only uses rows up to H/2, so the rows after that are cleared and given a
            // fixed 12-point height.
            for (int row = H / 2 + 1; row <= H + 1; ++row) {
                for (int col = 0; col < fillColumns; ++col)
                    sheet.clear(row, col);
                sheet.setRowHeightPoints(row, 12);
            }
        }
        // Widths cover the last used column plus one, capped at 256 columns.
        const int usedColumns = std::min(LegacyMaxColumns, std::max(sheet.lastColumn() + 2, 1));
        for (int col = 0; col < usedColumns; ++col)
            sheet.setColumnWidthChars(col, 1.8);
        if (!rimless)
            sheet.setColumnWidthChars(0, 2.2);
        // Plate mosaics scale a 15-point height by the factor itself; other kinds scale 12 points
        // by rowScale.
        const double height = bp.plates ? 15.0 * result.RowHeightFactor : 12.0 * rowScale(result.RowHeightFactor);
        const int formattedRows = bp.duploWall ? H / 2 + 1 : H + 2;
        for (int row = 0; row < formattedRows; ++row)
            sheet.setRowHeightPoints(row, height);
    }
    return wb;
}

Workbook BuildOpenBlueprint(const MosaicResult &result, const InterfaceTexts &texts,
                            const SpreadsheetOptions &options, const std::function<void(int)> &progress)
{
    Workbook wb;
    const Blueprint bp(result, options);
    const int n = bp.n();
    Worksheet &parts = wb.addSheet(texts.it(123));
    fillPartsSheet(wb, parts, bp, texts, options, true);
    // Progress reaches 10 after the parts sheet and rises to 100 over the grid columns.
    if (progress)
        progress(10);

    const int W = result.GridWidth;
    const int H = result.GridHeight;
    Worksheet &grid = wb.addSheet(texts.it(128));
    CellStyle gridBase;
    gridBase.fontSize = n > 99 ? 6 : 7;
    gridBase.hAlign = CellHAlign::Centre;
    gridBase.vAlign = CellVAlign::Centre;
    Styles styles(wb, gridBase);
    const int plain = styles.plain();
    // The open grid always has the rim: column numbers in row 0 and row numbers in column 0.
    for (int x = 0; x < W; ++x)
        grid.setNumber(0, x + 1, x + 1, plain);
    for (int y = 0; y < H; ++y)
        grid.setNumber(y + 1, 0, y + 1, plain);
    const bool byName = options.Text == SpreadsheetOptions::GridText::Name;
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            const PlacementCell &p = result.Placement.at(x, y);
            if (!drawnCell(p))
                continue;
            const LibraryColour &colour = result.Colours[size_t(p.ColourIndex)];
            const int number = bp.numberOf[size_t(p.ColourIndex)];
            forEachBrickCell(bp, x, y, p, [&](int cx, int cy, int borders) {
                const int style = styles.brick(colour.Colour32, borders, options.EdgeColour,
                                               byName ? CellHAlign::Left : CellHAlign::Centre);
                switch (options.Text) {
                case SpreadsheetOptions::GridText::Name: grid.setText(cy + 1, cx + 1, colour.Name, style); break;
                case SpreadsheetOptions::GridText::Code: grid.setNumber(cy + 1, cx + 1, colour.Number, style); break;
                case SpreadsheetOptions::GridText::Sequence: grid.setNumber(cy + 1, cx + 1, number, style); break;
                }
            });
        }
        // Reported every third column: x = 2 of W = 30 gives Round(3 / 30 * 90) + 10 = 19.
        if (progress && x % 3 == 2)
            progress(Round(double(x + 1) / W * 90) + 10);
    }
    for (int col = 0; col <= W; ++col)
        grid.setColumnWidthPixels(col, 24);
    // Wall rows keep a fixed 18 pixels, while others scale by rowScale, so a factor of 2 gives 36.
    const int rowPixels = bp.duploWall ? 18 : Round(rowScale(result.RowHeightFactor) * 18);
    for (int row = 0; row <= H; ++row)
        grid.setRowHeightPixels(row, rowPixels);
    if (progress)
        progress(100);
    return wb;
}

} // namespace tegulor
