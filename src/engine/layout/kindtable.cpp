/*
 * Maps each LibraryKind to its layout routine and settings through a fixed table, and holds the
 * brick and Ministeck routines it names. KindEntryFor searches the table in order and falls back
 * to its last row, the Unknown row with no layout.
 */
#include "engine/layout/kindtable.h"

#include "engine/layout/brickfitter.h"
#include "engine/layout/ministecklayout.h"
#include "engine/layout/pegboardlayout.h"
#include "engine/layout/studindex.h"

#include <array>

namespace tegulor {

LayoutOutcome BrickLayout(LayoutContext &ctx)
{
    const std::vector<int> counts = StudColourCounts(ctx.state.StudPicture, ctx.library, ctx.progress);
    // The progress check comes after the counting, so a cancel during StudColourCounts ends the
    // run before any brick is fitted.
    if (!ctx.progress.active() || !FitBricks(ctx, counts))
        return LayoutOutcome::Cancelled;
    return LayoutOutcome::Done;
}

LayoutOutcome MinisteckLayoutStep(LayoutContext &ctx)
{
    return LayMinisteck(ctx) ? LayoutOutcome::Done : LayoutOutcome::Cancelled;
}

namespace {

// One row per LibraryKind, in the enum's order.
const std::array<KindEntry, 6> kKinds = {{
    {LibraryKind::Lego, &BrickLayout, PartsCounting::ByExtents, true, true, ""},
    {LibraryKind::Duplo, &BrickLayout, PartsCounting::ByExtents, true, true, ""},
    {LibraryKind::Ministeck, &MinisteckLayoutStep, PartsCounting::MinisteckPieces, false, false, ""},
    {LibraryKind::Beads, &BrickLayout, PartsCounting::ByExtents, false, true, ""},
    {LibraryKind::Pegboard, &MatchPegs, PartsCounting::ByExtents, false, true, ""},
    {LibraryKind::Unknown, nullptr, PartsCounting::ByExtents, false, false,
     "This colour table has no layout."},
}};

} // namespace

const KindEntry &KindEntryFor(LibraryKind kind)
{
    for (const KindEntry &entry : kKinds)
        if (entry.kind == kind)
            return entry;
    // A kind missing from the table gets the Unknown row, so callers always receive a row of the
    // static table.
    return kKinds.back();
}

} // namespace tegulor
