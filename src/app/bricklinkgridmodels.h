#pragma once
// Table models over the BrickLink data for the grids of the main window's
// BrickLink pages: `PartsGrid` (part-colour records), `ColorGrid` (colours),
// `UsedGrid` and `NewGrid` (price rows, used and new values). The models read
// the records in place, so a grid of tens of thousands of rows costs no item
// per cell. The column titles are the header row.
//
// Contract: the model refers to the BrickLinkData it was given, which must
// outlive it. When that data is replaced (a new database installed), call
// reload() before the view paints again.
#include "bricklink/bricklinkdata.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <optional>

namespace tegulor {

// The colour of a BrickLink "hex" text (six hexadecimal digits RRGGBB, an
// optional leading "#"); no value for anything else.
std::optional<QColor> BrickLinkHexColour(const QString &hex);

class BrickLinkGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Grid { Parts, Colours, Used, New };

    BrickLinkGridModel(Grid grid, const BrickLinkData &data, QObject *parent = nullptr);

    Grid grid() const { return m_grid; }
    // The column titles of a grid.
    static QStringList headers(Grid grid);
    // The data were replaced or changed.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(int row, int column) const;

    Grid m_grid;
    const BrickLinkData &m_data;
    QStringList m_headers;
};

} // namespace tegulor
