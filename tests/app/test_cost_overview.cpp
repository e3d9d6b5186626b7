// The estimated cost label, the currency code and the overview model.
#include "core/interfacetexts.h"
#include "core/options.h"
#include "app/costlabel.h"
#include "engine/parts/partslist.h"
#include "app/costoverview.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <gtest/gtest.h>

using namespace tegulor;

namespace {

// Builds a library and mosaic state in which nothing is placed until place is called.
struct CostFixture {
    BrickLibrary library;
    MosaicState state;
    InterfaceTexts texts;

    // Each shape is 1 × (s + 1) with the id "30" followed by s, so shape 1 is "301"; each colour
    // is named "Colour c" and starts out unused.
    CostFixture(int shapes, int colours)
    {
        library.resize(shapes, colours);
        library.Unity = 100;
        library.LargestSide = 4;
        for (int s = 0; s < shapes; ++s) {
            library.shapes[s].Width = 1;
            library.shapes[s].Height = s + 1;
            library.shapes[s].Id = QStringLiteral("30%1").arg(s);
        }
        for (int c = 0; c < colours; ++c) {
            library.colours[c].setRgb(20 * c, 200, 10);
            library.colours[c].Name = QStringLiteral("Colour %1").arg(c);
        }
        state.PlacedCount.resize(shapes, colours);
        state.ShapeUsed.assign(shapes, 0);
        state.ColourUsed.assign(colours, 0);
        texts.setInterface(231, QStringLiteral("Cost"));
        texts.setInterface(232, QStringLiteral("Amount"));
    }
    // Marks the entry as offered at the given cost, sets its count and flags both its shape and
    // its colour as used, so the model shows that row and column.
    void place(int s, int c, int count, int cost = 10)
    {
        library.entry(s, c).Available = 1;
        library.entry(s, c).Cost = cost;
        state.PlacedCount.at(s, c) = count;
        state.ShapeUsed[s] = 1;
        state.ColourUsed[c] = 1;
    }
    // The main window height and the guides flag go straight to CreateLegoCostForm.
    CostOverviewModel build(CostOverviewMode mode, int mainHeight = 1000, bool guides = false) const
    {
        // The fixture sets counts directly: the list reads them as a wall's.
        const PartsList parts = PartsList::fromPlacement(state, library, PartsCounting::WallCourses);
        return CreateLegoCostForm(library, parts, texts, mode, mainHeight, guides);
    }
};

} // namespace

// With Unity 100, 12345 shows as 123 and 500 as a padded "  5"; with Unity 0 the value is shown
// undivided, so 7 stays 7. The Ministeck form takes a decimal and keeps two places.
TEST(EstimatedCost, BothFormatsAndTheCurrency)
{
    InterfaceTexts texts;
    texts.setInterface(129, QStringLiteral("Est. cost"));
    EXPECT_EQ(EstimatedCostText(texts, 12345, 100, QStringLiteral("EUR")), QStringLiteral("Est. cost: 123 EUR"));
    EXPECT_EQ(EstimatedCostText(texts, 500, 100, QStringLiteral("USD")), QStringLiteral("Est. cost:   5 USD"));
    EXPECT_EQ(EstimatedCostText(texts, 7, 0, QStringLiteral("USD")), QStringLiteral("Est. cost:   7 USD"));
    EXPECT_EQ(EstimatedMinisteckCostText(texts, 3.5, QStringLiteral("GBP")), QStringLiteral("Est. cost: 3.50 GBP"));

    // Each entry begins with the three-letter code that the selection keeps.
    const QStringList entries = {QStringLiteral("EUR - Euro"), QStringLiteral("USD - US Dollar"),
                                 QStringLiteral("TOP - Tongan Pa'anga")};
    Options options;
    EXPECT_EQ(options.CurrencyCode, QStringLiteral("EUR"));
    // Index 2 selects the code TOP and stores the index; index 3 is past the end, so the call
    // fails and the code stays TOP.
    ASSERT_TRUE(SelectCurrency(options, 2, entries));
    EXPECT_EQ(options.CurBox, 2);
    EXPECT_TRUE(EstimatedCostText(texts, 100, 100, options.CurrencyCode).endsWith(QStringLiteral("TOP")));
    EXPECT_FALSE(SelectCurrency(options, 3, entries));
    EXPECT_EQ(options.CurrencyCode, QStringLiteral("TOP"));
}

TEST(CostOverview, NumberFormats)
{
    // Amounts are right-aligned to three characters.
    EXPECT_EQ(OverviewAmountText(7), QStringLiteral("  7"));
    EXPECT_EQ(OverviewAmountText(9), QStringLiteral("  9"));
    EXPECT_EQ(OverviewAmountText(10), QStringLiteral(" 10"));
    EXPECT_EQ(OverviewAmountText(42), QStringLiteral(" 42"));
    EXPECT_EQ(OverviewAmountText(305), QStringLiteral("305"));
    // Blanks chosen before rounding.
    EXPECT_EQ(OverviewTotalText(9.6), QStringLiteral("  10"));
    // The padding is chosen from the unrounded value: 99.7 is below 100 and so gets one blank,
    // then rounds to 100, giving four characters; an exact 100 gets none.
    EXPECT_EQ(OverviewTotalText(99.7), QStringLiteral(" 100"));
    EXPECT_EQ(OverviewTotalText(100), QStringLiteral("100"));
    EXPECT_EQ(OverviewTotalText(42.5), QStringLiteral(" 42")); // halves to even
}

TEST(CostOverview, OneShapeOneColour)
{
    // Only shape 1 in colour 0 is placed, with a count of 7.
    CostFixture f(2, 2);
    f.place(1, 0, 7);
    const CostOverviewModel m = f.build(CostOverviewMode::Amount);
    // The title is "Tegulor - " followed by interface text 232.
    EXPECT_EQ(m.Title, QStringLiteral("Tegulor - Amount"));
    EXPECT_EQ(m.ClientWidth, 296);
    ASSERT_EQ(m.Cells.size(), 1u);
    EXPECT_EQ(m.Cells[0].Text, QStringLiteral("  7"));
    // The single cell sits at x 200, the colour-total column at 240, the shape-totals row at y 48,
    // and the header shows 1 x 2 with id 301.
    EXPECT_EQ(m.Cells[0].Position, QPoint(200, 18));
    ASSERT_EQ(m.ColourTotals.size(), 1u);
    EXPECT_EQ(m.ColourTotals[0].Text, QStringLiteral("  7"));
    EXPECT_EQ(m.ColourTotals[0].Position, QPoint(240, 18));
    ASSERT_EQ(m.ShapeTotals.size(), 1u);
    EXPECT_EQ(m.ShapeTotals[0].Position, QPoint(200, 48));
    EXPECT_EQ(m.TotalsLabelPosition, QPoint(30, 48));
    EXPECT_EQ(m.TotalsLabel, QStringLiteral("Totals per brick"));
    ASSERT_EQ(m.ColumnHeaders.size(), 2u);
    EXPECT_EQ(m.ColumnHeaders[0].Text, QStringLiteral("1 x 2 - 301"));
    // Column headers are 15 wide and 84 tall, starting at y 16.
    EXPECT_EQ(m.ColumnHeaders[0].Rect, QRect(200, 16, 15, 84));
    EXPECT_EQ(m.ColumnHeaders[1].Text, QStringLiteral("Totals/colour"));
    EXPECT_EQ(m.ColumnHeaders[1].Rect, QRect(240, 16, 15, 84));
    EXPECT_TRUE(m.GuideBands.empty());
}

TEST(CostOverview, CellsTotalsAndBlanksInBothModes)
{
    // LShapeIndex 2 turns shape 2's header into "2 x 2 L"; colour 2 is made light to test the
    // black row text.
    CostFixture f(3, 3);
    f.library.LShapeIndex = 2;
    f.library.colours[2].setRgb(240, 240, 200);
    f.place(0, 0, 12, 15);
    f.place(1, 0, 305, 10);
    f.place(0, 2, 42, 2);
    f.place(2, 2, 1, 1);
    // Shape 1 in colour 2 is counted but not offered, so its cell shows a blank and its 3 bricks
    // are left out of every total.
    f.library.entry(1, 2).Available = 0; // placed but not offered: shown as a blank
    f.state.PlacedCount.at(1, 2) = 3;

    const CostOverviewModel amount = f.build(CostOverviewMode::Amount);
    // Colour 1 is never placed and gets no row; cells run colour by colour, then shape by shape.
    ASSERT_EQ(amount.Colours, (std::vector<int>{0, 2}));
    ASSERT_EQ(amount.Shapes, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(amount.ColumnHeaders[2].Text, QStringLiteral("2 x 2 L"));
    QStringList cells;
    for (const auto &c : amount.Cells)
        cells << c.Text;
    EXPECT_EQ(cells, QStringList({QStringLiteral(" 12"), QStringLiteral("305"), QStringLiteral("   -"),
                                  QStringLiteral(" 42"), QStringLiteral("   -"), QStringLiteral("  1")}));
    // The fifth cell is shape 1 in colour 2, at x 240 and y 38: columns are 20 apart from 200,
    // rows 20 apart from 18.
    EXPECT_EQ(amount.Cells[4].Position, QPoint(240, 38));
    // The colour totals are 12 + 305 = 317 and 42 + 1 = 43, and the shape 0 total is 12 + 42 = 54.
    EXPECT_EQ(amount.ColourTotals[0].Text, QStringLiteral("317"));
    EXPECT_EQ(amount.ColourTotals[1].Text, QStringLiteral(" 43"));
    EXPECT_EQ(amount.ShapeTotals[0].Text, QStringLiteral(" 54"));
    EXPECT_EQ(amount.ShapeTotals[1].Text, QStringLiteral("305"));
    EXPECT_EQ(amount.ShapeTotals[2].Text, QStringLiteral("  1"));

    // Row headers: colour as background, black text on light colours.
    ASSERT_EQ(amount.RowHeaders.size(), 2u);
    EXPECT_EQ(amount.RowHeaders[0].Text, QStringLiteral("  Colour 0"));
    EXPECT_EQ(amount.RowHeaders[0].Rect, QRect(30, 16, 140, 16));
    EXPECT_EQ(amount.RowHeaders[0].Background, qRgb(0, 200, 10));
    // White text on the dark green and black on the light (240, 240, 200).
    EXPECT_EQ(amount.RowHeaders[0].TextColour, qRgb(255, 255, 255)); // lightness 0.41
    EXPECT_EQ(amount.RowHeaders[1].Rect, QRect(30, 36, 140, 16));
    EXPECT_EQ(amount.RowHeaders[1].TextColour, qRgb(0, 0, 0));

    // Cost mode, Unity 100: 12 parts at 15 cost 1.80; 305 at 10 cost 30.50;
    // colour 0 totals 32.30 -> " 32"; 42 at 2 = 0.84 and 1 at 1 = 0.01 give 0.85.
    const CostOverviewModel cost = f.build(CostOverviewMode::Cost);
    EXPECT_EQ(cost.Title, QStringLiteral("Tegulor - Cost"));
    // The cell cost is count × cost / Unity, so 12 × 15 / 100 = 1.80.
    EXPECT_EQ(cost.Cells[0].Text, QStringLiteral("1.80"));
    EXPECT_EQ(cost.Cells[1].Text, QStringLiteral("30.50"));
    EXPECT_EQ(cost.Cells[2].Text, QStringLiteral("   -"));
    // Colour 2's 0.85 rounds to "  1", and shape 0's 2.64 rounds to "  3".
    EXPECT_EQ(cost.ColourTotals[0].Text, QStringLiteral(" 32"));
    EXPECT_EQ(cost.ColourTotals[1].Text, QStringLiteral("  1"));
    EXPECT_EQ(cost.ShapeTotals[0].Text, QStringLiteral("  3")); // 1.80 + 0.84
}

TEST(CostOverview, CostTotalOf9Point6)
{
    CostFixture f(1, 2);
    f.place(0, 0, 8, 100);  // 8.00
    f.place(0, 1, 16, 10);  // 1.60
    const CostOverviewModel m = f.build(CostOverviewMode::Cost);
    // 8.00 + 1.60 = 9.60 is below 10, so it gets two blanks before it rounds to 10.
    EXPECT_EQ(m.ShapeTotals[0].Text, QStringLiteral("  10"));
}

TEST(CostOverview, WindowGeometry)
{
    // Every shape and colour pair is placed once; the expected sizes grow by 40 per shape column
    // and by 20 per colour row.
    struct Case { int shapes, colours, largestSide, mainHeight; int width, height; QSize table; };
    const Case cases[] = {
        {2, 3, 16, 1000, 336, 268, {304, 104}}, // a = 144 - 192 = -48: 60 + 48 + 160
        {2, 3, 16, 300, 336, 200, {304, 104}},  // bounded by the main window
        {1, 1, 4, 1000, 296, 180, {264, 64}},   // a = 0
    };
    for (const Case &c : cases) {
        CostFixture f(c.shapes, c.colours);
        f.library.LargestSide = c.largestSide;
        for (int s = 0; s < c.shapes; ++s)
            for (int col = 0; col < c.colours; ++col)
                f.place(s, col, 1);
        // In the second case a main window height of 300 limits the client height to 200.
        const CostOverviewModel m = f.build(CostOverviewMode::Amount, c.mainHeight);
        EXPECT_EQ(m.ClientWidth, c.width);
        EXPECT_EQ(m.ClientHeight, c.height);
        EXPECT_EQ(m.TableSize, c.table);
    }
}

// Guides are switched on here, so bands are expected; they stay empty without them.
TEST(CostOverview, GuidelineBands)
{
    struct Case { int shapes, colours; std::vector<QRect> bands; };
    const std::vector<Case> cases = {
        // C = 80, R = 60: one band each way, the horizontal one cut at 16 + R.
        {2, 3, {QRect(190, 16, 80, 60), QRect(190, 16, 80, 60)}},
        // C = 400: bands at 190, 350, 510; R = 200: at 16 and 176, the last cut to 40.
        {10, 10, {QRect(190, 16, 80, 200), QRect(350, 16, 80, 200), QRect(510, 16, 80, 200),
                  QRect(190, 16, 400, 80), QRect(190, 176, 400, 40)}},
        // C = 40: the first vertical band is cut at the table's right edge.
        {1, 1, {QRect(190, 16, 40, 20), QRect(190, 16, 40, 20)}},
    };
    for (const Case &c : cases) {
        CostFixture f(c.shapes, c.colours);
        // Shapes are placed in colour 0 and colours in shape 0, so every shape and every colour is
        // used.
        for (int s = 0; s < c.shapes; ++s)
            f.place(s, 0, 1);
        for (int col = 0; col < c.colours; ++col)
            f.place(0, col, 1);
        const CostOverviewModel m = f.build(CostOverviewMode::Amount, 1000, true);
        EXPECT_EQ(m.GuideBands, c.bands) << c.shapes << " x " << c.colours;
    }
}
