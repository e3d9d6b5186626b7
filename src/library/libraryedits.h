#pragma once
// The two edits of the loaded table that the main window makes in place.
//
// ChangeUnity (the Currency box, and the Ministeck price boxes): the text is
// read as a number ("2.5", or in the system's form). Not a number (or beyond
// 32 bits): error InterfaceText 224, Unity stays. Above 0: Unity :=
// Round(number) (halves to even). 0 or less, or a number that rounds to 0:
// warning 226 + CR + 460, Unity stays. The caller marks the table as changed
// either way.
//
// ResetColours ("Reset colors"): every colour whose Active is set gets its
// tick back (colours without Active keep theirs); RBUsePict is enabled exactly
// when RBMosaic is ticked. Nothing happens while a run is in progress.
#include "core/dialogs.h"
#include "core/interfacetexts.h"
#include "core/options.h"
#include "library/bricklibrary.h"

namespace tegulor {

enum class UnityEdit { Changed, NotANumber, NotPositive };

UnityEdit ChangeUnity(const QString &text, BrickLibrary &library, const InterfaceTexts &texts,
                      Dialogs &dialogs);

struct ResetColoursResult {
    bool done = false;             // false while a run is in progress
    bool RBUsePictEnabled = false; // the picture-layout option may be used
};

ResetColoursResult ResetColours(BrickLibrary &library, const Options &options, bool runInProgress);

} // namespace tegulor
