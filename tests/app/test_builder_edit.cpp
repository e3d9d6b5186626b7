// Brick replacement and the builder's read-outs: cost and counts follow a
// replacement, a second Apply changes nothing, a colour new to the mosaic
// is added, refused colours; mouse positions in studs and centimetres or
// inches at two zooms with scrolling; the colour picker.
#include "app/builderedit.h"
#include "app/builderreadout.h"
#include "core/interfacetexts.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <gtest/gtest.h>

using namespace tegulor;

namespace {

// Colours White, Red, Magenta; shapes 1x1 and 2x4. The 2x4 costs 20 in
// White, 25 in Red and is not offered in Magenta; Red 2x4s are limited to 1.
BrickLibrary table()
{
    BrickLibrary library;
    library.resize(2, 3);
    library.KindName = QStringLiteral("Lego");
    library.Unity = 100;
    const char *names[] = {"White", "Red", "Magenta"};
    const QRgb rgb[] = {qRgb(255, 255, 255), qRgb(200, 0, 0), qRgb(230, 0, 230)};
    for (int c = 0; c < 3; ++c) {
        library.colours[c].Name = QString::fromLatin1(names[c]);
        library.colours[c].Number = c + 1;
        library.colours[c].setRgb(qRed(rgb[c]), qGreen(rgb[c]), qBlue(rgb[c]));
        library.colours[c].Active = library.colours[c].Ticked = true;
    }
    library.shapes[0] = {QStringLiteral("3005"), 1, 1, true};
    library.shapes[1] = {QStringLiteral("3001"), 2, 4, true};
    for (int c = 0; c < 3; ++c)
        library.entry(0, c) = {1, 10, 0, QStringLiteral("10"), QStringLiteral("0")};
    library.entry(1, 0) = {1, 20, 0, QStringLiteral("20"), QStringLiteral("0")};
    library.entry(1, 1) = {1, 25, 1, QStringLiteral("25"), QStringLiteral("1")};
    library.buildShapeBySize();
    return library;
}

// A 6 x 4 mosaic: a White 4 x 2 brick (shape 2x4) at (0,0), White 1x1 at
// (4,0), the rest empty.
struct Fixture {
    BrickLibrary library = table();
    MosaicState state;
    BuilderGrid grid;

    Fixture()
    {
        state.GridWidth = 6;
        state.GridHeight = 4;
        state.BrickPlacement = Grid<PlacementCell>(6, 4, PlacementCell{-1, 0, 0});
        state.BrickPlacement.at(0, 0) = {0, 4, 2};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                if (x || y)
                    state.BrickPlacement.at(x, y) = {0, 0, 0};
        state.BrickPlacement.at(4, 0) = {0, 1, 1};
        state.PlacedCount.resize(2, 3);
        state.PlacedCount.at(1, 0) = 1;
        state.PlacedCount.at(0, 0) = 1;
        state.TotalCost = 30.0;
        state.ColourUsed = {1, 0, 0};
        state.UsedColourCount = 1;
        grid = BuildBricks(state.BrickPlacement);
    }
};

InterfaceTexts texts()
{
    InterfaceTexts t;
    const std::pair<int, const char *> entries[] = {{124, "L-shape"}, {260, "Position"}, {261, "Size"},
                                                    {262, "studs"},   {263, "Colour"},   {264, "Stud"},
                                                    {272, "Position"}, {283, "Colour"},  {284, "New colour"},
                                                    {288, "Available"}, {289, "Not available"}};
    for (const auto &[n, text] : entries)
        t.setInterface(n, QString::fromLatin1(text));
    return t;
}

} // namespace

TEST(BrickReplacement, CostCountsAndColoursFollowAndASecondApplyChangesNothing)
{
    Fixture f;
    std::optional<BrickSelection> selection = SelectBrick(f.grid, f.library, QPoint(3, 1)); // inside the 4 x 2
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->Anchor, QPoint(0, 0));
    EXPECT_EQ(selection->Shape, 1);
    EXPECT_EQ(CheckNewColour(f.library, f.state.PlacedCount, *selection, 1), NewColourCheck::Ok);

    const ReplacementOutcome first = ApplyReplacement(f.state, f.grid, f.library, *selection, 1);
    EXPECT_TRUE(first.Applied);
    EXPECT_EQ(first.CostChange, 5); // 20 -> 25
    EXPECT_TRUE(first.ColourAdded);
    EXPECT_FALSE(first.ColourGone); // the White 1x1 is still there
    EXPECT_EQ(f.state.TotalCost.units(), 35);
    EXPECT_EQ(f.state.PlacedCount.at(1, 0), 0);
    EXPECT_EQ(f.state.PlacedCount.at(1, 1), 1);
    EXPECT_EQ(f.state.BrickPlacement.at(0, 0).ColourIndex, 1);
    EXPECT_EQ(f.grid.at(3, 1).ColourIndex, 1);
    EXPECT_EQ(f.state.ColourUsed, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(f.state.UsedColourCount, 2);

    // The applied colour is the old one now: applying it again does nothing.
    const ReplacementOutcome second = ApplyReplacement(f.state, f.grid, f.library, *selection, 1);
    EXPECT_FALSE(second.Applied);
    EXPECT_EQ(f.state.TotalCost.units(), 35);
    EXPECT_EQ(f.state.PlacedCount.at(1, 1), 1);
}

TEST(BrickReplacement, RefusedColoursAndCountsNeverBelowZero)
{
    Fixture f;
    BrickSelection selection = *SelectBrick(f.grid, f.library, QPoint(0, 0));
    EXPECT_EQ(CheckNewColour(f.library, f.state.PlacedCount, selection, 2), NewColourCheck::NotAvailable);
    EXPECT_EQ(CheckNewColour(f.library, f.state.PlacedCount, selection, 7), NewColourCheck::UnknownColour);
    f.state.PlacedCount.at(1, 1) = 1; // the one Red 2x4 is in use
    EXPECT_EQ(CheckNewColour(f.library, f.state.PlacedCount, selection, 1), NewColourCheck::Exhausted);

    // Outside the grid and on an empty stud there is no brick.
    EXPECT_FALSE(SelectBrick(f.grid, f.library, QPoint(6, 0)));
    EXPECT_FALSE(SelectBrick(f.grid, f.library, QPoint(-1, 2)));
    EXPECT_FALSE(SelectBrick(f.grid, f.library, QPoint(5, 3)));

    // A count that is already 0 stays 0; the last White brick leaving marks
    // White unused.
    Fixture g;
    g.state.PlacedCount.at(0, 0) = 0;
    BrickSelection single = *SelectBrick(g.grid, g.library, QPoint(4, 0));
    EXPECT_EQ(ApplyReplacement(g.state, g.grid, g.library, single, 2).CostChange, 0);
    EXPECT_EQ(g.state.PlacedCount.at(0, 0), 0);
    EXPECT_EQ(g.state.PlacedCount.at(0, 2), 1);
    BrickSelection big = *SelectBrick(g.grid, g.library, QPoint(0, 0));
    g.state.PlacedCount.at(1, 1) = 0;
    EXPECT_TRUE(ApplyReplacement(g.state, g.grid, g.library, big, 1).ColourGone);
    EXPECT_EQ(g.state.ColourUsed, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(g.state.UsedColourCount, 2);
}

TEST(BrickReplacement, ColoursByNameOrNumber)
{
    const BrickLibrary library = table();
    EXPECT_EQ(FindColour(library, QStringLiteral(" magenta ")), 2);
    EXPECT_EQ(FindColour(library, QStringLiteral("#2")), 1);
    EXPECT_EQ(FindColour(library, QStringLiteral("Mauve")), -1);
    EXPECT_EQ(FindColour(library, QStringLiteral("#x")), -1);
}

TEST(BuilderReadout, StudsAndCentimetresAtTwoZoomsWithScrolling)
{
    Fixture f;
    const InterfaceTexts t = texts();
    BuilderViewGeometry g;
    g.StudPixels = 12;
    g.RowPixels = 12;
    g.GridWidth = 6;
    g.GridHeight = 4;
    g.PitchCm = 0.8;
    g.RowHeightCm = 0.8;

    struct Case {
        double zoom;
        int scrollX, scrollY;
        int x, y;
        const char *position, *stud, *pos, *size, *brick;
    };
    const Case cases[] = {
        // At 100%: pixel (30, 6) is in stud 3 x 1, inside the White 4 x 2.
        {100, 0, 0, 30, 6, "Position: 2.0 x 0.4 cm", "Stud: 3 x 1", "Position: 1 x 1", "Size: 4 x 2 studs",
         "Colour: White at 1 x 1 (4 x 2 studs)"},
        // At 200% scrolled by (48, 24): picture pixel (50, 18) is stud 5 x 2.
        {200, 48, 24, 52, 12, "Position: 3.3 x 1.2 cm", "Stud: 5 x 2", "Position: 5 x 2", "", ""},
        // The very first pixel is stud 1 x 1, never 0.
        {200, 0, 0, 0, 0, "Position: 0.0 x 0.0 cm", "Stud: 1 x 1", "Position: 1 x 1", "Size: 4 x 2 studs",
         "Colour: White at 1 x 1 (4 x 2 studs)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stud);
        g.View = ViewPlacement{c.zoom, c.scrollX, c.scrollY, 0, 0};
        const BuilderReadout r = BuilderReadoutAt(c.x, c.y, g, f.grid, f.library, t);
        EXPECT_EQ(r.PositionLbl, QString::fromLatin1(c.position));
        EXPECT_EQ(r.StudLbl, QString::fromLatin1(c.stud));
        EXPECT_TRUE(r.Inside);
        EXPECT_EQ(r.PosLbl, QString::fromLatin1(c.pos));
        EXPECT_EQ(r.SizeLbl, QString::fromLatin1(c.size));
        EXPECT_EQ(r.BrickLbl, QString::fromLatin1(c.brick));
    }

    // Inches, and a wall's row height in the vertical centimetres.
    g.View = ViewPlacement{100, 0, 0, 0, 0};
    g.Metric = false;
    g.RowHeightCm = 0.96;
    EXPECT_EQ(BuilderReadoutAt(127, 127, g, f.grid, f.library, t).PositionLbl,
              QStringLiteral("Position: 3.3 x 4.0 inch"));
    // Beyond the grid: no stud, and the labels of the brick are not touched.
    const BuilderReadout outside = BuilderReadoutAt(100, 20, g, f.grid, f.library, t);
    EXPECT_FALSE(outside.Inside);
    EXPECT_TRUE(outside.PosLbl.isEmpty());
}

TEST(BuilderReadout, EditorAndPickerTexts)
{
    Fixture f;
    const InterfaceTexts t = texts();
    const BrickSelection selection = *SelectBrick(f.grid, f.library, QPoint(1, 1));
    const EditBrickTexts e = EditBrickTextsFor(f.library, t, selection);
    EXPECT_EQ(e.ColorLbl, QStringLiteral("Colour: White"));
    EXPECT_EQ(e.StudEditLbl, QStringLiteral("Size: 4 x 2 studs"));
    EXPECT_EQ(e.BrickPosLbl, QStringLiteral("Position: 1 x 1"));

    const PickerTexts red = PickerTextsFor(f.library, f.state.PlacedCount, t, QStringLiteral("EUR"), 1, 1);
    EXPECT_EQ(red.BrickNewLbl, QStringLiteral("New colour: Red"));
    EXPECT_EQ(red.UsedLbl, QStringLiteral("0 / 1"));
    EXPECT_EQ(red.AvailLbl, QStringLiteral("Available"));
    EXPECT_EQ(red.CostLbl, QStringLiteral("0.25 EUR"));
    const PickerTexts magenta = PickerTextsFor(f.library, f.state.PlacedCount, t, QStringLiteral("EUR"), 1, 2);
    EXPECT_EQ(magenta.UsedLbl, QStringLiteral("0"));
    EXPECT_EQ(magenta.AvailLbl, QStringLiteral("Not available"));
}

TEST(BuilderReadout, PickerSpotsAndAnEmptyPicker)
{
    BrickLibrary library = table();
    const std::vector<PickerSpot> grid = PickerGridSpots(library);
    ASSERT_EQ(grid.size(), 3u); // 2 per side: cells of Round((246 - 8) / 2) = 119
    EXPECT_EQ(grid[1].Area.width(), 119);
    EXPECT_EQ(PickerColourAt(grid, grid[2].Area.center()), 2);
    EXPECT_EQ(PickerColourAt(grid, QPoint(249, 249)), -1);
    const std::vector<PickerSpot> plot = PickerPlotSpots(library);
    ASSERT_EQ(plot.size(), 3u);
    EXPECT_EQ(PickerColourAt(plot, plot[1].Area.center()), 1);
    EXPECT_EQ(DrawPicker(library, plot).size(), QSize(250, 250));

    for (LibraryColour &c : library.colours)
        c.Ticked = false;
    EXPECT_TRUE(PickerGridSpots(library).empty());
    EXPECT_TRUE(PickerPlotSpots(library).empty());
    EXPECT_EQ(PickerColourAt({}, QPoint(10, 10)), -1);
}

TEST(BuilderReadout, LabelPositions)
{
    EXPECT_EQ(BuilderLabelPosition(10, 30, 20, 300), QPoint(15, 35));
    EXPECT_EQ(BuilderLabelPosition(250, 100, 20, 300), QPoint(250 - 140, 60));
}
