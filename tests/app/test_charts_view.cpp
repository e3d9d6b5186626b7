// Colour charts, the Threshold text, the fit zoom and the follow-me text.
#include "core/interfacetexts.h"
#include "app/colourcharts.h"
#include "app/resultview.h"
#include "library/bricklibrary.h"

#include <gtest/gtest.h>

using namespace tegulor;

// Three colours with one left unticked, so the chart has to draw dots for the ticked colours only.
TEST(ColourCharts, DotsOfTheTickedColoursOnTheGrid)
{
    BrickLibrary library;
    library.resize(1, 3);
    library.colours[0].setRgb(255, 255, 255);
    library.colours[0].Ticked = true;
    library.colours[1].setRgb(0, 0, 255);
    library.colours[1].Ticked = true;
    library.colours[2].setRgb(255, 0, 0);
    library.colours[2].Ticked = false;

    // White: Y = 1, Cb = Cr = 0. Blue: Y = 0.114, Cb = 0.5, Cr = -0.081312,
    // x = Round((2 x 0.5 x 0.114 x 1.2 + 0.75) x 100) = 89,
    // y = 100 - Round((2 x 0.114 x -0.081312 x 1.2 + 0.5) x 100) = 52.
    EXPECT_EQ(ColourChartDot(qRgb(255, 255, 255), 100, 100), QPoint(75, 50));
    // The same white at width 260 lands at 195 = 0.75 × 260, so x scales with the width and y with
    // the height.
    EXPECT_EQ(ColourChartDot(qRgb(255, 255, 255), 260, 100), QPoint(195, 50));
    EXPECT_EQ(ColourChartDot(qRgb(0, 0, 255), 100, 100), QPoint(89, 52));

    // LibColsWidth and ColourChartHeight give a 100 × 100 image, as the next assertion requires.
    const QImage chart = DrawColourChart(library, LibColsWidth, ColourChartHeight);
    ASSERT_EQ(chart.size(), QSize(100, 100));
    // Edge pixels are grey 150, the background is 240, and the quarter lines are 200, at x = 25
    // and y = 75 for a width and height of 100.
    EXPECT_EQ(chart.pixel(0, 0), qRgb(150, 150, 150));
    EXPECT_EQ(chart.pixel(99, 60), qRgb(150, 150, 150));
    EXPECT_EQ(chart.pixel(10, 10), qRgb(240, 240, 240));
    EXPECT_EQ(chart.pixel(25, 10), qRgb(200, 200, 200)); // quarter lines
    EXPECT_EQ(chart.pixel(10, 75), qRgb(200, 200, 200));
    EXPECT_EQ(chart.pixel(89, 52), qRgb(0, 0, 255));
    // The dot has radius 3: three pixels right of the centre is still blue, and four pixels right
    // is background.
    EXPECT_EQ(chart.pixel(89 + 3, 52), qRgb(0, 0, 255)); // radius 3
    EXPECT_EQ(chart.pixel(89 + 4, 52), qRgb(240, 240, 240));
    // White's dot is centred at (75, 50), so (75, 53) falls within its radius.
    EXPECT_EQ(chart.pixel(75, 53), qRgb(255, 255, 255));
    // The unticked red has no dot.
    const QPoint red = ColourChartDot(qRgb(255, 0, 0), 100, 100);
    // Red's spot is computed the same way as a drawn dot, so finding no red there shows the
    // unticked colour was skipped.
    EXPECT_NE(chart.pixel(red), qRgb(255, 0, 0));

    const QImage wide = DrawColourChart(library, StdColsWidth, ColourChartHeight);
    ASSERT_EQ(wide.size(), QSize(260, 100));
    // In the wide chart the white dot sits at 195, and the quarter line moves to 65 = 260 / 4.
    EXPECT_EQ(wide.pixel(195, 52), qRgb(255, 255, 255));
    EXPECT_EQ(wide.pixel(65, 10), qRgb(200, 200, 200));

    InterfaceTexts texts;
    texts.setInterface(336, QStringLiteral("Memory use"));
    // Only the two ticked colours count.
    EXPECT_EQ(EnabledColourCount(library), 2);
    // Both expected values match count × value / 10: 12 × 25 = 300 gives 30, and 2 × 12.5 = 25
    // gives 2.5, rounded to the even 2.
    EXPECT_EQ(ThresholdText(texts, 12, 25.0), QStringLiteral("Memory use: 30%"));
    EXPECT_EQ(ThresholdText(texts, 2, 12.5), QStringLiteral("Memory use: 2%")); // 2.5 to even
}

TEST(ResultView, FitZoom)
{
    // For 800 × 600 and 200 × 160 the ratios are 4 and 3.75, so the smaller one gives 375%; for
    // 10368 square, 600 / 10368 ≈ 0.058 rounds to 6%; a zero-size picture gives 100 instead of a
    // division by zero.
    EXPECT_EQ(FitZoom(QSize(800, 600), QSize(200, 160)), 375);
    EXPECT_EQ(FitZoom(QSize(800, 600), QSize(10368, 10368)), 6);
    EXPECT_EQ(FitZoom(QSize(800, 600), QSize(0, 0)), 100);
}

TEST(ResultView, StudUnderTheMouse)
{
    // The cases show a stud 20 picture pixels wide whose right edge still belongs to it, so 20 is
    // stud 0 and 21 is stud 1, and y = 45 falls in row 2; the factor scales the row height, so 1.2
    // gives rows of 24.
    struct Case { int x, y; double zoom; int scrollX, offsetX; float factor; std::optional<QPoint> stud; };
    const Case cases[] = {
        {0, 0, 100, 0, 0, 1.0f, QPoint(0, 0)},
        {20, 20, 100, 0, 0, 1.0f, QPoint(0, 0)},  // the first edge closes stud 0
        {21, 45, 100, 0, 0, 1.0f, QPoint(1, 2)},
        {15, 0, 50, 0, 0, 1.0f, QPoint(1, 0)},     // 10 view pixels per stud
        {5, 0, 100, 30, 0, 1.0f, QPoint(1, 0)},    // scrolled
        {35, 0, 100, 0, 30, 1.0f, QPoint(0, 0)},   // picture offset in the view
        {10, 0, 100, 0, 30, 1.0f, std::nullopt},   // left of the picture
        {0, 30, 100, 0, 0, 1.2f, QPoint(0, 1)},    // rows of 24 pixels
        {201, 0, 100, 0, 0, 1.0f, std::nullopt},   // beyond the last column
        {3000, 0, 0.5, 0, 0, 1.0f, std::nullopt},  // tiny zoom still ends
    };
    for (const Case &c : cases) {
        ViewPlacement view;
        view.ZoomPercent = c.zoom;
        view.ScrollX = c.scrollX;
        view.OffsetX = c.offsetX;
        // Zoom, scroll and offset are set per case; the other view fields keep their defaults.
        EXPECT_EQ(StudUnderMouse(c.x, c.y, view, 20, c.factor, 10, 8), c.stud) << c.x << ", " << c.y;
    }
}

TEST(ResultView, FollowMeText)
{
    BrickLibrary library;
    library.resize(1, 1);
    library.colours[0].Name = QStringLiteral("Bright Red");
    InterfaceTexts texts;
    texts.setInterface(262, QStringLiteral("brick"));
    texts.setInterface(124, QStringLiteral("L-shape"));
    // Positions are shown one-based, so x 3 and y 5 read as 4 x 6; a negative width gives the
    // L-shape text, and colour −1 gives no text.
    EXPECT_EQ(FollowMeText(library, texts, {0, 4, 2, 3, 5}), QStringLiteral("Bright Red at 4 x 6 (4 x 2 brick)"));
    EXPECT_EQ(FollowMeText(library, texts, {0, -2, 1, 0, 0}), QStringLiteral("Bright Red at 1 x 1 (2x2  L-shape)"));
    EXPECT_EQ(FollowMeText(library, texts, {-1, 0, 0, 0, 0}), std::nullopt);

    // The expected points put the label 10 right and 20 below the mouse in the plain case, 60
    // above it in the second case and 40 to its left in the third.
    EXPECT_EQ(FollowMeLabelPosition(10, 10, 5, 500), QPoint(20, 30));
    EXPECT_EQ(FollowMeLabelPosition(200, 61, 5, 500), QPoint(210, 1));
    EXPECT_EQ(FollowMeLabelPosition(400, 100, 5, 500), QPoint(360, 40));
}
