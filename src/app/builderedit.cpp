/*
 * Lets the builder pick the placed brick under a stud, check whether it may take another colour,
 * and recolour it while keeping the builder grid, the state's placement, PlacedCount, TotalCost
 * and colour usage in step. SelectBrick turns a stud into a BrickSelection through ShapeOfCell.
 * CheckNewColour is a separate step: ApplyReplacement does not test availability or amounts, only
 * ranges and that the grid still holds the old colour. After a run of replacements,
 * RefreshResultAfterEdits counts the parts again from the placement and copies the state into the
 * result. FindColour maps a typed name or "#number" to a colour index.
 */
#include "app/builderedit.h"

#include "app/costlabel.h"
#include "core/interfacetexts.h"
#include "engine/layout/kindtable.h"
#include "engine/mosaicresult.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <algorithm>
#include <cstdlib>

namespace tegulor {

int ShapeOfCell(const BrickLibrary &library, const BuilderCell &cell)
{
    // An L piece has no size pair, so it maps straight to the table's single L shape index.
    if (cell.isL())
        return library.LShapeIndex;
    // The signs of the extents are dropped and the short side comes first, so a 4 x 2 brick, a 2 x
    // 4 brick and extents of -2 and 4 all look up ShapeBySize[2][4].
    const int a = std::min(std::abs(cell.ExtentX), std::abs(cell.ExtentY));
    const int b = std::max(std::abs(cell.ExtentX), std::abs(cell.ExtentY));
    // A side of zero, as on an uncovered cell, or a side at or past ShapeBySizeSpan would index
    // outside the table.
    if (a < 1 || b >= BrickLibrary::ShapeBySizeSpan)
        return -1;
    const int shape = library.ShapeBySize[static_cast<size_t>(a)][static_cast<size_t>(b)];
    // Entries outside 0 to ShapeCount - 1 mean the table has no such shape, and they are reported
    // as -1.
    return shape >= 0 && shape < library.ShapeCount ? shape : -1;
}

std::optional<BrickSelection> SelectBrick(const BuilderGrid &grid, const BrickLibrary &library, QPoint stud)
{
    if (!grid.contains(stud.x(), stud.y()))
        return std::nullopt;
    const BuilderCell &cell = grid.at(stud.x(), stud.y());
    // An empty stud, or a colour index past the table's colours, selects nothing; otherwise the
    // selection holds the brick's anchor rather than the clicked stud.
    if (!cell.covered() || cell.ColourIndex >= library.ColourCount)
        return std::nullopt;
    const int shape = ShapeOfCell(library, cell);
    if (shape < 0)
        return std::nullopt;
    return BrickSelection{cell.anchor(), cell, shape, cell.ColourIndex};
}

NewColourCheck CheckNewColour(const BrickLibrary &library, const EntryMatrix &placed,
                              const BrickSelection &selection, int colour)
{
    if (colour < 0 || colour >= library.ColourCount || selection.Shape < 0
        || selection.Shape >= library.ShapeCount)
        return NewColourCheck::UnknownColour;
    const BrickColourEntry &entry = library.entry(selection.Shape, colour);
    if (!entry.Available)
        return NewColourCheck::NotAvailable;
    // The amount applies only when it is positive and the colour differs from the current one,
    // since keeping the old colour takes no extra brick; counts outside the matrix read as none
    // placed. Example: Amount 10 with 10 placed gives Exhausted, and with 9 placed one is left, so
    // the result is Ok.
    if (colour != selection.OldColour && entry.Amount > 0 && selection.Shape < placed.shapes()
        && colour < placed.colours() && placed.at(selection.Shape, colour) >= entry.Amount)
        return NewColourCheck::Exhausted;
    return NewColourCheck::Ok;
}

ReplacementOutcome ApplyReplacement(MosaicState &state, BuilderGrid &grid, const BrickLibrary &library,
                                    BrickSelection &selection, int newColour)
{
    ReplacementOutcome outcome;
    const QPoint a = selection.Anchor;
    const int oldColour = selection.OldColour;
    const int shape = selection.Shape;
    // On any of these cases the returned outcome keeps Applied false and a cost change of zero.
    if (newColour == oldColour || newColour < 0 || newColour >= library.ColourCount || shape < 0
        || shape >= library.ShapeCount || !grid.contains(a.x(), a.y())
        || !state.BrickPlacement.contains(a.x(), a.y()))
        return outcome;
    // BrickStuds gives every stud the brick covers; if the anchor's grid colour no longer equals
    // OldColour, the selection does not describe the grid and nothing is changed.
    const std::vector<QPoint> studs = BrickStuds(grid, a);
    if (studs.empty() || grid.at(a.x(), a.y()).ColourIndex != oldColour)
        return outcome;

    // The placement: the anchor, and every cell of an L piece.
    for (const QPoint &p : studs) {
        // The builder grid stores the colour on every stud the brick covers, so all of them
        // change.
        grid.at(p.x(), p.y()).ColourIndex = newColour;
        PlacementCell &cell = state.BrickPlacement.at(p.x(), p.y());
        if (p == a || cell.ExtentX < 0)
            cell.ColourIndex = newColour;
    }

    // A selection without a colour (OldColour -1) costs nothing and has no count to lower.
    // Example: an old cost of 120 and a new cost of 150 give a CostChange of +30, added to
    // TotalCost.
    const int oldCost = oldColour >= 0 ? library.entry(shape, oldColour).Cost : 0;
    const int newCost = library.entry(shape, newColour).Cost;
    outcome.CostChange = static_cast<long long>(newCost) - oldCost;
    state.TotalCost += outcome.CostChange;
    EntryMatrix &placed = state.PlacedCount;
    // The matrix is sized to the table before indexing, so shape and newColour are in range below.
    if (placed.shapes() != library.ShapeCount || placed.colours() != library.ColourCount)
        placed.resize(library.ShapeCount, library.ColourCount);
    // The guard keeps the old colour's count at zero or above when that brick was never counted.
    if (oldColour >= 0 && placed.at(shape, oldColour) > 0)
        placed.at(shape, oldColour) -= 1;
    placed.at(shape, newColour) += 1;

    if (state.ColourUsed.size() < static_cast<size_t>(library.ColourCount))
        state.ColourUsed.resize(static_cast<size_t>(library.ColourCount), 0);
    if (!state.ColourUsed[static_cast<size_t>(newColour)]) {
        state.ColourUsed[static_cast<size_t>(newColour)] = 1;
        outcome.ColourAdded = true;
    }
    // The scan already sees the recoloured cells, so the edited brick no longer holds the old
    // colour; the colour is cleared only when no cell with a non-zero extent still carries it.
    if (oldColour >= 0) {
        bool left = false;
        for (const PlacementCell &cell : state.BrickPlacement.cells())
            if (cell.ColourIndex == oldColour && (cell.ExtentX != 0 || cell.ExtentY != 0)) {
                left = true;
                break;
            }
        if (!left) {
            state.ColourUsed[static_cast<size_t>(oldColour)] = 0;
            outcome.ColourGone = true;
        }
    }
    // The count is taken again from the flags rather than moved by one.
    state.UsedColourCount =
        static_cast<int>(std::count_if(state.ColourUsed.begin(), state.ColourUsed.end(), [](int u) { return u != 0; }));

    // The selection now matches the grid, which the colour check above needs for the next edit of
    // the same brick.
    selection.OldColour = newColour;
    selection.Brick.ColourIndex = newColour;
    outcome.Applied = true;
    return outcome;
}

void RefreshResultAfterEdits(MosaicResult &result, MosaicState &state, const BrickLibrary &library,
                             const InterfaceTexts &texts)
{
    // A wall result always counts parts by courses; otherwise the entry for the library's kind
    // decides.
    const PartsCounting counting = result.Wall ? PartsCounting::WallCourses : KindEntryFor(library.kind()).counting;
    result.Parts = PartsList::fromPlacement(state, library, counting);
    // PlacedCount is written from the new parts list, replacing the running counts kept by
    // ApplyReplacement.
    result.Parts.writeCounts(state.PlacedCount, library.ShapeCount, library.ColourCount);
    // TotalCost likewise comes from the list's total rather than from the sum of the CostChange
    // values.
    state.TotalCost = static_cast<double>(result.Parts.totalCostUnits());
    result.Placement = state.BrickPlacement;
    result.ColoursUsed = state.ColourUsed;
    result.UsedColourCount = state.UsedColourCount;
    result.Pictures.Rendered = state.RenderedMosaic;
    // For that one library kind the cost label is not rewritten and keeps its earlier text.
    if (library.kind() != LibraryKind::Ministeck)
        result.CostLabel = EstimatedCostText(texts, state.TotalCost, library.Unity, result.CurrencyCode);
}

int FindColour(const BrickLibrary &library, const QString &name)
{
    // simplified trims the ends and collapses inner runs of blanks, so "  Dark   Red " matches
    // "Dark Red".
    const QString wanted = name.simplified();
    if (wanted.startsWith(QLatin1Char('#'))) {
        // A "#" prefix looks up the colour's Number field, not its index, and the first match in
        // table order wins; "#x" or a lone "#" returns -1 without trying a name search.
        bool ok = false;
        const int number = wanted.mid(1).toInt(&ok);
        if (!ok)
            return -1;
        for (int c = 0; c < library.ColourCount; ++c)
            if (library.colours[static_cast<size_t>(c)].Number == number)
                return c;
        return -1;
    }
    // Names are compared without regard to case after the same simplification; the first match in
    // table order wins.
    for (int c = 0; c < library.ColourCount; ++c)
        if (library.colours[static_cast<size_t>(c)].Name.simplified().compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace tegulor
