#pragma once
// "Pictures" (PictureBtn): a new picture table made from a folder of
// pictures, as the user is asked for it.
//
//  1. Yes/No: text 115, CR, text 114; No stops.
//  2. "Select folder", starting in the Pictures folder; Cancel stops.
//  3. A folder that holds a table ("*.xml"): text 113, CR, text 112; unless
//     the answer is No the user picks one of its tables, which is opened,
//     and nothing else happens.
//  4. The name: caption 111, prompt 110; an empty answer or Cancel stops. A
//     name with "/", "\" or ".." is refused with a warning. An existing
//     table of that name is replaced only after a Yes ("<path>" 248, CR, 249).
//  5. The pictures are analysed (progress labelled 354, 355 + "...", then
//     356 + "...") and the table is built and written into the colour tables
//     folder with the chosen folder as its picture folder.
//  6. No usable picture: a message, nothing written. A failed write:
//     "Error E003" in the log, an error message, the current table stays.
//  7. Written: OldDataFile := DataFile, DataFile := the new table, which is
//     loaded (the rebuild from its pictures runs), and the shades are
//     recomputed.
#include "core/progress.h"

#include <QString>

namespace tegulor {

class Dialogs;
struct AppState;

enum class PictureLibraryOutcome {
    Declined,     // a question answered No or a dialog cancelled
    OpenedTable,  // an existing table of the folder was opened instead
    Refused,      // a name that cannot be a file name
    NoPictures,   // nothing usable in the folder
    WriteFailed,  // the table could not be written (E003)
    Cancelled,    // the analysis was cancelled
    Created,      // the new table is written and loaded
};

struct PictureLibraryResult {
    PictureLibraryOutcome outcome = PictureLibraryOutcome::Declined;
    QString tablePath;
};

PictureLibraryResult CreateNewLibrary(AppState &state, Dialogs &dialogs, Progress &progress);

} // namespace tegulor
