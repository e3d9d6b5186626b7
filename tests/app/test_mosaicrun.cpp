/*
 * Runs CreateMosaic end to end on a small picture of four solid colour quarters and checks what
 * each run leaves behind: the outcome, the placement, the grid size, the state flags, the cost
 * label, the written files and the MosaicResult value. Session builds one headless session per
 * test in its own ScopedHome, so runs never share a folder or a picture. Wall runs and DUPLO
 * tables get their own checks: the shapes are turned back afterwards, DUPLO is worked on a halved
 * grid and expanded again, and transparency survives that expansion. Cancelling, a declined
 * question and a run started while one is already running are covered too.
 */
#include "app/mosaicrun.h"
#include "cli/headlesssession.h"
#include "core/shippeddata.h"
#include "engine/layout/placementcheck.h"
#include "output/mosaicreport.h"
#include "support/cancelafter.h"
#include "support/testhome.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::CancelAfter;
using tegulor::cli::HeadlessSession;
using tegulor::test::ScopedHome;

namespace {

// A picture of four coloured quarters, size w x h, saved into the home.
QString quartersPicture(const ScopedHome &home, int w, int h)
{
    // The right and bottom rectangles use w - w / 2 and h - h / 2 rather than w / 2, so odd sizes
    // are still covered to the last pixel: for w = 401 the left half is 200 pixels and the right
    // half 201.
    QImage picture(w, h, QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, w / 2, h / 2, QColor(200, 30, 20));
    painter.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(250, 250, 250));
    painter.fillRect(0, h / 2, w / 2, h - h / 2, QColor(20, 90, 170));
    painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(30, 30, 30));
    // Painting must be ended before the save, or the image could still be held by the painter.
    painter.end();
    const QString file = home.file(QStringLiteral("quarters.png"));
    picture.save(file);
    return file;
}

// One test's session. With the default 16 studs and vertical 0 the tests expect 12 rows, which is
// the 400 x 300 picture's aspect: 16 * 300 / 400 = 12.
struct Session {
    explicit Session(const QString &table = QString(), int studs = 16, int vertical = 0)
    {
        QString error;
        EXPECT_TRUE(session.openTable(table, &error)) << qPrintable(error);
        EXPECT_TRUE(session.loadPicture(quartersPicture(home, 400, 300), &error)) << qPrintable(error);
        session.setGridSize(studs, vertical);
        // The results folder is pointed into the home before the result is named, so the name is
        // derived from this folder and the loaded source file; the first test expects it to end in
        // quarters_Result.png.
        session.state.folders.PicturesFolder = home.file(QStringLiteral("results"));
        NameResultAfterPictureLoad(session.state.folders, session.state.results, session.state.source.File);
    }
    // Declared before session, so the home is constructed first and destroyed last, and the
    // session lives entirely inside it.
    ScopedHome home;
    HeadlessSession session;
};

} // namespace

TEST(MosaicRun, FinishesWithASoundPlacementAndReturnsToIdle)
{
    Session s;
    AppState &state = s.session.state;
    Progress progress;
    const MosaicRunResult result = CreateMosaic(state, s.session.dialogs, progress);
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Finished);
    // CheckPlacement returns a list of problems, so an empty list means the placement passed every
    // check.
    EXPECT_EQ(CheckPlacement(state.mosaic, state.library), QStringList());
    EXPECT_EQ(state.mosaic.GridWidth, 16);
    EXPECT_EQ(state.mosaic.GridHeight, 12);
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_TRUE(state.MosaicReady);
    // The progress object is expected to be active again once the run has ended.
    EXPECT_TRUE(progress.active());
    EXPECT_TRUE(result.amountCostEnabled);
    EXPECT_EQ(state.mosaic.UsedColourCount, 4);
    // The cost label must begin with interface text 129, whatever amount follows it.
    EXPECT_TRUE(result.costLabel.startsWith(state.texts.it(129))) << qPrintable(result.costLabel);
    ASSERT_EQ(result.writtenFiles.size(), 1);
    EXPECT_TRUE(result.writtenFiles.first().endsWith(QStringLiteral("quarters_Result.png")));
    // The file on disk must have exactly the pixel size of the mosaic held in memory.
    EXPECT_EQ(QImage(result.writtenFiles.first()).size(), state.mosaic.RenderedMosaic.size());

    // The run's products come back as one value that agrees with itself.
    const MosaicResult &r = result.mosaic;
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.GridWidth, 16);
    EXPECT_EQ(r.GridHeight, 12);
    // 16 * 12 = 192 studs in the parts list, so the bricks cover each grid cell exactly once.
    EXPECT_EQ(r.Parts.totalStuds(), 16 * 12);
    EXPECT_EQ(r.Parts.totalCostUnits(), state.mosaic.TotalCost.units());
    EXPECT_EQ(r.CostLabel, result.costLabel);
    EXPECT_EQ(r.UsedColourCount, static_cast<int>(r.Parts.usedColours().size()));
    EXPECT_EQ(r.WrittenFiles, result.writtenFiles);
    EXPECT_EQ(r.Pictures.Rendered.cacheKey(), state.mosaic.RenderedMosaic.cacheKey()) << "shared, not copied";
    // The stud picture has one pixel per stud, so its size is the grid size.
    EXPECT_EQ(r.Pictures.Stud.size(), QSize(16, 12));
}

TEST(MosaicRun, CancelStopsAtTheNextRowAndStillEndsIdle)
{
    // At 64 studs the grid is 64 x 48, so it has enough rows for the cancel to fall inside the
    // matching.
    Session s(QString(), 64);
    AppState &state = s.session.state;
    CancelAfter progress(70); // in the middle of the matching rows
    int finished = 0;
    MosaicRunHooks hooks;
    // The hook counts how many times the run reports its end; a cancelled run must report it
    // exactly once.
    hooks.runFinished = [&] { ++finished; };
    const MosaicRunResult result = CreateMosaic(state, s.session.dialogs, progress, hooks);
    EXPECT_EQ(result.outcome, MosaicRunOutcome::Cancelled);
    EXPECT_TRUE(result.writtenFiles.isEmpty());
    // After a cancel there is no cost to show, so the amount and cost display stays disabled.
    EXPECT_FALSE(result.amountCostEnabled);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(state.RunInProgress);
    EXPECT_TRUE(progress.active()); // RunActive is set again at the end
}

TEST(MosaicRun, DeclinedWallQuestionRunsNothing)
{
    Session s;
    AppState &state = s.session.state;
    // Unattended runs skip questions, so it is switched off here to make the wall question appear;
    // the question list is cleared so that only this run's questions are counted.
    state.UnattendedRun = false;
    state.options.CBSideways = true;
    s.session.dialogs.questions.clear();
    // A single queued No answers the wall question.
    s.session.dialogs.yesNoAnswers = {false};
    Progress progress;
    const MosaicRunResult result = CreateMosaic(state, s.session.dialogs, progress);
    EXPECT_EQ(result.outcome, MosaicRunOutcome::Declined);
    ASSERT_EQ(s.session.dialogs.questions.size(), 1);
    EXPECT_TRUE(s.session.dialogs.questions.first().startsWith(state.texts.it(343)));
    // The declined run leaves the placement empty and the mosaic not ready.
    EXPECT_TRUE(state.mosaic.BrickPlacement.empty());
    EXPECT_FALSE(state.MosaicReady);
}

TEST(MosaicRun, WallRunTurnsTheBricksBackAfterwards)
{
    Session s;
    AppState &state = s.session.state;
    state.options.CBSideways = true;
    // A copy of the shapes before the run, compared per index with those after it, so turning the
    // bricks for the wall must be undone exactly.
    const std::vector<BrickShape> before = state.library.shapes;
    Progress progress;
    const MosaicRunResult result = CreateMosaic(state, s.session.dialogs, progress);
    EXPECT_EQ(result.outcome, MosaicRunOutcome::Finished);
    ASSERT_EQ(state.library.shapes.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(state.library.shapes[i].Width, before[i].Width);
        EXPECT_EQ(state.library.shapes[i].Height, before[i].Height);
    }
}

TEST(MosaicRun, WallCountsAndCostAgreeWithTheBricksOfEachTable)
{
    // Tables with 1-wide and 2-wide shapes of one length, and DUPLO, whose
    // courses are two rows high once expanded. The cost is that of the parts
    // list, whichever shapes the courses were laid with.
    for (const QString &table : {QString(), ShippedFile(QStringLiteral("tables/LEGO bricks.xml")),
                                 ShippedFile(QStringLiteral("tables/LEGO plates.xml")),
                                 ShippedFile(QStringLiteral("tables/DUPLO.xml"))}) {
        // SCOPED_TRACE labels any failure with the table path. The empty path leaves the table
        // choice to openTable.
        SCOPED_TRACE(qPrintable(table));
        Session s(table, 32);
        AppState &state = s.session.state;
        state.options.CBSideways = true;
        const bool duplo = state.library.IsDuplo;
        Progress progress;
        const MosaicRunResult result = CreateMosaic(state, s.session.dialogs, progress);
        ASSERT_EQ(result.outcome, MosaicRunOutcome::Finished);
        PlacementCheckOptions wall;
        wall.wall = true;
        // A DUPLO course spans two grid rows once expanded, and any other table's course spans
        // one.
        wall.courseRows = duplo ? 2 : 1;
        const QStringList problems = CheckPlacement(state.mosaic, state.library, wall);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(result.mosaic.Parts.totalCostUnits(), state.mosaic.TotalCost.units());
        // The width is widened to long long before the multiplication, so the product cannot
        // overflow int.
        EXPECT_EQ(result.mosaic.Parts.totalStuds(),
                  static_cast<long long>(state.mosaic.GridWidth) * state.mosaic.GridHeight)
            << "a wall's courses cover the grid once";
    }
}

TEST(MosaicRun, DuploTableRunsOnHalfTheGridAndExpandsBack)
{
    // 48 studs on the DUPLO table gives 48 x 300 / 400 = 36 rows.
    Session s(ShippedFile(QStringLiteral("tables/DUPLO.xml")), 48);
    AppState &state = s.session.state;
    ASSERT_TRUE(state.library.IsDuplo && state.library.IsTwoPlus) << qPrintable(state.TypeLabel);
    ASSERT_EQ(state.mosaic.GridHeight, 36);
    const std::vector<BrickShape> before = state.library.shapes;
    Progress progress;
    const MosaicRunResult result = CreateMosaic(state, s.session.dialogs, progress);
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Finished);
    EXPECT_EQ(state.mosaic.GridWidth, 48);
    EXPECT_EQ(state.mosaic.GridHeight, 36);
    EXPECT_EQ(state.options.HorSize, 24); // the halved width stays in the size box
    // The rendered picture is drawn at the full 48-stud width, not at the halved 24.
    EXPECT_EQ(state.mosaic.RenderedMosaic.width(), 48 * state.mosaic.StudPixels);
    ASSERT_EQ(result.writtenFiles.size(), 1);
    EXPECT_EQ(QImage(result.writtenFiles.first()).size(), state.mosaic.RenderedMosaic.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(state.library.shapes[i].Width, before[i].Width);
    // Every anchor stands on even studs with even extents: DUPLO units.
    const auto &grid = state.mosaic.BrickPlacement;
    // Checks every anchor cell. With DUPLO bricks two studs wide, both anchor coordinates and the
    // horizontal extent must be even.
    for (int y = 0; y < grid.height(); ++y)
        for (int x = 0; x < grid.width(); ++x)
            if (grid.at(x, y).isAnchor()) {
                EXPECT_EQ(x % 2, 0);
                EXPECT_EQ(y % 2, 0);
                EXPECT_EQ(grid.at(x, y).ExtentX % 2, 0);
            }
    EXPECT_EQ(CheckPlacement(state.mosaic, state.library), QStringList());

    // A second run starts from the drawn grid again, not from the halved size box.
    ASSERT_EQ(CreateMosaic(state, s.session.dialogs, progress).outcome, MosaicRunOutcome::Finished);
    EXPECT_EQ(state.mosaic.GridWidth, 48);
    EXPECT_EQ(state.mosaic.GridHeight, 36);
}

TEST(MosaicRun, DuploTransparentStudsStayTransparentOnceExpanded)
{
    Session s(ShippedFile(QStringLiteral("tables/DUPLO.xml")), 32);
    AppState &state = s.session.state;
    // A red picture whose top-left quarter is fully transparent.
    QImage picture(400, 300, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 20));
    QPainter painter(&picture);
    // Source mode writes the transparent colour as it is; the default SourceOver mode would leave
    // the red pixels unchanged.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(0, 0, 200, 150, Qt::transparent);
    painter.end();
    const QString file = s.home.file(QStringLiteral("holes.png"));
    ASSERT_TRUE(picture.save(file));
    QString error;
    // The new picture replaces the quarters picture that Session loaded, and the grid size is then
    // set again, as Session does after its own load.
    ASSERT_TRUE(s.session.loadPicture(file, &error)) << qPrintable(error);
    ASSERT_TRUE(state.source.HasTransparency);
    s.session.setGridSize(32, 0);
    Progress progress;
    ASSERT_EQ(CreateMosaic(state, s.session.dialogs, progress).outcome, MosaicRunOutcome::Finished);
    const QStringList problems = CheckPlacement(state.mosaic, state.library);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // Transparency comes in whole double studs.
    const auto &grid = state.mosaic.BrickPlacement;
    int transparent = 0;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            // The test treats ColourIndex -1 as a transparent stud.
            if (grid.at(x, y).ColourIndex != -1)
                continue;
            ++transparent;
            // x ^ 1 flips the lowest bit, so 4 pairs with 5 and 7 with 6: the partner within the
            // same even-aligned double stud. The grid is 32 x 24, both even, so the partner is
            // always inside it.
            EXPECT_EQ(grid.at(x ^ 1, y).ColourIndex, -1) << x << "," << y;
            EXPECT_EQ(grid.at(x, y ^ 1).ColourIndex, -1) << x << "," << y;
        }
    }
    // The 200 x 150 transparent quarter of a 400 x 300 picture covers about 16 x 12 studs of the
    // 32 x 24 grid, so there must be transparent studs to check.
    EXPECT_GT(transparent, 0);
}

TEST(MosaicRun, SecondRunDuringARunDoesNothing)
{
    Session s;
    AppState &state = s.session.state;
    // Marking a run as already in progress must make CreateMosaic return NotStarted without
    // touching the placement.
    state.RunInProgress = true;
    Progress progress;
    EXPECT_EQ(CreateMosaic(state, s.session.dialogs, progress).outcome, MosaicRunOutcome::NotStarted);
    EXPECT_TRUE(state.mosaic.BrickPlacement.empty());
}
