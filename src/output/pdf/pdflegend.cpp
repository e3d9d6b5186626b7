/*
 * Counts legend pages and draws one page's slice of colour rows.
 */
#include "output/pdf/pdflegend.h"

#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdfcolours.h"

#include <algorithm>

namespace tegulor {

int LegendPageCount(int rows, int perPage)
{
    if (perPage < 1)
        return 1;
    // This is ceiling division: 25 rows at 24 a page give 2 pages, and 0 rows still give 1.
    return std::max(1, (rows + perPage - 1) / perPage);
}

void DrawLegendRows(PdfCanvas &canvas, const std::vector<LegendRow> &rows, int first, int count,
                    const LegendLook &look)
{
    // A slice running past the end stops at the last row. y is measured from the slice's first
    // row, so every page starts at look.top.
    const int last = std::min(int(rows.size()), first + count);
    for (int i = first; i < last; ++i) {
        const double y = look.top + look.pitch * (i - first);
        canvas.rectangle(look.left, y, look.left + look.swatch, y + look.swatch, TableLineColour(),
                         SwatchFill(rows[size_t(i)].colour));
        canvas.setTextColour(Qt::black);
        canvas.text(look.textX, y + look.textDy, rows[size_t(i)].text);
    }
}

} // namespace tegulor
