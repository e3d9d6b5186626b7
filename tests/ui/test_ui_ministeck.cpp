// The Ministeck sets panel in the running program (its options and prices
// bound to the options record) and the sets window painted from its model.
#include "uitestsupport.h"

#include "app/ministeckoverview.h"
#include "app/mosaicrun.h"
#include "core/interfacetexts.h"
#include "engine/layout/ministeckpieces.h"
#include "engine/mosaicresult.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"
#include "ui/ministeckoverviewwindow.h"
#include "ui/mosaiccommands.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

// The panel's checkbox and price fields write straight into the options record, and the prices are
// stored as typed text without parsing, so both "2,50" and "abc" are kept.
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
    // With these settings the set price starts as "0.15".
    EXPECT_EQ(setPrice->text(), QStringLiteral("0.15"));
    const bool before = f.state().options.CBMiniLshap;
    // Flipping whatever the current value is shows the binding without relying on the default.
    lshape->setChecked(!before);
    EXPECT_EQ(f.state().options.CBMiniLshap, !before);
    setPrice->setText(QStringLiteral("2,50"));
    stripPrice->setText(QStringLiteral("abc"));
    EXPECT_EQ(f.state().options.SetPrice, QStringLiteral("2,50"));
    EXPECT_EQ(f.state().options.StripPrice, QStringLiteral("abc"));
    // The panel's button is live (shown for Ministeck tables only).
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("MiniCostBtn"))->isEnabled());
}

// Builds the sets window from a hand-made 2 x 2 library and placement, without the running
// program.
TEST(UiMinisteck, SetsWindowPaintsItsModel)
{
    BrickLibrary library;
    library.resize(2, 2);
    // Unity is the divisor in the cost: a cell's cost is count x price / Unity, as the check on
    // Cells[2] shows.
    library.Unity = 100;
    // Shape 0 is a 1x1 piece and shape 1 the 2x2 L-shape, which LShapeIndex marks.
    library.shapes = {BrickShape{QString(), 1, 1, true}, BrickShape{QStringLiteral("L-shape"), 2, 2, true}};
    library.LShapeIndex = 1;
    library.colours[0].setRgb(200, 20, 20);
    library.colours[0].Name = QStringLiteral("Red");
    library.colours[1].setRgb(20, 20, 200);
    library.colours[1].Name = QStringLiteral("Blue");
    // Every shape and colour gets the same entry, whose 15 is the price used in the cost below.
    for (int s = 0; s < 2; ++s)
        for (int c = 0; c < 2; ++c)
            library.entry(s, c) = BrickColourEntry{1, 15, 0, QStringLiteral("15"), QStringLiteral("0")};
    EntryMatrix placed;
    placed.resize(2, 2);
    // Only one placed count is set, to 12; every other count keeps its default.
    placed.at(0, 1) = 12;
    InterfaceTexts texts;
    // The window title is built from this interface text in cost mode: "Tegulor - Cost".
    texts.setInterface(233, QStringLiteral("Cost"));
    const MinisteckOverviewModel model = CreateMinisteckOverview(library, placed, texts, CostOverviewMode::Cost);

    MinisteckOverviewWindow window(model, nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tegulor - Cost"));
    // The width is 42 per shape plus 256 and the height 20 per colour plus 130: 340 x 170 for two
    // shapes and two colours.
    EXPECT_EQ(window.size(), QSize(42 * 2 + 256, 20 * 2 + 130));
    const QImage shot = window.grab().toImage();
    // The colour boxes, and the 1x1 piece's picture above its column.
    EXPECT_EQ(QColor(shot.pixel(32, 87)), QColor(200, 20, 20));
    EXPECT_EQ(QColor(shot.pixel(32, 107)), QColor(20, 20, 200));
    const QRect piece = model.Pieces[0].Rect;
    // A pixel at the piece's rectangle centre that differs from the window background shows the
    // picture was painted.
    EXPECT_NE(QColor(shot.pixel(piece.center())), window.palette().color(QPalette::Window));
    // 12 x 15 / 100 = 1.8, shown with two decimals as "1.80".
    EXPECT_EQ(model.Cells[2].Text, QStringLiteral("1.80")); // 12 x 15 / 100 in cost mode
}

// Runs the real program with the Ministeck table and a picture at 64 studs across, then checks the
// laid pieces and the cost line.
TEST(UiMinisteck, AMinisteckMosaicLaysLShapesAndCostsItsSets)
{
    ProgramFixture f;
    f.start();
    // Each queued file answer is returned by the next file dialog, so it must be pushed before the
    // action that opens the dialog.
    f.dialogs().fileAnswers.push_back(QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../data/tables/Ministeck.xml"));
    f.find<QAction>(QStringLiteral("Opentable1"))->trigger();
    f.dialogs().fileAnswers.push_back(QStringLiteral(TEGULOR_TEST_DATA_DIR "/pictures/coffee.png"));
    f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(64);
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
    const MosaicResult &result = f.window().mosaicCommands().lastResult().mosaic;
    ASSERT_TRUE(result.valid);
    ASSERT_EQ(result.Kind, LibraryKind::Ministeck);
    EXPECT_EQ(result.GridWidth, 64);

    // L pieces and bars (rectangles longer than one stud) both laid.
    int lCells = 0, bars = 0;
    for (int y = 0; y < result.Placement.height(); ++y)
        for (int x = 0; x < result.Placement.width(); ++x) {
            const PlacementCell &cell = result.Placement.at(x, y);
            // Cells covered by an L piece carry MinisteckL::Cell in ExtentX; any other anchor cell
            // covering more than one stud is counted as a bar, while 1x1 pieces count as neither.
            if (cell.ExtentX == MinisteckL::Cell)
                ++lCells;
            else if (cell.isAnchor() && cell.ExtentX * cell.ExtentY > 1)
                ++bars;
        }
    EXPECT_GT(lCells, 0);
    EXPECT_GT(bars, 0);
    // The cost line shows the sets and strips' cost with two decimals.
    ASSERT_GT(result.Ministeck.TotalSets + result.Ministeck.TotalStrips, 0);
    // The cost is formatted the way the label is expected to show it, two decimals: 12.5 gives
    // "12.50".
    const QString cost = QString::number(result.Ministeck.MinisteckCost, 'f', 2);
    EXPECT_TRUE(f.find<QLabel>(QStringLiteral("EstLbl"))->text().contains(cost))
        << f.find<QLabel>(QStringLiteral("EstLbl"))->text().toStdString() << " / " << cost.toStdString();
}
