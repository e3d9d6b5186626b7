// The Ministeck sets panel in the running program (its options and prices
// bound to the options record) and the sets window painted from its model.
#include "uitestsupport.h"

#include "app/ministeckoverview.h"
#include "core/interfacetexts.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"
#include "ui/ministeckoverviewwindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

TEST(UiMinisteck, SetsPanelBindsOptionsAndPrices)
{
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    ProgramFixture f;
    f.start();
    auto *lshape = f.find<QCheckBox>(QStringLiteral("CBMiniLshap"));
    auto *setPrice = f.find<QLineEdit>(QStringLiteral("SetPrice"));
    auto *stripPrice = f.find<QLineEdit>(QStringLiteral("StripPrice"));
    ASSERT_NE(lshape, nullptr);
    ASSERT_NE(setPrice, nullptr);
    ASSERT_NE(stripPrice, nullptr);
    ASSERT_NE(f.find<QWidget>(QStringLiteral("StripPanel")), nullptr);
    EXPECT_EQ(setPrice->text(), QStringLiteral("0.15"));
    const bool before = f.state().options.CBMiniLshap;
    lshape->setChecked(!before);
    EXPECT_EQ(f.state().options.CBMiniLshap, !before);
    setPrice->setText(QStringLiteral("2,50"));
    stripPrice->setText(QStringLiteral("abc"));
    EXPECT_EQ(f.state().options.SetPrice, QStringLiteral("2,50"));
    EXPECT_EQ(f.state().options.StripPrice, QStringLiteral("abc"));
    // The panel's button is live (shown for Ministeck tables only).
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("MiniCostBtn"))->isEnabled());
}

TEST(UiMinisteck, SetsWindowPaintsItsModel)
{
    BrickLibrary library;
    library.resize(2, 2);
    library.Unity = 100;
    library.shapes = {BrickShape{QString(), 1, 1, true}, BrickShape{QStringLiteral("L-shape"), 2, 2, true}};
    library.LShapeIndex = 1;
    library.colours[0].setRgb(200, 20, 20);
    library.colours[0].Name = QStringLiteral("Red");
    library.colours[1].setRgb(20, 20, 200);
    library.colours[1].Name = QStringLiteral("Blue");
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 2; ++c)
            library.entry(s, c) = BrickColourEntry{1, 15, 0, QStringLiteral("15"), QStringLiteral("0")};
    EntryMatrix placed;
    placed.resize(2, 2);
    placed.at(0, 1) = 12;
    InterfaceTexts texts;
    texts.setInterface(233, QStringLiteral("Cost"));
    const MinisteckOverviewModel model = CreateMinisteckOverview(library, placed, texts, CostOverviewMode::Cost);

    MinisteckOverviewWindow window(model, nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tegulor - Cost"));
    EXPECT_EQ(window.size(), QSize(42 * 2 + 256, 20 * 2 + 130));
    const QImage shot = window.grab().toImage();
    // The colour boxes, and the 1x1 piece's picture above its column.
    EXPECT_EQ(QColor(shot.pixel(32, 87)), QColor(200, 20, 20));
    EXPECT_EQ(QColor(shot.pixel(32, 107)), QColor(20, 20, 200));
    const QRect piece = model.Pieces[0].Rect;
    EXPECT_NE(QColor(shot.pixel(piece.center())), window.palette().color(QPalette::Window));
    EXPECT_EQ(model.Cells[2].Text, QStringLiteral("1.80")); // 12 x 15 / 100 in cost mode
}
