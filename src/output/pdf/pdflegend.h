#pragma once
// Legend rows of a blueprint: a colour swatch and its line of text per row,
// split over as many pages as the rows need (at least one).
#include <QRgb>
#include <QString>
#include <vector>

namespace tegulor {

class PdfCanvas;

struct LegendRow {
    QRgb colour = 0;
    QString text;
};

struct LegendLook {
    double left = 50;   // swatch left edge
    double top = 100;   // row 0's top
    double pitch = 24;  // row height
    double swatch = 24; // swatch side
    double textX = 80;
    double textDy = 2;
};

// Pages needed for `rows` rows at `perPage` rows a page: at least 1.
int LegendPageCount(int rows, int perPage);

// Draws rows [first, first + count) of `rows` at rows 0, 1, ... of the page.
void DrawLegendRows(PdfCanvas &canvas, const std::vector<LegendRow> &rows, int first, int count,
                    const LegendLook &look);

} // namespace tegulor
