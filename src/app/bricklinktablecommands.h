#pragma once
// The table commands of the BrickLink data window: "Create colour table"
// and "Save as ..." (a new table in the colour tables folder), "Save" (over
// the current table file) and "Copy to current" ("TempSet.xml" in the
// temporary folder). Each builds the library of the picks, writes it with
// the BrickLink writer and makes the written file the current table.
#include <QString>

namespace tegulor {

struct AppState;
class BrickLinkMatrix;
struct BrickLinkPicks;
class Dialogs;

enum class BrickLinkTableTarget { NamedTable, CurrentFile, TempSet };

// Asks for a name for NamedTable (InterfaceText 309, 310 + ":"); an empty
// name or one with a path separator is refused (580), and replacing another
// table is asked first (581). "Save" without a current file asks for a name
// too; "Save" over a table not made from BrickLink data asks first (581). Picks that make no priced entry write nothing (582). The library
// takes the price unity of the settings. A failed write is logged as "Error
// E015", shown with text 583 and changes nothing. Only a written file
// becomes DataFile (OldDataFile := the one before) and is loaded, and the
// shade colours follow it. Returns the written path; empty when nothing was
// written.
QString CreateBrickLinkTable(AppState &state, Dialogs &dialogs, const BrickLinkMatrix &matrix,
                             const BrickLinkPicks &picks, BrickLinkTableTarget target);

} // namespace tegulor
