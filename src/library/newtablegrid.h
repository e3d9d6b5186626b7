#pragma once
// The new-table grid: a small colour table typed by hand as colours (rows)
// against brick sizes (columns), saved as a LEGO or bead table.
//
// Row 0 is the header row; rows 1..UpDown are colours. Column 0 holds the
// colour name, columns 1..3 red, green and blue (0..255), columns
// 4..LeftRight+3 one brick size each: the header is width "x" height
// ("1x2"), the other cells the cost of that brick in that colour.
//
// Saving checks the grid first: a bead table takes only 1x1 columns
// (InterfaceText 479); every name must be given, every component a whole
// number 0..255, every cost a whole number of 0 or more and every brick
// header a size "WxH" with both sides 1..64 (else 480 + CR + 481). Only a
// grid that passes is written, so a saved table always passes the table
// check. The table written: `unity` the current table's, `library` "Beads"
// or "Lego", an empty `folder`, `bricklink` "false", `catalogue` the
// installed BrickLink database version, `combo` "false"; colour k numbered
// k; stone j with ID j, offered in every colour with the column's size, the
// cell's cost, amount 0 and no picture file. A failed write is logged as
// "Error E030" and leaves no file (an old file stays whole).
#include "core/interfacetexts.h"

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tegulor {

class NewTableGrid {
public:
    static constexpr int MaxBricks = 100;  // LeftRight
    static constexpr int MaxColours = 200; // UpDown

    // The initial grid: two colours (texts 546, 547) and the sizes 1x1 and
    // 1x2, every cost 10; headings from texts 545, 548, 549, 550.
    static NewTableGrid Initial(const InterfaceTexts &texts);
    // A grid read from CSV (row 0 the header row, at least one colour and one
    // brick column). No value, with the reason in *error, when it does not fit.
    static std::optional<NewTableGrid> FromCsv(const QByteArray &contents, QString *error);

    int bricks() const { return m_bricks; }   // LeftRight
    int colours() const { return m_colours; } // UpDown
    int columnCount() const { return m_bricks + 4; }
    int rowCount() const { return m_colours + 1; }

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);

    // SetNewTabelSize: LeftRight + 4 columns and UpDown + 1 rows; new cells
    // start empty, cells cut off are lost. Values are clamped to 1..100 and 1..200.
    void setSize(int leftRight, int upDown);
    // Format("%d %s / %d %s", LeftRight, 477, UpDown, 478).
    QString summary(const InterfaceTexts &texts) const;

    // The colour of a row when its cells 1..3 are whole numbers 0..255.
    std::optional<QRgb> rowColour(int row) const;
    // Width and height of brick column j (1-based) read around the first
    // "x" (0 where not a number); no value when the header has no "x".
    std::optional<std::pair<int, int>> brickSize(int brick) const;
    // No brick column is larger than 1 x 1 (RBNewBeads is enabled).
    bool beadsPossible() const;

private:
    int m_bricks = 0;
    int m_colours = 0;
    std::vector<QStringList> m_rows; // [row][column]
};

enum class NewTableCheck { Ok, BeadsNeedOneByOne, BadCells };

// The check before saving; `detail`, when given, names the first bad cell.
NewTableCheck CheckNewTable(const NewTableGrid &grid, bool beads, QString *detail = nullptr);
// The message of a failed check (479, or 480 + CR + 481).
QString NewTableCheckMessage(NewTableCheck check, const InterfaceTexts &texts);

// The table text of a grid that passed the check.
QString BuildNewTableText(const NewTableGrid &grid, int unity, bool beads, const QString &databaseVersion);
// Writes it; false (and "Error E030" logged, no file) on failure.
bool WriteNewTable(const NewTableGrid &grid, const QString &path, int unity, bool beads,
                   const QString &databaseVersion);

// The hint of the grid at a pointer position (grid pixels): 202 over the
// brick headers, 203 over the components, 204 over the costs, 205 over the
// names, 0 elsewhere.
int NewTableHint(int x, int y);

} // namespace tegulor
