#pragma once
// The plates of a mosaic of round-plate combinations: every placed 1 x 1
// combination counts one square plate ("3024") in its square colour and one
// round plate ("4073") in its round colour. The lines list the square
// plates first, then the round plates, each in the order of the BrickLink
// colour list, so two combinations that share a plate colour add up in one
// line. The wanted list, the PDF combination pages and the combination sheet
// of the workbooks all count through here.
#include "bricklink/combonames.h"

#include <QRect>
#include <QString>
#include <vector>

namespace tegulor {

struct MosaicResult;

struct PlateLine {
    QString PartId;          // "3024" or "4073"
    BrickLinkColour Colour;  // the plate's BrickLink colour
    int ColourIndex = -1;    // its position in the BrickLink colour list
    long long Count = 0;
};

// Lines from per-table-colour counts (`counts[c]` for colour c of `combos`);
// only lines with a count above 0.
std::vector<PlateLine> ComboPlateLines(const std::vector<ComboSplit> &combos, const std::vector<long long> &counts);

// Placed 1 x 1 bricks per table colour whose top-left stud lies in `region`
// (the whole grid when `region` is null).
std::vector<long long> OneByOneCounts(const MosaicResult &result, const QRect &region = QRect());

// Whether the result is a mosaic of combinations whose every colour split.
bool HasComboPlates(const MosaicResult &result);

// The plate lines of the whole mosaic.
std::vector<PlateLine> ComboPlateLines(const MosaicResult &result, const QRect &region = QRect());

} // namespace tegulor
