#pragma once
// Reopening a Ministeck project: the stored pieces are put back instead of
// a new random layout, counted, drawn and priced as a layout would have.
#include "engine/layout/layoutcontext.h"

namespace tegulor {

// ResetPlacement, StoredPlacement copied into BrickPlacement (through the
// restore hook when set), every piece counted (L-shaped pieces once, at
// their corner) with its cost, the pieces drawn and given their studs when
// ctx.Ministeck asks for a drawing, and the sets and strips priced into
// ctx.Ministeck's outcome. Returns false when cancelled while drawing.
bool RestoreMinisteckPlacement(LayoutContext &ctx);

} // namespace tegulor
