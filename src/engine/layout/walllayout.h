#pragma once
// "Bricked like a wall": the mosaic seen from the side, one grid row per
// course. The fitting itself takes every shape one course high in a single
// orientation and skips the merges (FitBricks with LayoutContext::Sideways);
// these are the steps around it.
#include "core/dialogs.h"
#include "core/interfacetexts.h"
#include "library/bricklibrary.h"

namespace tegulor {

// Whether a wall run may start. True for a DUPLO table or a table that does
// not hold both 1-wide and 2-wide shapes; IsTwoPlus becomes the opposite of
// that. Otherwise asks (texts 343, 344 and 114 joined by carriage returns)
// and Yes makes it true; an unattended run never asks and answers true.
bool CheckWallBricks(BrickLibrary &library, Dialogs &dialogs, const InterfaceTexts &texts,
                     bool unattended = false);

// Forward: every 1 x 2 shape (width 1, length 2) becomes width 2, length 1.
// Back: every shape of width 2 and length 1 becomes width 1, length 2.
void TurnWallBricks(BrickLibrary &library, bool forward);

} // namespace tegulor
