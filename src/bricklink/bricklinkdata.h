#pragma once
// The local copy of the BrickLink data: part catalogue, colours, which parts
// exist in which colours, and price rows. Read from four XML files; a missing
// file or one without a root leaves its list empty.
#include <QString>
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
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};

struct PartColourRecord {
    QString PartId;
    int ColourNumber = 0;
    int Offered = 0; // lots for sale
};

// One row of the price file; row r belongs to part-colour record r.
struct PriceRow {
    QString PartId;
    QString Color;
    QString UsedLots, NewLots, UsedQty, NewQty, UsedMin, NewMin, UsedAvg, NewAvg;
    QString UsedQtyAvg, NewQtyAvg, UsedMax, NewMax;
};

struct BrickLinkData {
    std::vector<CatalogueRecord> catalogue;
    std::vector<BrickLinkColour> colours;
    std::vector<PartColourRecord> parts;
    std::vector<PriceRow> prices;

    // Number of catalogue records whose category is exactly `category` and
    // whose part ID equals `partId` (both case-sensitive).
    int countCatalogued(const QString &category, const QString &partId) const
    {
        int n = 0;
        for (const auto &r : catalogue)
            if (r.Category == category && r.PartId == partId)
                ++n;
        return n;
    }
};

} // namespace tegulor
