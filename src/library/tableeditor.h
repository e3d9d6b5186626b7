#pragma once
// The colour table editor without its window: what the grids, the master
// boxes and the name boxes hold, the rules of typing into the grids, and
// moving the edits into the library. The window (TForm2) shows this model and
// the CLI's `table edit` drives it, so both follow the same rules.
//
// Cells are texts indexed by shape and colour. A cost cell holds the decimal
// Cost and an amount cell the decimal Amount where the shape is offered in
// the colour, and both are empty otherwise; an amount cell that holds any
// text marks the entry offered when the edits are saved.
//
// Master boxes: a colour box and a shape box each, ticked when the colour or
// shape is Active when the controls are built (slots that are not colours
// and stones without entries start unticked, so saving never writes an empty
// colour). Unticking a colour box empties its cells and unticks its line in
// the colour list (LibraryColour::Ticked); saving then clears its Active, so
// the writers leave it out. Unticking only the line in the colour list is a
// choice for matching and does not remove the colour from a saved table.
//
// Marks: built (the model was filled from the current table) and changed
// (unsaved edits). Building clears changed; every box click and cell edit
// sets it; saving into the library clears it.
#include "core/dialogs.h"
#include "library/bricklibrary.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tegulor {

// Positions and sizes of the editor window for a table, in pixels.
struct TableEditorLayout {
    int rowHeight = 21;     // 21 up to 1549 colours, 20 to 1626, 19 to 1712, 18 to 1802, else 17
    int clientWidth = 450;  // max(450, 33 shapes + 366)
    int clientHeight = 0;   // min(main client height - 100, h colours + 214)
    int pageWidth = 180;    // PageCtrl: max(180, 40 shapes + 14)
    int pageHeight = 16;    // h colours + 16
    int gridWidth = 0;      // 33 shapes
    int gridHeight = 0;     // h colours

    // Shape i (from 0): header picture left and master box left.
    static int headerLeft(int shape) { return 33 * shape + 341; }
    static int shapeBoxLeft(int shape) { return 33 * shape + 338; }
    // Colour j (from 0): name box top, master box top, value label top; label k = 1..3 left.
    int nameTop(int colour) const { return rowHeight * (colour + 1) - 8; }
    int colourBoxTop(int colour) const { return rowHeight * (colour + 1) - 12; }
    int labelTop(int colour) const { return rowHeight * colour + 15; }
    static int labelLeft(int k) { return 30 * k + 176; }
};

class TableEditor {
public:
    static int RowHeight(int colourCount);
    static TableEditorLayout LayoutFor(int shapeCount, int colourCount, int mainClientHeight);

    // Fills the model from the library (CreateColorsInterface without the
    // controls): cells from Cost/Amount where offered, boxes from Active,
    // name boxes "%d %s" from the 1-based index and the name. Sets built,
    // clears changed.
    void build(const BrickLibrary &library);
    bool built() const { return m_built; }
    bool changed() const { return m_changed; }
    void markChanged() { m_changed = true; }
    // A table was loaded or imported: the model must be built again.
    void markNotBuilt() { m_built = false; }

    int colourCount() const { return m_colours; }
    int shapeCount() const { return m_shapes; }
    const QString &costText(int shape, int colour) const { return m_cost[index(shape, colour)]; }
    const QString &amountText(int shape, int colour) const { return m_amount[index(shape, colour)]; }
    bool colourTicked(int colour) const { return m_colourTicked[colour]; }
    bool shapeTicked(int shape) const { return m_shapeTicked[shape]; }
    bool colourEnabled(int colour) const { return m_colourEnabled[colour]; }
    bool shapeEnabled(int shape) const { return m_shapeEnabled[shape]; }
    const QString &nameText(int colour) const { return m_names[colour]; }
    void setNameText(int colour, const QString &text) { m_names[colour] = text; }

    // MasterColorCheckBox: marks changed, fills the colour's cells from the
    // library's entry texts or empties them, and ticks its colour-list line to match.
    void MasterColorCheckBox(int colour, bool ticked, BrickLibrary &library);
    // MasterSetCheckBox: the same for a shape's column.
    void MasterSetCheckBox(int shape, bool ticked, const BrickLibrary &library);
    // Every colour box as `on` (each box that changes acts as its click).
    void SetAllOnOff(bool on, BrickLibrary &library);
    // Each colour box as the colour's line in the colour list is ticked.
    void CopyUsedColours(BrickLibrary &library);

    // Typing into a cell; the text is stored, then the rules apply. Returns
    // the message shown (already sent to `dialogs`), empty when none.
    //  cost: a whole number <= 0 becomes "10" with "The value for "Cost"
    //        cannot be zero"; a positive one makes an empty amount cell "0"
    //        (an amount already typed stays).
    //  amount: a whole number < 0 becomes "0" with "The value for "Amount"
    //        must be equal to larger than 0."; 0 or more makes an empty cost
    //        cell "10".
    // Text that is not a whole number is left for the save to refuse.
    QString CostGridSetEditText(int shape, int colour, const QString &text, Dialogs &dialogs);
    QString AmountGridSetEditText(int shape, int colour, const QString &text, Dialogs &dialogs);

    // The first cell that cannot be saved (not a whole number, or below 0),
    // named by colour and shape; no value when every cell is fine.
    std::optional<QString> cellProblem(const BrickLibrary &library) const;

    // SaveColorTable: clears changed (building first when not built); each
    // entry is offered when its amount cell is not empty, with Cost and
    // Amount read from the cells (0 when empty); Active of colours and
    // shapes from the master boxes. Call cellProblem() first.
    void SaveColorTable(BrickLibrary &library);
    // ResetColorTable ("Cancel changes"): cells from the library's numbers
    // where offered, boxes from Active (the colour-list ticks follow the
    // colour boxes that change), changed cleared.
    void ResetColorTable(BrickLibrary &library);
    // After a write: a master box stays enabled only while it is ticked.
    void DisableInactiveColours();

    // The table as a Ministeck table (a converted copy; `library` stays):
    // shapes 1x1, 1x2, 1x3, 2x2 and the L piece (LShapeIndex 4); colour c
    // named by its name box, Number c + 1, Active from its box, offered in
    // all five shapes when active, every Cost and Amount 0.
    BrickLibrary CreateMinisteckTable(const BrickLibrary &library) const;

private:
    size_t index(int shape, int colour) const
    {
        return static_cast<size_t>(shape) * static_cast<size_t>(m_colours) + static_cast<size_t>(colour);
    }
    void fillCell(int shape, int colour, const BrickLibrary &library, bool filled);

    int m_colours = 0;
    int m_shapes = 0;
    std::vector<QString> m_cost;   // [shape * colours + colour]
    std::vector<QString> m_amount;
    std::vector<bool> m_colourTicked;
    std::vector<bool> m_shapeTicked;
    std::vector<bool> m_colourEnabled;
    std::vector<bool> m_shapeEnabled;
    QStringList m_names;
    bool m_built = false;
    bool m_changed = false;
};

} // namespace tegulor
