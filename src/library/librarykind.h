#pragma once
// Telling the kind of a loaded table, and the two duplicate checks that run
// after every load.
//
// Kind: the catalogue records filed under "Duplo" (and under "Plate") whose
// part ID equals a shape's Id are counted over all shapes; IsDuplo / IsPlates
// are set when the count equals ShapeCount (an empty table is both). IsOnePlus
// holds when every shape other than 2 x 3 is 1 x 1; IsTwoPlus when every
// shape other than 2 x 3 has even sides. A count above 0 that differs from
// ShapeCount warns with InterfaceText 345 (once for DUPLO, once for plates).
// The type label: with IsTwoPlus, CBAutoSize is ticked, HorSize is made even
// (+1 when its rounded value is odd) and the label is "Duplo" (IsDuplo) or
// "Lego 2+"; otherwise each later test overrides: KindName "Lego" -> "Lego";
// with IsPlates -> "Plates"; with IsOnePlus -> "Lego 1+"; KindName
// "Ministeck" -> "Ministeck"; IsBeads -> "Beads".
//
// Duplicate shapes: two shapes i < j with the same sides in either
// orientation and different Ids, neither of them "L-shape", warn with
// Format("%s%dx%d%s", 389, width, height, 390) + CR + 391, the width and
// height being those of shape i of the last such pair.
//
// Identical colours: every pair i < j with equal red, green and blue gives
// the line "name i = name j" (the first MaxListedIdenticalColours of them, and
// a count of the rest). The lines (each ended by a line feed; empty when
// there is none) always go to the clipboard; when there are any, a warning
// shows 339 + ":" + CR CR + the lines joined by CR + CR + 421.
#include "bricklink/bricklinkdata.h"
#include "core/dialogs.h"
#include "core/interfacetexts.h"
#include "core/options.h"
#include "library/bricklibrary.h"

#include <QStringList>

namespace tegulor {

// Sets IsDuplo, IsPlates, IsOnePlus and IsTwoPlus (no messages). The totals
// of catalogued shapes are returned through the pointers when given.
void ClassifyShapes(BrickLibrary &library, const BrickLinkData &catalogue, int *duploTotal = nullptr,
                    int *plateTotal = nullptr);

// The type label for the flags as they stand ("Duplo", "Lego 2+", "Lego",
// "Plates", "Lego 1+", "Ministeck", "Beads"; empty for an unknown kind).
QString TypeLabelFor(const BrickLibrary &library);

// The whole step: classify, warn about mixed kinds, apply the even-width
// rule to the options, and return the type label.
QString TellLibraryKind(BrickLibrary &library, const BrickLinkData &catalogue, Options &options,
                        const InterfaceTexts &texts, Dialogs &dialogs);

// Returns true when a duplicate pair was found (and warned about).
bool CheckDuplicateShapes(const BrickLibrary &library, const InterfaceTexts &texts, Dialogs &dialogs);

// Pairs listed by the identical-colour warning; the rest are counted in a
// last line "... and N more", so that a large table neither freezes the
// window behind a huge message nor fills the clipboard.
inline constexpr int MaxListedIdenticalColours = 20;

// The "name = name" lines of identical colours, in pair order: at most
// `limit` of them (all when negative), then "... and N more" when pairs were
// left out. Colours are grouped by their values, never compared pair by pair.
QStringList IdenticalColourLines(const BrickLibrary &library, int limit = -1);
// Puts the lines on the clipboard and warns when there are any; returns them.
QStringList CheckIdenticalColours(const BrickLibrary &library, const InterfaceTexts &texts,
                                  Dialogs &dialogs);

} // namespace tegulor
