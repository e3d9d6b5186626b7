#pragma once
// The PDF blueprint of a mosaic of round-plate combinations: every stud is a
// square plate ("3024") with a round plate ("4073") on top, so the pages
// list plates, not bricks:
//   page 1     cover: "Combo Project", the result picture, the date;
//   page 2     "Combo Project Summary": the key figures of every
//              blueprint's summary with the cost as "%3.0f %s", the page
//              map ("%d,%d") and the plates of the whole mosaic;
//   sections   "Combo Project" pages, one per N x N studs: each stud drawn
//              as its square plate with the round plate on it and the
//              combination's number, then the section's plates;
//   legend     the two parts ("Square 3024", "Round 4073") with their
//              pictures and plate counts, and the numbered combinations.
// It reads the MosaicResult, whose Combos name the plates of every colour.
#include "output/pdf/pdfblueprintoptions.h"

#include <QImage>

namespace tegulor {

class PdfCanvas;
struct InterfaceTexts;
struct MosaicResult;

// The pictures of the two parts in the legend (null: a plain swatch).
struct ComboPartPictures {
    QImage Square;
    QImage Round;
};

// The catalogue's "3024.jpg" and "4073.jpg" of `catalogueFolder`, else the
// plate masters tinted light grey.
ComboPartPictures LoadComboPartPictures(const QString &catalogueFolder);

// Draws the document (part pictures from options.CatalogueFolder); false
// when the progress callback cancelled.
bool DrawComboBlueprint(PdfCanvas &canvas, const MosaicResult &result, const InterfaceTexts &texts,
                        const PdfBlueprintOptions &options);

// The pages DrawComboBlueprint makes.
int ComboBlueprintPageCount(const MosaicResult &result, const PdfBlueprintOptions &options);

} // namespace tegulor
