// The colour list: one owner-drawn line per colour, ticks bound to the
// library, the list's height against the window's client height, the label
// below it, and the chart of the ticked colours.
#include "uitestsupport.h"

#include "app/colourcharts.h"
#include "ui/colourlist.h"
#include "ui/colourlistdelegate.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

// Replaces the library's contents with `colours` entries, all active and ticked. The channels come
// from c×37, c×91 and c×13 mod 256, so colour 3 is (111, 17, 39).
void fillLibrary(BrickLibrary &library, int colours)
{
    library.clear();
    library.resize(1, colours);
    for (int c = 0; c < colours; ++c) {
        LibraryColour &colour = library.colours[static_cast<size_t>(c)];
        colour.Name = QStringLiteral("Colour %1").arg(c);
        colour.setRgb((c * 37) % 256, (c * 91) % 256, (c * 13) % 256);
        colour.Active = true;
        colour.Ticked = true;
    }
}

} // namespace

TEST(UiColourList, HeightIsTheSmallerOfLinesAndClientHeightLessReserve)
{
    // With 1000 lines of 16 px, 16000 is above 500 − 130 = 370, so the result is 370. With 16
    // lines, 16 × 16 = 256 is below 370, so the result is 256.
    EXPECT_EQ(ColourList::designedHeight(1000, 16, 500, 130), 370);
    EXPECT_EQ(ColourList::designedHeight(16, 16, 500, 130), 256);

    ProgramFixture f;
    // The settings file only has to be written before start(), not before the fixture is built.
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    fillLibrary(f.state().library, 1000);
    // The list is rebuilt from the library only when refreshColourList runs.
    f.window().refreshColourList();
    auto *list = f.find<ColourList>(QStringLiteral("ColorsList"));
    ASSERT_EQ(list->count(), 1000);
    // At client height 500, the 1000 lines are capped at 370, the same as the first static case.
    f.window().sizeColourList(500);
    EXPECT_EQ(list->height(), 370);
    auto *label = f.find<QLabel>(QStringLiteral("Label18"));
    auto *used = f.find<QLabel>(QStringLiteral("ColorUsedLbl"));
    // Label18 sits 12 px below the list's bottom edge, and ColorUsedLbl shares its row to the
    // right.
    EXPECT_EQ(label->y(), 370 + 12);
    EXPECT_EQ(used->y(), label->y());
    EXPECT_GT(used->x(), label->x());

    // Through the window's own size: client height 500 below the menu.
    f.window().resize(f.window().width(), 500 + (f.window().height() - f.window().clientHeight()));
    WaitFor([&]() { return f.window().clientHeight() == 500; });
    ASSERT_EQ(f.window().clientHeight(), 500);
    EXPECT_EQ(list->height(), 370);

    // Few colours: the lines decide.
    fillLibrary(f.state().library, 5);
    f.window().refreshColourList();
    // Five lines need less than 370 px, so the height is exactly five line heights.
    EXPECT_EQ(list->height(), 5 * list->lineHeight());
}

TEST(UiColourList, SecondLineChosenAndTicksBoundToTheLibrary)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    fillLibrary(f.state().library, 16);
    f.window().refreshColourList();
    auto *list = f.find<ColourList>(QStringLiteral("ColorsList"));
    // After a refresh the second line, row 1, is current rather than the first.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("Colour 3"));
    EXPECT_EQ(list->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(f.window().tickedColours(), 16);

    // The user's tick goes to the library and the chart.
    list->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(f.state().library.colours[3].Ticked);
    EXPECT_EQ(f.window().tickedColours(), 15);
    auto *chart = f.find<QLabel>(QStringLiteral("LibCols"));
    ASSERT_NE(chart, nullptr);
    // The chart is converted to ARGB32 and compared pixel for pixel with a fresh 100×100 chart
    // drawn from the library.
    const QImage drawn = chart->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(drawn, DrawColourChart(f.state().library, 100, 100));

    // A tick changed by the core shows after a refresh.
    f.state().library.colours[5].Ticked = false;
    // A tick changed directly in the library reaches the line once refreshTicks reads the library
    // back into the check states.
    list->refreshTicks();
    EXPECT_EQ(list->item(5)->checkState(), Qt::Unchecked);

    // Reset colors gives the loaded colours their ticks back.
    f.find<QPushButton>(QStringLiteral("ResetColorsBtn"))->click();
    EXPECT_TRUE(f.state().library.colours[3].Ticked);
    EXPECT_EQ(list->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(5)->checkState(), Qt::Checked);
    EXPECT_EQ(f.window().tickedColours(), 16);
}

TEST(UiColourList, LinesAreFilledWithTheColourAndNamedInContrast)
{
    EXPECT_TRUE(ColourListDelegate::isLight(QColor(255, 255, 255)));
    // Lightness is (max + min) / 2, so (255, 255, 0) gives 255/510 = 0.5 exactly. Only values
    // strictly above 0.5 count as light.
    EXPECT_FALSE(ColourListDelegate::isLight(QColor(255, 255, 0)));  // lightness exactly 0.5
    EXPECT_FALSE(ColourListDelegate::isLight(QColor(255, 0, 0)));    // 0.5 is not above 0.5
    EXPECT_TRUE(ColourListDelegate::isLight(QColor(255, 255, 1)));
    EXPECT_FALSE(ColourListDelegate::isLight(QColor(0, 0, 0)));
    EXPECT_TRUE(ColourListDelegate::isLight(QColor(200, 200, 60)));

    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    BrickLibrary &library = f.state().library;
    library.clear();
    // Two colours, one dark (navy) and one light (cream), so each name must be drawn in the
    // opposite tone.
    library.resize(1, 2);
    library.colours[0].Name = QStringLiteral("Navy");
    library.colours[0].setRgb(0, 0, 128);
    library.colours[0].Ticked = true;
    library.colours[1].Name = QStringLiteral("Cream");
    library.colours[1].setRgb(250, 240, 200);
    library.colours[1].Ticked = true;
    f.window().refreshColourList();
    auto *list = f.find<ColourList>(QStringLiteral("ColorsList"));
    list->setCurrentRow(-1);
    const QImage shot = list->grab().toImage();
    const QRect line0 = list->visualItemRect(list->item(0));
    // Far right of the line: the colour itself.
    EXPECT_EQ(QColor(shot.pixel(line0.right() - 2, line0.center().y())), QColor(0, 0, 128));
    const QRect line1 = list->visualItemRect(list->item(1));
    EXPECT_EQ(QColor(shot.pixel(line1.right() - 2, line1.center().y())), QColor(250, 240, 200));
    // The name's pixels: light on navy, dark on cream.
    auto count = [&](const QRect &r, const std::function<bool(const QColor &)> &test) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left() + 20; x < r.left() + 80; ++x)
                n += test(QColor(shot.pixel(x, y))) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(line0, [](const QColor &c) { return c.lightness() > 160; }), 10);
    EXPECT_EQ(count(line0, [](const QColor &c) { return c.lightness() < 20; }), 0);
    EXPECT_GT(count(line1, [](const QColor &c) { return c.lightness() < 100; }), 10);
}
