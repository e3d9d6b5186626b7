/*
 * Qt table models that show the BrickLink parts, colours and price records by reading them in
 * place from the BrickLinkData they refer to. The grid kind is fixed at construction; it picks the
 * column titles once, and on every query it picks the record vector that gives the row count.
 * data() returns display text through text() and, only in the colour grid's hex column, a
 * background and matching text colour parsed by BrickLinkHexColour. reload() only signals a reset,
 * so views query rows and cells again from the current data.
 */
#include "app/bricklinkgridmodels.h"

#include "modes/gridartcolours.h"
#include "output/pdf/pdfcolours.h"

namespace tegulor {

std::optional<QColor> BrickLinkHexColour(const QString &hex)
{
    // Spaces are trimmed and one leading '#' is dropped; the digits themselves are checked by
    // GridartColours::FromHex.
    QString t = hex.trimmed();
    if (t.startsWith(QLatin1Char('#')))
        t.remove(0, 1);
    const std::optional<QRgb> rgb = GridartColours::FromHex(t);
    if (!rgb)
        return std::nullopt;
    return QColor::fromRgb(*rgb);
}

// The titles are computed once because a model's grid never changes.
BrickLinkGridModel::BrickLinkGridModel(Grid grid, const BrickLinkData &data, QObject *parent)
    : QAbstractTableModel(parent)
    , m_grid(grid)
    , m_data(data)
    , m_headers(headers(grid))
{
}

QStringList BrickLinkGridModel::headers(Grid grid)
{
    switch (grid) {
    case Grid::Parts:
        return {QStringLiteral("No."), QStringLiteral("PartID"), QStringLiteral("ColorID"),
                QStringLiteral("Sold lots")};
    case Grid::Colours:
        return {QStringLiteral("No."), QStringLiteral("ColorID"), QStringLiteral("Name"), QStringLiteral("Hex"),
                QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")};
    // Used and New share the price headers; the price row's cell() picks used or new values from
    // the flag passed in text().
    case Grid::Used:
    case Grid::New:
        return PriceGridHeaders();
    }
    // Reached only for a value outside the four grids.
    return {};
}

void BrickLinkGridModel::reload()
{
    // An empty reset suffices because nothing is cached: after it, views ask rowCount and data
    // again against the replaced records.
    beginResetModel();
    endResetModel();
}

int BrickLinkGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    switch (m_grid) {
    case Grid::Parts:
        return static_cast<int>(m_data.parts.size());
    case Grid::Colours:
        return static_cast<int>(m_data.colours.size());
    case Grid::Used:
    case Grid::New:
        return static_cast<int>(m_data.prices.size());
    }
    return 0;
}

int BrickLinkGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QString BrickLinkGridModel::text(int row, int column) const
{
    // Column 0 is the 1-based row number in every grid, so the price rows' cell() is never asked
    // for column 0.
    if (column == 0)
        return QString::number(row + 1);
    const auto r = static_cast<std::size_t>(row);
    switch (m_grid) {
    case Grid::Parts: {
        const PartColourRecord &p = m_data.parts[r];
        switch (column) {
        case 1: return p.PartId;
        case 2: return QString::number(p.ColourNumber);
        case 3: return QString::number(p.Offered);
        }
        break;
    }
    case Grid::Colours: {
        const BrickLinkColour &c = m_data.colours[r];
        switch (column) {
        case 1: return QString::number(c.Number);
        case 2: return c.Name;
        case 3: return c.Hex;
        case 4: return QString::number(c.Red);
        case 5: return QString::number(c.Green);
        case 6: return QString::number(c.Blue);
        }
        break;
    }
    case Grid::Used:
    case Grid::New:
        return m_data.prices[r].cell(m_grid == Grid::Used, column);
    }
    return {};
}

QVariant BrickLinkGridModel::data(const QModelIndex &index, int role) const
{
    // Rows and columns past the current counts give nothing, so a stale index never reads past the
    // record vectors.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return text(index.row(), index.column());
    // The colour grid shows each colour behind its hex text.
    if (m_grid == Grid::Colours && index.column() == 3
        && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
        const std::optional<QColor> colour =
            BrickLinkHexColour(m_data.colours[static_cast<std::size_t>(index.row())].Hex);
        if (!colour)
            return {};
        // The background is the parsed colour; the foreground is whatever TextColourOn returns for
        // it. A hex text that does not parse gives neither.
        return role == Qt::BackgroundRole ? *colour : TextColourOn(colour->rgb());
    }
    return {};
}

QVariant BrickLinkGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles come from m_headers; row numbers and other roles are left to
    // the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace tegulor
