// The Ministeck amount and cost window: every shape and colour of the table,
// the piece pictures placed by their sizes, cells and totals in both modes.
#include "app/ministeckoverview.h"
#include "core/interfacetexts.h"
#include "core/shippeddata.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

// Builds five shapes by three colours with Unity 100. Every entry's second field is 10 times the
// shape number plus one, and the cost results below show it acting as a price. Shape 4 is marked
// as the L-shape by both Id and LShapeIndex.
BrickLibrary table()
{
    BrickLibrary library;
    library.resize(5, 3);
    library.Unity = 100;
    const int sizes[5][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 2}};
    for (int s = 0; s < 5; ++s) {
        library.shapes[s] = BrickShape{QString(), sizes[s][0], sizes[s][1], true};
        for (int c = 0; c < 3; ++c)
            library.entry(s, c) = BrickColourEntry{1, 10 * (s + 1), 0, QStringLiteral("x"), QStringLiteral("0")};
    }
    library.shapes[4].Id = QStringLiteral("L-shape");
    library.LShapeIndex = 4;
    const char *names[3] = {"White", "Black", "Red"};
    const int rgb[3][3] = {{250, 250, 250}, {10, 10, 10}, {200, 20, 20}};
    for (int c = 0; c < 3; ++c) {
        library.colours[c].Name = QString::fromLatin1(names[c]);
        library.colours[c].setRgb(rgb[c][0], rgb[c][1], rgb[c][2]);
    }
    // Shape 1 in Red is marked not offered.
    library.entry(1, 2).Available = 0;
    return library;
}

TEST(MinisteckOverview, GeometryAndTextsInBothModes)
{
    const BrickLibrary library = table();
    EntryMatrix placed;
    placed.resize(5, 3);
    placed.at(0, 0) = 7;
    placed.at(1, 0) = 42;
    placed.at(4, 0) = 305;
    placed.at(1, 2) = 9; // not offered in red: shown as "   -" and left out of the totals
    InterfaceTexts texts;
    texts.setInterface(124, QStringLiteral("L-shape"));
    texts.setInterface(233, QStringLiteral("Cost"));
    texts.setInterface(234, QStringLiteral("Amount"));

    // Each shape column is 42 wide plus 256, and each colour row is 20 high plus 130. Five shapes
    // give a width of 466 and three colours give a height of 190.
    const MinisteckOverviewModel amount = CreateMinisteckOverview(library, placed, texts, CostOverviewMode::Amount);
    EXPECT_EQ(amount.Title, QStringLiteral("Tegulor - Amount"));
    EXPECT_EQ(amount.ClientWidth, 42 * 5 + 256);
    EXPECT_EQ(amount.ClientHeight, 20 * 3 + 130);
    ASSERT_EQ(amount.Pieces.size(), 5u);
    EXPECT_EQ(amount.Pieces[2].File, QStringLiteral("ministeck/Mini1x3.png"));
    // At ten pixels a stud, the 1x3 piece is 10 by 30. Its top at 46 puts its bottom at 76.
    EXPECT_EQ(amount.Pieces[2].Rect, QRect(210 + 84 - 5, 46, 10, 30)); // bottom at 76
    EXPECT_EQ(amount.Pieces[2].Label, QStringLiteral("1 x 3"));
    EXPECT_EQ(amount.Pieces[2].LabelPosition, QPoint(284, 22));
    EXPECT_EQ(amount.Pieces[4].File, QStringLiteral("ministeck/MiniL.png"));
    EXPECT_EQ(amount.Pieces[4].Rect.topLeft(), QPoint(200 + 168, 56));
    EXPECT_EQ(amount.Pieces[4].Label, QStringLiteral("L-shape"));
    ASSERT_EQ(amount.RowHeaders.size(), 3u);
    EXPECT_EQ(amount.RowHeaders[1].Rect.topLeft(), QPoint(30, 105));
    EXPECT_EQ(amount.RowHeaders[1].Text, QStringLiteral("  Black"));
    EXPECT_EQ(amount.RowHeaders[0].TextColour, qRgb(0, 0, 0));
    // Header text is black on the light White row and white on the dark Black row.
    EXPECT_EQ(amount.RowHeaders[1].TextColour, qRgb(255, 255, 255));
    ASSERT_EQ(amount.Cells.size(), 15u);
    // Cells are ordered by colour and then shape, at index colour*5 + shape. For example,
    // Cells[11] is Red 1x2, and cell x is 200 + 42*shape.
    EXPECT_EQ(amount.Cells[0].Text, QStringLiteral("  7"));
    EXPECT_EQ(amount.Cells[1].Text, QStringLiteral(" 42"));
    EXPECT_EQ(amount.Cells[1].Position, QPoint(242, 87));
    EXPECT_EQ(amount.Cells[4].Text, QStringLiteral("305"));
    EXPECT_EQ(amount.Cells[5].Text, QStringLiteral("   -")); // nothing laid
    EXPECT_EQ(amount.Cells[11].Text, QStringLiteral("   -")); // not offered
    // The White total is 7 + 42 + 305 = 354. Red stays 0 because its 9 pieces are in a shape it
    // does not offer.
    EXPECT_EQ(amount.ColourTotals[0].Text, QStringLiteral("354"));
    EXPECT_EQ(amount.ColourTotals[0].Position, QPoint(200 + 210, 87));
    EXPECT_EQ(amount.ColourTotals[2].Text, QStringLiteral("  0"));
    EXPECT_EQ(amount.ShapeTotals[1].Text, QStringLiteral(" 42"));
    EXPECT_EQ(amount.ShapeTotals[1].Position, QPoint(242, 157));

    const MinisteckOverviewModel cost = CreateMinisteckOverview(library, placed, texts, CostOverviewMode::Cost);
    EXPECT_EQ(cost.Title, QStringLiteral("Tegulor - Cost"));
    // Each cost is count times price divided by Unity, shown with two decimals. The White total is
    // 0.70 + 8.40 (42 x 20 / 100) + 152.50 = 161.60.
    EXPECT_EQ(cost.Cells[0].Text, QStringLiteral("0.70"));  // 7 x 10 / 100
    EXPECT_EQ(cost.Cells[4].Text, QStringLiteral("152.50")); // 305 x 50 / 100
    EXPECT_EQ(cost.ColourTotals[0].Text, QStringLiteral("161.60"));
    EXPECT_EQ(cost.ShapeTotals[4].Text, QStringLiteral("152.50"));
}

TEST(MinisteckOverview, ShippedPiecePicturesMatchTheirPlaces)
{
    // The shipped table's pieces all have their pictures, ten pixels a stud.
    const BrickLibrary library = table();
    EntryMatrix placed;
    placed.resize(5, 3);
    // With nothing placed and empty texts, all five piece pictures are still listed. Each shipped
    // image's pixel size must equal its rect.
    const MinisteckOverviewModel m = CreateMinisteckOverview(library, placed, InterfaceTexts{}, CostOverviewMode::Amount);
    for (const MinisteckPiecePicture &piece : m.Pieces) {
        QImageReader reader(ShippedFile(piece.File));
        EXPECT_EQ(reader.size(), piece.Rect.size()) << piece.File.toStdString();
    }
}

} // namespace
