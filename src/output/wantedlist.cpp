/*
 * Turns parts into wanted-list rows priced from BrickLink data, reapplies typed remarks when rows
 * are rebuilt, and serialises rows into the INVENTORY document that WriteWantedList saves.
 * WantedRows, PlateWantedParts and RefillWantedRows keep their input order, so row positions line
 * up between calls.
 */
#include "output/wantedlist.h"

#include "bricklink/bricklinkindex.h"
#include "core/errorlog.h"
#include "library/xmltextbuilder.h"

#include <exception>

namespace tegulor {

std::vector<WantedListRow> WantedRows(const std::vector<WantedPart> &parts, const BrickLinkData &data,
                                      const WantedListDefaults &defaults)
{
    // Built once per call and shared by every part's lookup.
    const BrickLinkIndex index(data);
    std::vector<WantedListRow> rows;
    rows.reserve(parts.size());
    for (const WantedPart &part : parts) {
        WantedListRow row;
        row.PartId = part.PartId;
        row.ColorId = QString::number(part.ColorNumber);
        row.Amount = part.Amount;
        // A negative result means there is no price row, so the price guide and MaxPrice stay
        // empty.
        const int at = index.priceRowIndexOf(part.PartId, part.ColorNumber);
        if (at >= 0) {
            const PriceRow &p = data.prices[static_cast<std::size_t>(at)];
            // Six consecutive grid columns starting at Lots fill PriceGuide in order.
            for (int k = 0; k < 6; ++k)
                row.PriceGuide[static_cast<std::size_t>(k)] = p.cell(true, PriceGridColumn::Lots + k);
            row.MaxPrice = p.UsedAvg;
        }
        // The amount as text: 12 becomes "12".
        row.MinQty = QString::number(part.Amount);
        row.Condition = defaults.Condition;
        row.Remarks = defaults.Remarks;
        row.Notify = defaults.Notify;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<WantedPart> PlateWantedParts(const std::vector<PlateLine> &lines)
{
    std::vector<WantedPart> parts;
    parts.reserve(lines.size());
    for (const PlateLine &line : lines)
        parts.push_back({line.PartId, line.Colour.Number, static_cast<int>(line.Count)});
    return parts;
}

// Matches rows only by position: rows past the end of old keep their new remarks, and an empty old
// remark never overwrites a new one.
std::vector<WantedListRow> RefillWantedRows(const std::vector<WantedListRow> &old, std::vector<WantedListRow> rows)
{
    for (std::size_t i = 0; i < rows.size() && i < old.size(); ++i)
        if (!old[i].Remarks.isEmpty())
            rows[i].Remarks = old[i].Remarks;
    return rows;
}

QString BuildWantedListText(const std::vector<WantedListRow> &rows)
{
    XmlTextBuilder xml;
    xml.open("INVENTORY");
    // Amount and PriceGuide are not written; only the eight listed elements are.
    for (const WantedListRow &row : rows) {
        xml.open("ITEM");
        xml.element("ITEMTYPE", QStringLiteral("P"));
        xml.element("ITEMID", row.PartId);
        xml.element("COLOR", row.ColorId);
        xml.element("MAXPRICE", row.MaxPrice);
        xml.element("MINQTY", row.MinQty);
        xml.element("CONDITION", row.Condition);
        xml.element("REMARKS", row.Remarks);
        xml.element("NOTIFY", row.Notify);
        xml.close();
    }
    xml.close();
    return xml.text();
}

bool WriteWantedList(const std::vector<WantedListRow> &rows, const QString &path, QString *error)
{
    // Any std::exception from building or saving is reported as out of memory; both that and a
    // false return from SaveXmlText reach the log call.
    try {
        if (SaveXmlText(BuildWantedListText(rows), path, error))
            return true;
    } catch (const std::exception &) {
        if (error)
            *error = QStringLiteral("out of memory");
    }
    WriteLog(LogCode::E012);
    return false;
}

} // namespace tegulor
