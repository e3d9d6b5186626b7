#pragma once
// What one brick layout works on and the outside steps it calls at fixed
// points. The layout only changes state; drawing, the colour list and the
// result view belong to the caller and come in as hooks (each may be empty).
#include "core/progress.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <QImage>
#include <functional>

namespace tegulor {

struct MinisteckRun; // engine/layout/ministecklayout.h

struct LayoutHooks {
    // Replaces the fitting when SizeUpdateLock is set (a project is being
    // opened). Empty: RestoreStoredPlacement.
    std::function<void(MosaicState &, BrickLibrary &)> restoreStoredPlacement;
    // The flat brick drawing, after a non-DUPLO layout.
    std::function<void()> drawFlat;
    // Drawing the studs and putting the result into the view (not in wall mode).
    std::function<void()> drawStuds;
};

struct LayoutContext {
    LayoutContext(BrickLibrary &lib, MosaicState &mosaic, Progress &prog)
        : library(lib), state(mosaic), progress(prog) {}

    BrickLibrary &library;
    MosaicState &state;
    Progress &progress;

    bool Sideways = false;        // "Bricked like a wall"
    bool SizeUpdateLock = false;  // restore the stored placement instead of fitting
    // Transparency in use: W x H, one pixel per stud, black (RGB 0) where the
    // stud is transparent. Null when no transparency is in use.
    const QImage *TransparencyMask = nullptr;

    // The Ministeck layout's options, and what it counted; null: options off,
    // seeded from the clock, nothing drawn, nothing handed back.
    MinisteckRun *Ministeck = nullptr;

    // Pegboard mode: the (white padded) pegboard picture, of the grid's size.
    // When set, the run is laid out as the Pegboard kind (MatchPegs) whatever
    // the table's own kind.
    const QImage *PegboardPicture = nullptr;

    LayoutHooks hooks;
};

// The last shape of the table whose sides are a and b (either orientation),
// or -1 when the table has none.
int LastShapeOfSize(const BrickLibrary &library, int a, int b);

} // namespace tegulor
