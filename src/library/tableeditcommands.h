#pragma once
// The commands of the colour table editor and of the CSV menu items that
// work on the table and its files; the window and the CLI call them and do
// the loading (and the shade colours) around them.
//
// Every write is atomic: a failed write leaves the old file whole, is logged
// by the writer ("Error E027", "Error E031", "Error E028"), keeps the
// editor's changed mark and changes neither the library's file nor the
// current table. "In use" on this platform: a target file that exists but
// may not be written, or an import that cannot be read, gives
// InterfaceText 281 and stops.
#include "core/dialogs.h"
#include "core/interfacetexts.h"
#include "library/bricklibrary.h"
#include "library/datasetwriter.h"
#include "library/tablecsv.h"
#include "library/tableeditor.h"

namespace tegulor {

// The editor into the library (SaveColorTable), refused with an error that
// names the colour and shape when a cell is not a whole number of 0 or more.
bool SaveEditorIntoLibrary(TableEditor &editor, BrickLibrary &library, Dialogs &dialogs);

// After the editor was saved into the library: entry texts rebuilt, the
// table written to `path` with its kind's writer. Success greys out the
// unticked master boxes; a failure marks the editor changed again.
bool WriteEditedTable(TableEditor &editor, BrickLibrary &library, const QString &path,
                      const TableWriteContext &context);

// "Save as Ministeck": the converted copy written with the Ministeck
// writer; the library and the editor stay as they are.
bool WriteEditorAsMinisteck(const TableEditor &editor, const BrickLibrary &library, const QString &path,
                            const TableWriteContext &context);

// The question before edits are dropped: true (go on) when nothing changed
// or the user answered Yes. `question` is the text asked.
bool ConfirmDropEdits(const TableEditor &editor, const QString &question, Dialogs &dialogs);

// A save dialog's answer with the extension ".xml" (replacing another one).
QString WithXmlExtension(const QString &path);

// "Convert to .csv": the table as CSV at `csvPath` (naming `tableFile` on
// its first line), then information 450 + CR + the path.
bool ExportTableCsv(const BrickLibrary &library, const QString &tableFile, const QString &csvPath,
                    const InterfaceTexts &texts, Dialogs &dialogs);

// "Open as .csv": reads `csvPath` into the library of `tableFile`. A refused
// file is reported (warning) and changes nothing. After an import the entry
// texts are rebuilt, identical colours are checked, values that kept their
// old value are listed in a warning, and the editor (when given) is marked
// not built so that its next save writes what was imported. The caller
// recomputes the shade colours.
CsvImport ImportTableCsvFile(const QString &csvPath, BrickLibrary &library, const QString &tableFile,
                             const InterfaceTexts &texts, Dialogs &dialogs, TableEditor *editor);

} // namespace tegulor
