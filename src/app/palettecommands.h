#pragma once
// The paint palette commands on the program state: replacing the current
// colour table by a palette or a bead colour set, and saving the library as
// a dataset for one of the four kinds.
//
// Replacing (StandardBtn, Label39, UpdateBeadsBtn): an empty palette warns
// 299 CR 302 and changes nothing. From Label39 the user is asked first
// (297 "name" CR 298). The new library is built aside and swapped in only
// when whole; a failure warns "WARNING: invalid data found" and keeps the
// old table. After the swap the shades are computed again and the caller
// gets the status text (46 ": " name) and the editor's caption ("Tegulor - "
// 223 ": " name). From Label39 the palette-replacement mark is set
// (AppState::PaletteMark = the palette's name): while it is set, a colour
// sort rebuilds the library from that palette instead of reloading the table
// file. Opening a table, and a replacement from StandardBtn or
// UpdateBeadsBtn, clear it.
//
// Saving (SaveAsDataset): the name is asked (120, 121) proposing the
// palette's name; an empty name, a name holding "/" or "\" or a control
// character, "." and ".." are refused; an existing file is replaced only
// after 247 " \"name\" " 248 CR 249 is answered Yes; the file is written
// atomically and a failure logs "Error E029" and is told to the user.
#include "library/palettefile.h"
#include "library/palettelibrary.h"

#include <QString>
#include <functional>
#include <optional>

namespace tegulor {

class Dialogs;
struct AppState;

struct PaletteReplaceResult {
    bool replaced = false;
    bool declined = false; // the question of Label39 was answered No
    QString statusText;    // 46 ": " name, for the status panel
    QString editorCaption; // "Tegulor - " 223 ": " name
};

enum class PaletteTrigger {
    ApplyButton, // StandardBtn: no question, no mark
    Label,       // Label39: asks first, sets the mark
    BeadSet,     // UpdateBeadsBtn: as the button
};

PaletteReplaceResult ReplaceLibraryByPalette(AppState &state, Dialogs &dialogs, const StandardPalette &palette,
                                             const QString &name, PaletteTrigger trigger);

// The reload a colour sort uses while the mark is set: the library built
// again from the marked palette's file. False (library unchanged) when the
// file cannot be read.
bool RebuildFromPaletteMark(AppState &state, Dialogs &dialogs);

struct PaletteSaveResult {
    bool written = false;
    QString path;    // the file written (or refused)
    QString message; // why nothing was written; empty when cancelled or written
};

// The colour matcher's paint standard: entry k > 0 of PaletteBox is palette
// k - 1 of the sorted list, read afresh from its file at every call, so that
// it is never the object the paint palette panel shows. No value for entry
// 0 ("None"), an entry past the list or a damaged file.
std::function<std::optional<StandardPalette>()> MatcherPalette(const AppState &state);

PaletteSaveResult SaveAsDataset(AppState &state, Dialogs &dialogs, PaletteDatasetKind kind,
                                const QString &paletteName);

} // namespace tegulor
