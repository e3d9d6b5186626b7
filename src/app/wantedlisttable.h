#pragma once
// The rows of the wanted-list export panel and the two table models over
// them: `CopyGrid` (read-only: No., PartID, ColorID, Amount and the used
// price guide Lots, Qty, Min, Avg, AvgQty, Max) and `ExportGrid` (editable:
// MxPrice, MinQty, Cond'n, Remarks, Notify). Both grids share the rows.
//
// Edits are checked so the written list stays one BrickLink accepts: MxPrice
// empty or a decimal number of at least 0 ("," read as "."), MinQty empty or
// a whole number of at least 0, Cond'n "N" or "U", Notify "Y" or "N" (lower
// case is taken as upper case). A refused edit leaves the cell as it was.
// Remarks take any text.
#include "output/wantedlist.h"

#include <QAbstractTableModel>
#include <QObject>

namespace tegulor {

struct AppState;
class Dialogs;
struct MosaicResult;

enum class WantedFill {
    Filled,
    NoMosaic,         // no finished mosaic: the rows stay as they were
    ComboSplitFailed, // a combination colour does not split: HasCombos cleared, rows kept
};

// The parts of a finished mosaic for the list: with `library.HasCombos` the
// round-plate combinations split into their "3024" and "4073" plates per
// BrickLink colour (a colour that does not split clears HasCombos and gives
// no value), else every shape and colour of the parts list with a count.
std::optional<std::vector<WantedPart>> WantedPartsForExport(const MosaicResult &result, BrickLibrary &library,
                                                            const BrickLinkData &data);

// ExportXML: writes `rows` as "Bricklink_Want_List.xml" in the results
// folder through the registry's wanted-list writer. Without a finished
// mosaic (`MosaicReady`) nothing is written and InterfaceText 584 says why,
// so no stale rows reach a file. A failed write logs "Error E012", shows 585
// with the path and the reason, and leaves any old file whole; 330 follows
// only a written file. Returns the written path, empty when none.
QString ExportWantedListFile(const AppState &state, Dialogs &dialogs, const MosaicResult &result,
                             const std::vector<WantedListRow> &rows);

class WantedListTable : public QObject {
    Q_OBJECT
public:
    explicit WantedListTable(const BrickLinkData &data, QObject *parent = nullptr);

    // ExportWantedList's filling: the parts of `result` (nothing without a
    // finished mosaic, nor for a combination table other than the mosaic's),
    // priced from the used price guide; remarks typed into the rows stay at
    // their positions.
    WantedFill fill(const MosaicResult &result, bool mosaicReady, BrickLibrary &library);
    void setRows(std::vector<WantedListRow> rows);
    const std::vector<WantedListRow> &rows() const { return m_rows; }

    QAbstractTableModel *copyModel() const { return m_copy; }
    QAbstractTableModel *exportModel() const { return m_export; }

    // The copy grid's header texts ("No.", "PartID", ...), the export grid's
    // ("MxPrice", ...).
    static QStringList copyHeaders();
    static QStringList exportHeaders();

private:
    const BrickLinkData &m_data;
    std::vector<WantedListRow> m_rows;
    QAbstractTableModel *m_copy = nullptr;
    QAbstractTableModel *m_export = nullptr;
};

} // namespace tegulor
