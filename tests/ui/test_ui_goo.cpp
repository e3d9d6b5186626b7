// The goo panel with real widgets: started by GooStartBtn over a pegboard, a
// stroke dragged on GooImg32, the picture handed back into Img_L with the
// project picture kept for a hard reset, a draw stroke in a list colour, and
// a failed hand-back that keeps the panel and its work.
#include "uitestsupport.h"

#include "core/errorlog.h"
#include "ui/colourlist.h"
#include "ui/goopanel.h"
#include "ui/imageview.h"
#include "ui/picturecommands.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

class UiGoo : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.start();
        // A picture with detail everywhere, and a 300 x 200 pegboard.
        QImage picture(240, 240, QImage::Format_RGB32);
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 240; ++x)
                picture.setPixel(x, y, qRgb(x, y, (x * 7 + y * 13) % 256));
        source = f.home().file(QStringLiteral("cat.png"));
        ASSERT_TRUE(picture.save(source));
        QImage board(300, 200, QImage::Format_RGB32);
        board.fill(Qt::white);
        for (int x = 12; x < 300; x += 25)
            for (int y = 12; y < 200; y += 25)
                board.setPixel(x, y, qRgb(0, 0, 0));
        pegboard = f.home().file(QStringLiteral("Test_1.png"));
        ASSERT_TRUE(board.save(pegboard));
        ASSERT_TRUE(f.window().pictures().openNewPicture(source));
        panel = f.find<GooPanel>(QStringLiteral("GooPanel"));
        ASSERT_TRUE(panel);
        panel->selectedPegboard = [this] { return pegboard; };
    }

    void start()
    {
        f.find<QPushButton>(QStringLiteral("GooStartBtn"))->click();
        ASSERT_TRUE(WaitFor([&] { return panel->isVisible(); }));
    }

    ProgramFixture f;
    GooPanel *panel = nullptr;
    QString source;
    QString pegboard;
};

} // namespace

TEST_F(UiGoo, StrokeOnTheViewThenReturnPutsThePictureInTheSourceView)
{
    start();
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("Img_R"))->isVisible());
    auto *view = f.find<GooView>(QStringLiteral("GooImg32"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), QSize(696, 464));
    EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(f.find<QScrollBar>(QStringLiteral("BrushSizeBar"))->value(), 100);
    const QImage before = panel->editor().picture().copy();

    // A drag of 30 pixels to the left in goo mode.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(350, 230));
    for (int x = 345; x >= 320; x -= 5)
        QTest::mouseMove(view, QPoint(x, 230));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(320, 230));
    const QImage smeared = panel->editor().picture().copy();
    ASSERT_NE(smeared, before);
    EXPECT_EQ(smeared.pixel(5, 5), before.pixel(5, 5)); // far from the brush

    f.find<QPushButton>(QStringLiteral("GooReturnBtn"))->click();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("Img_R"))->isVisible());
    EXPECT_FALSE(panel->editing());
    auto *sourceView = f.find<ImageView>(QStringLiteral("Img_L"));
    EXPECT_EQ(sourceView->image().convertToFormat(QImage::Format_RGB32), smeared.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(f.state().source.File, source);
    EXPECT_TRUE(f.state().source.File.endsWith(QStringLiteral(".png")));
    EXPECT_EQ(f.state().source.ProjectPictureFile, source);

    // A hard reset after the hand-back starts again from the first picture.
    start();
    panel->HardResetGoo();
    EXPECT_EQ(f.state().source.File, source);
    EXPECT_EQ(panel->editor().picture(), before);
}

TEST_F(UiGoo, DrawWithAListColourAndAFailedHandBackKeepsTheWork)
{
    start();
    f.find<QPushButton>(QStringLiteral("DrawBtn"))->click();
    EXPECT_EQ(f.find<QScrollBar>(QStringLiteral("BrushSizeBar"))->value(), 10);
    auto *view = f.find<GooView>(QStringLiteral("GooImg32"));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(f.dialogs().texts().contains(QStringLiteral("Please select a colour before drawing")));

    auto *list = f.find<ColourList>(QStringLiteral("ColorsList"));
    ASSERT_TRUE(list && list->count() > 2);
    const QRgb colour = f.state().library.colours[2].Colour32;
    Q_EMIT list->itemClicked(list->item(2));
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("PaletteImg"))->isVisible());
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(view, QPoint(400, 100));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_EQ(panel->editor().picture().pixel(300, 100), colour);

    // No private folder can be made: the panel stays with its stroke, E041.
    const QString blocker = f.home().file(QStringLiteral("blocker"));
    ASSERT_TRUE(WriteAll(blocker, "x"));
    const QString sourceBefore = f.state().source.File;
    f.state().folders.TempFolder = blocker + QStringLiteral("/tmp");
    GooPanel failing(f.window(), nullptr);
    ASSERT_TRUE(failing.CreatePegboardGoo(pegboard));
    EXPECT_FALSE(failing.GooTransferImage(true));
    EXPECT_TRUE(failing.editing());
    EXPECT_EQ(f.state().source.File, sourceBefore);
    EXPECT_TRUE(ErrorLog::instance().lines().contains(QStringLiteral("Error E041")));
}
