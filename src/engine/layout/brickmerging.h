#pragma once
// The merging passes after the fitting: groups of 1x1 and small bricks of one
// colour become one larger brick where the larger brick is offered in the
// colour and costs no more than its parts. Amounts and exclusions are not
// consulted. Every pass scans anchors column by column from column 1 and row
// 1 (column 0 and row 0 never anchor a merged brick), the lying variant over
// the whole grid before the standing one; a brick made in a pass is not
// merged again in that pass. Counts move from the parts to the new shape (the
// last shape of the table of each size). A pass whose shapes the table lacks
// does nothing. Each returns the number of merges.
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

namespace tegulor {

int Merge2x3FromSingles(MosaicState &state, const BrickLibrary &library);
int Merge2x2FromSingles(MosaicState &state, const BrickLibrary &library);
int Merge2x4From2x2(MosaicState &state, const BrickLibrary &library);
// n = 2, 3 or 4.
int Merge1xNFromSingles(MosaicState &state, const BrickLibrary &library, int n);
int Merge1x3From1x1And1x2(MosaicState &state, const BrickLibrary &library);

struct MergeCounts {
    int m2x3 = 0;
    int m2x2 = 0;
    int m2x4 = 0;
    int m1x4 = 0;
    int m1x3 = 0;
    int m1x2 = 0;
    int m1x3Mixed = 0;
    int total() const { return m2x3 + m2x2 + m2x4 + m1x4 + m1x3 + m1x2 + m1x3Mixed; }
};

// All passes in their order: 2x3, 2x2, 2x4, 1x4, 1x3, 1x2, 1x3 from 1x1 + 1x2.
MergeCounts RunMergingPasses(MosaicState &state, const BrickLibrary &library);

} // namespace tegulor
