#pragma once
// A palette as a colour table: the library a palette replaces the current
// one with, and the dataset a palette is saved as.
//
// BuildPaletteLibrary: colour p (from 0) of the palette becomes library
// colour p, numbered p, named PaletteColourName, active and ticked. The
// shapes are the first ten of 1 x 1, 1 x 2, 1 x 3, 1 x 4, 1 x 6, 1 x 8,
// 2 x 2, 2 x 3, 2 x 4, 2 x 6 (only 1 x 1 for a bead table), Id "%d x %d",
// active, each offered in every colour with amount 0 and cost
// PaletteShapeCost. The table keeps the current table's unity and kind
// (KindName, IsBeads); everything else is new. The current library is never
// touched: the caller swaps the result in when it is whole.
//
// PaletteDatasetText: the dataset of a palette library for one kind:
//   kind       library      bricklink unity  first stone size  cost
//   Lego       "Lego"       "True"    100    "3005"      1 x 1 10
//   Duplo      "Lego"       "True"    100    "3437"      2 x 2 50
//   Ministeck  "Ministeck"  "False"   10000  "1x1"       1 x 1 75
//   Beads      "Beads"      "False"   1000   "1 x 1"     1 x 1 2
// with `folder`, `catalogue` (the installed BrickLink database version) and
// `combo` "False"; `set` holds every colour of the library (active or not);
// the first stone is offered in every colour with amount 0 and an empty
// `file`; Ministeck tables add "1x2", "1x3", "2x2" and "L-shape" (2 x 2) at
// the same cost.
#include "library/bricklibrary.h"
#include "library/palettefile.h"

#include <optional>

namespace tegulor {

// Round(2.2551 x (width x height)^-0.518): 2 for 1 x 1 and 1 x 2, 1 above.
int PaletteShapeCost(int width, int height);

// No value when the palette is empty or too large for a table.
std::optional<BrickLibrary> BuildPaletteLibrary(const StandardPalette &palette, const BrickLibrary &current);

enum class PaletteDatasetKind { Lego, Duplo, Ministeck, Beads };

// "lego", "duplo", "ministeck", "beads" (any case); no value otherwise.
std::optional<PaletteDatasetKind> PaletteDatasetKindFromName(const QString &name);

QString PaletteDatasetText(const BrickLibrary &library, PaletteDatasetKind kind, const QString &bricksFolder,
                           const QString &databaseVersion);

// Writes the dataset atomically; a failure logs "Error E029", leaves an old
// file whole and returns false with the reason in *error.
bool WritePaletteDataset(const BrickLibrary &library, PaletteDatasetKind kind, const QString &path,
                         const QString &bricksFolder, const QString &databaseVersion,
                         QString *error = nullptr);

} // namespace tegulor
