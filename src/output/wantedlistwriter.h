#pragma once
// The wanted list as an output writer: the parts of a finished mosaic, in the
// order of its parts list (shapes, then colours, in table order), each with
// the used average price of the BrickLink data as MAXPRICE (empty without
// data or without a price for that part and colour) and the preset
// condition, remarks and notify flag. The file is the one of wantedlist.h.
#include "bricklink/bricklinkdata.h"
#include "output/mosaicwriter.h"
#include "output/wantedlist.h"

namespace tegulor {

// The parts of a finished mosaic in the order of its parts list: every shape
// and colour with a count.
std::vector<WantedPart> WantedPartsOf(const MosaicResult &result);

class WantedListWriter : public MosaicWriter {
public:
    // `data` (may be null: no prices) must outlive the writer.
    explicit WantedListWriter(const BrickLinkData *data = nullptr, WantedListDefaults defaults = {})
        : m_data(data)
        , m_defaults(std::move(defaults))
    {
    }

    QString name() const override { return QStringLiteral("wanted-list"); }
    QString nameFilter() const override { return QStringLiteral("BrickLink wanted list (*.xml)"); }
    QString defaultExtension() const override { return QStringLiteral("xml"); }

    void setData(const BrickLinkData *data) { m_data = data; }
    void setDefaults(const WantedListDefaults &defaults) { m_defaults = defaults; }
    // Rows to write in place of the ones made from the result (the export
    // panel's edited rows); no value: made from the result.
    void setRows(std::optional<std::vector<WantedListRow>> rows) { m_rows = std::move(rows); }

    // The rows the writer writes for `result`.
    std::vector<WantedListRow> rows(const MosaicResult &result) const;
    // Fails (writing nothing) for a result that is not a finished mosaic.
    bool write(const MosaicResult &result, QIODevice *device) override;

private:
    const BrickLinkData *m_data;
    WantedListDefaults m_defaults;
    std::optional<std::vector<WantedListRow>> m_rows;
};

} // namespace tegulor
