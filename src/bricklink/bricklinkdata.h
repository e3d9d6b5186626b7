#pragma once
// The local copy of the BrickLink data: part catalogue, colours, which parts
// exist in which colours, and price rows. Read from four XML files (see
// bricklinkreader.h); a missing file or one without a root leaves its list
// empty.
#include <QString>
#include <QStringList>
#include <vector>

namespace tegulor {

struct CatalogueRecord {
    QString PartId;
    QString Category;
    int CatalogueNumber = 0;
    QString Description;
    int Width = 0;
    int Length = 0;
    double Height = 0.0;
};

struct BrickLinkColour {
    int Number = 0;
    QString Name;
    QString Hex; // RRGGBB
    int Red = 0; // 0..255
    int Green = 0; // 0..255
    int Blue = 0; // 0..255
};

struct PartColourRecord {
    QString PartId;
    int ColourNumber = 0;
    int Offered = 0; // lots for sale
};

// The price kinds of the data window, in the order of its `PriceKind` box:
// 0 "Used Minimum", 1 "Used Average", 2 "Used Qty Average", 3 "Used Maximum",
// 4 "New Minimum", 5 "New Average", 6 "New Qty Average", 7 "New Maximum".
enum class PriceKind : int {
    UsedMinimum = 0,
    UsedAverage = 1,
    UsedQtyAverage = 2,
    UsedMaximum = 3,
    NewMinimum = 4,
    NewAverage = 5,
    NewQtyAverage = 6,
    NewMaximum = 7,
};
inline constexpr int PriceKindCount = 8;
inline constexpr int DefaultPriceKind = 1; // "Used Average"

// Columns of the two price grids (`UsedGrid`, `NewGrid`); row 0 is the header.
namespace PriceGridColumn {
inline constexpr int No = 0;
inline constexpr int PartId = 1;
inline constexpr int ColorId = 2;
inline constexpr int Lots = 3;
inline constexpr int Qty = 4;
inline constexpr int Min = 5;
inline constexpr int Avg = 6;
inline constexpr int QtyAvg = 7;
inline constexpr int Max = 8;
inline constexpr int Count = 9;
} // namespace PriceGridColumn

// Header texts of the price grids: "No.", "PartID", "ColorID", "Lots", "Qty",
// "Min", "Avg", "QtyAvg", "Max".
QStringList PriceGridHeaders();

// Caption of price kind `kind` ("Used Minimum" .. "New Maximum"); empty
// outside 0..7.
QString PriceKindName(int kind);
// The eight captions in box order.
QStringList PriceKindNames();
// Kinds 0..3 read the used prices, 4..7 the new ones.
inline bool PriceKindIsUsed(int kind)
{
    return kind >= 0 && kind <= 3;
}
// The price grid column a kind reads: kind + 5 for the used kinds (5 "Min",
// 6 "Avg", 7 "QtyAvg", 8 "Max"), kind + 1 for the new kinds; -1 outside 0..7.
int PriceKindGridColumn(int kind);

// One row of the price file; row r belongs to part-colour record r.
struct PriceRow {
    QString PartId;
    QString Color;
    QString UsedLots, NewLots, UsedQty, NewQty, UsedMin, NewMin, UsedAvg, NewAvg;
    QString UsedQtyAvg, NewQtyAvg, UsedMax, NewMax;

    // The text this row shows in column `column` (PriceGridColumn) of the used
    // grid (`used` true) or the new grid. Column 0 ("No.", the row number) and
    // columns outside the grid give an empty text.
    QString cell(bool used, int column) const;
    // The price cell of price kind `kind` (0..7); empty outside 0..7.
    QString priceText(int kind) const;
    // The quantity cell ("Qty") of the grid that price kind `kind` reads.
    QString quantityText(int kind) const;
};

struct BrickLinkData {
    std::vector<CatalogueRecord> catalogue;
    std::vector<BrickLinkColour> colours;
    std::vector<PartColourRecord> parts;
    std::vector<PriceRow> prices;

    // Number of catalogue records whose category is exactly `category` and
    // whose part ID equals `partId` (both case-sensitive).
    int countCatalogued(const QString &category, const QString &partId) const;

    // Lookups by walking the lists in file order; the first match wins, every
    // record (the last one too) is searched, part IDs compare exactly
    // (case-sensitive). Index lookups return -1 when nothing matches. For many
    // lookups over large data use BrickLinkIndex, which gives the same answers.

    // The first catalogue record with part ID `partId`.
    int catalogueIndexOf(const QString &partId) const;
    const CatalogueRecord *findPart(const QString &partId) const;

    // The first colour with number `number`.
    int colourIndexOf(int number) const;
    const BrickLinkColour *findColour(int number) const;

    // The first catalogue record whose two size fields (`Width`, `Length`)
    // match `width` x `height` in either orientation.
    int catalogueIndexBySize(int width, int height) const;
    const CatalogueRecord *findBySize(int width, int height) const;

    // The first price row of part `partId` whose colour text is the decimal
    // text of `colourNumber`.
    int priceRowIndexOf(const QString &partId, int colourNumber) const;
    const PriceRow *findPriceRow(const QString &partId, int colourNumber) const;

    bool isEmpty() const
    {
        return catalogue.empty() && colours.empty() && parts.empty() && prices.empty();
    }
};

} // namespace tegulor
