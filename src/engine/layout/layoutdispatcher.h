#pragma once
// The layout step of a run (also called by the colour-limit iteration):
// counts the studs per colour of the stud picture and hands the table to its
// layout. Brick tables ("Lego": bricks, plates, DUPLO, beads) get FitBricks;
// Ministeck tables have a layout of their own, not offered by this one.
#include "core/interfacetexts.h"
#include "engine/layout/layoutcontext.h"

#include <QString>

namespace tegulor {

enum class LayoutOutcome {
    Done,         // the placement, counts and cost are complete
    Cancelled,    // the run was cancelled; the placement is partly filled
    NotAvailable, // a Ministeck table: its layout is not part of this one
    NoLayout,     // a table kind without a layout
};

struct LayoutResult {
    LayoutOutcome outcome = LayoutOutcome::NoLayout;
    QString costLabel; // the EstLbl text after a finished layout
};

LayoutResult RunLayout(LayoutContext &ctx, const InterfaceTexts &texts, const QString &currencyCode);

} // namespace tegulor
