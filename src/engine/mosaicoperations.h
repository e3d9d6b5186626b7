#pragma once
// Operations on the mosaic state that the steps of a create-mosaic run call
// at fixed points: resetting and recounting the placement, the coverage map,
// restoring a placement read from a project, marking the used colours, the
// coverage check after a layout and the DUPLO expansion.
//
// The colour list's check marks are LibraryColour::Ticked. Drawing (the flat
// brick drawing, the size texts) is left to the caller: these functions only
// change state.
#include "engine/mosaicstate.h"

#include <QString>

namespace tegulor {

class BrickLibrary;
class Dialogs;
struct InterfaceTexts;

// Sizes BrickPlacement to GridWidth x GridHeight with every field 0, sizes
// PlacedCount to ShapeCount x ColourCount with every count 0, and zeroes the
// cost. Called at the start of every layout.
void ResetPlacement(MosaicState &state, const BrickLibrary &library);

// Sets every ExcludedEntry to 0 (sized ShapeCount x ColourCount). Called once
// at the start of every run, before matching.
void ClearExclusions(MosaicState &state, const BrickLibrary &library);

// CoverageMap becomes W x H opaque black; every anchor's rectangle, clipped to
// the grid, is painted opaque white. Black afterwards means "no brick here".
void BuildCoverageMap(MosaicState &state);

// Zeroes the cost and PlacedCount (resized to the table), then adds every
// anchor's cost and count under the shape ShapeBySize names for its extents.
// Anchors with a colour outside the table count nothing.
void RecountPlacement(MosaicState &state, const BrickLibrary &library);

// Unticks every colour, copies StoredPlacement into BrickPlacement cell by
// cell (where both grids have the cell), ticks the colour of every anchor and
// recounts. The flat drawing that follows is the caller's.
void RestoreStoredPlacement(MosaicState &state, BrickLibrary &library);

// ShapeUsed/ColourUsed sized and cleared, every colour unticked, then every
// entry with PlacedCount > 0 marks its shape and colour used and ticks the
// colour. UsedColourCount = number of used colours.
void MarkUsedColours(MosaicState &state, BrickLibrary &library);

// The text of ColorUsedLbl: UsedColourCount as "%d".
QString UsedColourLabel(const MosaicState &state);

// Sums ExtentX x ExtentY over the cells with ColourIndex >= 0. When that is
// below W x H and no transparency is in use, warns with interface texts 239
// and 240 joined by a line break. Always sets ExportListEnabled. Returns true
// when the grid is fully covered (or transparency is in use).
bool CheckCoverage(MosaicState &state, bool transparencyInUse, Dialogs &dialogs,
                   const InterfaceTexts &texts);

// Turns a DUPLO placement into stud units: every shape's sides doubled (the
// length-3 mark 1000000 becomes 3 again; ShapeBySize rebuilt), BrickPlacement
// re-laid on a 2W x 2H grid with each cell (x, y) written to (2x, 2y) with its
// extents doubled (a transparent cell fills all four of its studs),
// and W, H doubled. The caller refreshes drawing and sizes.
void ExpandForDuplo(MosaicState &state, BrickLibrary &library);

// The mark the DUPLO layout leaves on a shape side of 3 while the table stands
// halved.
inline constexpr int DuploLengthThreeMark = 1000000;

} // namespace tegulor
