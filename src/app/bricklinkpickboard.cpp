/*
 * Backs the BrickLink pick window with six table models over one shared matrix and one set of
 * picks. A single BoardModel class serves every view and reads the board's current matrix and
 * picks each time a view asks, so the models hold no data of their own. The board owns the matrix,
 * the picks and the six models, which are stored in the order of the View enum. rebuild() replaces
 * the matrix between a reset begin and end on all models. Toggles and setPicks refresh only the
 * two pick grids and emit picksChanged, while setPriceKind refreshes every grid.
 */
#include "app/bricklinkpickboard.h"

#include "app/bricklinkgridmodels.h"
#include "core/interfacetexts.h"
#include "core/textformat.h"
#include "output/pdf/pdfcolours.h"

namespace tegulor {

namespace {

using View = BrickLinkPickBoard::View;

// One model class for the six grids: what each shows is a function of the
// board's matrix and picks, read at paint time.
class BoardModel : public QAbstractTableModel {
public:
    BoardModel(View view, const BrickLinkPickBoard &board, QObject *parent)
        : QAbstractTableModel(parent)
        , m_view(view)
        , m_board(board)
    {
    }

    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void changedAll()
    {
        if (rowCount() > 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        switch (m_view) {
        // Matrix rows are colours and columns are parts, so the part header adds three rows (size,
        // ID, category) over the part columns and the part picks one row.
        case View::PartHeader: return 3;
        case View::PartPicks: return 1;
        default: return matrix().rowCount();
        }
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        if (parent.isValid())
            return 0;
        switch (m_view) {
        case View::ColourHeader: return 4;
        case View::ColourPicks: return 1;
        default: return matrix().columnCount();
        }
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // A matrix without data shows nothing in any view.
        if (!index.isValid() || !matrix().data() || index.row() >= rowCount() || index.column() >= columnCount())
            return {};
        const int row = index.row();
        const int column = index.column();
        if (role == Qt::DisplayRole)
            return text(row, column);
        // Column 2 of the colour header is the name, which is drawn in the colour parsed from that
        // row's hex text.
        if (m_view == View::ColourHeader && column == 2 && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
            const std::optional<QColor> colour =
                BrickLinkHexColour(matrix().data()->colours[static_cast<std::size_t>(row)].Hex);
            if (!colour)
                return {};
            return role == Qt::BackgroundRole ? *colour : TextColourOn(colour->rgb());
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        // Each pick grid's outer header repeats the pick mark, so it heads the single row or
        // column.
        if (m_view == View::PartPicks && orientation == Qt::Vertical)
            return QStringLiteral(" P");
        if (m_view == View::ColourPicks && orientation == Qt::Horizontal)
            return QStringLiteral("P");
        if (m_view == View::ColourHeader && orientation == Qt::Horizontal) {
            static const char *titles[] = {"No.", "ColorID", "Name", "Hex"};
            return section >= 0 && section < 4 ? QString::fromLatin1(titles[section]) : QString();
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const BrickLinkMatrix &matrix() const { return m_board.matrix(); }

    QString text(int row, int column) const
    {
        const BrickLinkData &data = *matrix().data();
        switch (m_view) {
        case View::Amounts:
            return matrix().quantity(column, row);
        case View::Prices:
            return matrix().price(column, row);
        case View::PartHeader: {
            // Part header columns index the catalogue directly, the same way partIdAt maps a
            // matrix column to a part.
            const CatalogueRecord &part = data.catalogue[static_cast<std::size_t>(column)];
            if (row == 0)
                return Format("%dx%d", {part.Width, part.Length});
            return row == 1 ? part.PartId : part.Category;
        }
        case View::ColourHeader: {
            const BrickLinkColour &colour = data.colours[static_cast<std::size_t>(row)];
            switch (column) {
            case 0: return QString::number(row + 1);
            case 1: return QString::number(colour.Number);
            case 2: return colour.Name;
            default: return colour.Hex;
            }
        }
        case View::PartPicks:
            // A pick mark takes precedence; " O" marks only an unpicked part whose column has no
            // quantity.
            if (m_board.picks().part(column))
                return QStringLiteral(" P");
            return matrix().columnHasQuantity(column) ? QString() : QStringLiteral(" O");
        case View::ColourPicks:
            if (m_board.picks().colour(row))
                return QStringLiteral("P");
            return matrix().rowHasQuantity(row) ? QString() : QStringLiteral("O");
        }
        return {};
    }

    View m_view;
    const BrickLinkPickBoard &m_board;
};

BoardModel *boardModel(QAbstractTableModel *model)
{
    // The cast holds because every entry of m_models is a BoardModel made in the constructor.
    return static_cast<BoardModel *>(model);
}

} // namespace

BrickLinkPickBoard::BrickLinkPickBoard(const BrickLinkData &data, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_matrix(std::make_unique<BrickLinkMatrix>(data))
    , m_picks(BrickLinkPicks::none(*m_matrix))
{
    // This order equals the View enum's order, so model(view) can index m_models by the enum
    // value.
    for (View view : {View::Amounts, View::Prices, View::PartHeader, View::ColourHeader, View::PartPicks,
                      View::ColourPicks})
        m_models.push_back(new BoardModel(view, *this, this));
}

BrickLinkPickBoard::~BrickLinkPickBoard() = default;

QAbstractTableModel *BrickLinkPickBoard::model(View view) const
{
    return m_models[static_cast<std::size_t>(view)];
}

void BrickLinkPickBoard::rebuild()
{
    // The price kind is read before the matrix is replaced, so a rebuild keeps the chosen kind.
    const int kind = m_matrix->priceKind();
    // The old matrix may point past the replaced data: no view reads it
    // between the begin and the end of the reset.
    for (QAbstractTableModel *model : m_models)
        boardModel(model)->beginReset();
    m_matrix = std::make_unique<BrickLinkMatrix>(m_data, kind);
    // The old picks are cleared and sized to the new matrix, whose parts and colours may differ.
    m_picks = BrickLinkPicks::none(*m_matrix);
    for (QAbstractTableModel *model : m_models)
        boardModel(model)->endReset();
    Q_EMIT picksChanged();
}

void BrickLinkPickBoard::setPriceKind(int kind)
{
    // Amounts and prices depend on the kind, so every grid is told that all of its cells changed.
    m_matrix->setPriceKind(kind);
    refreshAll();
}

void BrickLinkPickBoard::refreshAll()
{
    for (QAbstractTableModel *model : m_models)
        boardModel(model)->changedAll();
}

void BrickLinkPickBoard::refreshPicks()
{
    boardModel(model(View::PartPicks))->changedAll();
    boardModel(model(View::ColourPicks))->changedAll();
    Q_EMIT picksChanged();
}

void BrickLinkPickBoard::togglePart(int column)
{
    // Out-of-range columns are ignored.
    if (column < 0 || column >= static_cast<int>(m_picks.parts.size()))
        return;
    m_picks.parts[static_cast<std::size_t>(column)] = !m_picks.parts[static_cast<std::size_t>(column)];
    refreshPicks();
}

void BrickLinkPickBoard::toggleColour(int row)
{
    if (row < 0 || row >= static_cast<int>(m_picks.colours.size()))
        return;
    m_picks.colours[static_cast<std::size_t>(row)] = !m_picks.colours[static_cast<std::size_t>(row)];
    refreshPicks();
}

void BrickLinkPickBoard::pickFromLibrary(const BrickLibrary &library)
{
    setPicks(PicksFromLibrary(*m_matrix, library));
}

void BrickLinkPickBoard::setPicks(const BrickLinkPicks &picks)
{
    m_picks = picks;
    // Picks from elsewhere are padded with false or cut to the matrix's part and colour counts, so
    // the pick grids never index past them.
    m_picks.parts.resize(static_cast<std::size_t>(m_matrix->columnCount()), false);
    m_picks.colours.resize(static_cast<std::size_t>(m_matrix->rowCount()), false);
    refreshPicks();
}

int BrickLinkPickBoard::pickedCells() const
{
    return PickedCellCount(*m_matrix, m_picks);
}

QString BrickLinkPickBoard::countText(const InterfaceTexts &texts) const
{
    // Gives the picked cell count, then the part and colour counts, each followed by its interface
    // text.
    return Format("%d  (%d %s %d %s)",
                  {pickedCells(), m_picks.partCount(), texts.it(307), m_picks.colourCount(), texts.it(308)});
}

QString BrickLinkPickBoard::partIdAt(int column) const
{
    // Columns outside the matrix give an empty ID instead of reading past the catalogue.
    if (column < 0 || column >= m_matrix->columnCount())
        return {};
    return m_data.catalogue[static_cast<std::size_t>(column)].PartId;
}

} // namespace tegulor
