/*
 * Keeps cells sparsely in a map keyed by (row, column), so setters create cells on demand and
 * iteration runs row by row, then column by column. Styles are shared by index: style() returns
 * the index of an equal stored style or appends a new one, and the constructor puts the default at
 * index 0. Sheets live in a deque so the reference addSheet returns survives later additions.
 */
#include "output/spreadsheet/workbook.h"

#include <algorithm>

namespace tegulor {

void Worksheet::setNumber(int row, int col, double value, int style)
{
    Cell &c = at(row, col);
    c.kind = Cell::Kind::Number;
    c.number = value;
    // Drops any text left by an earlier text or formula in this cell.
    c.text.clear();
    c.style = style;
}

void Worksheet::setText(int row, int col, const QString &text, int style)
{
    Cell &c = at(row, col);
    c.kind = Cell::Kind::Text;
    c.text = text;
    c.style = style;
}

void Worksheet::setFormula(int row, int col, const QString &formula, double value, int style)
{
    Cell &c = at(row, col);
    c.kind = Cell::Kind::Formula;
    c.text = formula;
    c.number = value;
    c.style = style;
}

void Worksheet::setStyle(int row, int col, int style)
{
    // at() inserts a Blank cell when none exists, so styling an empty position stores a styled
    // blank.
    at(row, col).style = style;
}

void Worksheet::clear(int row, int col)
{
    m_cells.erase({row, col});
}

const Cell *Worksheet::cell(int row, int col) const
{
    const auto it = m_cells.find({row, col});
    return it == m_cells.end() ? nullptr : &it->second;
}

void Worksheet::setColumnWidthChars(int col, double characters)
{
    m_columnWidths[col] = {characters, false};
}

void Worksheet::setColumnWidthPixels(int col, int pixels)
{
    m_columnWidths[col] = {double(pixels), true};
}

void Worksheet::setRowHeightPoints(int row, double points)
{
    m_rowHeights[row] = {points, false};
}

void Worksheet::setRowHeightPixels(int row, int pixels)
{
    m_rowHeights[row] = {double(pixels), true};
}

int Worksheet::lastRow() const
{
    // Keys sort by row first, so the last key holds the highest row; the highest column needs the
    // full scan below.
    return m_cells.empty() ? -1 : m_cells.rbegin()->first.first;
}

int Worksheet::lastColumn() const
{
    int last = -1;
    for (const auto &entry : m_cells)
        last = std::max(last, entry.first.second);
    return last;
}

Workbook::Workbook()
{
    m_styles.emplace_back();
}

int Workbook::style(const CellStyle &style)
{
    // A linear search with ==, so the cost grows with the number of distinct styles.
    const auto it = std::find(m_styles.begin(), m_styles.end(), style);
    if (it != m_styles.end())
        return int(it - m_styles.begin());
    m_styles.push_back(style);
    return int(m_styles.size()) - 1;
}

Worksheet &Workbook::addSheet(const QString &name)
{
    return m_sheets.emplace_back(name);
}

QString ColumnLetters(int col)
{
    QString letters;
    // Bijective base 26 on col + 1: column 27 gives n = 28, letter (27 % 26) = 'B', then n = 27 /
    // 26 = 1, letter 'A', so "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QString CellReference(int row, int col)
{
    // Row numbers in references count from 1, so row 6 becomes "7".
    return ColumnLetters(col) + QString::number(row + 1);
}

} // namespace tegulor
