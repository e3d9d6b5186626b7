/*
 * Prepares a brick table for a wall run. The mixed-width check writes IsTwoPlus before it asks
 * anything. The turn swaps 1 x 2 and 2 x 1 shapes, and a back pass also turns shapes that were
 * already 2 x 1.
 */
#include "engine/layout/walllayout.h"

namespace tegulor {

bool CheckWallBricks(BrickLibrary &library, Dialogs &dialogs, const InterfaceTexts &texts, bool unattended)
{
    bool oneWide = false;
    bool twoWide = false;
    for (const BrickShape &shape : library.shapes) {
        oneWide = oneWide || shape.Width == 1;
        twoWide = twoWide || shape.Width == 2;
    }
    // Example: a non-DUPLO table with shapes of widths 1 and 2 gives fine = false and IsTwoPlus =
    // true.
    const bool fine = library.IsDuplo || !(oneWide && twoWide);
    library.IsTwoPlus = !fine;
    // IsTwoPlus is already written here, so an unattended run still records the mixed widths.
    if (fine || unattended)
        return true;
    const QString cr = QStringLiteral("\r");
    return dialogs.askYesNo(texts.it(343) + cr + texts.it(344) + cr + texts.it(114));
}

void TurnWallBricks(BrickLibrary &library, bool forward)
{
    for (BrickShape &shape : library.shapes) {
        if (forward && shape.Width == 1 && shape.Height == 2) {
            shape.Width = 2;
            shape.Height = 1;
        } else if (!forward && shape.Width == 2 && shape.Height == 1) {
            shape.Width = 1;
            shape.Height = 2;
        }
    }
}

} // namespace tegulor
