// The picture, size and create-mosaic features on the real main window:
// opening pictures (and a bad one), the size handlers of the "Mosaic size"
// panel, a run from MosaicBtn and its cancel, the amount overview window and
// saving the result.
#include "uitestsupport.h"

#include "engine/mosaicoperations.h"
#include "engine/parts/partslist.h"
#include "picture/imageio.h"
#include "picture/studgridsizing.h"
#include "ui/costoverviewwindow.h"
#include "ui/guidialogs.h"
#include "ui/imageview.h"
#include "ui/mosaiccommands.h"
#include "ui/picturecommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

// A small picture with a few colour areas: quick to match and lay out.
QString WritePicture(const QString &folder, const QString &name, int w, int h)
{
    // The left half is red on top and white below; the right half is blue, with a blue channel
    // cycling 160, 161, 162 by row, which gives a few near-identical colours.
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, x < w / 2 ? (y < h / 2 ? qRgb(200, 30, 30) : qRgb(250, 250, 250))
                                             : qRgb(20, 40, 160 + (y % 3)));
    // The folder is created first so that save() has a place to write.
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    // A failed save is reported through EXPECT, but the path is still returned to the caller.
    EXPECT_TRUE(picture.save(path));
    return path;
}

// Each test starts the program and finds Tiger.png, 120 x 90, written in the program's pictures
// folder.
struct MosaicFixture : ::testing::Test {
    ProgramFixture f;
    QString picture;

    void SetUp() override
    {
        f.start();
        picture = WritePicture(f.state().folders.PicturesFolder, QStringLiteral("Tiger.png"), 120, 90);
    }

    void openPicture(const QString &path)
    {
        // Queues the path as the next file-dialog answer, then triggers Newpicture1, which opens
        // that dialog and receives the path.
        f.dialogs().fileAnswers.push_back(path);
        f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
    }

    QPushButton *mosaicButton() { return f.find<QPushButton>(QStringLiteral("MosaicBtn")); }
};

} // namespace

TEST_F(MosaicFixture, NewPictureShowsItAndABadFileKeepsThePrevious)
{
    ASSERT_GT(f.state().library.ColourCount, 0);
    openPicture(picture);
    auto *view = f.find<ImageView>(QStringLiteral("Img_L"));
    ASSERT_TRUE(view->hasImage());
    EXPECT_EQ(view->image().size(), QSize(120, 90));
    EXPECT_EQ(f.window().windowTitle(), QStringLiteral("Tegulor - Tiger.png"));
    EXPECT_EQ(view->toolTip(), QStringLiteral("Tiger.png - 120 x 90 pixels"));
    EXPECT_EQ(f.state().RecentPictures.value(0), picture);
    // The result name is the pictures folder plus the picture's base name and "_Result", with no
    // extension.
    EXPECT_EQ(f.state().results.ResultName, f.state().folders.PicturesFolder + QStringLiteral("/Tiger_Result"));
    // The automatic vertical size follows the picture's 4 : 3.
    EXPECT_EQ(f.state().mosaic.GridHeight, qRound(0.75 * f.state().mosaic.GridWidth));
    EXPECT_DOUBLE_EQ(view->selectionAspect(), f.state().options.VerSize / f.state().options.HorSize);
    auto *recent = f.find<QAction>(QStringLiteral("Recent_1"));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text(), QStringLiteral("1.  Tiger.png"));
    EXPECT_TRUE(recent->isEnabled());
    EXPECT_FALSE(f.find<QLabel>(QStringLiteral("PictCols"))->pixmap().isNull());

    // Not a picture: a message, and everything stays as it was.
    const QString bad = f.state().folders.PicturesFolder + QStringLiteral("/broken.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // A QImage's cacheKey identifies its data, so an unchanged key shows the view still holds the
    // same image after the failed open.
    const qint64 shown = view->image().cacheKey();
    // The dialog record is cleared so that messages counts only what the bad open produces.
    f.dialogs().clear();
    openPicture(bad);
    // Opening the broken file gives exactly one message naming the path, and leaves the image,
    // source file, recent list and title as they were.
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_TRUE(f.dialogs().messages.front().text.contains(bad));
    EXPECT_EQ(view->image().cacheKey(), shown);
    EXPECT_EQ(f.state().SourceFile, picture);
    EXPECT_EQ(f.state().RecentPictures.value(0), picture);
    EXPECT_EQ(f.window().windowTitle(), QStringLiteral("Tegulor - Tiger.png"));

    // A second picture, then the first again from the recent list.
    const QString other = WritePicture(f.state().folders.PicturesFolder, QStringLiteral("Tall.png"), 50, 100);
    openPicture(other);
    EXPECT_EQ(f.find<QAction>(QStringLiteral("Recent_1"))->text(), QStringLiteral("1.  Tall.png"));
    // Recent_2 is Tiger.png at this point; opening it moves it back to the top of the list.
    f.find<QAction>(QStringLiteral("Recent_2"))->trigger();
    EXPECT_EQ(f.state().SourceFile, picture);
    EXPECT_EQ(view->image().size(), QSize(120, 90));
    EXPECT_EQ(f.find<QAction>(QStringLiteral("Recent_1"))->text(), QStringLiteral("1.  Tiger.png"));
}

TEST_F(MosaicFixture, SizeControlsRunTheSizeHandlers)
{
    openPicture(picture);
    auto *hor = f.find<QSpinBox>(QStringLiteral("HorSize"));
    auto *ver = f.find<QSpinBox>(QStringLiteral("VerSize"));
    auto *sizePanel = f.find<QLabel>(QStringLiteral("SizePanel"));
    ASSERT_NE(hor, nullptr);
    const MosaicState &mosaic = f.state().mosaic;

    // A step runs the handler: the width, the automatic height and the text.
    hor->setValue(48);
    // A key step in the spin box runs the size handler at once: 48 becomes 49.
    QTest::keyClick(hor, Qt::Key_Up);
    EXPECT_EQ(mosaic.GridWidth, 49);
    // 0.75 x 49 = 36.75, which rounds to 37.
    EXPECT_EQ(mosaic.GridHeight, 37); // 0.75 x 49 = 36.75
    EXPECT_EQ(ver->value(), 37);
    SizingContext ctx = f.state().sizingContext();
    EXPECT_EQ(sizePanel->text(), SizePanelText(ctx));
    EXPECT_TRUE(sizePanel->text().contains(QStringLiteral("39.2 x 29.6 cm")));

    // Typing changes nothing until the field is left; leaving does what a
    // step does: the automatic height and the size text follow.
    const QString before = sizePanel->text();
    auto *field = hor->findChild<QLineEdit *>();
    field->selectAll();
    // Typed text in the spin box's line edit is not committed, so the width stays 49 until Return
    // is pressed.
    QTest::keyClicks(field, QStringLiteral("60"));
    EXPECT_EQ(mosaic.GridWidth, 49);
    QTest::keyClick(hor, Qt::Key_Return);
    EXPECT_EQ(mosaic.GridWidth, 60);
    // 0.75 x 60 = 45.
    EXPECT_EQ(mosaic.GridHeight, 45);
    EXPECT_EQ(ver->value(), 45);
    EXPECT_NE(sizePanel->text(), before);
    EXPECT_EQ(sizePanel->text(), SizePanelText(f.state().sizingContext()));

    // Threshold of used: the absolute value and the percentage follow each other.
    QTest::keyClick(hor, Qt::Key_Down); // 59 x 44 after the automatic height
    ASSERT_EQ(mosaic.GridWidth * mosaic.GridHeight, 59 * 44);
    auto *used = f.find<QSpinBox>(QStringLiteral("UsedLimit"));
    auto *perc = f.find<QDoubleSpinBox>(QStringLiteral("UsedLimitPerc"));
    used->setValue(519);
    EXPECT_NEAR(f.state().options.UsedLimitPerc, 519.0 / (59 * 44) * 100, 1e-9);
    // 519 / 2596 x 100 = 19.99..., which shows as 20.0 with one decimal.
    EXPECT_NEAR(perc->value(), 20.0, 0.05); // one decimal shown
    perc->setValue(10);
    // 10 % of 2596 is 259.6, which rounds to 260.
    EXPECT_EQ(used->value(), qRound(0.1 * 59 * 44));
    EXPECT_EQ(f.state().options.UsedLimit, used->value());

    // A picture twice as tall as wide at 1296 studs across needs more rows
    // than allowed: the vertical label turns red.
    openPicture(WritePicture(f.state().folders.PicturesFolder, QStringLiteral("Tall.png"), 50, 100));
    hor->setValue(1296);
    auto *label7 = f.find<QLabel>(QStringLiteral("Label7"));
    EXPECT_TRUE(f.state().sizing.Label7Warning);
    EXPECT_EQ(label7->text(), f.state().texts.it(475));
    EXPECT_TRUE(label7->styleSheet().contains(QStringLiteral("red")));
    // Back at 48 across, the warning clears: the label shows its normal text and loses the red
    // style.
    hor->setValue(48);
    EXPECT_EQ(label7->text(), f.state().texts.it(47));
    EXPECT_FALSE(label7->styleSheet().contains(QStringLiteral("red")));
}

TEST_F(MosaicFixture, RunFromTheButtonShowsTheMosaicAndItsCost)
{
    openPicture(picture);
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(32);
    auto *amount = f.find<QPushButton>(QStringLiteral("AmountBtn"));
    auto *cost = f.find<QPushButton>(QStringLiteral("CostBtn"));
    // Before any run, the amount button and Showmosaic1 are off.
    EXPECT_FALSE(amount->isEnabled());
    EXPECT_FALSE(f.find<QAction>(QStringLiteral("Showmosaic1"))->isEnabled());
    ASSERT_TRUE(mosaicButton()->isEnabled());

    QTest::mouseClick(mosaicButton(), Qt::LeftButton);
    // The run completes inside the click, so lastResult already holds this run when the click
    // returns.
    const MosaicRunResult &result = f.window().mosaicCommands().lastResult();
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Finished) << result.message.toStdString();
    const MosaicState &mosaic = f.state().mosaic;
    auto *view = f.find<ImageView>(QStringLiteral("Img_R"));
    ASSERT_TRUE(view->hasImage());
    EXPECT_EQ(view->image().size(), mosaic.RenderedMosaic.size());
    // The rendered width is the number of studs across times StudPixels.
    EXPECT_EQ(view->image().width(), 32 * mosaic.StudPixels);
    // The zoom is set to the fit zoom rounded down to a whole number.
    EXPECT_EQ(view->zoom(), std::floor(view->fitZoom()));
    EXPECT_EQ(mosaicButton()->text(), f.state().texts.it(1));
    EXPECT_FALSE(f.find<QProgressBar>(QStringLiteral("ProgGauge"))->isVisible());
    // The builder window was titled for this run.
    QWidget *builder = nullptr;
    // The builder window is found among the program's windows by its object name; if several
    // match, the last one is kept.
    for (QWidget *w : f.program().windows())
        if (w->objectName() == QLatin1String("TForm3"))
            builder = w;
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->windowTitle(), QStringLiteral("Tegulor - %1 [%2]")
                                          .arg(f.state().texts.it(270), QFileInfo(picture).fileName()));

    const QString est = f.find<QLabel>(QStringLiteral("EstLbl"))->text();
    EXPECT_EQ(est, result.costLabel);
    EXPECT_TRUE(est.startsWith(f.state().texts.it(129) + QStringLiteral(": ")));
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("Threshold"))->text(), result.thresholdText);
    EXPECT_TRUE(amount->isEnabled());
    EXPECT_TRUE(cost->isEnabled());

    // The list ticks exactly the used colours, and counts them.
    EXPECT_GE(mosaic.UsedColourCount, 3);
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("ColorUsedLbl"))->text(), QString::number(mosaic.UsedColourCount));
    int ticked = 0;
    for (const LibraryColour &c : f.state().library.colours)
        ticked += c.Ticked ? 1 : 0;
    EXPECT_EQ(ticked, mosaic.UsedColourCount);

    // Automatic save (on without settings): the result beside the pictures.
    ASSERT_EQ(result.writtenFiles.size(), 1);
    EXPECT_EQ(QFileInfo(result.writtenFiles.front()).completeBaseName(), QStringLiteral("Tiger_Result"));
    EXPECT_TRUE(QFileInfo::exists(result.writtenFiles.front()));
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("Showmosaic1"))->isEnabled());

    // The follow-me text names the brick under the mouse.
    f.find<QCheckBox>(QStringLiteral("CBShowLabel"))->setChecked(true);
    auto *brick = f.find<QLabel>(QStringLiteral("BrickLbl"));
    // The label is preset so that a changed text proves the mouse move updated it.
    brick->setText(QStringLiteral("Brick:"));
    // 2.5 studs in image pixels is the middle of the stud at column 2, row 2; imageToView turns it
    // into viewport coordinates for the event.
    const QPointF centre = view->imageToView(QPointF(mosaic.StudPixels * 2.5, mosaic.StudPixels * 2.5));
    QMouseEvent move(QEvent::MouseMove, centre, view->viewport()->mapToGlobal(centre), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move synchronously to the viewport, so the label can be checked right
    // after.
    QApplication::sendEvent(view->viewport(), &move);
    EXPECT_TRUE(brick->isVisible());
    EXPECT_TRUE(brick->text().contains(QStringLiteral(" at "))) << brick->text().toStdString();
}

TEST_F(MosaicFixture, ClickDuringTheRunCancelsIt)
{
    openPicture(picture);
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(64);
    QString captionWhileRunning;
    bool wasRunning = false;
    // The run starts from the menu; at its first event pass the button reads
    // "cancel" and is clicked.
    QTimer::singleShot(0, [&]() {
        wasRunning = f.state().RunInProgress;
        captionWhileRunning = mosaicButton()->text();
        QTest::mouseClick(mosaicButton(), Qt::LeftButton);
    });
    // trigger returns only after the run has ended, here cancelled by the timer's click.
    f.find<QAction>(QStringLiteral("Createmosaic1"))->trigger();
    EXPECT_TRUE(wasRunning);
    // While running, the button's caption is the interface text with "..." appended; afterwards it
    // returns to its normal text.
    EXPECT_EQ(captionWhileRunning, f.state().texts.it(159) + QStringLiteral("..."));
    EXPECT_EQ(f.window().mosaicCommands().lastResult().outcome, MosaicRunOutcome::Cancelled);
    EXPECT_EQ(mosaicButton()->text(), f.state().texts.it(1));
    EXPECT_FALSE(f.state().RunInProgress);
    EXPECT_FALSE(f.find<QProgressBar>(QStringLiteral("ProgGauge"))->isVisible());
    // Nothing was laid out: the overview buttons stay off.
    EXPECT_FALSE(f.find<QPushButton>(QStringLiteral("AmountBtn"))->isEnabled());
    // The next click runs again.
    QTest::mouseClick(mosaicButton(), Qt::LeftButton);
    EXPECT_EQ(f.window().mosaicCommands().lastResult().outcome, MosaicRunOutcome::Finished);
}

TEST_F(MosaicFixture, OverviewWindowShowsTheRunsPartsList)
{
    openPicture(picture);
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(16);
    QTest::mouseClick(mosaicButton(), Qt::LeftButton);
    const MosaicRunResult &result = f.window().mosaicCommands().lastResult();
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Finished);
    ASSERT_TRUE(result.mosaic.valid);

    // The overview reads the run's parts list, whatever the state holds now.
    const PartsList &parts = result.mosaic.Parts;
    const std::vector<int> shapes = parts.usedShapes();
    const std::vector<int> colours = parts.usedColours();
    ASSERT_FALSE(shapes.empty());
    // Zeroing the state's counts shows that the window reads the run's parts list and not the
    // current state.
    f.state().mosaic.PlacedCount.zero();

    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AmountBtn")), Qt::LeftButton);
    // Each click opens its own window, so two clicks give two windows, and the checks use the
    // newer one.
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("AmountBtn")), Qt::LeftButton);
    const QList<CostOverviewWindow *> windows = f.window().findChildren<CostOverviewWindow *>();
    ASSERT_EQ(windows.size(), 2); // a new window per click
    CostOverviewWindow *w = windows.back();
    // The width is 40 per used shape plus 256: three shapes give 376.
    const int width = 40 * static_cast<int>(shapes.size()) + 256;
    EXPECT_EQ(w->width(), width);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tegulor - ") + f.state().texts.it(232));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(w->isVisible());
    const QList<QLabel *> headers = w->findChildren<QLabel *>(QStringLiteral("ColumnHeader"));
    // There is one header per used shape, plus a last header for the per-colour totals.
    ASSERT_EQ(headers.size(), static_cast<qsizetype>(shapes.size() + 1));
    EXPECT_EQ(headers.back()->toolTip(), QStringLiteral("Totals/colour"));
    EXPECT_EQ(headers.front()->geometry(), QRect(200, 16, 15, 84));
    EXPECT_EQ(headers.front()->pixmap().size(), QSize(15, 84));
    const QList<QLineEdit *> rows = w->findChildren<QLineEdit *>(QStringLiteral("RowHeader"));
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(colours.size()));
    EXPECT_EQ(rows.front()->geometry(), QRect(30, 16, 140, 16));
    const QList<QLabel *> cells = w->findChildren<QLabel *>(QStringLiteral("Cell"));
    ASSERT_EQ(cells.size(), static_cast<qsizetype>(shapes.size() * colours.size()));
    // Every amount shown is the parts list's count, and the totals add up to
    // the list's number of parts.
    long long shown = 0;
    for (const QLabel *cell : cells)
        shown += cell->text().trimmed() == QLatin1String("-") ? 0 : cell->text().trimmed().toLongLong();
    EXPECT_EQ(shown, parts.totalParts());
    EXPECT_EQ(cells.front()->pos(), QPoint(200, 18));
    EXPECT_EQ(w->findChildren<QLabel *>(QStringLiteral("ColourTotal")).size(), static_cast<qsizetype>(colours.size()));
    EXPECT_EQ(w->findChildren<QLabel *>(QStringLiteral("ShapeTotal")).size(), static_cast<qsizetype>(shapes.size()));
    // The strip above the scrolling table is 100 pixels high.
    EXPECT_EQ(w->tableArea()->geometry().top(), 100);
    // The table area starts 100 pixels down and is 8 pixels narrower than the window.
    EXPECT_EQ(w->tableArea()->geometry().width(), width - 8);
}

TEST_F(MosaicFixture, SaveMosaicWritesThePictureUnderItsChosenName)
{
    openPicture(picture);
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(16);
    QTest::mouseClick(mosaicButton(), Qt::LeftButton);
    ASSERT_EQ(f.window().mosaicCommands().lastResult().outcome, MosaicRunOutcome::Finished);

    // The chosen folder is dropped: the file goes beside the pictures.
    f.dialogs().fileAnswers.push_back(QDir::tempPath() + QStringLiteral("/elsewhere/Tiger_final.bmp"));
    f.find<QAction>(QStringLiteral("Savemosaic1"))->trigger();
    const QString written = f.state().folders.PicturesFolder + QStringLiteral("/Tiger_final.bmp");
    ASSERT_TRUE(QFileInfo::exists(written));
    QImage back(written);
    EXPECT_EQ(back.size(), f.find<ImageView>(QStringLiteral("Img_R"))->image().size());
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + QStringLiteral("/elsewhere/Tiger_final.bmp")));
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("Showmosaic1"))->isEnabled());

    // A cancelled dialog writes nothing.
    f.dialogs().fileAnswers.push_back(QString());
    // The file is removed first, so its absence afterwards shows that nothing was written.
    QFile::remove(written);
    f.find<QAction>(QStringLiteral("Savemosaic1"))->trigger();
    EXPECT_FALSE(QFileInfo::exists(written));
}

TEST(UiPicture, CommandLinePictureOpensAfterActivation)
{
    ProgramFixture f;
    f.create();
    const QString path = WritePicture(f.state().folders.PicturesFolder, QStringLiteral("Start.png"), 40, 30);
    // Before start(), openStartPicture only records the path; the picture loads once the window is
    // activated, which WaitFor polls for.
    f.window().openStartPicture(path);
    EXPECT_FALSE(f.find<ImageView>(QStringLiteral("Img_L"))->hasImage());
    f.start();
    EXPECT_TRUE(WaitFor([&]() { return f.find<ImageView>(QStringLiteral("Img_L"))->hasImage(); }));
    EXPECT_EQ(f.state().RecentPictures.value(0), path);
    // Case is ignored, so ".PNG" matches like ".png"; a name with no extension gives index 1.
    EXPECT_EQ(FilterIndexForName(QStringLiteral("a.PNG")), 4);
    EXPECT_EQ(FilterIndexForName(QStringLiteral("a.jpeg")), 2);
    EXPECT_EQ(FilterIndexForName(QStringLiteral("a")), 1);
}

TEST(UiPicture, OpenPictureFilterInTheDialogsForm)
{
    // qtFilter turns the filter into Qt's form joined by ";;": eight entries, with an "All" entry
    // first that lists every extension.
    const QStringList filters = GuiDialogs::qtFilter(OpenPictureFilter()).split(QStringLiteral(";;"));
    ASSERT_EQ(filters.size(), 8);
    EXPECT_EQ(filters.front(), QStringLiteral("All (*.bmp *.jpg *.jpeg *.png *.psd *.gif *.emf *.wmf)"));
    EXPECT_EQ(filters.at(3), QStringLiteral("Portable Network Graphics (*.png)"));
}
