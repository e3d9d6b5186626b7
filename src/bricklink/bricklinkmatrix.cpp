/*
 * Builds the sparse part x colour matrix in one constructor pass. Each part-colour record is
 * placed through a temporary BrickLinkIndex, its price row is chosen, and the cell is stored in a
 * hash keyed by column and row, with sorted per-column and per-row lists beside it. refreshMarks
 * then derives which columns and rows hold any quantity. It runs at the end of construction and
 * again on every change of price kind, because the quantity a cell shows depends on that kind.
 */
#include "bricklink/bricklinkmatrix.h"

#include "bricklink/bricklinkindex.h"

#include <algorithm>

namespace tegulor {

namespace {

// A shared empty list, so an out-of-range column or row still gets a valid reference.
const std::vector<int> kNoCells;

void insertSorted(std::vector<int> &list, int value)
{
    // The list stays ascending without duplicates: inserting 4 into {1, 3, 5} gives {1, 3, 4, 5},
    // while inserting 3 leaves it unchanged. Duplicates arise when several records fall into the
    // same cell.
    const auto at = std::lower_bound(list.begin(), list.end(), value);
    if (at == list.end() || *at != value)
        list.insert(at, value);
}

} // namespace

BrickLinkMatrix::BrickLinkMatrix(const BrickLinkData &data, int priceKind)
    : m_data(&data)
    , m_kind(priceKind >= 0 && priceKind < PriceKindCount ? priceKind : DefaultPriceKind)
{
    // The index lives only during construction; the matrix keeps the positions it returns.
    const BrickLinkIndex index(data);
    // Every column and row gets a list, even an empty one, so the accessors can index them
    // directly.
    m_rowsOfColumn.resize(data.catalogue.size());
    m_columnsOfRow.resize(data.colours.size());
    const QString none;
    for (std::size_t r = 0; r < data.parts.size(); ++r) {
        const PartColourRecord &record = data.parts[r];
        const int column = index.catalogueIndexOf(record.PartId);
        const int row = index.colourIndexOf(record.ColourNumber);
        if (column < 0 || row < 0) {
            ++m_skipped;
            continue;
        }
        int priceRow = -1;
        const QString colourText = QString::number(record.ColourNumber);
        // The fast path takes the price row at the record's own position when it names the same
        // part and colour text, which avoids a hash lookup.
        if (r < data.prices.size() && data.prices[r].PartId == record.PartId
            && data.prices[r].Color == colourText) {
            priceRow = static_cast<int>(r);
        } else {
            priceRow = index.priceRowIndexOf(record.PartId, record.ColourNumber);
            if (priceRow >= 0)
                ++m_relocated;
            else
                ++m_unpriced;
        }
        // insert overwrites, so the last record for a cell wins, along with its price row, even
        // when that is -1.
        m_cells.insert(key(column, row), priceRow);
        insertSorted(m_rowsOfColumn[static_cast<std::size_t>(column)], row);
        insertSorted(m_columnsOfRow[static_cast<std::size_t>(row)], column);
    }
    refreshMarks();
}

void BrickLinkMatrix::setPriceKind(int kind)
{
    if (kind < 0 || kind >= PriceKindCount || kind == m_kind)
        return;
    m_kind = kind;
    refreshMarks();
}

void BrickLinkMatrix::refreshMarks()
{
    // All flags are reset before the scan, so marks left from the previous price kind cannot
    // remain.
    m_columnHasQuantity.assign(static_cast<std::size_t>(columnCount()), 0);
    m_rowHasQuantity.assign(static_cast<std::size_t>(rowCount()), 0);
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        // The key holds the column in its high 32 bits and the row in its low 32: column 2, row 5
        // is 0x0000000200000005.
        const int column = static_cast<int>(it.key() >> 32);
        const int row = static_cast<int>(it.key() & 0xFFFFFFFFu);
        if (!quantity(column, row).isEmpty()) {
            m_columnHasQuantity[static_cast<std::size_t>(column)] = 1;
            m_rowHasQuantity[static_cast<std::size_t>(row)] = 1;
        }
    }
}

bool BrickLinkMatrix::hasCell(int column, int row) const
{
    return m_cells.contains(key(column, row));
}

int BrickLinkMatrix::priceRowAt(int column, int row) const
{
    return m_cells.value(key(column, row), -1);
}

const PriceRow *BrickLinkMatrix::priceRowPtr(int column, int row) const
{
    const int at = priceRowAt(column, row);
    // The index points into the data's price list, so the pointer stays valid only while that data
    // is unchanged.
    return at < 0 ? nullptr : &m_data->prices[static_cast<std::size_t>(at)];
}

QString BrickLinkMatrix::quantity(int column, int row) const
{
    const PriceRow *p = priceRowPtr(column, row);
    return p ? p->quantityText(m_kind) : QString();
}

QString BrickLinkMatrix::price(int column, int row) const
{
    const PriceRow *p = priceRowPtr(column, row);
    return p ? p->priceText(m_kind) : QString();
}

bool BrickLinkMatrix::columnHasQuantity(int column) const
{
    return column >= 0 && column < static_cast<int>(m_columnHasQuantity.size())
        && m_columnHasQuantity[static_cast<std::size_t>(column)];
}

bool BrickLinkMatrix::rowHasQuantity(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rowHasQuantity.size())
        && m_rowHasQuantity[static_cast<std::size_t>(row)];
}

const std::vector<int> &BrickLinkMatrix::rowsOfColumn(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_rowsOfColumn.size()))
        return kNoCells;
    return m_rowsOfColumn[static_cast<std::size_t>(column)];
}

const std::vector<int> &BrickLinkMatrix::columnsOfRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_columnsOfRow.size()))
        return kNoCells;
    return m_columnsOfRow[static_cast<std::size_t>(row)];
}

} // namespace tegulor
