// The mosaic builder window on real widgets: BuilderBtn after a run, the
// colour boxes and "All colors", the read-outs under the mouse, the brick
// editor (click, picker, Apply, a second Apply), the layered picture saved
// into the results folder (and E008 for a missing one), keys held, and a
// table load hiding both windows.
#include "uitestsupport.h"

#include "app/builderreadout.h"
#include "core/errorlog.h"
#include "modes/pegboardmode.h"
#include "ui/builderform.h"
#include "ui/imageview.h"
#include "ui/mosaiccommands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

// Builds a 120 by 90 picture whose left half is red above row 45 and white below it, and whose
// right half is blue. It saves the picture as Builder.png in the folder. A failed save fails the
// test through EXPECT_TRUE, but the path is still returned.
QString writePicture(const QString &folder)
{
    QImage picture(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            picture.setPixel(x, y, x < 60 ? (y < 45 ? qRgb(200, 30, 30) : qRgb(250, 250, 250)) : qRgb(20, 40, 160));
    // The folder is made first because QImage::save does not create missing folders.
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Builder.png");
    EXPECT_TRUE(picture.save(path));
    return path;
}

void moveMouse(QWidget *viewport, QPointF at)
{
    // The global position comes from mapToGlobal of the same local point. sendEvent delivers the
    // move at once, so the read-outs can be checked on the next line.
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Sends a left press and then a release at the same point, straight to the widget. The release
// carries no held buttons. Taking a QPointF lets a test aim at the points computed through
// imageToView.
void press(QWidget *target, QPointF at)
{
    QMouseEvent down(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

// Every test starts from a finished brick mosaic of Builder.png. The builder pointer ends on the
// last BuilderForm among the program's windows. A failed ASSERT in SetUp stops the test before its
// body runs.
struct BuilderFixture : ::testing::Test {
    ProgramFixture f;
    BuilderForm *builder = nullptr;

    void SetUp() override
    {
        f.start();
        // The answer is queued before the action is triggered, so the file dialog that Newpicture1
        // opens is given the saved picture.
        f.dialogs().fileAnswers.push_back(writePicture(f.state().folders.PicturesFolder));
        f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
        // A width of 16 studs makes stud column 15 the right-hand edge, which the picture test
        // samples.
        f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(16);
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
        ASSERT_EQ(f.window().mosaicCommands().lastResult().outcome, MosaicRunOutcome::Finished);
        for (QWidget *w : f.program().windows())
            if (auto *b = qobject_cast<BuilderForm *>(w))
                builder = b;
        ASSERT_NE(builder, nullptr);
    }

    template <typename T = QWidget>
    T *inBuilder(const QString &name)
    {
        // findChild searches all descendants by object name and gives nullptr when none matches.
        // Tests that need the widget assert on that first.
        return builder->findChild<T *>(name);
    }

    void open()
    {
        // BuilderBtn must be enabled after a finished run. Clicking it must show a builder that is
        // already up to date, not one that still needs a rebuild.
        auto *button = f.find<QPushButton>(QStringLiteral("BuilderBtn"));
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(builder->isVisible());
        ASSERT_TRUE(builder->upToDate());
    }

    // The view point over the centre of stud (x, y).
    QPointF studCentre(int x, int y)
    {
        // The stud's centre is taken in image pixels and then mapped through imageToView, so zoom
        // and scroll are included. For example, with studPixels and rowPixels both 20, stud (2, 3)
        // is image point (50, 70).
        auto *view = inBuilder<ImageView>(QStringLiteral("Viewer"));
        const BuilderLayers &layers = builder->layers();
        return view->imageToView(QPointF((x + 0.5) * layers.studPixels(), (y + 0.5) * layers.rowPixels()));
    }
};

} // namespace

TEST_F(BuilderFixture, ColourBoxesAndAllColorsShowAndHideLayers)
{
    open();
    const MosaicState &mosaic = f.state().mosaic;
    const BuilderLayers &layers = builder->layers();
    // There is one layer per used colour, in the same count as the mosaic's UsedColourCount.
    ASSERT_EQ(static_cast<int>(layers.layers().size()), mosaic.UsedColourCount);
    for (int i = 0; i < mosaic.UsedColourCount; ++i)
        ASSERT_NE(inBuilder<QCheckBox>(QStringLiteral("ColorBox_%1").arg(i, 4, 10, QLatin1Char('0'))), nullptr) << i;
    EXPECT_TRUE(inBuilder(QStringLiteral("ShowEditBtn"))->isVisibleTo(builder));
    auto *all = inBuilder<QCheckBox>(QStringLiteral("CBAllColors"));
    ASSERT_TRUE(all->isChecked());

    // Unticking All colors must hide every layer and untick each colour box.
    all->setChecked(false);
    for (const BuilderLayers::Layer &layer : layers.layers())
        EXPECT_FALSE(layer.Visible);
    EXPECT_FALSE(inBuilder<QCheckBox>(QStringLiteral("ColorBox_0001"))->isChecked());
    // The view shows the bare ground.
    auto *view = inBuilder<ImageView>(QStringLiteral("Viewer"));
    // groundRow fills a buffer as wide as the view image for row 5. Pixel 5 of that row must match
    // what the view shows at (5, 5).
    std::vector<QRgb> ground(static_cast<size_t>(view->image().width()));
    layers.groundRow(5, ground.data());
    EXPECT_EQ(view->image().pixel(5, 5), ground[5]);

    // Ticking a single box shows only its own layer. All colors stays unticked because not every
    // layer is visible.
    inBuilder<QCheckBox>(QStringLiteral("ColorBox_0001"))->setChecked(true);
    EXPECT_TRUE(layers.layers()[1].Visible);
    EXPECT_FALSE(layers.layers()[0].Visible);
    EXPECT_FALSE(all->isChecked());
    all->setChecked(true);
    for (const BuilderLayers::Layer &layer : layers.layers())
        EXPECT_TRUE(layer.Visible);
    // With every layer shown again, the view image must equal the full composite.
    EXPECT_EQ(view->image(), layers.composite());
}

TEST_F(BuilderFixture, ReadOutsFollowTheMouse)
{
    open();
    // CBShowLabel is ticked so that BrickLbl is shown, which the last check in the loop requires.
    inBuilder<QCheckBox>(QStringLiteral("CBShowLabel"))->setChecked(true);
    auto *view = inBuilder<ImageView>(QStringLiteral("Viewer"));
    // Two zoom levels with a scroll offset check that the read-outs turn view positions back into
    // the right stud.
    for (double zoom : {100.0, 250.0}) {
        view->setZoom(zoom);
        view->setScrollPosition(QPoint(10, 10));
        moveMouse(view->viewport(), studCentre(2, 3));
        // The stud read-out counts from one, so zero-based stud (2, 3) reads "3 x 4" after text
        // 264.
        EXPECT_EQ(inBuilder<QLabel>(QStringLiteral("StudLbl"))->text(), f.state().texts.it(264) + QStringLiteral(": 3 x 4"))
            << zoom;
        EXPECT_TRUE(inBuilder<QLabel>(QStringLiteral("PositionLbl"))->text().endsWith(QStringLiteral(" cm")));
        const QString brick = inBuilder<QLabel>(QStringLiteral("BrickLbl"))->text();
        EXPECT_TRUE(brick.contains(QStringLiteral(" at "))) << brick.toStdString();
        EXPECT_TRUE(inBuilder<QLabel>(QStringLiteral("BrickLbl"))->isVisible());
    }
}

TEST_F(BuilderFixture, ReplacementAppliesOnceAndFollowsEverywhere)
{
    // The picker offers the ticked colours and the run left only the used
    // ones ticked: offer them all.
    for (LibraryColour &colour : f.state().library.colours)
        colour.Ticked = true;
    open();
    AppState &state = f.state();
    auto *view = inBuilder<ImageView>(QStringLiteral("Viewer"));
    // A click outside the grid changes nothing.
    press(view->viewport(), view->imageToView(QPointF(-20, -20)));
    EXPECT_FALSE(builder->selection());

    press(view->viewport(), studCentre(0, 0));
    ASSERT_TRUE(builder->selection());
    // The selection is copied because Apply changes the builder's state, and the old colour and
    // anchor are needed afterwards.
    const BrickSelection selection = *builder->selection();
    EXPECT_EQ(inBuilder<QLabel>(QStringLiteral("ColorLbl"))->text(),
              state.texts.it(283) + QStringLiteral(": ") + state.library.colours[selection.OldColour].Name);

    QTest::mouseClick(inBuilder<QPushButton>(QStringLiteral("ShowEditBtn")), Qt::LeftButton);
    ASSERT_TRUE(builder->editWindow()->isVisible());
    EXPECT_EQ(builder->editWindow()->windowTitle(), QStringLiteral("Brick replacement"));

    // Pick, in the grid view, a colour the brick's shape is offered in.
    QTest::mouseClick(inBuilder<QPushButton>(QStringLiteral("ToggleLbl1")), Qt::LeftButton);
    int chosen = -1;
    QPoint spot;
    // The loop picks the first grid colour that differs from the brick's colour, is available for
    // the brick's shape, and is unused in the mosaic. That way Apply must add a layer.
    for (const PickerSpot &s : PickerGridSpots(state.library))
        if (s.Colour != selection.OldColour && state.library.entry(selection.Shape, s.Colour).Available
            && state.mosaic.ColourUsed[s.Colour] == 0) {
            chosen = s.Colour;
            spot = s.Area.center();
            break;
        }
    ASSERT_GE(chosen, 0);
    auto *picker = inBuilder<QLabel>(QStringLiteral("EditCols"));
    moveMouse(picker, spot);
    // Hovering over an available colour shows text 288 in AvailLbl.
    EXPECT_EQ(inBuilder<QLabel>(QStringLiteral("AvailLbl"))->text(), state.texts.it(288));
    press(picker, spot);
    ASSERT_EQ(builder->newColour(), chosen);

    const long long before = state.mosaic.TotalCost.units();
    const int layersBefore = static_cast<int>(builder->layers().layers().size());
    // The cost change is found before Apply as new cost minus old cost, done in long long. If the
    // old colour cost 15 and the new one 12, the total must drop by 3.
    const long long change = static_cast<long long>(state.library.entry(selection.Shape, chosen).Cost)
                             - state.library.entry(selection.Shape, selection.OldColour).Cost;
    QTest::mouseClick(inBuilder<QPushButton>(QStringLiteral("ApplyBtn")), Qt::LeftButton);
    EXPECT_EQ(state.mosaic.BrickPlacement.at(selection.Anchor.x(), selection.Anchor.y()).ColourIndex, chosen);
    EXPECT_EQ(state.mosaic.TotalCost.units(), before + change);
    // The count is exactly 1 because the chosen colour was unused before Apply.
    EXPECT_EQ(state.mosaic.ColourUsed[chosen], 1);
    // A colour new to the mosaic gets a layer and a box.
    EXPECT_EQ(static_cast<int>(builder->layers().layers().size()), layersBefore + 1);
    // The new layer is appended, so its box takes the index layersBefore.
    EXPECT_NE(inBuilder<QCheckBox>(QStringLiteral("ColorBox_%1").arg(layersBefore, 4, 10, QLatin1Char('0'))), nullptr);
    // The main window's estimate label and the last run's part totals must both follow the
    // replacement.
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("EstLbl"))->text(), builder->result().CostLabel);
    EXPECT_EQ(f.window().mosaicCommands().lastResult().mosaic.Parts.totalCostUnits(), before + change);

    // The applied colour is the old one now: a second Apply changes nothing.
    QTest::mouseClick(inBuilder<QPushButton>(QStringLiteral("ApplyBtn")), Qt::LeftButton);
    EXPECT_EQ(state.mosaic.TotalCost.units(), before + change);
    EXPECT_EQ(static_cast<int>(builder->layers().layers().size()), layersBefore + 1);

    // Closing the builder hides the replacement window.
    builder->close();
    // The replacement window is hidden as well, even though only the builder was closed.
    EXPECT_FALSE(builder->editWindow()->isVisible());
}

TEST_F(BuilderFixture, LayersSavedIntoTheResultsFolderOrE008)
{
    open();
    AppState &state = f.state();
    // The results folder is created under the test home and set as ResultFolder before saving.
    const QString folder = f.home().file(QStringLiteral("results"));
    QDir().mkpath(folder);
    state.folders.ResultFolder = folder;
    // Layer 0 is hidden before saving. The line-count check below still expects every layer to
    // appear in the file.
    inBuilder<QCheckBox>(QStringLiteral("ColorBox_0000"))->setChecked(false);
    f.dialogs().messages.clear();
    QTest::mouseClick(inBuilder<QPushButton>(QStringLiteral("SavePSDBtn")), Qt::LeftButton);
    const QString psd = folder + QStringLiteral("/BuilderLayers.psd");
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    // The single message is text 375, a newline, and the full path of BuilderLayers.psd.
    EXPECT_EQ(f.dialogs().messages[0].text, state.texts.it(375) + QLatin1Char('\n') + psd);
    QProcess identify;
    // This check needs ImageMagick's identify on the path. If identify is not found or runs past
    // 60 seconds, waitForFinished returns false and the test fails.
    identify.start(QStringLiteral("identify"), {psd});
    ASSERT_TRUE(identify.waitForFinished(60000));
    // identify prints one line per image in the file. The count must be the number of layers plus
    // two.
    EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).count(QLatin1Char('\n')),
              static_cast<int>(builder->layers().layers().size()) + 2);

    // A results folder that does not exist: E008, and nothing is made.
    state.folders.ResultFolder = f.home().file(QStringLiteral("gone"));
    f.dialogs().messages.clear();
    QTest::mouseClick(inBuilder<QPushButton>(QStringLiteral("SavePSDBtn")), Qt::LeftButton);
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_EQ(f.dialogs().messages[0].text, QString::fromLatin1(LogCode::E008));
    // After the E008 message, the missing folder must still not exist.
    EXPECT_FALSE(QDir(f.home().file(QStringLiteral("gone"))).exists());
}

TEST_F(BuilderFixture, KeysHeldClearOnFocusLossAndATableLoadHidesBoth)
{
    open();
    // A Shift press sent straight to the builder marks a key as held. An ActivationChange event
    // then clears it.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(builder, &down);
    EXPECT_TRUE(builder->keyHeld());
    QEvent deactivate(QEvent::ActivationChange);
    QApplication::sendEvent(builder, &deactivate);
    EXPECT_FALSE(builder->keyHeld());

    QTest::mouseClick(inBuilder<QPushButton>(QStringLiteral("ShowEditBtn")), Qt::LeftButton);
    ASSERT_TRUE(builder->editWindow()->isVisible());
    // The current data file is queued so that Opentable1 reloads the table. That must hide both
    // windows and leave the builder out of date with BuilderBtn disabled.
    f.dialogs().fileAnswers.push_back(f.state().DataFile);
    f.find<QAction>(QStringLiteral("Opentable1"))->trigger();
    EXPECT_FALSE(builder->isVisible());
    EXPECT_FALSE(builder->editWindow()->isVisible());
    EXPECT_FALSE(builder->upToDate());
    EXPECT_FALSE(f.find<QPushButton>(QStringLiteral("BuilderBtn"))->isEnabled());
}

TEST_F(BuilderFixture, NotOfferedForAPegboardMosaic)
{
    ASSERT_TRUE(f.find<QPushButton>(QStringLiteral("BuilderBtn"))->isEnabled()); // the brick run of SetUp
    // The beads table is loaded through the file dialog answer queue, and IsBeads confirms the
    // load.
    f.dialogs().fileAnswers.push_back(QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../data/tables/Beads.xml"));
    f.find<QAction>(QStringLiteral("Opentable1"))->trigger();
    ASSERT_TRUE(f.state().library.IsBeads);
    // The same beads without a pegboard may be built; on a pegboard they may not.
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
    ASSERT_EQ(f.window().mosaicCommands().lastResult().outcome, MosaicRunOutcome::Finished);
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("BuilderBtn"))->isEnabled());
    // A pegboard is selected and the Circle_5 board is added before the second run, so that run
    // gives a pegboard mosaic.
    SelectPegboard(f.state().pegboard, true);
    MultiPegClick(f.state().pegboard, QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../data/pegboards/Circle_5.png"));
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
    const MosaicRunResult &run = f.window().mosaicCommands().lastResult();
    // The run's message is printed if the pegboard run does not finish.
    ASSERT_EQ(run.outcome, MosaicRunOutcome::Finished) << qPrintable(run.message);
    ASSERT_TRUE(run.mosaic.isPegboard());
    EXPECT_FALSE(f.find<QPushButton>(QStringLiteral("BuilderBtn"))->isEnabled());
    EXPECT_FALSE(builder->isVisible());
}

TEST_F(BuilderFixture, PictureMosaicLayersShowThePicturesAndAReplacedBrickItsNewPicture)
{
    // A picture table of two groups of plain pictures: drawn bricks would
    // never show these pure colours (fill limited to 254, studs multiplied).
    const QString pics = f.home().file(QStringLiteral("pics"));
    QDir().mkpath(pics);
    // Two 64 by 64 BMPs filled with pure red and pure blue make up a picture table whose groups
    // are Red and Blue.
    for (const auto &[name, colour] : {std::pair{"Red_1.bmp", QColor(255, 0, 0)}, std::pair{"Blue_1.bmp", QColor(0, 0, 255)}}) {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(pics + QLatin1Char('/') + QString::fromLatin1(name), "BMP"));
    }
    // The yes/no, folder and name answers are all queued before PictureBtn is clicked, which makes
    // the table from the pics folder.
    f.dialogs().yesNoAnswers = {true};
    f.dialogs().fileAnswers = {pics};
    f.dialogs().textAnswers = {QStringLiteral("Plain tiles")};
    f.find<QPushButton>(QStringLiteral("PictureBtn"))->click();
    ASSERT_TRUE(f.state().library.AllPicturesPresent);
    // Picture mode is chosen by selecting RBMosaic and then RBUsePict. The run must then draw with
    // the pictures, which Photo.Drawn confirms.
    f.find<QRadioButton>(QStringLiteral("RBMosaic"))->click();
    f.find<QRadioButton>(QStringLiteral("RBUsePict"))->click();
    ASSERT_TRUE(f.state().options.RBUsePict);
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
    ASSERT_EQ(f.window().mosaicCommands().lastResult().outcome, MosaicRunOutcome::Finished);
    ASSERT_TRUE(f.window().mosaicCommands().lastResult().mosaic.Photo.Drawn);
    // Every colour is ticked so the picker offers both Red and Blue.
    for (LibraryColour &colour : f.state().library.colours)
        colour.Ticked = true;
    open();

    const BuilderLayers &layers = builder->layers();
    const auto studPixel = [&](int x, int y) {
        // Samples the composite at a stud's centre using integer division. With studPixels 20,
        // stud column 0 is sampled at x 10 and column 15 at x 310.
        return layers.composite().pixel((x * 2 + 1) * layers.studPixels() / 2, (y * 2 + 1) * layers.rowPixels() / 2);
    };
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const QRgb before = studPixel(0, 0);
    // Either pure colour is accepted at stud (0, 0). If neither matches, the pixel is printed in
    // hex.
    ASSERT_TRUE(before == red || before == blue) << std::hex << before;
    EXPECT_EQ(studPixel(15, 0), blue); // the blue right half of the picture

    auto *view = inBuilder<ImageView>(QStringLiteral("Viewer"));
    press(view->viewport(), studCentre(0, 0));
    ASSERT_TRUE(builder->selection());
    const int other = FindColour(f.state().library, before == red ? QStringLiteral("Blue") : QStringLiteral("Red"));
    ASSERT_GE(other, 0);
    QTest::mouseClick(inBuilder<QPushButton>(QStringLiteral("ToggleLbl1")), Qt::LeftButton);
    QPoint spot;
    // The loop keeps the last spot with the other colour. If none is found, spot stays at (0, 0),
    // and the newColour assertion catches the miss.
    for (const PickerSpot &s : PickerGridSpots(f.state().library))
        if (s.Colour == other)
            spot = s.Area.center();
    press(inBuilder<QLabel>(QStringLiteral("EditCols")), spot);
    ASSERT_EQ(builder->newColour(), other);
    QTest::mouseClick(inBuilder<QPushButton>(QStringLiteral("ApplyBtn")), Qt::LeftButton);
    const QRgb after = before == red ? blue : red;
    EXPECT_EQ(studPixel(0, 0), after);
    const int sp = builder->result().StudPixels;
    // The program's RenderedMosaic must also show the new picture at the centre of the first stud.
    EXPECT_EQ(f.state().mosaic.RenderedMosaic.pixel(sp / 2, sp / 2), after);
    const std::vector<BrickPictureCell> &bricks = builder->result().Photo.Bricks;
    ASSERT_FALSE(bricks.empty());
    // The first brick cell must now name the other colour's picture file.
    EXPECT_EQ(bricks[0].File, before == red ? QStringLiteral("Blue_1.bmp") : QStringLiteral("Red_1.bmp"));
}
