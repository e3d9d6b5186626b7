// The builder grid (every stud knows its brick, L pieces exactly their three
// studs) and the builder's colour layers (one composite, toggles that
// repaint only their colour, transparent brick tiles, recolouring).
#include "core/progress.h"
#include "engine/builder/buildergrid.h"
#include "engine/builder/builderlayers.h"
#include "engine/layout/ministeckpieces.h"

#include <gtest/gtest.h>
#include <set>

using namespace tegulor;

namespace {

using Studs = std::set<std::pair<int, int>>;

Studs coveredBy(const BuilderGrid &grid, QPoint anchor)
{
    Studs studs;
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (grid.at(x, y).covered() && grid.at(x, y).anchor() == anchor)
                studs.insert({x, y});
    return studs;
}

struct GridCase {
    const char *name;
    std::vector<std::pair<QPoint, PlacementCell>> cells; // the placement's non-zero cells
    QPoint anchor;
    Studs expected;
};

// A placement of an L piece as the Ministeck layout stores it: the corner
// and its two arms, all ExtentX -2.
std::vector<std::pair<QPoint, PlacementCell>> lPiece(QPoint corner, int orientation, int colour)
{
    std::vector<std::pair<QPoint, PlacementCell>> cells{{corner, {colour, MinisteckL::Cell, orientation}}};
    for (const QPoint &arm : MinisteckL::ArmOffsets(orientation))
        cells.push_back({corner + arm, {colour, MinisteckL::Cell, MinisteckL::ArmCode(arm)}});
    return cells;
}

BuilderGrid gridOf(int w, int h, const std::vector<std::pair<QPoint, PlacementCell>> &cells)
{
    Grid<PlacementCell> placement(w, h, PlacementCell{-1, 0, 0});
    for (const auto &[at, cell] : cells)
        placement.at(at.x(), at.y()) = cell;
    return BuildBricks(placement);
}

RenderSettings drawingOf(std::vector<QRgb> colours)
{
    RenderSettings s;
    s.colours = colours;
    for (QRgb c : colours)
        s.shades.push_back({qRgb(qRed(c) / 2, qGreen(c) / 2, qBlue(c) / 2), qRgb(255, 255, 255)});
    return s;
}

BuilderLayerSettings settingsOf(std::vector<QRgb> colours, int unit = 4)
{
    BuilderLayerSettings s;
    s.Drawing = drawingOf(std::move(colours));
    s.DrawingStudPixels = unit;
    s.DrawingRowPixels = unit;
    s.Size = {unit, unit};
    return s;
}

} // namespace

TEST(BuilderGrid, EveryStudKnowsItsBrick)
{
    const std::vector<GridCase> cases = {
        {"brick 2x3", {{QPoint(1, 1), {0, 2, 3}}}, QPoint(1, 1), {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}},
        {"L right and up", lPiece(QPoint(2, 2), 1, 0), QPoint(2, 2), {{2, 2}, {3, 2}, {2, 1}}},
        {"L right and down", lPiece(QPoint(2, 2), 2, 0), QPoint(2, 2), {{2, 2}, {3, 2}, {2, 3}}},
        {"L down and left", lPiece(QPoint(2, 2), 3, 0), QPoint(2, 2), {{2, 2}, {2, 3}, {1, 2}}},
        {"L up and left", lPiece(QPoint(2, 2), 4, 0), QPoint(2, 2), {{2, 2}, {2, 1}, {1, 2}}},
        {"empty stud", {}, QPoint(0, 0), {}},
    };
    for (const GridCase &c : cases) {
        SCOPED_TRACE(c.name);
        const BuilderGrid grid = gridOf(5, 5, c.cells);
        EXPECT_EQ(coveredBy(grid, c.anchor), c.expected);
        // Nothing else is covered: arms never become anchors of their own.
        int covered = 0;
        for (const BuilderCell &cell : grid.cells())
            covered += cell.covered() ? 1 : 0;
        EXPECT_EQ(covered, static_cast<int>(c.expected.size()));
        std::vector<QPoint> studs = BrickStuds(grid, c.anchor);
        EXPECT_EQ(studs.size(), c.expected.size());
    }
    const BuilderGrid empty = gridOf(3, 3, {});
    EXPECT_EQ(empty.at(2, 1).ColourIndex, -1);
    EXPECT_EQ(empty.at(2, 1).anchor(), QPoint(2, 1));
}

TEST(BuilderGrid, LAtTheGridEdgeStaysInside)
{
    // A corner in the last column whose arm would lie outside: nothing is
    // written outside, the corner still knows its piece.
    const BuilderGrid grid = gridOf(3, 3, {{QPoint(2, 0), {0, MinisteckL::Cell, 2}}});
    EXPECT_TRUE(grid.at(2, 0).isL());
    EXPECT_EQ(grid.at(2, 1).anchor(), QPoint(2, 0));
}

TEST(BuilderLayers, OneColourGivesOneLayer)
{
    const BuilderGrid grid = gridOf(2, 2, {{QPoint(0, 0), {1, 2, 2}}});
    BuilderLayers layers;
    Progress progress;
    ASSERT_TRUE(layers.build(grid, {0, 1, 0}, settingsOf({qRgb(200, 0, 0), qRgb(0, 0, 200), qRgb(0, 200, 0)}),
                             progress));
    ASSERT_EQ(layers.layers().size(), 1u);
    EXPECT_EQ(layers.layers()[0].Colour, 1);
    EXPECT_EQ(layers.layerOfColour(1), 0);
    EXPECT_EQ(layers.pixelSize(), QSize(8, 8));
    EXPECT_EQ(layers.layerStudBox(0), QRect(0, 0, 2, 2));
}

TEST(BuilderLayers, TogglesRepaintOnlyTheirColour)
{
    // Red 2x1 at (0,0), blue 2x1 at (2,0), red 1x1 at (3,1); (0..2,1) empty.
    const BuilderGrid grid =
        gridOf(4, 2, {{QPoint(0, 0), {0, 2, 1}}, {QPoint(2, 0), {1, 2, 1}}, {QPoint(3, 1), {0, 1, 1}}});
    BuilderLayers layers;
    Progress progress;
    ASSERT_TRUE(layers.build(grid, {1, 1}, settingsOf({qRgb(200, 0, 0), qRgb(0, 0, 200)}), progress));
    const QImage all = layers.composite().copy();
    QImage ground(all.size(), QImage::Format_RGB32);
    for (int y = 0; y < ground.height(); ++y)
        layers.groundRow(y, reinterpret_cast<QRgb *>(ground.scanLine(y)));
    // The empty studs show the ground.
    EXPECT_EQ(all.pixel(1, 5), ground.pixel(1, 5));
    EXPECT_NE(all.pixel(1, 1), ground.pixel(1, 1));

    layers.setVisible(0, false);
    const QImage noRed = layers.composite().copy();
    EXPECT_EQ(noRed.pixel(1, 1), ground.pixel(1, 1));   // red brick gone
    EXPECT_EQ(noRed.pixel(13, 5), ground.pixel(13, 5)); // red 1x1 gone
    EXPECT_EQ(noRed.pixel(9, 1), all.pixel(9, 1));      // blue untouched
    layers.setVisible(0, true);
    EXPECT_EQ(layers.composite(), all);

    layers.setAllVisible(false);
    EXPECT_EQ(layers.composite(), ground);
    EXPECT_FALSE(layers.layers()[1].Visible);
    layers.setAllVisible(true);
    EXPECT_EQ(layers.composite(), all);
}

TEST(BuilderLayers, PaleBrickKeepsItsWhiteBevelAndEmptyPartsStayTransparent)
{
    // A white 2x1 brick and nothing else in a 3 x 1 grid.
    const BuilderGrid grid = gridOf(3, 1, {{QPoint(0, 0), {0, 2, 1}}});
    BuilderLayers layers;
    Progress progress;
    ASSERT_TRUE(layers.build(grid, {1}, settingsOf({qRgb(255, 255, 255)}, 6), progress));
    std::vector<QRgb> row(18, 0xDEADBEEF);
    std::vector<BuilderLayers::Span> spans;
    layers.layerRow(0, 0, 0, 18, row.data(), spans);
    // The brick's top row is its light bevel: pure white, and opaque.
    ASSERT_EQ(spans, (std::vector<BuilderLayers::Span>{{0, 12}}));
    for (int x = 0; x < 11; ++x) {
        EXPECT_EQ(qAlpha(row[static_cast<size_t>(x)]), 255) << x;
        EXPECT_EQ(row[static_cast<size_t>(x)] & 0xFFFFFF, 0xFFFFFFu) << x;
    }
    // The fill is limited to 254, so it never reads as pure white.
    layers.layerRow(0, 2, 0, 18, row.data(), spans);
    EXPECT_EQ(qRed(row[3]), 254);
    // The empty third stud is not part of the layer: its pixels stay unwritten.
    EXPECT_EQ(row[15], 0xDEADBEEF);
}

TEST(BuilderLayers, LPieceCoversOnlyItsThreeStuds)
{
    BuilderLayerSettings s = settingsOf({qRgb(0, 150, 0)}, 6);
    s.Drawing.Ministeck = true;
    s.Ministeck = true;
    const BuilderGrid grid = gridOf(2, 2, lPiece(QPoint(0, 1), 1, 0)); // corner bottom-left, arms right and up
    BuilderLayers layers;
    Progress progress;
    ASSERT_TRUE(layers.build(grid, {1}, s, progress));
    std::vector<QRgb> row(12, 0);
    std::vector<BuilderLayers::Span> spans;
    layers.layerRow(0, 2, 0, 12, row.data(), spans); // the upper row: only the arm at (0, 0)
    EXPECT_EQ(spans, (std::vector<BuilderLayers::Span>{{0, 6}}));
    layers.layerRow(0, 8, 0, 12, row.data(), spans); // the lower row: corner and right arm
    EXPECT_EQ(spans, (std::vector<BuilderLayers::Span>{{0, 12}}));
    EXPECT_EQ(qAlpha(row[11]), 0); // the gap at the L's right edge is see-through
    EXPECT_EQ(row[3], qRgb(0, 150, 0));
    EXPECT_EQ(layers.layerStudBox(0), QRect(0, 0, 2, 2));
}

TEST(BuilderLayers, RecolourMovesTheBrickAndAddsALayer)
{
    const BuilderGrid grid = gridOf(3, 1, {{QPoint(0, 0), {0, 2, 1}}, {QPoint(2, 0), {0, 1, 1}}});
    BuilderLayers layers;
    Progress progress;
    ASSERT_TRUE(layers.build(grid, {1, 0}, settingsOf({qRgb(200, 0, 0), qRgb(0, 0, 200)}), progress));
    ASSERT_EQ(layers.layers().size(), 1u);
    EXPECT_EQ(layers.recolour(QPoint(1, 0), 1), -1); // not an anchor
    EXPECT_EQ(layers.recolour(QPoint(0, 0), 1), 1);
    ASSERT_EQ(layers.layers().size(), 2u);
    EXPECT_EQ(layers.layers()[0].Anchors, std::vector<QPoint>{QPoint(2, 0)});
    EXPECT_EQ(layers.layers()[1].Anchors, std::vector<QPoint>{QPoint(0, 0)});
    EXPECT_EQ(layers.grid().at(1, 0).ColourIndex, 1);
    EXPECT_EQ(qBlue(layers.composite().pixel(2, 2)), 200);
    // Hiding the new layer hides the recoloured brick, not the old colour's.
    layers.setVisible(1, false);
    EXPECT_NE(qBlue(layers.composite().pixel(2, 2)), 200);
    EXPECT_EQ(qRed(layers.composite().pixel(9, 2)), 200);
}

TEST(BuilderLayers, CancelledBuildLeavesNothing)
{
    const BuilderGrid grid = gridOf(2, 1, {{QPoint(0, 0), {0, 1, 1}}});
    BuilderLayers layers;
    Progress progress;
    progress.cancel();
    EXPECT_FALSE(layers.build(grid, {1}, settingsOf({qRgb(200, 0, 0)}), progress));
    EXPECT_FALSE(layers.isBuilt());
    EXPECT_TRUE(layers.layers().empty());
}

TEST(BuilderLayers, TheStudIsMultipliedIntoEveryStudOfABrick)
{
    // A 2x1 brick at 4 pixels a stud; the stud is white but for one grey
    // pixel at (2, 2), which every stud of the brick must show.
    BuilderLayerSettings s = settingsOf({qRgb(200, 100, 50)});
    s.StudTile = QImage(4, 4, QImage::Format_RGB32);
    s.StudTile.fill(qRgb(255, 255, 255));
    s.StudTile.setPixel(2, 2, qRgb(128, 128, 128));
    const BuilderGrid grid = gridOf(3, 1, {{QPoint(0, 0), {0, 2, 1}}});
    BuilderLayers layers;
    Progress progress;
    ASSERT_TRUE(layers.build(grid, {1}, s, progress));
    const QRgb multiplied = qRgb(100, 50, 25); // (200, 100, 50) x 128 / 255, rounded
    EXPECT_EQ(layers.composite().pixel(2, 2), multiplied);
    EXPECT_EQ(layers.composite().pixel(6, 2), multiplied);
    EXPECT_EQ(layers.composite().pixel(5, 2), qRgb(200, 100, 50)); // white stud pixels leave the fill
    std::vector<QRgb> row(12, 0);
    std::vector<BuilderLayers::Span> spans;
    layers.layerRow(0, 2, 0, 12, row.data(), spans);
    EXPECT_EQ(row[6], multiplied);
    // A toggle puts the same pixels back.
    const QImage all = layers.composite().copy();
    layers.setVisible(0, false);
    EXPECT_NE(layers.composite().pixel(6, 2), multiplied);
    layers.setVisible(0, true);
    EXPECT_EQ(layers.composite(), all);
}
