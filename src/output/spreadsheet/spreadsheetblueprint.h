#pragma once
// The spreadsheet blueprint of a finished mosaic: a parts sheet (parts per
// colour and shape, cost per colour and shape, live totals) and grid sheets in
// which every stud is a small cell filled with its colour and numbered with
// the colour's blueprint number (the used colours numbered 1, 2, ... in table
// order, as on every other blueprint).
//
// Two layouts, one per file format:
// - the legacy layout (.xls): a parts sheet and as many grid sheets as the
//   256-column limit needs, colours from a 56-entry palette;
// - the open layout (.xlsx): the parts sheet one row lower with a size row and
//   a "#" header, and one grid sheet for any width, exact RGB fills.
// Both read only the MosaicResult and its PartsList.
#include "output/spreadsheet/workbook.h"

#include <QRgb>
#include <QString>
#include <QStringList>

#include <functional>

namespace tegulor {

struct InterfaceTexts;
struct MosaicResult;

struct SpreadsheetOptions {
    enum class GridText { Sequence, Code, Name };

    bool Rimless = true;                       // CBXLSRim: no number rim for all-1x1 mosaics
    QRgb EdgeColour = qRgb(208, 215, 229);     // Xbox, the brick edges
    GridText Text = GridText::Sequence;        // CBUseSeq / CBUseCode / CBUseName (.xlsx grid)
    QString SetPrice = QStringLiteral("0.15"); // Ministeck prices as typed
    QString StripPrice = QStringLiteral("0.15");
};

// More used colours than the legacy palette can fill on their own.
constexpr int XlsOwnFillLimit = 53;

// The legacy layout. With more than 53 used colours the message for the user
// is appended to *warnings (the workbook is complete all the same).
Workbook BuildLegacyBlueprint(const MosaicResult &result, const InterfaceTexts &texts,
                              const SpreadsheetOptions &options, QStringList *warnings = nullptr);

// The open layout. `progress` (when given) hears the percentage: 10 after the
// parts sheet, then up to 100 as the grid columns are filled.
Workbook BuildOpenBlueprint(const MosaicResult &result, const InterfaceTexts &texts,
                            const SpreadsheetOptions &options, const std::function<void(int)> &progress = {});

// Grid sheets of the legacy layout: stud columns per sheet and sheet count for
// a mosaic W studs wide.
struct LegacyGridSplit {
    int ColumnsPerSheet = 0;
    int Sheets = 0;
};
LegacyGridSplit SplitLegacyGrid(int width, bool rimless);

} // namespace tegulor
