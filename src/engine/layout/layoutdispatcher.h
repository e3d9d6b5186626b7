#pragma once
// The layout step of a run (also called by the colour-limit iteration): hands
// the table to the layout routine its kind's row names (kindtable.h). Cost
// labels and parts lists are made by the caller from the finished placement.
#include "engine/layout/kindtable.h"

namespace tegulor {

struct LayoutResult {
    LayoutOutcome outcome = LayoutOutcome::NotAvailable;
};

LayoutResult RunLayout(LayoutContext &ctx);

} // namespace tegulor
