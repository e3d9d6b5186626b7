/*
 * Pulls every setting into its allowed range instead of refusing; Type becomes 1 unless it is
 * exactly 2, and each quota is clamped on its own.
 */
#include "modes/gridartsettings.h"

namespace tegulor {

void GridartSettings::clampToRanges()
{
    Type = Type == 2 ? 2 : 1;
    GridSize = GridSizeRange.clamp(GridSize);
    WidthBar = WidthBarRange.clamp(WidthBar);
    RatioBar = RatioBarRange.clamp(RatioBar);
    MinBar = MinBarRange.clamp(MinBar);
    IterBar = IterBarRange.clamp(IterBar);
    MaxCellBar = MaxCellBarRange.clamp(MaxCellBar);
    for (int &q : Quotas)
        q = QuotaRange.clamp(q);
}

} // namespace tegulor
