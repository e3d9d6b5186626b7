/*
 * Keeps the colour table editor's model as plain data: one cost text and one amount text per shape
 * and colour cell, tick and enable flags per colour and per shape, and one name text per colour.
 * build() sizes and fills all of these from a BrickLibrary, and the accessors and click and edit
 * handlers index the vectors it made, so it must run first. Box clicks and typed edits change
 * cells and set the changed mark, and cellProblem() checks every cell before SaveColorTable()
 * writes the cells and ticks back into the library. ResetColorTable() reloads from the library
 * instead, and the two static helpers work out the window's pixel sizes from the table's counts.
 */
#include "library/tableeditor.h"

#include "core/textformat.h"
#include "library/wholenumber.h"

#include <algorithm>

namespace tegulor {

namespace {

// Empty or non-numeric text gives 0, so the save writes 0 for such cells; refusing bad text is
// left to cellProblem().
int cellNumber(const QString &text)
{
    return WholeNumber(text).value_or(0);
}

} // namespace

// The limits are checked in rising order and the first one that holds wins: 1549 colours give 21,
// 1550 give 20, and 1803 or more give 17.
int TableEditor::RowHeight(int colourCount)
{
    // Rows get lower for long tables so that the grids stay within the
    // height a window can have.
    if (colourCount <= 1549)
        return 21;
    if (colourCount <= 1626)
        return 20;
    if (colourCount <= 1712)
        return 19;
    if (colourCount <= 1802)
        return 18;
    return 17;
}

TableEditorLayout TableEditor::LayoutFor(int shapeCount, int colourCount, int mainClientHeight)
{
    TableEditorLayout l;
    l.rowHeight = RowHeight(colourCount);
    // Example with 10 shapes, 100 colours and a main client height of 800: rowHeight 21,
    // clientHeight min(700, 2314) = 700, clientWidth max(450, 696) = 696, pageWidth max(180, 414)
    // = 414, pageHeight 2116, gridWidth 330, gridHeight 2100.
    l.clientHeight = std::min(mainClientHeight - 100, l.rowHeight * colourCount + 214);
    l.clientWidth = std::max(450, shapeCount * 33 + 366);
    l.pageWidth = std::max(180, shapeCount * 40 + 14);
    l.pageHeight = l.rowHeight * colourCount + 16;
    l.gridWidth = 33 * shapeCount;
    l.gridHeight = l.rowHeight * colourCount;
    return l;
}

void TableEditor::build(const BrickLibrary &library)
{
    m_colours = library.ColourCount;
    m_shapes = library.ShapeCount;
    // The product is taken in size_t so that large counts cannot overflow int before the vectors
    // are sized.
    const size_t cells = static_cast<size_t>(m_colours) * static_cast<size_t>(m_shapes);
    m_cost.assign(cells, QString());
    m_amount.assign(cells, QString());
    m_colourTicked.assign(size_t(m_colours), false);
    m_shapeTicked.assign(size_t(m_shapes), false);
    m_names.clear();
    for (int c = 0; c < m_colours; ++c) {
        m_colourTicked[c] = library.colours[c].Active;
        // Colour index 0 named "White" gets the name text "1 White".
        m_names << Format("%d %s", {c + 1, library.colours[c].Name});
    }
    for (int s = 0; s < m_shapes; ++s)
        m_shapeTicked[s] = library.shapes[s].Active;
    m_colourEnabled.assign(size_t(m_colours), true);
    m_shapeEnabled.assign(size_t(m_shapes), true);
    for (int s = 0; s < m_shapes; ++s)
        for (int c = 0; c < m_colours; ++c) {
            const BrickColourEntry &e = library.entry(s, c);
            // Only entries with Available equal to 1 get texts; every other cell stays empty, and
            // an empty amount cell means the entry is not offered when saved.
            if (e.Available == 1) {
                m_cost[index(s, c)] = QString::number(e.Cost);
                m_amount[index(s, c)] = QString::number(e.Amount);
            }
        }
    // The model now matches the library, so there are no unsaved edits.
    m_changed = false;
    m_built = true;
}

// Filling takes the entry's stored CostText and AmountText rather than formatting Cost and Amount
// as build() does; unfilled empties both cells, so the entry is not offered on the next save.
void TableEditor::fillCell(int shape, int colour, const BrickLibrary &library, bool filled)
{
    const BrickColourEntry &e = library.entry(shape, colour);
    m_cost[index(shape, colour)] = filled ? e.CostText : QString();
    m_amount[index(shape, colour)] = filled ? e.AmountText : QString();
}

// Only the library colour's Ticked line changes here; its Active flag follows the box only when
// SaveColorTable() runs.
void TableEditor::MasterColorCheckBox(int colour, bool ticked, BrickLibrary &library)
{
    m_changed = true;
    m_colourTicked[colour] = ticked;
    for (int s = 0; s < m_shapes; ++s)
        fillCell(s, colour, library, ticked);
    library.colours[colour].Ticked = ticked;
}

// The library stays untouched; the shape's Active flag changes only on save.
void TableEditor::MasterSetCheckBox(int shape, bool ticked, const BrickLibrary &library)
{
    m_changed = true;
    m_shapeTicked[shape] = ticked;
    for (int c = 0; c < m_colours; ++c)
        fillCell(shape, c, library, ticked);
}

void TableEditor::SetAllOnOff(bool on, BrickLibrary &library)
{
    // Only boxes whose state differs are clicked, so colours already in the wanted state keep
    // their typed cells, and the changed mark stays as it was when no box differs.
    for (int c = 0; c < m_colours; ++c)
        if (m_colourTicked[c] != on)
            MasterColorCheckBox(c, on, library);
}

void TableEditor::CopyUsedColours(BrickLibrary &library)
{
    for (int c = 0; c < m_colours; ++c) {
        const bool used = library.colours[c].Ticked;
        // The click also sets Ticked to the same value, so the colour list line does not change.
        if (m_colourTicked[c] != used)
            MasterColorCheckBox(c, used, library);
    }
}

QString TableEditor::CostGridSetEditText(int shape, int colour, const QString &text, Dialogs &dialogs)
{
    m_changed = true;
    QString &cell = m_cost[index(shape, colour)];
    // The raw text is stored first, so text that is not a whole number stays in the cell for
    // cellProblem() to report.
    cell = text;
    const std::optional<int> v = WholeNumber(text);
    if (!v)
        return {};
    // Typing "0" or "-3" leaves "10" in the cell and returns before the amount cell is touched.
    if (*v <= 0) {
        cell = QStringLiteral("10");
        const QString message = QStringLiteral("The value for \"Cost\" cannot be zero");
        dialogs.inform(message);
        return message;
    }
    // A priced entry is offered; an amount the user already typed stays.
    QString &amount = m_amount[index(shape, colour)];
    // Typing "5" into a cost cell with an empty amount cell makes the amount "0", which marks the
    // entry offered on save.
    if (amount.isEmpty())
        amount = QStringLiteral("0");
    return {};
}

QString TableEditor::AmountGridSetEditText(int shape, int colour, const QString &text, Dialogs &dialogs)
{
    m_changed = true;
    QString &cell = m_amount[index(shape, colour)];
    cell = text;
    const std::optional<int> v = WholeNumber(text);
    if (!v)
        return {};
    // A negative amount becomes "0" and returns early, so an empty cost cell stays empty in that
    // case.
    if (*v < 0) {
        cell = QStringLiteral("0");
        const QString message = QStringLiteral("The value for \"Amount\" must be equal to larger than 0.");
        dialogs.inform(message);
        return message;
    }
    QString &cost = m_cost[index(shape, colour)];
    // Typing "3" into an amount cell next to an empty cost cell puts "10" in the cost cell.
    if (cost.isEmpty())
        cost = QStringLiteral("10");
    return {};
}

std::optional<QString> TableEditor::cellProblem(const BrickLibrary &library) const
{
    // Colours are the outer loop and shapes the inner one, with the cost cell checked before the
    // amount cell; the first bad cell found is the one reported.
    for (int c = 0; c < m_colours; ++c)
        for (int s = 0; s < m_shapes; ++s)
            for (const bool isCost : {true, false}) {
                const QString &text = isCost ? costText(s, c) : amountText(s, c);
                if (text.isEmpty())
                    continue;
                const std::optional<int> v = WholeNumber(text);
                if (v && *v >= 0)
                    continue;
                // Indices beyond the library's counts are named by their 1-based number instead of
                // the library's text.
                const QString shapeName = s < library.ShapeCount ? library.shapes[s].Id : QString::number(s + 1);
                const QString colourName = c < library.ColourCount ? library.colours[c].Name : QString::number(c + 1);
                return QStringLiteral("The %1 of colour %2 \"%3\" in shape %4 \"%5\" must be a whole number of 0 "
                                      "or more, not \"%6\".")
                    .arg(isCost ? QStringLiteral("cost") : QStringLiteral("amount"))
                    .arg(c + 1)
                    .arg(colourName)
                    .arg(s + 1)
                    .arg(shapeName, text);
            }
    return std::nullopt;
}

void TableEditor::SaveColorTable(BrickLibrary &library)
{
    // When the model was never built, or the library's counts differ, the cells are reloaded from
    // the library itself, so the write stores the library's own values back.
    if (!m_built || m_colours != library.ColourCount || m_shapes != library.ShapeCount)
        build(library);
    m_changed = false;
    for (int s = 0; s < m_shapes; ++s)
        for (int c = 0; c < m_colours; ++c) {
            BrickColourEntry &e = library.entry(s, c);
            // Only the amount cell decides availability: a cost typed next to an empty amount is
            // not offered and is still written as its number.
            e.Available = amountText(s, c).isEmpty() ? 0 : 1;
            e.Cost = cellNumber(costText(s, c));
            e.Amount = cellNumber(amountText(s, c));
        }
    for (int c = 0; c < m_colours; ++c)
        library.colours[c].Active = m_colourTicked[c];
    for (int s = 0; s < m_shapes; ++s)
        library.shapes[s].Active = m_shapeTicked[s];
}

void TableEditor::ResetColorTable(BrickLibrary &library)
{
    // Ticked is rewritten only for colours whose box changes, so colour list ticks on all other
    // colours stay as the user left them.
    for (int c = 0; c < m_colours; ++c)
        if (m_colourTicked[c] != library.colours[c].Active) {
            m_colourTicked[c] = library.colours[c].Active;
            library.colours[c].Ticked = m_colourTicked[c];
        }
    for (int s = 0; s < m_shapes; ++s)
        m_shapeTicked[s] = library.shapes[s].Active;
    for (int s = 0; s < m_shapes; ++s)
        for (int c = 0; c < m_colours; ++c) {
            const BrickColourEntry &e = library.entry(s, c);
            const bool offered = e.Available == 1;
            // The numbers are formatted from Cost and Amount, as in build(); the names, counts and
            // enable flags are left as they are, so the library must still have the counts the
            // model was built with.
            m_cost[index(s, c)] = offered ? QString::number(e.Cost) : QString();
            m_amount[index(s, c)] = offered ? QString::number(e.Amount) : QString();
        }
    m_changed = false;
}

void TableEditor::DisableInactiveColours()
{
    // Enable flags are copied from the current ticks, so a box unticked now is disabled until the
    // next call.
    for (int c = 0; c < m_colours; ++c)
        m_colourEnabled[c] = m_colourTicked[c];
    for (int s = 0; s < m_shapes; ++s)
        m_shapeEnabled[s] = m_shapeTicked[s];
}

// Builds a new library with five fixed shapes and the source's colours; every entry gets Cost 0
// and Amount 0 and is offered only in active colours.
BrickLibrary TableEditor::CreateMinisteckTable(const BrickLibrary &library) const
{
    BrickLibrary out;
    out.Unity = library.Unity;
    out.KindName = QStringLiteral("Ministeck");
    out.PictureFolder = library.PictureFolder;
    out.CatalogueVersion = library.CatalogueVersion;
    out.resize(5, library.ColourCount);
    const struct {
        const char *id;
        int width, height;
    } pieces[] = {{"1x1", 1, 1}, {"1x2", 1, 2}, {"1x3", 1, 3}, {"2x2", 2, 2}, {"L-shape", 2, 2}};
    for (int s = 0; s < 5; ++s)
        out.shapes[s] = BrickShape{QString::fromLatin1(pieces[s].id), pieces[s].width, pieces[s].height, true};
    // Index 4 is the "L-shape" entry of the pieces list above.
    out.LShapeIndex = 4;
    for (int c = 0; c < library.ColourCount; ++c) {
        LibraryColour colour = library.colours[c];
        // The name box text replaces the library name, so after build() the stored name carries
        // the "N " number prefix.
        if (c < m_names.size())
            colour.Name = m_names[c];
        colour.Number = c + 1;
        // Colours beyond the model's count keep the library's own Active flag.
        colour.Active = c < m_colours ? m_colourTicked[c] : colour.Active;
        colour.Ticked = colour.Active;
        out.colours[c] = colour;
        for (int s = 0; s < 5; ++s) {
            BrickColourEntry &e = out.entry(s, c);
            e.Available = colour.Active ? 1 : 0;
            e.Cost = 0;
            e.Amount = 0;
        }
    }
    // Both derived builds run after every shape and entry is set, so they see the final data.
    out.buildEntryTexts();
    out.buildShapeBySize();
    return out;
}

} // namespace tegulor
