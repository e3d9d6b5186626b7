/*
 * Lays out colour columns of piece counts, with a numbered swatch on top of each column and one
 * count line per size label beneath it. The size labels are repeated at the left of every band.
 * Without oneBand, columns wrap into a new band lower down when the next one would pass pageWidth
 * - 120.
 */
#include "output/pdf/pdfpartstable.h"

#include "core/textformat.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdfcolours.h"

#include <algorithm>

namespace tegulor {

PartsTableLook SummaryTableLook(double X0, double Q, int pageWidth)
{
    PartsTableLook look;
    look.X0 = X0;
    look.Q = Q;
    look.pageWidth = pageWidth;
    return look;
}

PartsTableLook SectionTableLook(double X0, double Q, int pageWidth)
{
    // The section look starts from the summary look and changes only the font family and the text
    // and swatch offsets.
    PartsTableLook look = SummaryTableLook(X0, Q, pageWidth);
    look.family = QStringLiteral("Calibri");
    look.swatchDrop = 8;
    look.numberDy = 18;
    look.rowDy = 0;
    look.countDx = 2;
    return look;
}

int DrawPartsTable(PdfCanvas &canvas, const PartsTableData &data, const PartsTableLook &look)
{
    // Band height uses at least two label rows, even when fewer labels are given.
    const int rows = std::max(2, int(data.sizeLabels.size()));
    const double cw = look.columnWidth;
    canvas.setFont(look.family, look.fontSize);
    int band = 0;
    int inBand = 0;
    const auto sizeLabels = [&](double v) {
        canvas.setTextColour(Qt::black);
        for (size_t r = 0; r < data.sizeLabels.size(); ++r)
            canvas.text(look.X0 + look.labelDx, look.Q + v + 20.0 * double(r + 1) + look.rowDy, data.sizeLabels[r]);
    };
    // With no columns, nothing at all is drawn and one band is reported.
    if (!data.columns.empty())
        sizeLabels(0);
    for (const PartsTableColumn &column : data.columns) {
        // The width test uses the column count before this column is added. Example: with X0 50,
        // cw 30 and pageWidth 793, the limit is 673. After 21 columns, 21 x 30 + 50 = 680 exceeds
        // it, so the 22nd column opens a new band.
        if (!look.oneBand && inBand * cw + look.X0 > look.pageWidth - 120) {
            ++band;
            inBand = 0;
            // Each band lies (rows + 1) x bandRow below the previous one.
            sizeLabels(double(band) * (rows + 1) * look.bandRow);
        }
        ++inBand;
        const double v = double(band) * (rows + 1) * look.bandRow;
        // Columns start two widths right of X0, leaving room for the size labels, so the first
        // column sits at X0 + 2 cw.
        const double x = look.X0 + (inBand + 1) * cw;
        canvas.rectangle(x, look.Q + v - cw + look.swatchDrop, x + cw, look.Q + v + look.swatchDrop,
                         TableLineColour(), SwatchFill(column.colour));
        canvas.setTextColour(TextColourOn(SwatchFill(column.colour).rgb()));
        canvas.text(x + look.numberDx, look.Q + v - cw + look.numberDy, QString::number(column.number));
        canvas.setTextColour(Qt::black);
        for (size_t r = 0; r < data.sizeLabels.size(); ++r) {
            const double y = look.Q + v + 20.0 * double(r + 1) + look.rowDy;
            // A column with fewer counts than labels shows "  -" for the missing ones, the same as
            // a zero count.
            const int count = r < column.counts.size() ? column.counts[r] : 0;
            if (count > 0)
                canvas.text(x + look.countDx, y, Format("%3d", {count}));
            else
                canvas.text(x, y, QStringLiteral("  -"));
        }
    }
    // Returns how many bands were used, which is at least one.
    return band + 1;
}

} // namespace tegulor
