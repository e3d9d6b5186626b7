#pragma once
// The model side of the BrickLink data window: the part x colour matrix of
// the installed data, the picks of its pick row (parts) and pick column
// (colours), the price kind, and the table models of its grids:
// - `AmountGrid` / `CostGrid`: quantity / price of every matrix cell;
// - `PartsGrid` (three rows per part column: "%dx%d" size, part ID,
//   category) and `ColorGrid` (number from 1, colour number, name drawn in
//   its colour, hex);
// - `TopCheck` (one row over the parts) and `LeftCheck` (one column beside
//   the colours): " P" / "P" for a pick, " O" / "O" for a part or colour
//   without any quantity, empty otherwise; " P" and "P" head them.
//
// Contract: the board refers to the BrickLinkData it was given, which must
// outlive it; after that data is replaced call rebuild() (picks are cleared).
// Widget-free: the window and its tests drive it alike.
#include "bricklink/bricklinktable.h"

#include <QAbstractTableModel>
#include <QObject>
#include <memory>

namespace tegulor {

struct InterfaceTexts;

class BrickLinkPickBoard : public QObject {
    Q_OBJECT
public:
    enum class View { Amounts, Prices, PartHeader, ColourHeader, PartPicks, ColourPicks };

    explicit BrickLinkPickBoard(const BrickLinkData &data, QObject *parent = nullptr);
    ~BrickLinkPickBoard() override;

    // The matrix again from the data (at first activation, after an install).
    void rebuild();

    const BrickLinkMatrix &matrix() const { return *m_matrix; }
    const BrickLinkPicks &picks() const { return m_picks; }
    QAbstractTableModel *model(View view) const;

    // PriceKindChange: every cell refilled for kind 0..7.
    int priceKind() const { return m_matrix->priceKind(); }
    void setPriceKind(int kind);

    // A click on a pick cell: the mark toggles between picked and not.
    void togglePart(int column);
    void toggleColour(int row);
    // "Copy from current": exactly the parts and colours of `library`.
    void pickFromLibrary(const BrickLibrary &library);
    void setPicks(const BrickLinkPicks &picks);

    // The cells with a whole-number quantity in a picked part and colour.
    int pickedCells() const;
    // Label3: "%d  (%d <307> %d <308>)".
    QString countText(const InterfaceTexts &texts) const;
    // The part ID of a matrix column; empty outside the matrix.
    QString partIdAt(int column) const;

Q_SIGNALS:
    void picksChanged();

private:
    void refreshAll();
    void refreshPicks();

    const BrickLinkData &m_data;
    std::unique_ptr<BrickLinkMatrix> m_matrix;
    BrickLinkPicks m_picks;
    std::vector<QAbstractTableModel *> m_models; // indexed by View
};

} // namespace tegulor
