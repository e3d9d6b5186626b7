#pragma once
// The threshold and colour-count iteration: drops rarely used entries and
// the least used colours until the mosaic uses at most the target number of
// colours. The layout and the re-matching are handed in, so the iteration
// runs the same steps as a normal run.
#include "core/options.h"
#include "core/progress.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <functional>

namespace tegulor {

struct ColourLimitSteps {
    std::function<void()> layout;   // fills PlacedCount from the current stud picture
    std::function<void()> rematch;  // prepares and matches the picture again
};

struct ColourLimitResult {
    bool ran = false;    // false when neither a threshold nor a limit was asked for
    int usedColours = 0; // U after the iteration (what the used-colour label shows)
    int rounds = 0;
};

ColourLimitResult LimitColours(MosaicState &state, BrickLibrary &library, const Options &options,
                               const ColourLimitSteps &steps, Progress &progress);

} // namespace tegulor
