#pragma once
// Pieces shared by the blueprints' cover and summary pages: the cover
// picture, captions from the language file, the key-figure rows and the page
// map. Each blueprint places them at its own margins.
#include "output/pdf/pdflegend.h"

#include <QImage>
#include <QString>
#include <vector>

namespace tegulor {

struct BrickBlueprintContext;
struct InterfaceTexts;
struct MosaicResult;

// A caption from the language file without a menu accelerator or the
// blanks around it.
QString BlueprintCaption(const InterfaceTexts &texts, int n);

// The result picture for a cover box of width x height units (at most twice
// the box's units, so the studs stay sharp without carrying the full image).
QImage BlueprintCoverPicture(const MosaicResult &result, int width, int height);

// Starts the summary page: its title in Calibri of `titleSize` at (left,
// top), then in Calibri Light 13 the key figures, label at `left` and value
// at `valueX`, row n at y = top + pitch x n: the date (3), the cost (4,
// `cost` as given), the size text (5), the grid (6), the pages (7), the
// colours (8) and the page map's heading (10).
void DrawSummaryHead(BrickBlueprintContext &bp, double left, double valueX, double top, double pitch,
                     double titleSize, const QString &title, const QString &cost);

// The page map at (left, Y0) with cells of J units: the covered area in light
// grey, then a cell "i,k" per section.
void DrawPageMap(BrickBlueprintContext &bp, double left, double Y0, int J);

// A legend row per ticked colour, table order: "%d = %s (%s %d)" with the
// blueprint number, the name, the word for colour in lower case and the
// colour's number.
std::vector<LegendRow> ColourLegendRows(const BrickBlueprintContext &bp);

} // namespace tegulor
