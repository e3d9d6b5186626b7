// The data entry (four files, one warning for damaged ones) and the matrix
// of the data window built from the part-colour records.
#include "bricklink/bricklinkcatalogue.h"
#include "bricklink/bricklinkmatrix.h"
#include "bricklinkfixture.h"
#include "core/recordingdialogs.h"
#include "support/testhome.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Turns a part id into the column index the matrix uses, by looking it up in the loaded catalogue,
// so the checks below can name parts instead of positions.
int Column(const BrickLinkData &d, const char *part)
{
    return d.catalogueIndexOf(QString::fromLatin1(part));
}

// Turns a colour number into the row index the matrix uses, through the data's own colour lookup.
int Row(const BrickLinkData &d, int number)
{
    return d.colourIndexOf(number);
}

} // namespace

TEST(BrickLinkCatalogue, DamagedFilesAreNamedInOneWarningAndMissingOnesAreQuiet)
{
    QTemporaryDir dir;
    // The untouched fixture is loaded first. Every file is read, there is no message at all and
    // there are nine part records, so the single warning later can only come from the three
    // changes made below.
    ASSERT_TRUE(WriteFixtureFolder(dir.path()));
    {
        RecordingDialogs dialogs;
        const BrickLinkLoadResult ok = LoadBrickLinkCatalogue(dir.path(), dialogs);
        EXPECT_TRUE(ok.report.allRead());
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(ok.data.parts.size(), 9u);
    }
    // The colours file is cut off inside a record, the prices file is emptied and the parts file
    // is removed. This gives three different statuses: damaged, no root and missing.
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("Bricklink_Colours.xml")), "<colours><color ID=\"1\">"));
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("Bricklink_Prices.xml")), ""));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Bricklink_Parts.xml"))));
    RecordingDialogs dialogs;
    const BrickLinkLoadResult bad = LoadBrickLinkCatalogue(dir.path(), dialogs);
    // Both damaged files share one warning rather than one dialog each. The catalogue file is not
    // touched, so its four records still load.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Warning);
    const QString text = dialogs.messages[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("Bricklink_Colours.xml: damaged"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("Bricklink_Prices.xml: no root element"))) << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("Parts"))) << "a missing file is not damage";
    EXPECT_TRUE(bad.data.colours.empty());
    EXPECT_EQ(bad.data.catalogue.size(), 4u);
}

TEST(BrickLinkMatrix, RecordsFillTheirCellsAndUnknownOnesAreSkipped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFixtureFolder(dir.path()));
    const BrickLinkData d = LoadBrickLinkCatalogue(dir.path()).data;
    // The matrix gets one column per catalogue part and one row per colour. Records whose part or
    // colour is in neither list are counted as skipped, not placed.
    const BrickLinkMatrix m(d);
    EXPECT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.skippedRecords(), 2); // 4242 and colour 77
    // A cell can exist with an empty quantity, as 3001 in colour 23 shows below, so hasCell and
    // quantity answer different questions.
    EXPECT_EQ(m.cellCount(), 7);
    // Zero here means each price row sat at the same position as its part record in this fixture.
    EXPECT_EQ(m.relocatedPriceRows(), 0);
    EXPECT_EQ(m.price(Column(d, "3001"), Row(d, 1)), QStringLiteral("0.1305"));
    EXPECT_EQ(m.quantity(Column(d, "3001"), Row(d, 1)), QStringLiteral("100"));
    EXPECT_TRUE(m.hasCell(Column(d, "3001"), Row(d, 23)));
    EXPECT_EQ(m.quantity(Column(d, "3001"), Row(d, 23)), QString());
    // 3003 in colour 5 has no record, so hasCell is false and price reads an empty string.
    EXPECT_FALSE(m.hasCell(Column(d, "3003"), Row(d, 5)));
    EXPECT_EQ(m.price(Column(d, "3003"), Row(d, 5)), QString());
    // Out-of-range cells are empty, never another record's.
    EXPECT_EQ(m.price(-1, 0), QString());
    EXPECT_EQ(m.price(99, 0), QString());

    // "O" marks: Pink has no quantity in any part; every part has one.
    EXPECT_FALSE(m.rowHasQuantity(Row(d, 23)));
    // Row 1 has a quantity in at least one part, unlike row 23. columnHasQuantity makes the same
    // test along a column.
    EXPECT_TRUE(m.rowHasQuantity(Row(d, 1)));
    EXPECT_TRUE(m.columnHasQuantity(Column(d, "3024")));
}

TEST(BrickLinkMatrix, PriceKindNewMaximumReadsTheNewMaximum)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFixtureFolder(dir.path()));
    const BrickLinkData d = LoadBrickLinkCatalogue(dir.path()).data;
    // The kind given at construction decides which price and quantity pair the cells report.
    // DefaultPriceKind names itself Used Average.
    BrickLinkMatrix m(d, DefaultPriceKind);
    EXPECT_EQ(PriceKindName(m.priceKind()), QStringLiteral("Used Average"));
    // setPriceKind takes a plain int, hence the cast. After the switch the same cell reports the
    // new-maximum price and its own quantity, 50 instead of 100.
    m.setPriceKind(static_cast<int>(PriceKind::NewMaximum));
    EXPECT_EQ(m.price(Column(d, "3001"), Row(d, 1)), QStringLiteral("1.1682"));
    EXPECT_EQ(m.quantity(Column(d, "3001"), Row(d, 1)), QStringLiteral("50"));
    m.setPriceKind(42); // ignored
    // An out-of-range kind leaves the previous kind in place; it does not fall back to the
    // default.
    EXPECT_EQ(m.priceKind(), static_cast<int>(PriceKind::NewMaximum));
}

TEST(BrickLinkMatrix, PriceFileOutOfStepIsMatchedByPartAndColour)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFixtureFolder(dir.path()));
    // The price file lists 3003/1 before 3001/11 and lacks 3003/11 entirely:
    // position r no longer belongs to record r.
    std::vector<FixturePrice> rows = FixturePriceRows();
    // The erase runs after the swap, so index 3 refers to the reordered list.
    std::swap(rows[1], rows[2]);
    rows.erase(rows.begin() + 3);
    ASSERT_TRUE(WriteAll(dir.filePath(QStringLiteral("Bricklink_Prices.xml")), FixturePricesXml(rows)));
    const BrickLinkData d = LoadBrickLinkCatalogue(dir.path()).data;
    const BrickLinkMatrix m(d);
    // Each cell still gets the price of the row with its own part and colour, so prices are
    // matched by key and not by position in the file.
    EXPECT_EQ(m.price(Column(d, "3001"), Row(d, 11)), QStringLiteral("0.1286"));
    EXPECT_EQ(m.price(Column(d, "3003"), Row(d, 1)), QStringLiteral("0.0745"));
    EXPECT_EQ(m.price(Column(d, "3003"), Row(d, 11)), QString()) << "no part shows another's price";
    // At least two rows were found away from their position. The dropped row leaves at least one
    // record without a price, and that cell stays empty.
    EXPECT_GE(m.relocatedPriceRows(), 2);
    EXPECT_GE(m.unpricedRecords(), 1);
}
