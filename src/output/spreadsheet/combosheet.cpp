/*
 * Builds the one-sheet workbook for a mosaic of plate combinations. First comes a plate list from
 * ComboPlateLines. Then there is one row for each 1x1 parts line whose colour has a combination
 * and a positive one-by-one count, with its count, unit price and cost formula. Each total is
 * written as a SUM formula together with its computed value. Styles are registered with the
 * workbook and referred to by the id it returns.
 */
#include "output/spreadsheet/combosheet.h"

#include "bricklink/comboimages.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/comboplates.h"

#include <QFileInfo>

#include <algorithm>

namespace tegulor {

namespace {

QString sumOf(int firstRow, int lastRow, int col)
{
    // A column total over rows firstRow to lastRow inclusive, in the indices the caller passes to
    // CellReference.
    return Format("SUM(%s:%s)", {CellReference(firstRow, col), CellReference(lastRow, col)});
}

} // namespace

Workbook BuildComboWorkbook(const MosaicResult &result, const InterfaceTexts &)
{
    Workbook book;
    Worksheet &sheet = book.addSheet(QStringLiteral("Combinations"));
    CellStyle boldStyle;
    boldStyle.bold = true;
    const int bold = book.style(boldStyle);
    CellStyle priceStyle;
    priceStyle.numberFormat = QStringLiteral("0.00");
    const int price = book.style(priceStyle);
    const auto swatch = [&book](const BrickLinkColour &c) {
        CellStyle s;
        s.fill = ColourFromHex(c.Hex, c.Red, c.Green, c.Blue);
        return book.style(s);
    };
    sheet.setColumnWidthChars(0, 34);
    sheet.setColumnWidthChars(1, 10);
    sheet.setColumnWidthChars(2, 10);
    sheet.setColumnWidthChars(3, 12);
    sheet.setColumnWidthChars(4, 34);

    sheet.setText(0, 0, Format("Plate combinations \"%s\"", {QFileInfo(result.PicturePath).completeBaseName()}),
                  bold);
    sheet.setText(2, 0, QStringLiteral("Plate"), bold);
    sheet.setText(2, 1, QStringLiteral("ColorID"), bold);
    sheet.setText(2, 2, QStringLiteral("Count"), bold);
    sheet.setText(2, 3, QStringLiteral("Colour"), bold);
    sheet.setText(2, 4, QStringLiteral("Order"), bold);
    // Plate rows start at row 3, below the title in row 0 and the header row 2.
    int row = 3;
    long long plates = 0;
    for (const PlateLine &line : ComboPlateLines(result)) {
        sheet.setText(row, 0, Format("%s %s", {line.PartId, line.Colour.Name}));
        sheet.setNumber(row, 1, line.Colour.Number);
        sheet.setNumber(row, 2, double(line.Count));
        sheet.setStyle(row, 3, swatch(line.Colour));
        sheet.setText(row, 4, Format("%s %s %d", {line.PartId, line.Colour.Name, line.Count}));
        plates += line.Count;
        ++row;
    }
    const int lastPlate = row - 1;
    sheet.setText(row, 0, QStringLiteral("Plates in all"), bold);
    // With no plate lines lastPlate is 2, so no SUM over an empty range is written; the label row
    // still appears.
    if (lastPlate >= 3)
        sheet.setFormula(row, 2, sumOf(3, lastPlate, 2), double(plates), bold);
    row += 2;

    sheet.setText(row, 0, QStringLiteral("Combination"), bold);
    sheet.setText(row, 1, QStringLiteral("Count"), bold);
    sheet.setText(row, 2, QStringLiteral("Price"), bold);
    sheet.setText(row, 3, QStringLiteral("Cost"), bold);
    ++row;
    const int firstCombo = row;
    // Costs are held in units of 1/unity, and the max keeps a unity of zero or less from dividing
    // by zero: a UnitCost of 25 with unity 100 gives a price of 0.25.
    const int unity = std::max(1, result.Parts.unity());
    const std::vector<long long> counts = OneByOneCounts(result);
    double total = 0;
    long long combos = 0;
    for (const PartsLine &line : result.Parts.lines()) {
        // Lines that are not 1x1, or whose colour index has no combination or a count of zero or
        // less in OneByOneCounts, are skipped without a row.
        if (line.ShapeWidth != 1 || line.ShapeHeight != 1 || line.ColourIndex < 0
            || line.ColourIndex >= int(result.Combos.size()) || counts[size_t(line.ColourIndex)] <= 0)
            continue;
        const ComboSplit &combo = result.Combos[size_t(line.ColourIndex)];
        const double each = double(line.UnitCost) / unity;
        sheet.setText(row, 0, Format("3024 %s + 4073 %s", {combo.Square.Name, combo.Round.Name}));
        sheet.setNumber(row, 1, double(line.Count));
        sheet.setNumber(row, 2, each, price);
        // The cost cell multiplies its count and price cells, while its stored value is costUnits
        // divided by unity.
        sheet.setFormula(row, 3, Format("%s*%s", {CellReference(row, 1), CellReference(row, 2)}),
                         double(line.costUnits()) / unity, price);
        total += double(line.costUnits()) / unity;
        combos += line.Count;
        ++row;
    }
    sheet.setText(row, 0, QStringLiteral("Total"), bold);
    // The totals row gets formulas only when at least one combination row was written; otherwise
    // it holds just its label.
    if (row > firstCombo) {
        sheet.setFormula(row, 1, sumOf(firstCombo, row - 1, 1), double(combos), bold);
        sheet.setFormula(row, 3, sumOf(firstCombo, row - 1, 3), total, price);
    }
    return book;
}

} // namespace tegulor
