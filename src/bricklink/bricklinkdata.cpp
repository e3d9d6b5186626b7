/*
 * Provides lookup helpers over loaded BrickLink data: names for the eight price kinds, the price
 * grid's header texts, and searches of the catalogue, colour and price lists. Each search scans
 * its list in order and returns the first match's index or -1, and a pointer wrapper turns that
 * index into a record or null. A price kind maps to a grid column, so PriceRow::cell serves both
 * the used and the new fields.
 */
#include "bricklink/bricklinkdata.h"

#include <array>

namespace tegulor {

namespace {

// Kinds 0 to 3 are the used side and 4 to 7 the new side, in the same order, which
// PriceKindGridColumn relies on.
const std::array<const char *, PriceKindCount> kPriceKindNames = {
    "Used Minimum",
    "Used Average",
    "Used Qty Average",
    "Used Maximum",
    "New Minimum",
    "New Average",
    "New Qty Average",
    "New Maximum",
};

const std::array<const char *, PriceGridColumn::Count> kPriceGridHeaders = {
    "No.",
    "PartID",
    "ColorID",
    "Lots",
    "Qty",
    "Min",
    "Avg",
    "QtyAvg",
    "Max",
};

// Either orientation matches: a 2 x 4 request finds a record with Width 4 and Length 2.
bool SizeMatches(const CatalogueRecord &r, int width, int height)
{
    return (r.Width == width && r.Length == height) || (r.Width == height && r.Length == width);
}

} // namespace

QStringList PriceGridHeaders()
{
    QStringList list;
    for (const char *text : kPriceGridHeaders)
        list << QString::fromLatin1(text);
    return list;
}

QString PriceKindName(int kind)
{
    // A kind out of range gives an empty name.
    if (kind < 0 || kind >= PriceKindCount)
        return {};
    return QString::fromLatin1(kPriceKindNames[static_cast<std::size_t>(kind)]);
}

QStringList PriceKindNames()
{
    QStringList list;
    for (int k = 0; k < PriceKindCount; ++k)
        list << PriceKindName(k);
    return list;
}

int PriceKindGridColumn(int kind)
{
    if (kind < 0 || kind >= PriceKindCount)
        return -1;
    // Both sides land on the same columns. For example "Used Average" (1) gives 1 + 5 = 6 and "New
    // Average" (5) gives 5 + 1 = 6, which is Avg in header order.
    return PriceKindIsUsed(kind) ? kind + 5 : kind + 1;
}

QString PriceRow::cell(bool used, int column) const
{
    switch (column) {
    case PriceGridColumn::PartId:
        return PartId;
    case PriceGridColumn::ColorId:
        return Color;
    case PriceGridColumn::Lots:
        return used ? UsedLots : NewLots;
    case PriceGridColumn::Qty:
        return used ? UsedQty : NewQty;
    case PriceGridColumn::Min:
        return used ? UsedMin : NewMin;
    case PriceGridColumn::Avg:
        return used ? UsedAvg : NewAvg;
    case PriceGridColumn::QtyAvg:
        return used ? UsedQtyAvg : NewQtyAvg;
    case PriceGridColumn::Max:
        return used ? UsedMax : NewMax;
    // The No. column and any out-of-range column give empty text.
    default:
        return {};
    }
}

QString PriceRow::priceText(int kind) const
{
    const int column = PriceKindGridColumn(kind);
    if (column < 0)
        return {};
    return cell(PriceKindIsUsed(kind), column);
}

QString PriceRow::quantityText(int kind) const
{
    if (kind < 0 || kind >= PriceKindCount)
        return {};
    // The quantity always comes from the Qty column of the kind's side, whichever price the kind
    // names.
    return cell(PriceKindIsUsed(kind), PriceGridColumn::Qty);
}

int BrickLinkData::countCatalogued(const QString &category, const QString &partId) const
{
    int n = 0;
    // Counts every matching record, so duplicates of a part in one category are each counted.
    for (const auto &r : catalogue)
        if (r.Category == category && r.PartId == partId)
            ++n;
    return n;
}

int BrickLinkData::catalogueIndexOf(const QString &partId) const
{
    // Returns only the first record with that part ID.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].PartId == partId)
            return static_cast<int>(i);
    return -1;
}

const CatalogueRecord *BrickLinkData::findPart(const QString &partId) const
{
    const int i = catalogueIndexOf(partId);
    return i < 0 ? nullptr : &catalogue[static_cast<std::size_t>(i)];
}

int BrickLinkData::colourIndexOf(int number) const
{
    for (std::size_t i = 0; i < colours.size(); ++i)
        if (colours[i].Number == number)
            return static_cast<int>(i);
    return -1;
}

const BrickLinkColour *BrickLinkData::findColour(int number) const
{
    const int i = colourIndexOf(number);
    return i < 0 ? nullptr : &colours[static_cast<std::size_t>(i)];
}

int BrickLinkData::catalogueIndexBySize(int width, int height) const
{
    // Returns the first record in catalogue order that fits in either orientation.
    for (std::size_t i = 0; i < catalogue.size(); ++i)
        if (SizeMatches(catalogue[i], width, height))
            return static_cast<int>(i);
    return -1;
}

const CatalogueRecord *BrickLinkData::findBySize(int width, int height) const
{
    const int i = catalogueIndexBySize(width, height);
    return i < 0 ? nullptr : &catalogue[static_cast<std::size_t>(i)];
}

int BrickLinkData::priceRowIndexOf(const QString &partId, int colourNumber) const
{
    // Price rows keep the colour as text, so the comparison is exact: a stored "05" would not
    // match colour 5.
    const QString colour = QString::number(colourNumber);
    for (std::size_t i = 0; i < prices.size(); ++i)
        if (prices[i].PartId == partId && prices[i].Color == colour)
            return static_cast<int>(i);
    return -1;
}

const PriceRow *BrickLinkData::findPriceRow(const QString &partId, int colourNumber) const
{
    const int i = priceRowIndexOf(partId, colourNumber);
    return i < 0 ? nullptr : &prices[static_cast<std::size_t>(i)];
}

} // namespace tegulor
