#pragma once
// Fitting bricks colour by colour: for each colour the shapes are swept in
// order of cost per stud, each over the fixed tiling positions of its size in
// a running bond, in two orientations (one in wall mode); a 1x1 fill, a
// nearest-colour correction and the merging passes follow.
#include "engine/layout/layoutcontext.h"
#include "engine/layout/studindex.h"

#include <vector>

namespace tegulor {

// The shapes (0-based) in the order they are swept for a colour: value
// Round(Cost x 100 / (Width x Height)) ascending, ties as ShellSortPairs
// leaves them.
std::vector<int> ShapeOrder(const BrickLibrary &library, int colour);

// Whether a brick of the entry may still be laid: amount 0 or less is
// unlimited.
bool AmountAllows(const BrickLibrary &library, const MosaicState &state, int shape, int colour);

// One sweep of shape `shape` in `colour`, length a = `length` columns by
// width c = `width` rows: rows 0, c, 2c, ... then rows 2, 2 + c, ..., every
// other row shifted by a div 2; with twoOrientations the same again on the
// picture turned a quarter clockwise. Returns the number of bricks laid.
int SweepShape(LayoutContext &ctx, StudIndex &work, int colour, bool twoOrientations, int length,
               int width, int shape);

// The whole brick layout of the current stud picture (colour counts from
// StudColourCounts). Returns false when the run was cancelled; the placement
// is then left as far as it got.
bool FitBricks(LayoutContext &ctx, const std::vector<int> &studColourCounts);

// The sum over all anchors of the cost of the shape ShapeBySize names for the
// anchor's extents, in the anchor's colour (what TotalCost becomes after the
// merges). Counts are left alone.
long long SumAnchorCosts(const MosaicState &state, const BrickLibrary &library);

// The sum over shapes and colours of PlacedCount x Cost: what a wall costs,
// since there a course of n studs may be any shape of length n and only the
// counts know which.
long long SumCountedCosts(const MosaicState &state, const BrickLibrary &library);

} // namespace tegulor
