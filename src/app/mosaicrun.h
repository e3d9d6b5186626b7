#pragma once
// "Create mosaic": the driver that runs the whole chain in order on the
// AppState. It classifies the table, prepares and matches the picture, runs
// the colour-limit iteration when asked, lays out the bricks, draws and
// counts the result, saves it when asked, and leaves the program idle again.
// The driver fixes the order of the steps, the conditions between them and
// what a cancel leaves behind.
//
// The window reacts through the hooks (all optional); the CLI passes none.
#include "core/progress.h"
#include "engine/mosaicresult.h"

#include <QImage>
#include <QStringList>
#include <functional>

namespace tegulor {

class Dialogs;
struct AppState;

struct MosaicRunHooks {
    // The create button turned into the cancel button (caption text 159 + "...").
    std::function<void()> runStarted;
    // A picture for the result view: the stud picture after matching, the
    // rendered mosaic after the layout.
    std::function<void(const QImage &)> showPicture;
    // The builder window is recreated for the run, and its grid rebuilt after.
    std::function<void()> prepareBuilder;
    std::function<void()> rebuildBuilderGrid;
    // Back to idle (caption text 1, gauge hidden).
    std::function<void()> runFinished;
    // Pixels per stud fixed by the caller (a video frame's width sets them,
    // 4 and more); 0: from MultSpin, 8..60.
    int studPixels = 0;
};

enum class MosaicRunOutcome {
    NotStarted,   // a run was already in progress
    Declined,     // the wall question was answered No
    Finished,     // the mosaic was laid out, drawn and counted
    Cancelled,    // cancel pressed: what the finished steps produced stays
    NotAvailable, // the table kind has no layout here (the message says why)
    NoPicture,    // no source picture, or an empty grid
    NewTable,     // the "add colours" branch ran instead of a mosaic
};

struct MosaicRunResult {
    MosaicRunOutcome outcome = MosaicRunOutcome::NotStarted;
    QString message;           // for NotAvailable / NoPicture
    MosaicResult mosaic;       // what a finished run produced (mosaic.valid)
    QString costLabel;         // the EstLbl text after the layout (= mosaic.CostLabel)
    QString thresholdText;     // the Threshold panel text after the run
    QStringList writtenFiles;  // every file the run wrote (result images)
    bool builderEnabled = false;
    bool amountCostEnabled = false;
};

// Runs one mosaic. `progress` is the run's RunActive: its cancel() stops the
// run at the next row. Errors inside the steps are logged by those steps and
// the run still returns to idle. A finished run returns its products in
// MosaicRunResult::mosaic; the parts list is built once there from the
// placement, and the state's PlacedCount and TotalCost are set from it.
MosaicRunResult CreateMosaic(AppState &state, Dialogs &dialogs, Progress &progress,
                             const MosaicRunHooks &hooks = {});

} // namespace tegulor
