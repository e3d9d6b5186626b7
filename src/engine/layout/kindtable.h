#pragma once
// The one table from a table kind to what a run does with it: its layout
// routine, how its parts are counted, whether the uncovered-stud check runs
// after the layout, whether the amount and cost overview applies, and the
// message when the kind has no layout yet. A new kind (Ministeck pieces,
// beads, pegboards) is added by filling its row here; nothing else compares
// kind names.
//
// Contract: KindEntryFor returns a row for every LibraryKind value; a row
// with a null layout makes RunLayout answer LayoutOutcome::NotAvailable and
// the run inform the user with NotAvailableText. Layout routines change only
// the LayoutContext's state and report Done or Cancelled.
#include "engine/layout/layoutcontext.h"
#include "engine/parts/partslist.h"
#include "library/bricklibrary.h"

namespace tegulor {

enum class LayoutOutcome {
    Done,         // the placement, counts and cost are complete
    Cancelled,    // the run was cancelled; the placement is partly filled
    NotAvailable, // the kind has no layout yet (KindEntry::layout is null)
};

using LayoutRoutine = LayoutOutcome (*)(LayoutContext &ctx);

struct KindEntry {
    LibraryKind kind = LibraryKind::Unknown;
    LayoutRoutine layout = nullptr;
    // How the finished placement is counted (walls always count courses).
    PartsCounting counting = PartsCounting::ByExtents;
    // The uncovered-stud check and the export list after the layout.
    bool checksCoverage = false;
    // The amount and cost overview windows (Ministeck tables have their sets).
    bool hasCostOverview = false;
    // Shown when the kind has no layout.
    const char *notAvailableText = "";
};

const KindEntry &KindEntryFor(LibraryKind kind);

// The brick layout: counts the studs per colour of the stud picture and fits
// bricks (FitBricks). Used by bricks, plates, DUPLO and beads.
LayoutOutcome BrickLayout(LayoutContext &ctx);

// The Ministeck layout (LayMinisteck) with the settings of ctx.Ministeck;
// its sets and strips come back there.
LayoutOutcome MinisteckLayoutStep(LayoutContext &ctx);

} // namespace tegulor
