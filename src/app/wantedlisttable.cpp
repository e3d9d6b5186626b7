/*
 * Builds the wanted-list panel's rows from a finished mosaic and shows them through two table
 * models that both hold a reference to the same `m_rows` vector of WantedListTable. The read-only
 * copy model shows a running number, part, colour, amount and price-guide cells, tinting the
 * colour cell in its BrickLink colour. The export model lets the user edit five fields of each
 * row, and every edit passes through checkedEdit before it is stored. setRows resets both models
 * around the swap of the vector, fill checks the mosaic and gets its parts through
 * WantedPartsForExport, and ExportWantedListFile writes given rows through the registry's
 * wanted-list writer.
 */
#include "app/wantedlisttable.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "output/writerregistry.h"

#include "bricklink/bricklinkreader.h"
#include "engine/mosaicresult.h"
#include "output/pdf/pdfcolours.h"
#include "output/wantedlistwriter.h"

#include <QDir>

namespace tegulor {

namespace {

// Holds references, not copies, to the table's rows and BrickLink data, so it always shows the
// vector as it is now.
class CopyModel : public QAbstractTableModel {
public:
    CopyModel(const std::vector<WantedListRow> &rows, const BrickLinkData &data, QObject *parent)
        : QAbstractTableModel(parent)
        , m_rows(rows)
        , m_data(data)
    {
    }
    // These public wrappers exist because beginResetModel and endResetModel are protected; setRows
    // calls them around replacing the shared vector.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    // Ten columns, in the order of copyHeaders; a child index has none.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 10; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const WantedListRow &row = m_rows[static_cast<std::size_t>(index.row())];
        const int column = index.column();
        if (role == Qt::DisplayRole) {
            switch (column) {
            // Rows are numbered from 1, so the first row shows "1".
            case 0: return QString::number(index.row() + 1);
            case 1: return row.PartId;
            case 2: return row.ColorId;
            case 3: return QString::number(row.Amount);
            // Columns 4 to 9 read PriceGuide[0] to PriceGuide[5]; for example column 7 (Avg) reads
            // PriceGuide[3].
            default: return row.PriceGuide[static_cast<std::size_t>(column - 4)];
            }
        }
        // The colour column is drawn in its BrickLink colour; an unknown
        // colour is not filled. A cell that is not a number counts as 1.
        if (column == 2 && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
            // For example a ColorId of "abc" does not parse, so colour 1 is looked up instead.
            const int number = ParseBrickLinkWholeNumber(row.ColorId).value_or(1);
            const BrickLinkColour *colour = m_data.findColour(number);
            if (!colour)
                return {};
            const QRgb fill = qRgb(colour->Red, colour->Green, colour->Blue);
            // The background is the colour itself, and the foreground is the text colour
            // TextColourOn gives for that fill.
            return role == Qt::BackgroundRole ? QColor(fill) : TextColourOn(fill);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // value() gives an empty string for a section past the end of the list.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return WantedListTable::copyHeaders().value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const std::vector<WantedListRow> &m_rows;
    const BrickLinkData &m_data;
};

// An edit the list accepts, in the form it is stored; no value for one it
// refuses.
std::optional<QString> checkedEdit(int column, const QString &typed)
{
    // The columns are the export model's: 0 MxPrice, 1 MinQty, 2 Cond'n, 3 Remarks, 4 Notify;
    // every check except Remarks works on the trimmed text.
    const QString t = typed.trimmed();
    switch (column) {
    case 0: {
        if (t.isEmpty())
            return t;
        QString dotted = t;
        // A comma is read as the decimal point, so "1,5" is stored as "1.5".
        dotted.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = dotted.toDouble(&ok);
        if (!ok || !(value >= 0.0) || dotted.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            return std::nullopt;
        return dotted;
    }
    case 1: {
        if (t.isEmpty())
            return t;
        bool ok = false;
        const int value = t.toInt(&ok);
        if (!ok || value < 0)
            return std::nullopt;
        // The stored text is normalised, so " 007 " becomes "7".
        return QString::number(value);
    }
    case 2:
    case 4: {
        const QString upper = t.toUpper();
        const bool ok = column == 2 ? (upper == QLatin1String("N") || upper == QLatin1String("U"))
                                    : (upper == QLatin1String("Y") || upper == QLatin1String("N"));
        // Lower case is stored as upper case, so "u" becomes "U" for Cond'n.
        return ok ? std::optional<QString>(upper) : std::nullopt;
    }
    case 3:
        // Remarks are stored untrimmed, exactly as typed.
        return typed;
    }
    return std::nullopt;
}

// Editable view of five text fields of each shared row, reached through field() by column.
class ExportModel : public QAbstractTableModel {
public:
    ExportModel(std::vector<WantedListRow> &rows, QObject *parent)
        : QAbstractTableModel(parent)
        , m_rows(rows)
    {
    }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 5; }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Every cell of this grid can be edited.
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // Display and edit both show the stored string, so an editor opens on the exact stored
        // text.
        return *field(m_rows[static_cast<std::size_t>(index.row())], index.column());
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.row() >= rowCount() || role != Qt::EditRole)
            return false;
        // A refused edit returns false before anything is written, so the cell keeps its old value
        // and no dataChanged is sent.
        const std::optional<QString> checked = checkedEdit(index.column(), value.toString());
        if (!checked)
            return false;
        *field(m_rows[static_cast<std::size_t>(index.row())], index.column()) = *checked;
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return WantedListTable::exportHeaders().value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    // Maps a column to the row member it shows. Any column past 3 falls to Notify, so only
    // columnCount keeps the columns to 0..4.
    static QString *field(WantedListRow &row, int column)
    {
        switch (column) {
        case 0: return &row.MaxPrice;
        case 1: return &row.MinQty;
        case 2: return &row.Condition;
        case 3: return &row.Remarks;
        default: return &row.Notify;
        }
    }

    std::vector<WantedListRow> &m_rows;
};

} // namespace

// Without combinations this is the plain parts list. With them, ComboWantedParts is given a
// counter of the mosaic's 1x1 pieces per colour index.
std::optional<std::vector<WantedPart>> WantedPartsForExport(const MosaicResult &result, BrickLibrary &library,
                                                            const BrickLinkData &data)
{
    if (!library.HasCombos)
        return WantedPartsOf(result);
    auto count1x1 = [&result](int colour) {
        // Counts are summed over every parts line of that colour whose shape is 1x1; shapes of any
        // other size are left out.
        long long n = 0;
        for (const PartsLine &line : result.Parts.lines())
            if (line.ColourIndex == colour && line.ShapeWidth == 1 && line.ShapeHeight == 1)
                n += line.Count;
        return static_cast<int>(n);
    };
    std::optional<std::vector<WantedPart>> parts = ComboWantedParts(library, data, count1x1);
    if (!parts)
        library.HasCombos = false;
    return parts;
}

// m_rows is declared before both model pointers, so it exists when the models take their reference
// to it. Both models have this table as their parent.
WantedListTable::WantedListTable(const BrickLinkData &data, QObject *parent)
    : QObject(parent)
    , m_data(data)
    , m_copy(new CopyModel(m_rows, data, this))
    , m_export(new ExportModel(m_rows, this))
{
}

// Ten texts in the order of the copy model's columns.
QStringList WantedListTable::copyHeaders()
{
    return {QStringLiteral("No."), QStringLiteral("PartID"), QStringLiteral("ColorID"), QStringLiteral("Amount"),
            QStringLiteral("Lots"),  QStringLiteral("Qty"),    QStringLiteral("Min"),     QStringLiteral("Avg"),
            QStringLiteral("AvgQty"), QStringLiteral("Max")};
}

// Five texts in the order of the export model's field() mapping.
QStringList WantedListTable::exportHeaders()
{
    return {QStringLiteral("MxPrice"), QStringLiteral("MinQty"), QStringLiteral("Cond'n"), QStringLiteral("Remarks"),
            QStringLiteral("Notify")};
}

void WantedListTable::setRows(std::vector<WantedListRow> rows)
{
    // The current rows are merged into the new ones before they replace them; per fill's contract,
    // typed remarks keep their positions.
    rows = RefillWantedRows(m_rows, std::move(rows));
    // Both models begin their reset before the vector changes and end it after, because both read
    // the same vector.
    static_cast<CopyModel *>(m_copy)->beginReset();
    static_cast<ExportModel *>(m_export)->beginReset();
    m_rows = std::move(rows);
    static_cast<CopyModel *>(m_copy)->endReset();
    static_cast<ExportModel *>(m_export)->endReset();
}

WantedFill WantedListTable::fill(const MosaicResult &result, bool mosaicReady, BrickLibrary &library)
{
    if (!mosaicReady || !result.valid)
        return WantedFill::NoMosaic;
    // Combinations are split by the current table's colours: a mosaic made
    // with another table would be counted against the wrong colours.
    if (library.HasCombos) {
        // Colours are compared by count and by number at each position, so the same colours in a
        // different order also give NoMosaic.
        bool sameColours = static_cast<int>(result.Colours.size()) == library.ColourCount;
        for (std::size_t c = 0; sameColours && c < result.Colours.size(); ++c)
            sameColours = result.Colours[c].Number == library.colours[c].Number;
        if (!sameColours)
            return WantedFill::NoMosaic;
    }
    // This call can clear library.HasCombos when a colour does not split.
    const std::optional<std::vector<WantedPart>> parts = WantedPartsForExport(result, library, m_data);
    if (!parts)
        return WantedFill::ComboSplitFailed;
    // The new rows start from default WantedListDefaults values.
    setRows(WantedRows(*parts, m_data, WantedListDefaults{}));
    return WantedFill::Filled;
}

QString ExportWantedListFile(const AppState &state, Dialogs &dialogs, const MosaicResult &result,
                             const std::vector<WantedListRow> &rows)
{
    if (!state.MosaicReady || !result.valid) {
        dialogs.warn(state.texts.it(584));
        return {};
    }
    // The results folder is used, and the pictures folder when the results folder is empty.
    const QString folder =
        state.folders.ResultFolder.isEmpty() ? state.folders.PicturesFolder : state.folders.ResultFolder;
    const QString path = QDir(folder).absoluteFilePath(QLatin1String(WantedListFileName));
    const std::unique_ptr<MosaicWriter> made = CreateWriter(QStringLiteral("wanted-list"));
    // The cast gives null when the registry returns no writer or one of another type; the error
    // text set just below covers that case.
    auto *writer = dynamic_cast<WantedListWriter *>(made.get());
    QString error = QStringLiteral("no wanted-list writer is registered");
    if (writer) {
        writer->setData(&state.bricklink);
        writer->setRows(rows);
        if (writer->writeFile(result, path)) {
            dialogs.inform(state.texts.it(330));
            return path;
        }
        error = writer->errorString();
    }
    WriteLog(LogCode::E012);
    // The carriage return puts the path and reason on a line under text 585. An empty path is
    // returned on any failure.
    dialogs.error(state.texts.it(585) + QLatin1Char('\r') + path + QStringLiteral(": ") + error);
    return {};
}

} // namespace tegulor
