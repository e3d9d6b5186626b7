#pragma once
// The parts table of a blueprint page: one column per colour (a swatch with
// the colour's blueprint number, then a count per size row) and a size
// label at the left of every row. Columns are laid in bands across the
// page: when the columns already in a band, times the column width, plus
// the left origin pass the page width less 120, the next column opens a new
// band (size rows + 1) x band row height further down.
#include <QRgb>
#include <QString>
#include <vector>

namespace tegulor {

class PdfCanvas;

struct PartsTableColumn {
    int number = 0;          // the blueprint number shown in the swatch
    QRgb colour = 0;
    std::vector<int> counts; // per size row (0: no part of that size)
};

struct PartsTableData {
    std::vector<QString> sizeLabels; // "%d x %d" per size row, in size-number order
    std::vector<PartsTableColumn> columns;
};

// Where the parts of a cell go, relative to the column's left edge x, the
// table top Q and the band offset V; r is the size number from 1.
struct PartsTableLook {
    double X0 = 32;
    double Q = 0;
    int columnWidth = 32; // CW
    int bandRow = 24;     // B
    int pageWidth = 793;
    QString family = QStringLiteral("Calibri Light");
    double fontSize = 10;
    double swatchDrop = 0;  // the swatch runs from Q + V - CW + drop to Q + V + drop
    double numberDy = 8;    // number at (x + 8, Q + V - CW + numberDy)
    double rowDy = -16;     // rows at Q + V + 20 r + rowDy
    double countDx = 0;     // "%3d" at x + countDx; "  -" at x
    double labelDx = 10;    // size labels at X0 + labelDx
    double numberDx = 8;    // swatch number at x + numberDx
    bool oneBand = false;   // all columns in one band (the caller sizes them to fit)
};

// The column offsets of the summary page and of a section page.
PartsTableLook SummaryTableLook(double X0, double Q, int pageWidth);
PartsTableLook SectionTableLook(double X0, double Q, int pageWidth);

// Draws the table; returns the number of bands used.
int DrawPartsTable(PdfCanvas &canvas, const PartsTableData &data, const PartsTableLook &look);

} // namespace tegulor
