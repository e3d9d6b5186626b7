/*
 * Rebuilds a Ministeck layout from the stored pieces instead of laying a new one. The placement is
 * reset and refilled from storage, recounted and repriced, drawn when the run asks for a drawing,
 * and priced into the run's outcome. The counting callback replaces the brick recount because
 * L-shaped pieces have no rectangle extent. The stud hook sees a one-stud view that is swapped
 * into BrickPlacement and then swapped back, so the stored pieces come through it unchanged.
 */
#include "engine/layout/ministeckrestore.h"

#include "engine/layout/ministecklayout.h"
#include "engine/mosaicoperations.h"
#include "engine/parts/ministeckcount.h"
#include "engine/render/ministeckdrawing.h"

namespace tegulor {

bool RestoreMinisteckPlacement(LayoutContext &ctx)
{
    MosaicState &state = ctx.state;
    BrickLibrary &library = ctx.library;
    ResetPlacement(state, library);
    if (ctx.hooks.restoreStoredPlacement)
        ctx.hooks.restoreStoredPlacement(state, library);
    else
        RestoreStoredPlacement(state, library);

    // The brick recount knows rectangles only; L-shaped pieces count too.
    state.PlacedCount.resize(library.ShapeCount, library.ColourCount);
    // Counts and cost start from zero here, so both totals come only from the callback below.
    state.TotalCost = 0.0;
    CountMinisteckPieces(state, library, [&](int shape, int colour, int) {
        state.PlacedCount.at(shape, colour) += 1;
        state.TotalCost += library.entry(shape, colour).Cost;
    });

    MinisteckRun *run = ctx.Ministeck;
    bool finished = true;
    if (run && run->settings.Drawing) {
        finished = DrawMinisteckFlat(*run->settings.Drawing, state, ctx.progress);
        // The stud pass reads anchors only: every L cell stands as a one-stud piece.
        if (finished && ctx.hooks.drawStuds && !state.RenderedMosaic.isNull()) {
            Grid<PlacementCell> pieces = MinisteckStudView(state.BrickPlacement);
            std::swap(pieces, state.BrickPlacement);
            ctx.hooks.drawStuds();
            std::swap(pieces, state.BrickPlacement);
        }
    }
    if (run) {
        run->outcome = MinisteckOutcome{};
        run->outcome.tally = CountSetsAndStrips(library, state.PlacedCount, run->settings.SetPrice,
                                                run->settings.StripPrice);
        // Reports the run as unfinished when the drawing stopped or the progress is no longer
        // active.
        run->outcome.finished = finished && ctx.progress.active();
    }
    return finished && ctx.progress.active();
}

} // namespace tegulor
