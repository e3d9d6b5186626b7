#pragma once
// What the sweeps leave: free studs of a colour filled with its 1x1 brick,
// and studs no brick covers given the nearest colour that has a 1x1 to spare.
#include "engine/layout/layoutcontext.h"
#include "engine/layout/studindex.h"

namespace tegulor {

// Every free stud of `colour`, row by row, gets a 1x1 brick of shape
// `shape` while the amount allows. Returns the number laid.
int FillSingles(LayoutContext &ctx, StudIndex &work, int colour, int shape);

// For every stud that is black in CoverageMap, row by row: the colour
// nearest to the mean of its 3 x 3 neighbourhood in the stud picture among
// the colours whose 1x1 is offered and not used up (others count 1000; ties
// as ShellSortPairs leaves them) gets a 1x1 brick there, painted into
// CoverageMap. Nothing happens when the table has no 1x1 shape (the last
// 1x1 of the table is used). Returns false when cancelled (checked per row).
bool CorrectUncovered(LayoutContext &ctx, const StudIndex &work);

} // namespace tegulor
