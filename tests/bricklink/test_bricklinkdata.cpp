// Lookups over the BrickLink data and the price kinds of the data window.
#include "bricklink/bricklinkdata.h"
#include "bricklink/bricklinkindex.h"

#include <gtest/gtest.h>

using namespace tegulor;

namespace {

CatalogueRecord Record(const char *id, const char *category, int width, int length)
{
    CatalogueRecord r;
    r.PartId = QString::fromLatin1(id);
    r.Category = QString::fromLatin1(category);
    r.Width = width;
    r.Length = length;
    return r;
}

BrickLinkColour Colour(int number, const char *name)
{
    BrickLinkColour c;
    c.Number = number;
    c.Name = QString::fromLatin1(name);
    return c;
}

// Each field is its name prefix plus the seed, so seed 9 gives UsedAvg uavg9 and NewMax nmax9.
PriceRow Prices(const char *part, const char *colour, int seed)
{
    // Every field gets its own text so a mix-up of columns shows.
    PriceRow p;
    p.PartId = QString::fromLatin1(part);
    p.Color = QString::fromLatin1(colour);
    auto t = [seed](const char *name) { return QString::fromLatin1(name) + QString::number(seed); };
    p.UsedLots = t("ul");
    p.NewLots = t("nl");
    p.UsedQty = t("uq");
    p.NewQty = t("nq");
    p.UsedMin = t("umin");
    p.NewMin = t("nmin");
    p.UsedAvg = t("uavg");
    p.NewAvg = t("navg");
    p.UsedQtyAvg = t("uqavg");
    p.NewQtyAvg = t("nqavg");
    p.UsedMax = t("umax");
    p.NewMax = t("nmax");
    return p;
}

// Holds duplicates so the lookups can be seen to keep the first match. 3001 appears at catalogue
// indices 2 (Brick) and 6 (Plate), colour 5 at indices 1 (Red) and 3 (Second Red), and the price
// row 3001/5 at indices 0 and 2.
BrickLinkData Sample()
{
    BrickLinkData d;
    d.catalogue = {
        Record("3005", "Brick", 1, 1),
        Record("3004", "Brick", 1, 2),
        Record("3001", "Brick", 2, 4),
        Record("3024", "Plate", 1, 1),
        Record("3020", "Plate", 4, 2),
        Record("3437", "Duplo", 2, 2),
        Record("3001", "Plate", 2, 4), // a second record of one ID
        Record("3009", "Brick", 1, 6),
        Record("3795", "Plate", 6, 2),
    };
    d.colours = { Colour(1, "White"), Colour(5, "Red"), Colour(86, "Light Bluish Gray"),
        Colour(5, "Second Red") };
    d.prices = { Prices("3001", "5", 1), Prices("3024", "86", 2), Prices("3001", "5", 3),
        Prices("3001", "1", 4) };
    return d;
}

} // namespace

TEST(BrickLinkData, CountCataloguedIsExactAndCaseSensitive)
{
    const BrickLinkData d = Sample();
    // countCatalogued matches category and ID together, so 3001 counts once as Brick and once as
    // Plate, and a lower-case duplo finds nothing.
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Brick"), QStringLiteral("3001")), 1);
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Plate"), QStringLiteral("3001")), 1);
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Duplo"), QStringLiteral("3437")), 1);
    EXPECT_EQ(d.countCatalogued(QStringLiteral("duplo"), QStringLiteral("3437")), 0);
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Plate"), QStringLiteral("3437")), 0);
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Brick"), QStringLiteral("9999")), 0);
}

TEST(BrickLinkData, PartAndColourLookupsFindTheFirstMatch)
{
    const BrickLinkData d = Sample();
    // The Brick record of 3001 at index 2 is found, not the Plate record at 6.
    EXPECT_EQ(d.catalogueIndexOf(QStringLiteral("3001")), 2);
    ASSERT_NE(d.findPart(QStringLiteral("3001")), nullptr);
    EXPECT_EQ(d.findPart(QStringLiteral("3001"))->Category, QStringLiteral("Brick"));
    EXPECT_EQ(d.catalogueIndexOf(QStringLiteral("3795")), 8); // the last record is searched
    // A trailing space is not trimmed, so 3001 followed by a space is unknown.
    EXPECT_EQ(d.catalogueIndexOf(QStringLiteral("3001 ")), -1);
    EXPECT_EQ(d.findPart(QStringLiteral("nope")), nullptr);

    // Colour 5 resolves to Red at index 1, not Second Red at 3; no colour has the number 11.
    EXPECT_EQ(d.colourIndexOf(5), 1);
    ASSERT_NE(d.findColour(5), nullptr);
    EXPECT_EQ(d.findColour(5)->Name, QStringLiteral("Red"));
    EXPECT_EQ(d.colourIndexOf(86), 2);
    EXPECT_EQ(d.findColour(11), nullptr);
}

TEST(BrickLinkData, SizeLookupMatchesEitherOrientation)
{
    const BrickLinkData d = Sample();
    // Width and length are tried both ways round: (2,1) and (1,2) both find 3004, which is stored
    // as 1 x 2.
    EXPECT_EQ(d.catalogueIndexBySize(1, 1), 0);
    EXPECT_EQ(d.catalogueIndexBySize(2, 1), 1);
    EXPECT_EQ(d.catalogueIndexBySize(1, 2), 1);
    EXPECT_EQ(d.catalogueIndexBySize(4, 2), 2); // 3001 is 2 x 4
    EXPECT_EQ(d.catalogueIndexBySize(2, 4), 2); // and comes before 3020 (4 x 2)
    // A Duplo record is returned like any other: 2 x 2 finds 3437 at index 5.
    EXPECT_EQ(d.catalogueIndexBySize(2, 2), 5);
    // 6 x 1 finds 3009, which is stored as 1 x 6.
    EXPECT_EQ(d.catalogueIndexBySize(6, 1), 7);
    EXPECT_EQ(d.catalogueIndexBySize(6, 2), 8); // stored as 6 x 2
    EXPECT_EQ(d.catalogueIndexBySize(2, 6), 8);
    EXPECT_EQ(d.catalogueIndexBySize(3, 3), -1);
    ASSERT_NE(d.findBySize(4, 2), nullptr);
    EXPECT_EQ(d.findBySize(4, 2)->PartId, QStringLiteral("3001"));
    EXPECT_EQ(d.findBySize(5, 5), nullptr);
}

TEST(BrickLinkData, PriceRowLookupComparesTheColourAsDecimalText)
{
    const BrickLinkData d = Sample();
    // Price rows hold the colour as text, so colour 5 is matched against "5". Of the two 3001/5
    // rows, the first one, at index 0, wins.
    EXPECT_EQ(d.priceRowIndexOf(QStringLiteral("3001"), 5), 0);
    EXPECT_EQ(d.priceRowIndexOf(QStringLiteral("3001"), 1), 3);
    EXPECT_EQ(d.priceRowIndexOf(QStringLiteral("3024"), 86), 1);
    // 3024 has a row only for colour 86, so colour 5 finds none.
    EXPECT_EQ(d.priceRowIndexOf(QStringLiteral("3024"), 5), -1);
    ASSERT_NE(d.findPriceRow(QStringLiteral("3001"), 5), nullptr);
    // uavg1 shows that the row found is the seed-1 row at index 0.
    EXPECT_EQ(d.findPriceRow(QStringLiteral("3001"), 5)->UsedAvg, QStringLiteral("uavg1"));
}

TEST(BrickLinkData, IndexGivesTheSameAnswersAsTheLinearLookups)
{
    const BrickLinkData d = Sample();
    // The index is built from the same data and must answer every query as the linear lookups do.
    // That includes the first-match choice for the duplicate 3001 and colour 5, and the misses for
    // x, 11 and 0.
    const BrickLinkIndex index(d);
    for (const char *id : { "3005", "3004", "3001", "3024", "3020", "3437", "3009", "3795", "x" })
        EXPECT_EQ(index.catalogueIndexOf(QString::fromLatin1(id)),
            d.catalogueIndexOf(QString::fromLatin1(id)))
            << id;
    for (int number : { 1, 5, 86, 11, 0 })
        EXPECT_EQ(index.colourIndexOf(number), d.colourIndexOf(number)) << number;
    // Every size from 0 x 0 to 8 x 8 is compared, so zero sizes, both orientations and sizes with
    // no record are covered.
    for (int w = 0; w <= 8; ++w)
        for (int h = 0; h <= 8; ++h)
            EXPECT_EQ(index.catalogueIndexBySize(w, h), d.catalogueIndexBySize(w, h))
                << w << "x" << h;
    for (const char *id : { "3001", "3024", "x" })
        for (int number : { 1, 5, 86 })
            EXPECT_EQ(index.priceRowIndexOf(QString::fromLatin1(id), number),
                d.priceRowIndexOf(QString::fromLatin1(id), number));

    // A default-built index has no data and answers -1 to each lookup.
    const BrickLinkIndex empty;
    EXPECT_EQ(empty.catalogueIndexOf(QStringLiteral("3001")), -1);
    EXPECT_EQ(empty.colourIndexOf(1), -1);
    EXPECT_EQ(empty.catalogueIndexBySize(1, 1), -1);
}

TEST(BrickLinkPriceKinds, NamesInBoxOrder)
{
    const QStringList names = PriceKindNames();
    ASSERT_EQ(names.size(), PriceKindCount);
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Used Minimum"), QStringLiteral("Used Average"),
            QStringLiteral("Used Qty Average"), QStringLiteral("Used Maximum"),
            QStringLiteral("New Minimum"), QStringLiteral("New Average"),
            QStringLiteral("New Qty Average"), QStringLiteral("New Maximum") }));
    // DefaultPriceKind names Used Average, the second entry; numbers outside 0 to 7 give an empty
    // name.
    EXPECT_EQ(PriceKindName(DefaultPriceKind), QStringLiteral("Used Average"));
    EXPECT_TRUE(PriceKindName(-1).isEmpty());
    EXPECT_TRUE(PriceKindName(8).isEmpty());
    EXPECT_EQ(static_cast<int>(PriceKind::NewMaximum), 7);
}

TEST(BrickLinkPriceKinds, GridColumns)
{
    EXPECT_EQ(PriceGridHeaders(),
        (QStringList { QStringLiteral("No."), QStringLiteral("PartID"), QStringLiteral("ColorID"),
            QStringLiteral("Lots"), QStringLiteral("Qty"), QStringLiteral("Min"),
            QStringLiteral("Avg"), QStringLiteral("QtyAvg"), QStringLiteral("Max") }));
    // Used kinds read column kind + 5, new kinds column kind + 1.
    const int expected[PriceKindCount] = { 5, 6, 7, 8, 5, 6, 7, 8 };
    // Kind 1 (Used Average) reads column 6, Avg, and kind 7 (New Maximum) reads column 8, Max.
    // Only kinds 0 to 3 count as used kinds.
    for (int k = 0; k < PriceKindCount; ++k) {
        EXPECT_EQ(PriceKindGridColumn(k), expected[k]) << k;
        EXPECT_EQ(PriceKindIsUsed(k), k <= 3) << k;
    }
    // Out-of-range kinds give column -1 and are not used kinds.
    EXPECT_EQ(PriceKindGridColumn(-1), -1);
    EXPECT_EQ(PriceKindGridColumn(8), -1);
    EXPECT_FALSE(PriceKindIsUsed(8));
}

TEST(BrickLinkPriceKinds, PriceAndQuantityCellsOfEachKind)
{
    const PriceRow p = Prices("3001", "5", 9);
    const char *priceOf[PriceKindCount]
        = { "umin9", "uavg9", "uqavg9", "umax9", "nmin9", "navg9", "nqavg9", "nmax9" };
    // The quantity does not follow the price column: the four used kinds all give the used
    // quantity uq9, and the four new kinds give nq9.
    for (int k = 0; k < PriceKindCount; ++k) {
        EXPECT_EQ(p.priceText(k), QString::fromLatin1(priceOf[k])) << k;
        EXPECT_EQ(p.quantityText(k), QString::fromLatin1(k <= 3 ? "uq9" : "nq9")) << k;
    }
    // Kinds outside 0 to 7 give empty text for both price and quantity.
    EXPECT_TRUE(p.priceText(8).isEmpty());
    EXPECT_TRUE(p.quantityText(-1).isEmpty());

    // "Used Average" to "New Maximum": the "Max" column of the new grid.
    EXPECT_EQ(
        p.priceText(static_cast<int>(PriceKind::NewMaximum)), p.cell(false, PriceGridColumn::Max));
    // cell(true, Avg) gives the used average, which is the same text the default kind reads.
    EXPECT_EQ(p.priceText(DefaultPriceKind), p.cell(true, PriceGridColumn::Avg));

    // PartId and ColorId read the same fields on either side, while Lots switches between ul9 and
    // nl9. No and column 9, past Max, give empty text.
    EXPECT_EQ(p.cell(true, PriceGridColumn::PartId), QStringLiteral("3001"));
    EXPECT_EQ(p.cell(false, PriceGridColumn::ColorId), QStringLiteral("5"));
    EXPECT_EQ(p.cell(true, PriceGridColumn::Lots), QStringLiteral("ul9"));
    EXPECT_EQ(p.cell(false, PriceGridColumn::Lots), QStringLiteral("nl9"));
    EXPECT_TRUE(p.cell(true, PriceGridColumn::No).isEmpty());
    EXPECT_TRUE(p.cell(true, 9).isEmpty());
}
