#pragma once
// "Create Combo's" of the BrickLink data window: a colour table of
// round-plate combinations made from the picked colours, as the user is
// asked for it. The window's menu item calls CreateCombos with its matrix
// and picks; everything else happens here:
//
//  1. The folder (DirectoryDlg) and the table name (input "Tegulor combos",
//     prompt "Name"); cancelling either stops. A name with "/", "\" or ".."
//     is refused with a warning.
//  2. A subfolder that already holds combination pictures, or a table file
//     of that name: Yes/No before they are replaced (the table is rebuilt
//     from the whole folder, so older pictures would join it).
//  3. The pictures ("Progress of table creation", one step per square
//     colour). Colours whose names cannot be part of a picture name are left
//     out and named in a warning; a picture that cannot be saved is logged
//     ("Error E016") and the creation goes on.
//  4. "Do you want to continue with automated library creation?"; on Yes
//     the table is built from the folder, written to the colour tables
//     folder, becomes DataFile (the old one OldDataFile), is loaded and its
//     shades are computed; the bricks folder becomes the picture folder.
//  5. "New table successfully created" only when the table was written;
//     otherwise a message saying how many pictures failed or why nothing was
//     made.
#include "bricklink/bricklinkmatrix.h"
#include "bricklink/bricklinktable.h"
#include "bricklink/combocreation.h"
#include "core/progress.h"

#include <QString>

namespace tegulor {

class Dialogs;
struct AppState;

enum class ComboLibraryOutcome {
    Declined,       // a dialog cancelled, or a question answered No
    Refused,        // bad name, missing part, foreign pictures, no masters
    NoPictures,     // nothing was written (every save failed, or no colour fits)
    PicturesOnly,   // pictures written, the table was not wanted
    TableFailed,    // pictures written, the table could not be built or written
    Cancelled,
    Created,        // table written and loaded
};

struct ComboLibraryResult {
    ComboLibraryOutcome outcome = ComboLibraryOutcome::Declined;
    int made = 0;       // pictures written
    int failed = 0;     // pictures that could not be saved
    int skipped = 0;    // colours left out for their names
    QString pictureFolder;
    QString tablePath;
};

// The creation over the picks of `matrix`, priced with `priceKind` and the
// current table's Unity.
ComboLibraryResult CreateCombos(AppState &state, const BrickLinkMatrix &matrix, const BrickLinkPicks &picks,
                                int priceKind, Dialogs &dialogs, Progress &progress);

// The build of step 4 alone, for a folder of combination pictures (costs
// from the BrickLink prices); the same messages.
ComboLibraryResult BuildComboLibrary(AppState &state, const QString &pictureFolder, const QString &name,
                                     int priceKind, const std::vector<ComboPicture> &pictures,
                                     bool replace, Dialogs &dialogs, Progress &progress);

} // namespace tegulor
