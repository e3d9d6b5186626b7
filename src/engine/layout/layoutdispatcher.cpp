/*
 * Calls the kind's layout routine, the Pegboard one whenever a pegboard picture is set;
 * NotAvailable when none exists.
 */
#include "engine/layout/layoutdispatcher.h"

namespace tegulor {

LayoutResult RunLayout(LayoutContext &ctx)
{
    LayoutResult result;
    const KindEntry &entry =
        KindEntryFor(ctx.PegboardPicture ? LibraryKind::Pegboard : ctx.library.kind());
    result.outcome = entry.layout ? entry.layout(ctx) : LayoutOutcome::NotAvailable;
    return result;
}

} // namespace tegulor
