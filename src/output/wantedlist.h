#pragma once
// The BrickLink wanted list: the rows of the export panel (a read-only copy
// of the parts with their price guide, and the editable wanted-list columns)
// and the XML file BrickLink takes as an upload ("Bricklink_Want_List.xml").
//
// File layout: root INVENTORY with one ITEM per row, in row order; each ITEM
// holds ITEMTYPE ("P"), ITEMID, COLOR, MAXPRICE, MINQTY, CONDITION, REMARKS
// and NOTIFY in that order. Every value is escaped, so a remark such as
// `M&M <2x4>` comes back as typed. UTF-8, two-space indent, CR LF, saved
// atomically: a failed save leaves the old file whole.
#include "bricklink/bricklinkdata.h"
#include "bricklink/combonames.h"
#include "output/comboplates.h"
#include "library/bricklibrary.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace tegulor {

inline constexpr const char *WantedListFileName = "Bricklink_Want_List.xml";

struct WantedListRow {
    // The read-only part (CopyGrid columns 1 to 9).
    QString PartId;
    QString ColorId;
    int Amount = 0;
    // Lots, Qty, Min, Avg, QtyAvg, Max of the used price guide; empty when the
    // prices have no row for this part and colour.
    std::array<QString, 6> PriceGuide;
    // The editable wanted-list part (ExportGrid columns 0 to 4).
    QString MaxPrice;
    QString MinQty;
    QString Condition = QStringLiteral("N");
    QString Remarks;
    QString Notify = QStringLiteral("N");
};

// One part of the list before its prices are looked up.
struct WantedPart {
    QString PartId;
    int ColorNumber = 0;
    int Amount = 0;
};

// What the user may preset for every row (the CLI flags; the panel's typed
// remarks win over these when a list is filled again).
struct WantedListDefaults {
    QString Remarks;
    QString Condition = QStringLiteral("N"); // "N" new or "U" used
    QString Notify = QStringLiteral("N");    // "Y" or "N"
};

// The rows of `parts` in order: the price guide of the first used price row
// of that part and colour, MaxPrice its average (empty when none), MinQty the
// amount, condition, remarks and notify from `defaults`.
std::vector<WantedListRow> WantedRows(const std::vector<WantedPart> &parts, const BrickLinkData &data,
                                      const WantedListDefaults &defaults = {});

// The parts of single bricks: every shape and, within it, every colour of the
// table (table order) with a count above 0. `count(shape, colour)` gives the
// placed count.
template <typename CountFn>
std::vector<WantedPart> SingleWantedParts(const BrickLibrary &library, CountFn count)
{
    std::vector<WantedPart> parts;
    for (int s = 0; s < library.ShapeCount; ++s)
        for (int c = 0; c < library.ColourCount; ++c)
            if (const int n = count(s, c); n > 0)
                parts.push_back({library.shapes[static_cast<std::size_t>(s)].Id,
                                 library.colours[static_cast<std::size_t>(c)].Number, n});
    return parts;
}

// The parts of a table of round-plate combinations: per BrickLink colour (in
// the colour list's order) the square plates "3024" first, then the round
// plates "4073", counting each colour's placed 1 x 1 parts (`count1x1(colour)`).
// No value when a colour's picture name does not split (SplitCombo) (the
// list must not be made then).
template <typename CountFn>
std::optional<std::vector<WantedPart>> ComboWantedParts(const BrickLibrary &library, const BrickLinkData &data,
                                                        CountFn count1x1);

// The wanted parts of plate lines, in their order.
std::vector<WantedPart> PlateWantedParts(const std::vector<PlateLine> &lines);

// The list rows filled again: the new rows, keeping the remarks typed into
// the old rows at the same positions (a refill does not wipe them).
std::vector<WantedListRow> RefillWantedRows(const std::vector<WantedListRow> &old,
                                            std::vector<WantedListRow> rows);

// The document as text (before formatting) and as saved bytes.
QString BuildWantedListText(const std::vector<WantedListRow> &rows);
// Writes the file atomically; on failure logs "Error E012", leaves any old
// file whole and returns false with the reason in `error`.
bool WriteWantedList(const std::vector<WantedListRow> &rows, const QString &path, QString *error = nullptr);

// --- template definitions

template <typename CountFn>
std::optional<std::vector<WantedPart>> ComboWantedParts(const BrickLibrary &library, const BrickLinkData &data,
                                                        CountFn count1x1)
{
    std::vector<ComboSplit> combos;
    std::vector<long long> counts;
    for (int c = 0; c < library.ColourCount; ++c) {
        std::optional<ComboSplit> split = SplitCombo(library.pictureFile(c, 1, 1), data);
        if (!split)
            return std::nullopt;
        combos.push_back(*split);
        counts.push_back(count1x1(c));
    }
    return PlateWantedParts(ComboPlateLines(combos, counts));
}

} // namespace tegulor
