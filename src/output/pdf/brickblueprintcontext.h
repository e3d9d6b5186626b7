#pragma once
// What the pages of one brick blueprint share while it is drawn: the result,
// the sections, the counts of the whole mosaic and the blueprint numbers.
#include "output/pdf/brickcounts.h"
#include "output/pdf/pdfblueprintoptions.h"
#include "output/pdf/pdfpartstable.h"
#include "output/pdf/pdfsections.h"

#include <QString>
#include <vector>

namespace tegulor {

class PdfCanvas;
struct InterfaceTexts;
struct MosaicResult;

struct BrickBlueprintContext {
    BrickBlueprintContext(PdfCanvas &canvas, const MosaicResult &result, const InterfaceTexts &texts,
                          const PdfBlueprintOptions &options);

    PdfCanvas &canvas;
    const MosaicResult &result;
    const InterfaceTexts &texts;
    const PdfBlueprintOptions &options;
    SectionGrid grid;
    BrickCounts whole;
    std::vector<int> numberOf; // per table colour: its blueprint number, 0 when it has none
    std::vector<int> ticked;   // the used colours, table order
    QString project;           // the picture's file name without folder and extension
    QString date;              // "d MMMM yyyy"
    int PW = 0;
    int PH = 0;

    // The table of `counts`: its colours as columns with their blueprint
    // numbers, its sizes as rows.
    PartsTableData tableOf(const BrickCounts &counts) const;
    // The part number of the shape with these sides (the last such shape in
    // table order); empty when the table has none.
    QString shapeIdFor(BrickSize size) const;
};

// The colours ticked in the colour list: those the mosaic uses, table order.
std::vector<int> TickedColours(const MosaicResult &result);

// The section pages, row by row; false when cancelled.
bool DrawBrickSections(BrickBlueprintContext &bp);

} // namespace tegulor
