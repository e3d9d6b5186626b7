/*
 * WantedPartsOf takes plate lines for combination results and, for other results, every parts-list
 * line with a positive count. write checks the result, formats the rows from rows() and writes the
 * bytes to the device.
 */
#include "output/wantedlistwriter.h"

#include "engine/mosaicresult.h"
#include "library/xmltextbuilder.h"

#include <QIODevice>

namespace tegulor {

std::vector<WantedPart> WantedPartsOf(const MosaicResult &result)
{
    std::vector<WantedPart> parts;
    if (result.HasCombos)
        return PlateWantedParts(ComboPlateLines(result));
    for (const PartsLine &line : result.Parts.lines())
        if (line.Count > 0)
            parts.push_back({line.ShapeId, line.ColourNumber, line.Count});
    return parts;
}

std::vector<WantedListRow> WantedListWriter::rows(const MosaicResult &result) const
{
    if (m_rows)
        return *m_rows;
    // With no data, this empty set makes every lookup miss, so the rows carry no prices.
    static const BrickLinkData noData;
    return WantedRows(WantedPartsOf(result), m_data ? *m_data : noData, m_defaults);
}

bool WantedListWriter::write(const MosaicResult &result, QIODevice *device)
{
    if (!result.valid)
        return fail(QStringLiteral("there is no finished mosaic to list"));
    if (result.HasCombos && !HasComboPlates(result))
        return fail(QStringLiteral("not every colour of the table can be made from two stacked plates"));
    QString error;
    const std::optional<QByteArray> bytes = FormatXmlText(BuildWantedListText(rows(result)), &error);
    if (!bytes)
        return fail(error);
    // A short write also fails, with the device's error text.
    if (device->write(*bytes) != bytes->size())
        return fail(device->errorString());
    return true;
}

} // namespace tegulor
