#pragma once
// The brick blueprint: the building plan of a brick mosaic (LEGO, DUPLO and
// bead tables) as a PDF document at 96 units per inch:
//   page 1     cover: the project name, the result picture, the date;
//   page 2     summary: key figures, the page map, the parts of the whole
//              mosaic in bands of colour columns;
//   sections   row by row, each N x N studs: every brick whose top-left stud
//              lies in the section, drawn whole with its colour's blueprint
//              number, ruler numbers, the section label and the section's
//              own parts table (type 1: on a page of its own, type 2: below
//              the drawing);
//   legend     37 colours a page, with the brick sizes and part numbers.
// It reads only the MosaicResult (placement, table, parts, picture).
#include "output/pdf/pdfblueprintoptions.h"

#include <QString>

namespace tegulor {

class PdfCanvas;
struct BrickBlueprintContext;
struct InterfaceTexts;
struct MosaicResult;

// Resolution of the brick blueprint, in units per inch.
constexpr int BrickBlueprintResolution = 96;
// Colour rows on one legend page.
constexpr int LegendRowsPerPage = 37;

// Pages of the whole document: 2 + sections x (1 or 2) + legend pages.
int BrickBlueprintPageCount(const MosaicResult &result, const PdfBlueprintOptions &options);

// The cover page (the canvas stands on it): `title`, the result picture as
// large as the page allows, and the date.
void DrawBlueprintCover(BrickBlueprintContext &bp, const QString &title);

// Draws the whole document on `canvas` (which stands on its first page).
// Returns false when the progress callback cancelled.
bool DrawBrickBlueprint(PdfCanvas &canvas, const MosaicResult &result, const InterfaceTexts &texts,
                        const PdfBlueprintOptions &options);

} // namespace tegulor
