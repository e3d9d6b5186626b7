// The sample BrickLink data shipped in data/catalogue: read by the program's
// own reader, complete and consistent with itself.
#include "bricklink/bricklinkindex.h"
#include "bricklink/bricklinkreader.h"
#include "core/shippeddata.h"
#include "support/testhome.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

// Every test in this file reads from this one folder, which comes from ShippedFile. The
// file-layout test joins each BrickLink file name onto it with a '/'.
QString CatalogueFolder()
{
    return ShippedFile(QStringLiteral("catalogue"));
}

// Gives the shipped data to the tests that do not need the read report.
const BrickLinkData &Shipped()
{
    // The function-local static is read once, on the first call, and kept for the rest of the
    // process, so later tests in this file reuse the same parse. AllFourFilesRead reads the folder
    // again because it needs the report.
    static const BrickLinkData data = ReadBrickLinkData(CatalogueFolder());
    return data;
}

// Holds one expected catalogue row: its part id, its category text and its footprint in studs. The
// height and the description are checked apart from this, in the test itself.
struct Known {
    const char *id;
    const char *category;
    int width;
    int length;
};

// Every part of the sample catalogue, in file order.
const Known kParts[] = {
    { "3005", "Brick", 1, 1 },
    { "3004", "Brick", 1, 2 },
    { "3622", "Brick", 1, 3 },
    { "3010", "Brick", 1, 4 },
    { "3009", "Brick", 1, 6 },
    { "3008", "Brick", 1, 8 },
    { "3003", "Brick", 2, 2 },
    { "3002", "Brick", 2, 3 },
    { "3001", "Brick", 2, 4 },
    { "2456", "Brick", 2, 6 },
    { "3007", "Brick", 2, 8 },
    { "3024", "Plate", 1, 1 },
    { "3023", "Plate", 1, 2 },
    { "3623", "Plate", 1, 3 },
    { "3710", "Plate", 1, 4 },
    { "3666", "Plate", 1, 6 },
    { "3460", "Plate", 1, 8 },
    { "3022", "Plate", 2, 2 },
    { "3021", "Plate", 2, 3 },
    { "3020", "Plate", 2, 4 },
    { "3795", "Plate", 2, 6 },
    { "3034", "Plate", 2, 8 },
    { "3070b", "Tile", 1, 1 },
    { "3069b", "Tile", 1, 2 },
    { "3068b", "Tile", 2, 2 },
    { "4073", "Plate, Round", 1, 1 },
    { "3437", "Duplo", 2, 2 },
    { "3011", "Duplo", 2, 4 },
};

} // namespace

// Only a read that is given a report says whether each of the four files was read. The counts then
// tie the catalogue to kParts and the price rows to the part-colour rows.
TEST(ShippedCatalogue, AllFourFilesRead)
{
    BrickLinkReadReport report;
    const BrickLinkData data = ReadBrickLinkData(CatalogueFolder(), &report);
    EXPECT_EQ(report.catalogue, BrickLinkFileStatus::Read);
    EXPECT_EQ(report.colours, BrickLinkFileStatus::Read);
    EXPECT_EQ(report.parts, BrickLinkFileStatus::Read);
    EXPECT_EQ(report.prices, BrickLinkFileStatus::Read);
    // kParts has 28 entries: 11 bricks, 11 plates, 3 tiles, 1 round plate and 2 Duplo. The
    // catalogue must have exactly that many rows.
    EXPECT_EQ(data.catalogue.size(), std::size(kParts));
    // The colour table needs at least 40 entries. The named colours checked in the Colours test
    // are only 20 of them.
    EXPECT_GE(data.colours.size(), 40u);
    EXPECT_GT(data.parts.size(), 0u);
    // The sizes must match because price row r belongs to part-colour record r, as
    // PartColourRowsAndPriceRowsAgree checks row by row.
    EXPECT_EQ(data.parts.size(), data.prices.size());
}

TEST(ShippedCatalogue, PartsWithTheirCategoriesAndSizes)
{
    const BrickLinkData &d = Shipped();
    // This is ASSERT and not EXPECT so that a short catalogue stops the test before the loop
    // indexes past its end.
    ASSERT_EQ(d.catalogue.size(), std::size(kParts));
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        const CatalogueRecord &r = d.catalogue[i];
        EXPECT_EQ(r.PartId, QString::fromLatin1(kParts[i].id)) << i;
        EXPECT_EQ(r.Category, QString::fromLatin1(kParts[i].category)) << kParts[i].id;
        EXPECT_EQ(r.Width, kParts[i].width) << kParts[i].id;
        EXPECT_EQ(r.Length, kParts[i].length) << kParts[i].id;
        EXPECT_GT(r.Height, 0.0) << kParts[i].id;
        EXPECT_FALSE(r.Description.isEmpty()) << kParts[i].id;
        // Every id must map back to its own position. If an id appeared twice, at least one of its
        // rows would get the other row's index, so this also checks that ids are unique.
        EXPECT_EQ(d.catalogueIndexOf(r.PartId), static_cast<int>(i)) << "IDs are unique";
    }
    // Heights are given in brick units: a brick is 1.0, a plate is a third and a Duplo brick is
    // 2.0.
    const CatalogueRecord *brick = d.findPart(QStringLiteral("3001"));
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->Description, QStringLiteral("Brick 2 x 4"));
    EXPECT_DOUBLE_EQ(brick->Height, 1.0);
    const CatalogueRecord *plate = d.findPart(QStringLiteral("3024"));
    ASSERT_NE(plate, nullptr);
    // A third has no exact double value, so this compares within a tolerance rather than with
    // EXPECT_DOUBLE_EQ.
    EXPECT_NEAR(plate->Height, 1.0 / 3.0, 0.001);
    const CatalogueRecord *duplo = d.findPart(QStringLiteral("3437"));
    ASSERT_NE(duplo, nullptr);
    EXPECT_EQ(duplo->Description, QStringLiteral("Duplo, Brick 2 x 2"));
    EXPECT_DOUBLE_EQ(duplo->Height, 2.0);
}

// countCatalogued is asked, for each catalogued part, whether it counts as the given kind. Summing
// over all ids gives how many parts of each kind the tables can use.
TEST(ShippedCatalogue, KindCountsForDuploAndPlateTables)
{
    const BrickLinkData &d = Shipped();
    int duplo = 0;
    int plates = 0;
    for (const CatalogueRecord &r : d.catalogue) {
        // Each call adds 1 or 0 for this part id. The totals of 2 and 11 match the Duplo and Plate
        // categories of kParts exactly; the Tile and "Plate, Round" rows are left out.
        duplo += d.countCatalogued(QStringLiteral("Duplo"), r.PartId);
        plates += d.countCatalogued(QStringLiteral("Plate"), r.PartId);
    }
    EXPECT_EQ(duplo, 2);
    EXPECT_EQ(plates, 11);
    for (const char *id :
        { "3024", "3023", "3623", "3710", "3666", "3460", "3022", "3021", "3020", "3795", "3034" })
        EXPECT_EQ(d.countCatalogued(QStringLiteral("Plate"), QString::fromLatin1(id)), 1) << id;
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Duplo"), QStringLiteral("3437")), 1);
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Duplo"), QStringLiteral("3011")), 1);
    // The round plate and the tiles are not plates for telling the kind.
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Plate"), QStringLiteral("4073")), 0);
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Plate"), QStringLiteral("3070b")), 0);
    // 3003 is a normal 2 x 2 brick, so it does not count as Duplo even though the Duplo part 3437
    // has the same footprint.
    EXPECT_EQ(d.countCatalogued(QStringLiteral("Duplo"), QStringLiteral("3003")), 0);
}

// findBySize ignores orientation: (2,1) and (1,2) both give 3004. Where a brick and a plate share
// a footprint, for example 3005 and 3024 at 1 x 1, the expected id is the one earlier in kParts.
TEST(ShippedCatalogue, ShapesAreNamedByTheFirstPartOfTheirSize)
{
    const BrickLinkData &d = Shipped();
    auto idOf = [&](int w, int h) {
        const CatalogueRecord *r = d.findBySize(w, h);
        // A missing size gives a null pointer, which becomes an empty string so that the EXPECT_EQ
        // lines compare strings and never dereference null.
        return r ? r->PartId : QString();
    };
    EXPECT_EQ(idOf(1, 1), QStringLiteral("3005"));
    EXPECT_EQ(idOf(2, 1), QStringLiteral("3004"));
    EXPECT_EQ(idOf(1, 2), QStringLiteral("3004"));
    EXPECT_EQ(idOf(2, 4), QStringLiteral("3001"));
    EXPECT_EQ(idOf(4, 2), QStringLiteral("3001"));
    EXPECT_EQ(idOf(3, 2), QStringLiteral("3002"));
    EXPECT_EQ(idOf(8, 2), QStringLiteral("3007"));
    EXPECT_EQ(idOf(1, 8), QStringLiteral("3008"));
    // No part is 3 x 3 or 1 x 10, so both lookups come back empty.
    EXPECT_TRUE(idOf(3, 3).isEmpty());
    EXPECT_TRUE(idOf(1, 10).isEmpty());
}

TEST(ShippedCatalogue, Colours)
{
    const BrickLinkData &d = Shipped();
    // Holds the colour numbers seen so far, so a repeated number fails the test on its second
    // appearance.
    QSet<int> numbers;
    for (const BrickLinkColour &c : d.colours) {
        EXPECT_GT(c.Number, 0);
        EXPECT_FALSE(numbers.contains(c.Number)) << "duplicate colour " << c.Number;
        numbers.insert(c.Number);
        EXPECT_FALSE(c.Name.isEmpty()) << c.Number;
        // The hex text and the three channels describe the same colour.
        ASSERT_EQ(c.Hex.size(), 6) << c.Number;
        bool ok = false;
        const uint rgb = c.Hex.toUInt(&ok, 16);
        ASSERT_TRUE(ok) << c.Number;
        // The hex text must already be upper case.
        EXPECT_EQ(c.Hex, c.Hex.toUpper()) << c.Number;
        EXPECT_EQ(c.Red, int((rgb >> 16) & 0xFF)) << c.Number;
        EXPECT_EQ(c.Green, int((rgb >> 8) & 0xFF)) << c.Number;
        EXPECT_EQ(c.Blue, int(rgb & 0xFF)) << c.Number;
    }

    struct Expect {
        int number;
        const char *name;
        int r, g, b;
    };
    // The colours of the built-in emergency table use the same values.
    const Expect known[] = {
        { 1, "White", 255, 255, 255 },
        { 9, "Light Gray", 156, 156, 156 },
        { 85, "Dark Bluish Gray", 89, 93, 96 },
        { 11, "Black", 33, 33, 33 },
        { 5, "Red", 179, 0, 6 },
        { 8, "Brown", 83, 33, 21 },
        { 2, "Tan", 222, 198, 156 },
        { 4, "Orange", 255, 126, 20 },
        { 3, "Yellow", 247, 209, 23 },
        { 34, "Lime", 166, 202, 85 },
        { 6, "Green", 0, 100, 46 },
        { 7, "Blue", 0, 87, 166 },
        { 42, "Medium Blue", 97, 175, 255 },
        { 89, "Dark Purple", 95, 38, 131 },
        { 71, "Magenta", 181, 41, 82 },
        { 104, "Bright Pink", 255, 187, 255 },
        { 86, "Light Bluish Gray", 175, 181, 199 },
        { 88, "Reddish Brown", 137, 53, 29 },
        { 10, "Dark Gray", 107, 90, 90 },
        { 69, "Dark Tan", 144, 116, 80 },
    };
    // Each listed colour must exist under its number, with the same name and the same three
    // channels as in the table above.
    for (const Expect &e : known) {
        const BrickLinkColour *c = d.findColour(e.number);
        ASSERT_NE(c, nullptr) << e.number;
        EXPECT_EQ(c->Name, QString::fromLatin1(e.name));
        EXPECT_EQ(c->Red, e.r) << e.name;
        EXPECT_EQ(c->Green, e.g) << e.name;
        EXPECT_EQ(c->Blue, e.b) << e.name;
    }
}

TEST(ShippedCatalogue, PartColourRowsAndPriceRowsAgree)
{
    const BrickLinkData &d = Shipped();
    // The index gives the catalogue, colour and price-row lookups used for the cross-checks below.
    const BrickLinkIndex index(d);
    ASSERT_EQ(d.parts.size(), d.prices.size());
    QSet<QString> pairs;
    QSet<QString> partsWithRows;
    // The loop walks both lists in step, pairing record r of the parts with row r of the prices.
    for (std::size_t r = 0; r < d.parts.size(); ++r) {
        const PartColourRecord &part = d.parts[r];
        const PriceRow &price = d.prices[r];
        // Row r of the prices belongs to part-colour record r.
        EXPECT_EQ(price.PartId, part.PartId) << r;
        // The price row stores its colour as text, so it is compared with the decimal form of the
        // part's colour number, for example 11 becomes "11".
        EXPECT_EQ(price.Color, QString::number(part.ColourNumber)) << r;
        EXPECT_GE(index.catalogueIndexOf(part.PartId), 0) << part.PartId.toStdString();
        EXPECT_GE(index.colourIndexOf(part.ColourNumber), 0) << part.ColourNumber;
        // The key joins the part and the colour, for example "3001/11". Seeing the same key twice
        // means two rows for one part in one colour.
        const QString key = part.PartId + QLatin1Char('/') + QString::number(part.ColourNumber);
        EXPECT_FALSE(pairs.contains(key)) << key.toStdString();
        pairs.insert(key);
        partsWithRows.insert(part.PartId);
        // Every part-colour record must be offered at least once.
        EXPECT_GT(part.Offered, 0) << r;

        // Quantities are whole numbers and every price is a positive decimal,
        // so every cell of the data window is filled for every price kind.
        for (int k = 0; k < PriceKindCount; ++k) {
            // Each price kind has a quantity text and a price text. Both must parse, and the price
            // must be above zero.
            EXPECT_TRUE(ParseBrickLinkWholeNumber(price.quantityText(k))) << r << " kind " << k;
            const auto value = ParseBrickLinkDecimal(price.priceText(k));
            ASSERT_TRUE(value) << r << " kind " << k;
            EXPECT_GT(*value, 0.0) << r << " kind " << k;
        }
        // The used and the new price ranges must each be ordered min <= avg <= max.
        const double usedMin = *ParseBrickLinkDecimal(price.UsedMin);
        const double usedAvg = *ParseBrickLinkDecimal(price.UsedAvg);
        const double usedMax = *ParseBrickLinkDecimal(price.UsedMax);
        EXPECT_LE(usedMin, usedAvg) << r;
        EXPECT_LE(usedAvg, usedMax) << r;
        const double newMin = *ParseBrickLinkDecimal(price.NewMin);
        const double newAvg = *ParseBrickLinkDecimal(price.NewAvg);
        const double newMax = *ParseBrickLinkDecimal(price.NewMax);
        EXPECT_LE(newMin, newAvg) << r;
        EXPECT_LE(newAvg, newMax) << r;
        // Offered is the sum of the used lots and the new lots. For example, 3 used and 2 new must
        // give 5.
        EXPECT_EQ(part.Offered,
            *ParseBrickLinkWholeNumber(price.UsedLots) + *ParseBrickLinkWholeNumber(price.NewLots))
            << r;
    }
    // Every catalogue part is offered in some colours.
    for (const CatalogueRecord &c : d.catalogue)
        EXPECT_TRUE(partsWithRows.contains(c.PartId)) << c.PartId.toStdString();

    // The five bricks of the emergency table come in all its sixteen colours.
    for (const char *id : { "3001", "3002", "3003", "3004", "3005" }) {
        // These sixteen colour numbers are the emergency table's colours. Each of the five bricks
        // needs a price row in every one of them.
        for (int colour : { 1, 9, 85, 11, 5, 8, 2, 4, 3, 34, 6, 7, 42, 89, 71, 104 }) {
            EXPECT_GE(index.priceRowIndexOf(QString::fromLatin1(id), colour), 0)
                << id << " in " << colour;
        }
    }
    // Square and round 1 x 1 plates share their colours (two-plate combinations).
    for (const PartColourRecord &p : d.parts) {
        // For each colour that 3024 comes in, 4073 must also have a price row, so that any
        // square-and-round pair can be priced.
        if (p.PartId == QStringLiteral("3024")) {
            EXPECT_GE(index.priceRowIndexOf(QStringLiteral("4073"), p.ColourNumber), 0)
                << p.ColourNumber;
        }
    }
}

// Checks every one of the four files: an XML declaration, no tab characters, and even indentation
// outside comments.
TEST(ShippedCatalogue, FilesAreUtf8WithTwoSpaceIndentAndSayTheyAreSamples)
{
    for (const char *name : { BrickLinkFileName::Catalogue, BrickLinkFileName::Colours,
             BrickLinkFileName::Parts, BrickLinkFileName::Prices }) {
        const QByteArray bytes
            = tegulor::test::ReadAll(CatalogueFolder() + QLatin1Char('/') + QLatin1String(name));
        // An empty result means the file is missing or empty. This is ASSERT so that the byte
        // checks below never run on nothing.
        ASSERT_FALSE(bytes.isEmpty()) << name;
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << name;
        EXPECT_FALSE(bytes.contains('\t')) << name;
        // Lines from one that starts with "<!--" through one that contains "-->" are exempt from
        // the indent rule. The start is tested before the indent check and the end after it, so
        // both boundary lines are skipped, and so is a comment that opens and closes on one line.
        bool inComment = false;
        for (const QByteArray &line : bytes.split('\n')) {
            if (line.trimmed().startsWith("<!--"))
                inComment = true;
            if (!inComment) {
                int indent = 0;
                // Counts the leading spaces of the line. An odd count means it is not a two-space
                // indent.
                while (indent < line.size() && line.at(indent) == ' ')
                    ++indent;
                EXPECT_EQ(indent % 2, 0) << name << ": " << line.toStdString();
            }
            if (line.contains("-->"))
                inComment = false;
        }
        // Only the parts and the prices files must state that their numbers are "not market data".
        if (QByteArray(name) == BrickLinkFileName::Parts
            || QByteArray(name) == BrickLinkFileName::Prices) {
            EXPECT_TRUE(bytes.contains("not market data")) << name;
        }
    }
}
