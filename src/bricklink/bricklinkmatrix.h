#pragma once
// The part x colour matrix of the BrickLink data window: one column per
// catalogue record, one row per BrickLink colour, and in the cell of every
// part-colour record the quantity and price of the chosen price kind.
//
// A part-colour record's cell is the column of the first catalogue record of
// its part and the row of the first colour of its number. Its price row is
// the price row at the same position when that row names the same part and
// colour (the two files normally list the same pairs in the same order);
// otherwise the first price row of that part and colour, so a price file out
// of step never gives a part another part's price. Records whose part or
// colour is unknown are skipped and counted. When several records fall into
// one cell, the last one fills it.
//
// Cells are kept sparse (real data have tens of thousands of parts and
// hundreds of colours but far fewer records). The matrix refers to the data
// it was built from, which must outlive it and stay unchanged.
#include "bricklink/bricklinkdata.h"

#include <QHash>
#include <QString>
#include <vector>

namespace tegulor {

class BrickLinkMatrix {
public:
    BrickLinkMatrix() = default;
    explicit BrickLinkMatrix(const BrickLinkData &data, int priceKind = DefaultPriceKind);

    const BrickLinkData *data() const { return m_data; }
    int columnCount() const { return m_data ? static_cast<int>(m_data->catalogue.size()) : 0; }
    int rowCount() const { return m_data ? static_cast<int>(m_data->colours.size()) : 0; }

    // The price kind (0..7) the cells show; out-of-range kinds are ignored.
    int priceKind() const { return m_kind; }
    void setPriceKind(int kind);

    // Whether a part-colour record fills this cell.
    bool hasCell(int column, int row) const;
    // The price row of the cell, or -1 (no record, or a record without prices).
    int priceRowAt(int column, int row) const;
    // The cell's texts for the current price kind; empty without a price row.
    QString quantity(int column, int row) const;
    QString price(int column, int row) const;

    // Whether any cell of the column / row has a non-empty quantity (the
    // others are marked "O" in the pick row and column).
    bool columnHasQuantity(int column) const;
    bool rowHasQuantity(int row) const;

    // The filled cells of a column or row (row / column numbers, ascending).
    const std::vector<int> &rowsOfColumn(int column) const;
    const std::vector<int> &columnsOfRow(int row) const;
    int cellCount() const { return static_cast<int>(m_cells.size()); }

    // How the records were placed.
    int skippedRecords() const { return m_skipped; }     // unknown part or colour
    int relocatedPriceRows() const { return m_relocated; } // found by lookup
    int unpricedRecords() const { return m_unpriced; }   // no price row at all

private:
    static quint64 key(int column, int row)
    {
        return (static_cast<quint64>(static_cast<quint32>(column)) << 32) | static_cast<quint32>(row);
    }
    const PriceRow *priceRowPtr(int column, int row) const;
    void refreshMarks();

    const BrickLinkData *m_data = nullptr;
    int m_kind = DefaultPriceKind;
    QHash<quint64, int> m_cells; // cell -> price row (-1: none)
    std::vector<std::vector<int>> m_rowsOfColumn;
    std::vector<std::vector<int>> m_columnsOfRow;
    std::vector<char> m_columnHasQuantity;
    std::vector<char> m_rowHasQuantity;
    int m_skipped = 0;
    int m_relocated = 0;
    int m_unpriced = 0;
};

} // namespace tegulor
