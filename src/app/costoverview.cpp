/*
 * Lays out the amount or cost overview of a brick mosaic as plain data. CreateLegoCostForm first
 * keeps the parts list's used shapes and colours that fall inside the library's tables, then
 * builds the column headers. It then builds each colour row of cells, adding every shown value to
 * a per-colour sum and a per-shape sum. Last come the totals row, the window and table sizes and,
 * if asked, the guide bands. The padding helpers right-align counts and totals in their cells.
 */
#include "app/costoverview.h"

#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/parts/partslist.h"
#include "library/bricklibrary.h"

#include <algorithm>

namespace tegulor {

namespace {

// Picks black or white text for a colour swatch from its HSL lightness, (max + min) / 2 of the
// channels scaled to 0..1. For example, (200, 100, 50) gives 250 / 2 / 255 ≈ 0.49, so the text is
// white.
QRgb swatchTextColour(QRgb colour)
{
    const int mx = std::max({qRed(colour), qGreen(colour), qBlue(colour)});
    const int mn = std::min({qRed(colour), qGreen(colour), qBlue(colour)});
    const double lightness = (mx + mn) / 2.0 / 255.0;
    return lightness > 0.5 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
}

} // namespace

QString OverviewAmountText(int count)
{
    // Negative counts also take the two-blank form.
    if (count <= 9)
        return Format("  %d", {count});
    if (count <= 99)
        return Format(" %d", {count});
    return Format("%d", {count});
}

QString OverviewTotalText(double value)
{
    // The blanks follow the unrounded value, so 99.7 rounds to 100 but keeps one blank: " 100".
    const int whole = Round(value);
    if (value < 10)
        return Format("  %d", {whole});
    if (value >= 100)
        return Format("%d", {whole});
    return Format(" %d", {whole});
}

CostOverviewModel CreateLegoCostForm(const BrickLibrary &library, const PartsList &parts,
                                     const InterfaceTexts &texts, CostOverviewMode mode,
                                     int mainClientHeight, bool guides)
{
    CostOverviewModel m;
    // Amount mode takes text 232 for the title, cost mode text 231.
    m.Title = QStringLiteral("Tegulor - ") + texts.it(mode == CostOverviewMode::Amount ? 232 : 231);

    // Indices at or past the library's shape or colour count are dropped, so the lookups below
    // never go past those tables.
    for (const int s : parts.usedShapes())
        if (s < library.ShapeCount)
            m.Shapes.push_back(s);
    for (const int c : parts.usedColours())
        if (c < library.ColourCount)
            m.Colours.push_back(c);
    const int usedShapes = static_cast<int>(m.Shapes.size());
    const int usedColours = static_cast<int>(m.Colours.size());

    // Runs one step past the used shapes: the last header is the totals column at x = 200 + 40 *
    // usedShapes, with ShapeIndex left at -1.
    for (int column = 0; column <= usedShapes; ++column) {
        OverviewColumnHeader header;
        header.Rect = QRect(200 + 40 * column, 16, 15, 84);
        if (column == usedShapes) {
            header.Text = QStringLiteral("Totals/colour");
        } else {
            const int s = m.Shapes[column];
            const BrickShape &shape = library.shapes[s];
            header.ShapeIndex = s;
            // The L shape gets a fixed label. Any other shape reads width x height, then " - " and
            // the shape's id.
            header.Text = s == library.LShapeIndex
                              ? QStringLiteral("2 x 2 L")
                              : Format("%d x %d - %s", {shape.Width, shape.Height, shape.Id});
        }
        m.ColumnHeaders.push_back(header);
    }

    // Unity below 1 counts as 1, as in the cost label, so cost mode never divides by zero.
    const int unity = library.Unity < 1 ? 1 : library.Unity;
    auto quantity = [&](int s, int c) -> double {
        const int count = parts.count(s, c);
        if (mode == CostOverviewMode::Amount)
            return count;
        // Cost mode gives count times the entry's cost in whole currency units. For example, 12
        // pieces costing 25 each with Unity 100 give 3.00.
        return double(count) * library.entry(s, c).Cost / unity;
    };
    auto shown = [&](int s, int c) {
        // Only entries marked available and actually used get a value. The others show "   -" and
        // add nothing to any total.
        return library.entry(s, c).Available == 1 && parts.count(s, c) > 0;
    };

    std::vector<double> shapeSums(usedShapes, 0.0);
    for (int row = 0; row < usedColours; ++row) {
        const int c = m.Colours[row];
        const LibraryColour &colour = library.colours[c];
        OverviewRowHeader header;
        // Rows are 20 pixels apart; row headers start at y 16 and cells two pixels lower at y 18.
        header.Rect = QRect(30, 16 + 20 * row, 140, 16);
        header.Text = Format("  %s", {colour.Name});
        header.Background = qRgb(colour.Red, colour.Green, colour.Blue);
        header.TextColour = swatchTextColour(header.Background);
        header.ColourIndex = c;
        m.RowHeaders.push_back(header);

        double colourSum = 0;
        for (int column = 0; column < usedShapes; ++column) {
            const int s = m.Shapes[column];
            OverviewCell cell;
            cell.Position = QPoint(200 + 40 * column, 18 + 20 * row);
            cell.ShapeIndex = s;
            cell.ColourIndex = c;
            // Totals add up exactly what the cells show, so rows and columns agree.
            if (shown(s, c)) {
                const double q = quantity(s, c);
                cell.Text = mode == CostOverviewMode::Amount ? OverviewAmountText(parts.count(s, c))
                                                             : Format("%3.2f", {q});
                colourSum += q;
                shapeSums[column] += q;
            } else {
                cell.Text = QStringLiteral("   -");
            }
            m.Cells.push_back(cell);
        }
        OverviewCell total;
        total.Position = QPoint(200 + 40 * usedShapes, 18 + 20 * row);
        total.ColourIndex = c;
        total.Text = OverviewTotalText(colourSum);
        m.ColourTotals.push_back(total);
    }

    // The totals row sits 12 pixels below where the row slots end at 16 + 20 * usedColours.
    const int totalsTop = 28 + 20 * usedColours;
    for (int column = 0; column < usedShapes; ++column) {
        OverviewCell total;
        total.Position = QPoint(200 + 40 * column, totalsTop);
        total.ShapeIndex = m.Shapes[column];
        total.Text = OverviewTotalText(shapeSums[column]);
        m.ShapeTotals.push_back(total);
    }
    m.TotalsLabelPosition = QPoint(30, totalsTop);
    m.TotalsLabel = QStringLiteral("Totals per brick");

    // a is 0 unless the largest side exceeds 12; each further unit of side then adds 12 pixels of
    // height. The height is capped 100 pixels below the main window's client height. For example,
    // 5 colours and largest side 16 give a = -48 and height min(main - 100, 100 + 48 + 160) =
    // min(main - 100, 308).
    const int a = std::min(0, 144 - 12 * library.LargestSide);
    const int r = 20 * usedColours;
    const int cWidth = 40 * usedShapes;
    m.ClientHeight = std::min(mainClientHeight - 100, r - a + 160);
    // The window is 256 pixels wider than the shape columns. The table is 224 wider and 44 taller
    // than the rows.
    m.ClientWidth = cWidth + 256;
    m.TableSize = QSize(cWidth + 224, r + 44);

    if (guides) {
        const int rightEdge = 190 + cWidth;
        // Vertical bands are 80 wide every 160 pixels from x 190, each clipped at the last shape
        // column. Band 0 is always tried; later ones continue while 160v + 272 <= cWidth + 200.
        // For example, 3 shapes (cWidth 120) give only band 0, 80 wide at x 190.
        for (int v = 0; v == 0 || cWidth + 200 >= 160 * v + 272; ++v) {
            const int left = 190 + 160 * v;
            const int width = std::min(80, rightEdge - left);
            if (width > 0)
                m.GuideBands.push_back(QRect(left, 16, width, r));
        }
        const int bottomEdge = 16 + r;
        // Horizontal bands follow the same pattern every 160 pixels from y 16, spanning all shape
        // columns and clipped at the last row. Bands whose clipped width or height is 0 or less,
        // as with no colours, are skipped.
        for (int w = 0; w == 0 || 160 * w + 82 < r + 72; ++w) {
            const int top = 16 + 160 * w;
            const int height = std::min(80, bottomEdge - top);
            if (height > 0)
                m.GuideBands.push_back(QRect(190, top, cWidth, height));
        }
    }
    return m;
}

} // namespace tegulor
