// The Gridart panel and view with real widgets: controls and labels, a
// painting made at the mosaic's size, a click at zoom 200 that recolours the
// area under it, Ctrl+Z, projects saved and opened through the menus.
#include "uitestsupport.h"

#include "core/errorlog.h"
#include "modes/gridartproject.h"
#include "ui/dockgridartpanel.h"
#include "ui/gridartview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

class UiGridart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings file is written before f.start() so the program reads it at startup;
        // TilesHorizontal=120 is what later makes the painting 120 pixels wide, and PenWidth=3 is
        // checked on the WidthBar.
        WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\nTilesHorizontal=120\n"
                                         "[Gridart]\nPenWidth=3\nGridSize=4\nIterations=4\nColour4=\n"));
        f.start();
        // Both lookups may return null; only the first test asserts them, and the other tests
        // dereference view without a check.
        panel = f.find<DockGridartPanel>(QStringLiteral("DockGridart"));
        view = f.find<GridartView>(QStringLiteral("GridartView"));
    }

    ProgramFixture f;
    DockGridartPanel *panel = nullptr;
    GridartView *view = nullptr;
};

} // namespace

TEST_F(UiGridart, PanelShowsTheSettingsAndPaintsAtTheMosaicSize)
{
    ASSERT_TRUE(panel);
    ASSERT_TRUE(view);
    auto *button = f.find<QPushButton>(QStringLiteral("GridartBtn"));
    ASSERT_TRUE(button->isEnabled());
    // Each of the three menu actions must be enabled; the streamed name shows which one failed.
    for (const char *item : {"SaveGridart1", "SaveGridart2", "OpenGridart1"})
        EXPECT_TRUE(f.find<QAction>(QString::fromLatin1(item))->isEnabled()) << item;
    EXPECT_EQ(f.state().gridart.WidthBar, 3);
    EXPECT_EQ(f.state().gridart.Colours.colour(4), GridartColours::Default(4));
    button->click();
    // The view is not checked straight after the click; WaitFor polls until it is visible.
    ASSERT_TRUE(WaitFor([&] { return view->isVisible(); }));
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("Img_R"))->isVisible());
    EXPECT_EQ(f.find<QSlider>(QStringLiteral("WidthBar"))->value(), 3);
    EXPECT_EQ(f.find<QSlider>(QStringLiteral("IterBar"))->maximum(), 7);
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("GridSizeLbl"))->text(), f.state().texts.it(399) + QStringLiteral(": 8"));
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("MinLbl"))->text(), f.state().texts.it(398) + QStringLiteral(": 2.0%"));
    // The shares start at a total of 100%; setting WhiteGridart to 40 makes SumLbl read 80%.
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("SumLbl"))->text(), QStringLiteral("100%"));
    f.find<QSpinBox>(QStringLiteral("WhiteGridart"))->setValue(40);
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("SumLbl"))->text(), QStringLiteral("80%"));

    f.find<QPushButton>(QStringLiteral("GridartCreateBtn"))->click();
    // The mosaic sizes are rounded with qRound, so a HorSize of 120.0 gives w = 120, which is the
    // TilesHorizontal value from the settings.
    const int w = qRound(f.state().options.HorSize), h = qRound(f.state().options.VerSize);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(view->image().size(), QSize(w, h));
    // More than four used areas shows the painting was really split, not left as one block.
    EXPECT_GT(panel->painting().usedAreaCount(), 4);
}

TEST_F(UiGridart, ClickAtZoom200RecoloursTheAreaUnderItAndCtrlZUndoes)
{
    f.find<QPushButton>(QStringLiteral("GridartBtn"))->click();
    f.find<QPushButton>(QStringLiteral("GridartCreateBtn"))->click();
    ASSERT_TRUE(WaitFor([&] { return view->isVisible() && view->hasImage(); }));
    view->resize(400, 300);
    view->setZoom(200);
    // A copy of the first area is taken so its old colour is still known after the click and the
    // undo.
    const GridartArea area = panel->painting().areas().front();
    // The target always differs from the area's current colour, so the recolour is visible: an
    // area of colour 2 gets 3, and any other colour gets 2.
    const int target = area.Colour == 2 ? 3 : 2;
    // Colour labels are named Shape plus 7 more than the colour index, so target 2 clicks Shape9.
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("Shape%1").arg(7 + target)), Qt::LeftButton);
    ASSERT_EQ(panel->recolourColour(), target);

    // Integer midpoint of the area; for Left 10, Right 21 the x is 15.
    const QPoint centre((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
    view->setScrollPosition(QPoint(0, 0));
    QPointF at = view->imageToView(QPointF(centre));
    if (!view->viewport()->rect().contains(at.toPoint())) {
        // At zoom 200 the image coordinate is doubled, so this scroll puts the centre 100 view
        // pixels in from the viewport's top-left corner.
        view->setScrollPosition(QPoint(centre.x() * 2 - 100, centre.y() * 2 - 100));
        at = view->imageToView(QPointF(centre));
    }
    // The click is only sent once the view-to-picture mapping lands back on the centre.
    ASSERT_EQ(view->canvasPoint(at), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(panel->painting().areas().front().Colour, target);
    EXPECT_EQ(view->image().pixel(centre), f.state().gridart.Colours.colour(target));

    // Ctrl+Z goes to the main window, not the view, so the shortcut is handled there.
    QTest::keyClick(&f.window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(panel->painting().areas().front().Colour, area.Colour);
}

TEST_F(UiGridart, ProjectSavedAndOpenedThroughTheMenus)
{
    f.find<QPushButton>(QStringLiteral("GridartBtn"))->click();
    f.find<QPushButton>(QStringLiteral("GridartCreateBtn"))->click();
    const QImage painted = view->image();
    const QString path = f.state().folders.ProjectsFolder + QStringLiteral("/Gridart_Mine.xml");

    // Each answer is queued for the next text prompt; "../Mine" is refused with a warning and
    // nothing is written.
    f.dialogs().textAnswers.push_back(QStringLiteral("../Mine"));
    f.find<QAction>(QStringLiteral("SaveGridart2"))->trigger();
    EXPECT_FALSE(f.dialogs().textsOf(MessageKind::Warning).isEmpty());
    f.dialogs().textAnswers.push_back(QStringLiteral("Mine"));
    f.find<QAction>(QStringLiteral("SaveGridart2"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));

    // A second painting, then the project brings the first one back.
    f.find<QSlider>(QStringLiteral("WidthBar"))->setValue(9);
    // Moving WidthBar repaints; the check proves the later reopen really restores the first
    // painting.
    ASSERT_NE(view->image(), painted);
    f.dialogs().fileAnswers.push_back(path);
    f.find<QAction>(QStringLiteral("OpenGridart1"))->trigger();
    EXPECT_EQ(view->image(), painted);
    EXPECT_EQ(f.find<QSlider>(QStringLiteral("WidthBar"))->value(), 3);
    // Opening a project leaves no undo history.
    EXPECT_EQ(panel->painting().undoDepth(), 0);

    // Saving over it asks first; No keeps the file.
    const QByteArray before = ReadAll(path);
    f.dialogs().textAnswers.push_back(QStringLiteral("Mine"));
    // The queued name prompt is answered with "Mine", and the overwrite question with No.
    f.dialogs().yesNoAnswers.push_back(false);
    // The painting is changed first, so a save that went ahead would alter the file; the unchanged
    // bytes prove No kept it.
    ASSERT_TRUE(panel->painting().recolourAt(panel->painting().areas().front().Left + 4,
                                            panel->painting().areas().front().Top + 4, 5));
    f.find<QAction>(QStringLiteral("SaveGridart2"))->trigger();
    EXPECT_TRUE(f.dialogs().questions.last().contains(QStringLiteral("\"Gridart_Mine\"")));
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(UiGridart, TransferHandsThePaintingOverAndAFailedWriteChangesNothing)
{
    f.find<QPushButton>(QStringLiteral("GridartBtn"))->click();
    f.find<QPushButton>(QStringLiteral("GridartCreateBtn"))->click();
    const QImage painted = view->image();

    // A result folder that cannot exist (its parent is a file): nothing is
    // written, the source stays, the log has E006 and the user is told.
    const QString blocker = f.home().file(QStringLiteral("blocker"));
    ASSERT_TRUE(WriteAll(blocker, "x"));
    // The source is recorded so the failed transfer can be shown to leave it untouched.
    const QString sourceBefore = f.state().SourceFile;
    // The parent is a plain file, so the results folder can never be created.
    f.state().folders.ResultFolder = blocker + QStringLiteral("/results");
    // Counting warnings first means only a new one can pass the check below.
    const size_t warningsBefore = f.dialogs().textsOf(MessageKind::Warning).size();
    f.find<QPushButton>(QStringLiteral("TransferBtn"))->click();
    EXPECT_EQ(f.state().SourceFile, sourceBefore);
    EXPECT_TRUE(ErrorLog::instance().lines().contains(QStringLiteral("Error E006")));
    EXPECT_GT(size_t(f.dialogs().textsOf(MessageKind::Warning).size()), warningsBefore);

    f.state().folders.ResultFolder = f.home().file(QStringLiteral("results"));
    ASSERT_TRUE(QDir().mkpath(f.state().folders.ResultFolder));
    const QString file = f.state().folders.ResultFolder + QStringLiteral("/Gridart_Painting.bmp");
    f.find<QPushButton>(QStringLiteral("TransferBtn"))->click();
    EXPECT_EQ(f.state().SourceFile, file);
    // Both sides are converted to RGB32, since the saved BMP may load in another format than the
    // view's image.
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), painted.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(f.state().source.Working.size(), painted.size());
}
