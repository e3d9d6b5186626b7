#pragma once
// The Ministeck blueprint: the building plan of a Ministeck mosaic as a PDF
// document at 96 units per inch, its measures taken from the paper's size
// in points (PWpt x PHpt):
//   page 1     cover: "Ministeck Project" and the name, the result picture
//              PHpt - 240 units wide from (80, 140), the date;
//   page 2     summary: key figures, the page map, the parts of the whole
//              mosaic in one band (columns Round(min(PWpt / colours, 30))
//              wide) with an "L-shape" row;
//   sections   row by row, N x N studs each at S = Round(min(PWpt, PHpt) / N
//              x 1.1) units a stud: rectangular pieces drawn whole from their
//              top-left stud, L cells filled with their outer edges in white
//              by their code (a cut L piece shows its cells on both pages, the
//              number only beside its corner), ruler numbers, the section
//              label, the section's parts with the L-shape row and the note
//              that an L-shape counts as 3 studs;
//   legend     the used colours (continued on a further page when they
//              outgrow one).
// A colour is numbered when it has at least one piece, rectangular or L, so
// that every piece laid appears in the parts tables.
#include "output/pdf/pdfblueprintoptions.h"

#include <QPoint>

namespace tegulor {

class PdfCanvas;
struct InterfaceTexts;
struct MosaicResult;

// The measures of one paper and N studs a section.
struct MinisteckPageFigures {
    int S = 0;            // stud cell: 20 on A4 and 21 on Letter for N = 32
    int FS = 0;           // section font: Round(200 / N), no upper limit
    int footerY = 0;      // Round(PHpt x 1.3 - FS x 1.4)
    QPoint label;         // the section label's top-left corner
    int tableTop = 0;     // the section parts table's top: N S + 100
    int legendRows = 0;   // legend rows that fit above the footer
};
MinisteckPageFigures MinisteckFigures(const PdfPaper &paper, int studsPerPage);

// Pages of the whole document: 2 + sections + legend pages.
int MinisteckBlueprintPageCount(const MosaicResult &result, const PdfBlueprintOptions &options);

// Draws the whole document on `canvas` (which stands on its first page).
// Returns false when the progress callback cancelled.
bool DrawMinisteckBlueprint(PdfCanvas &canvas, const MosaicResult &result, const InterfaceTexts &texts,
                            const PdfBlueprintOptions &options);

} // namespace tegulor
