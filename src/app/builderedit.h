#pragma once
// Brick replacement in the mosaic builder: the brick clicked in the view,
// the check of a new colour for it, and the replacement itself, which keeps
// the placement, the builder grid, PlacedCount, TotalCost and ColourUsed in
// step. Brick tables only; the window and `tegulor-cli builder --replace`
// both go through here.
#include "engine/builder/buildergrid.h"

#include <QPoint>
#include <QString>
#include <optional>

namespace tegulor {

class BrickLibrary;
class EntryMatrix;
struct InterfaceTexts;
struct MosaicResult;
struct MosaicState;

// The brick chosen for editing.
struct BrickSelection {
    QPoint Anchor;
    BuilderCell Brick;  // its cell (colour, extents, anchor)
    int Shape = -1;     // the table's shape for its extents (the L-shape for an L)
    int OldColour = -1; // the colour it has now
};

// The brick covering `stud`; none outside the grid, on an empty stud, or
// when the table has no shape of its size.
std::optional<BrickSelection> SelectBrick(const BuilderGrid &grid, const BrickLibrary &library, QPoint stud);

// The shape of a builder cell: the L-shape for an L piece, otherwise
// ShapeBySize of its sides (-1 when a side is out of the table's range).
int ShapeOfCell(const BrickLibrary &library, const BuilderCell &cell);

enum class NewColourCheck {
    Ok,
    UnknownColour, // not a colour of the table
    NotAvailable,  // the shape is not offered in the colour
    Exhausted,     // the colour's amount of the shape is used up
};

// Whether the selected brick may take `colour`: the shape must be offered
// in it and, when an amount is set, one more brick must be left.
NewColourCheck CheckNewColour(const BrickLibrary &library, const EntryMatrix &placed,
                              const BrickSelection &selection, int colour);

struct ReplacementOutcome {
    bool Applied = false;
    long long CostChange = 0; // Cost[shape][new] - Cost[shape][old], in cost units
    bool ColourAdded = false; // the new colour was not in the mosaic before
    bool ColourGone = false;  // the old colour has no brick left
};

// ApplyBtnClick: the selected brick takes `newColour` in the placement and
// the builder grid; PlacedCount moves by one (never below zero), TotalCost by
// the cost change, ColourUsed and UsedColourCount follow. The new colour then
// becomes the selection's old one, so applying it again changes nothing.
ReplacementOutcome ApplyReplacement(MosaicState &state, BuilderGrid &grid, const BrickLibrary &library,
                                    BrickSelection &selection, int newColour);

// The finished result after replacements: placement, colours used, the
// parts list (counted again from the placement), the cost label and the
// state's counts from it.
void RefreshResultAfterEdits(MosaicResult &result, MosaicState &state, const BrickLibrary &library,
                             const InterfaceTexts &texts);

// The colour of the table named `name` (case and surrounding blanks
// ignored), or given by its number as "#N"; -1 when none.
int FindColour(const BrickLibrary &library, const QString &name);

} // namespace tegulor
