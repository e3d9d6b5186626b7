#include "engine/layout/layoutdispatcher.h"

#include "engine/layout/brickfitter.h"
#include "engine/costlabel.h"
#include "engine/layout/studindex.h"

namespace tegulor {

LayoutResult RunLayout(LayoutContext &ctx, const InterfaceTexts &texts, const QString &currencyCode)
{
    LayoutResult result;
    const QString &kind = ctx.library.KindName;
    if (kind == QLatin1String("Ministeck")) {
        result.outcome = LayoutOutcome::NotAvailable;
        return result;
    }
    if (kind != QLatin1String("Lego")) {
        result.outcome = LayoutOutcome::NoLayout;
        return result;
    }
    const std::vector<int> counts = StudColourCounts(ctx.state.StudPicture, ctx.library, ctx.progress);
    if (!ctx.progress.active() || !FitBricks(ctx, counts)) {
        result.outcome = LayoutOutcome::Cancelled;
        return result;
    }
    result.outcome = LayoutOutcome::Done;
    result.costLabel = EstimatedCostText(texts, ctx.state.TotalCost, ctx.library.Unity, currencyCode);
    return result;
}

} // namespace tegulor
