#pragma once
// The colour table commands of the program, on its AppState: loading the
// current table, opening another one, writing it, and sorting its colours.
// The widget work around them (colour list, status panel, buttons) is the
// window's; everything they change lives in AppState.
#include "app/appstate.h"
#include "library/coloursort.h"
#include "library/datasetreader.h"
#include "library/datasetwriter.h"

namespace tegulor {

class Dialogs;

// Checks the file at `path`; when it fails, DataFile := OldDataFile and
// nothing else changes (false). Otherwise reads it into state.library (the
// kind told from state.bricklink, the duplicate checks, identical colours, every
// colour ticked), records the type label in state.TypeLabel, moves the bricks
// folder to the table's folder when all its pictures are present, and returns
// whether the reading was complete. A palette-replacement mark is cleared. DataFile itself is not changed (the
// projects feature reads a project file this way). `result`, when given,
// receives the reader's result; its documentRead stays false when the check
// failed.
bool LoadTableFile(AppState &state, const QString &path, Dialogs &dialogs,
                   const TableLoadHooks &hooks = {}, TableLoadResult *result = nullptr);

// LoadTableFile of DataFile.
bool LoadCurrentTable(AppState &state, Dialogs &dialogs, const TableLoadHooks &hooks = {});

// "Open table": OldDataFile := DataFile, DataFile := path, then load.
bool OpenTable(AppState &state, const QString &path, Dialogs &dialogs, const TableLoadHooks &hooks = {});

// The writer context of the program: its bricks folder and installed
// BrickLink database version.
TableWriteContext TableWriteContextFor(const AppState &state, const QString &projectBlock = {});

// Writes the current table with the writer of its kind ("Error E027" /
// "Error E031" logged on failure). `projectBlock` is appended after `bricks`.
bool WriteCurrentTable(const AppState &state, const QString &path, const QString &projectBlock = {});

// The colour sort (SortColourBox): reloads the current table from DataFile
// (through `reload` when given: a palette that replaced the table rebuilds
// it instead; without `reload`, a set palette-replacement mark rebuilds the
// library from the marked palette); for anything but Original, orders the colours, permutes every
// per-colour table, writes the temporary table "<name> (Sorted).xml" in
// TempFolder with the kind's writer (OldDataFile := DataFile), then either
// ticks every colour (RBUsePict ticked) or loads the temporary table, and
// sets DataFile back to the user's file. Each sort starts from the file, so
// sorting twice gives the same order as sorting once. Returns false when the
// reload, the order (more than 1000 colours for Alphabetical) or the write
// failed.
bool SortColours(AppState &state, ColourSort sort, Dialogs &dialogs,
                 const std::function<bool()> &reload = {});

// The path of the temporary sorted table for a table file.
QString SortedTablePath(const AppState &state, const QString &tableFile);

} // namespace tegulor
