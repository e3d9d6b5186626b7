// Pegboard mode: the peg matching, the bead drawing, the board's code and
// padding, and the pegboard run of "Create mosaic" with its refusals.
#include "app/mosaicrun.h"
#include "app/tableloading.h"
#include "cli/headlesssession.h"
#include "engine/layout/pegboardlayout.h"
#include "modes/pegboardmode.h"
#include "modes/pegboardrun.h"
#include "support/testhome.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::cli::HeadlessSession;
using tegulor::test::ScopedHome;

namespace {

// An opaque white board has no peg anywhere until a pixel is set to opaque black.
QImage whiteBoard(int w, int h)
{
    QImage board(w, h, QImage::Format_ARGB32);
    board.fill(qRgb(255, 255, 255));
    return board;
}

// A two-colour bead table: red and blue, first shape 1 x 1 at costs 3 and 5.
BrickLibrary twoColours()
{
    BrickLibrary lib;
    lib.KindName = QStringLiteral("Lego");
    lib.IsBeads = true;
    lib.resize(1, 2);
    lib.colours[0].setRgb(200, 20, 20);
    lib.colours[1].setRgb(20, 20, 200);
    for (LibraryColour &c : lib.colours)
        c.Active = c.Ticked = true;
    lib.shapes[0] = {QStringLiteral("1 x 1"), 1, 1, true};
    lib.entry(0, 0) = {1, 3, 0, {}, {}};
    lib.entry(0, 1) = {1, 5, 0, {}, {}};
    lib.buildEntryTexts();
    lib.buildShapeBySize();
    return lib;
}

// The constructor runs `MatchPegs` at once. The default member initialisers, including the
// two-colour table, are set up before the body runs, and the context refers to the members, so the
// results stay readable in `state` and `outcome`.
struct PegMatch {
    explicit PegMatch(const QImage &board, const QImage &prepared) : pegboard(board)
    {
        state.StudPicture = prepared;
        LayoutContext ctx{library, state, progress};
        // The context points at the struct's own copy of the board.
        ctx.PegboardPicture = &pegboard;
        outcome = MatchPegs(ctx);
    }
    BrickLibrary library = twoColours();
    MosaicState state;
    Progress progress;
    QImage pegboard;
    LayoutOutcome outcome = LayoutOutcome::NotAvailable;
};

} // namespace

// Pegs at x 1, at x w - 2 and at y h - 2 get no bead, while a peg at x w - 3 does. A transparent
// pixel or a nearly black pixel is no peg at all.
TEST(Pegboard, MatchPegsPlacesBeadsOnInnerOpaqueBlackPegsOnly)
{
    QImage board = whiteBoard(12, 10);
    board.setPixel(5, 5, qRgb(0, 0, 0));   // inner peg over a red block
    board.setPixel(9, 7, qRgb(0, 0, 0));   // inner peg (x = w - 3) over blue
    board.setPixel(1, 5, qRgb(0, 0, 0));   // within two pixels of the left edge
    board.setPixel(5, 8, qRgb(0, 0, 0));   // within two pixels of the bottom edge
    board.setPixel(10, 2, qRgb(0, 0, 0));  // x = w - 2
    board.setPixel(4, 3, qRgba(0, 0, 0, 0)); // transparent black is no peg
    board.setPixel(6, 3, qRgb(1, 0, 0));   // nearly black is no peg
    QImage prepared = whiteBoard(12, 10);
    QPainter p(&prepared);
    p.fillRect(0, 0, 8, 10, QColor(200, 20, 20)); // the 5 x 5 block around (5, 5) is exactly red
    // This blue is near the table's blue but not equal to it, so the peg at (9, 7) tests matching
    // to the nearest ticked colour.
    p.fillRect(7, 0, 5, 10, QColor(30, 30, 190));
    p.end();

    PegMatch m(board, prepared);
    ASSERT_EQ(m.outcome, LayoutOutcome::Done);
    // The expected cell is colour 0 as a 1 x 1 bead.
    EXPECT_EQ(m.state.BrickPlacement.at(5, 5), (PlacementCell{0, 1, 1}));
    EXPECT_EQ(m.state.BrickPlacement.at(9, 7), (PlacementCell{1, 1, 1}));
    int beads = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            if (m.state.BrickPlacement.at(x, y).ColourIndex >= 0)
                ++beads;
            else
                EXPECT_EQ(m.state.BrickPlacement.at(x, y), (PlacementCell{-1, 0, 0}));
    EXPECT_EQ(beads, 2);
    EXPECT_EQ(m.state.PlacedCount.at(0, 0), 1);
    EXPECT_EQ(m.state.PlacedCount.at(0, 1), 1);
    // The total cost is one bead of each colour, at costs 3 and 5, giving 8.
    EXPECT_EQ(m.state.TotalCost.units(), 8);
    // `CountBeadPegs` counts the same two pegs that received beads and skips the edge, transparent
    // and nearly black pixels.
    EXPECT_EQ(CountBeadPegs(board), 2);
}

TEST(Pegboard, EmptyBoardAndUntickedColours)
{
    // A board without pegs is not a refusal: the run is Done, no cell gets a bead and the cost
    // stays zero.
    PegMatch empty(whiteBoard(9, 9), whiteBoard(9, 9));
    EXPECT_EQ(empty.outcome, LayoutOutcome::Done);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(empty.state.BrickPlacement.at(x, y), (PlacementCell{-1, 0, 0}));
    EXPECT_EQ(empty.state.TotalCost.units(), 0);
    EXPECT_EQ(empty.state.PlacedCount.at(0, 0) + empty.state.PlacedCount.at(0, 1), 0);

    // Red is unticked: a red block still gets the only ticked colour.
    QImage board = whiteBoard(9, 9);
    board.setPixel(4, 4, qRgb(0, 0, 0));
    QImage red = whiteBoard(9, 9);
    red.fill(qRgb(200, 20, 20));
    BrickLibrary lib = twoColours();
    // Unticking red leaves blue as the only choice, so the red block's peg gets index 1.
    lib.colours[0].Ticked = false;
    MosaicState state;
    state.StudPicture = red;
    Progress progress;
    LayoutContext ctx{lib, state, progress};
    ctx.PegboardPicture = &board;
    ASSERT_EQ(MatchPegs(ctx), LayoutOutcome::Done);
    EXPECT_EQ(state.BrickPlacement.at(4, 4).ColourIndex, 1);
}

TEST(Pegboard, BlockScoreWeighsTheSortedSums)
{
    // t = (30, 10, 20) sorts to (10, 20, 30) with k = (2, 3, 1):
    // 3 t[2] + 2 t[3] + t[1] = 60 + 60 + 10.
    EXPECT_EQ(PegBlockScore(30, 10, 20), 130);
    EXPECT_EQ(PegBlockScore(0, 0, 0), 0);
    // With equal sums the weights add up to 6, so 3·5 + 2·5 + 5 = 30.
    EXPECT_EQ(PegBlockScore(5, 5, 5), 30);
}

// The code is the part of the base name after its last underscore, so "a_b_2" gives "2", and a
// name without an underscore gives the whole base name. Only codes 5, 1 and 2 have a pitch here;
// "Plain" and "7" give none.
TEST(Pegboard, CodesPitchesAndPadding)
{
    const struct {
        const char *file;
        const char *code;
        int pitch; // with PegEdit 0
    } cases[] = {{"/x/Square_5.png", "5", 53}, {"Heart_1.png", "1", 106}, {"a_b_2.bmp", "2", 28},
                 {"Plain.png", "Plain", -1}, {"Odd_7.png", "7", -1}};
    for (const auto &c : cases) {
        EXPECT_EQ(PegboardCodeOfFile(QString::fromLatin1(c.file)), QString::fromLatin1(c.code)) << c.file;
        const std::optional<int> pitch = BeadPitchPixels(QString::fromLatin1(c.code), 0);
        EXPECT_EQ(pitch.value_or(-1), c.pitch) << c.file;
    }
    // A PegEdit of -3 takes code 5's pitch of 53 down to 50.
    EXPECT_EQ(BeadPitchPixels(QStringLiteral("5"), -3).value_or(0), 50);

    QImage board = whiteBoard(100, 100);
    board.setPixel(50, 50, qRgb(0, 0, 0));
    // The board is padded to the source picture's aspect ratio and never shrunk. For a 2:1 source,
    // 50 columns are added on each side, so the peg at (50, 50) moves to (100, 50).
    const QImage wide = PadPegboardToSource(board, 400, 200);
    EXPECT_EQ(wide.size(), QSize(200, 100));
    EXPECT_EQ(wide.pixel(100, 50), qRgb(0, 0, 0)); // centred
    // A 3:4 source keeps the width and grows the height to 133.
    EXPECT_EQ(PadPegboardToSource(board, 300, 400).size(), QSize(100, 133));
    EXPECT_EQ(PadPegboardToSource(board, 512, 512).size(), QSize(100, 100));

    PegboardSelection selection;
    // Selecting without a chosen board still turns pegboard mode on but returns false. After a
    // board file is clicked, the code comes from its name and the second call returns true.
    EXPECT_FALSE(SelectPegboard(selection, true)); // builder disabled
    EXPECT_TRUE(selection.PegboardMode);
    MultiPegClick(selection, QStringLiteral("/boards/Circle_5.png"));
    EXPECT_EQ(selection.PegboardCode, QStringLiteral("5"));
    EXPECT_TRUE(SelectPegboard(selection, false));
}

TEST(Pegboard, BeadsAreDrawnAtThePitchAroundEveryPeg)
{
    // A 20 x 10 grid holds one bead, of colour 1, at stud (10, 5).
    Grid<PlacementCell> placement(20, 10, PlacementCell{-1, 0, 0});
    placement.at(10, 5) = {1, 1, 1};
    RenderSettings settings;
    settings.colours = {qRgb(200, 20, 20), qRgb(20, 20, 200)};
    settings.shades = {{qRgb(100, 10, 10), qRgb(220, 40, 40)}, {qRgb(10, 10, 100), qRgb(40, 40, 220)}};
    settings.CB3D = false;
    Progress progress;
    const QImage flat = DrawPegboardBeads(placement, settings, 20, QImage(), progress);
    ASSERT_EQ(flat.size(), QSize(83, 42)); // Round(4.1666665 x 20), Round(10 / 20 x 83)
    // The bead's box starts at Round(e x 10 - 10) = 32 and Round(e x 5 - 10) = 11.
    EXPECT_EQ(flat.pixel(42, 21), qRgb(20, 20, 200));
    // Points 12 pixels either side of the bead's centre at 42 are white, so the flat bead is
    // narrower than 24 pixels.
    EXPECT_EQ(flat.pixel(30, 21), qRgb(255, 255, 255));
    EXPECT_EQ(flat.pixel(54, 21), qRgb(255, 255, 255));

    settings.CB3D = true;
    QImage peg(10, 10, QImage::Format_ARGB32);
    peg.fill(qRgb(128, 128, 128));
    // With CB3D on, the peg picture's grey level scales the bead's dark shade at each pixel.
    const QImage shaded = DrawPegboardBeads(placement, settings, 20, peg, progress);
    EXPECT_EQ(shaded.pixel(42, 21), qRgb(10, 10, 100)); // 20 x 128 / 255, 200 x 128 / 255
    EXPECT_EQ(shaded.pixel(5, 5), qRgb(255, 255, 255)); // no peg layer where no bead is
}

namespace {

// The session opens the bead table and loads a 300 x 200 picture, red on the left half and cream
// on the right. It sets a grid size of 30, turns autosave off and turns pegboard mode on before
// any run.
struct PegSession {
    PegSession()
    {
        QString error;
        EXPECT_TRUE(session.openTable(QString::fromUtf8(qgetenv("TEGULOR_DATA_DIR")) + QStringLiteral("/tables/Beads.xml"),
                                      &error))
            << qPrintable(error);
        QImage picture(300, 200, QImage::Format_ARGB32);
        picture.fill(qRgb(240, 232, 196));
        QPainter p(&picture);
        p.fillRect(0, 0, 150, 200, QColor(200, 30, 30));
        p.end();
        picture.save(home.file(QStringLiteral("wide.png")));
        EXPECT_TRUE(session.loadPicture(home.file(QStringLiteral("wide.png")), &error)) << qPrintable(error);
        session.setGridSize(30, 0);
        AppState &state = session.state;
        state.options.CBAutoSave = false;
        SelectPegboard(state.pegboard, true);
    }
    // The board is written into the scoped home as a white image with opaque black pegs, and its
    // path is returned for `MultiPegClick`.
    QString board(const char *name, int w, int h, const QList<QPoint> &pegs)
    {
        QImage b = whiteBoard(w, h);
        for (const QPoint &peg : pegs)
            b.setPixel(peg, qRgb(0, 0, 0));
        const QString file = home.file(QString::fromLatin1(name));
        b.save(file);
        return file;
    }
    MosaicRunResult run()
    {
        Progress progress;
        // Each run gets a fresh `Progress`, so a cancel from an earlier run cannot carry over.
        return CreateMosaic(session.state, session.dialogs, progress);
    }
    ScopedHome home;
    HeadlessSession session;
};

} // namespace

TEST(PegboardRun, KeepsItsPaddedBoardAndCodeWhenTheSelectionChanges)
{
    PegSession s;
    AppState &state = s.session.state;
    // Padding the 40 x 40 board to the 3:2 picture adds 10 columns on each side. The pegs at x 10
    // and x 30 land at x 20 and x 40, and the peg at (1, 1) moves to (11, 1), still beside the top
    // edge.
    MultiPegClick(state.pegboard, s.board("Test_5.png", 40, 40, {{10, 20}, {30, 20}, {1, 1}}));
    const MosaicRunResult result = s.run();
    ASSERT_EQ(result.outcome, MosaicRunOutcome::Finished) << qPrintable(result.message);
    const MosaicResult &mosaic = result.mosaic;
    ASSERT_TRUE(mosaic.isPegboard());
    EXPECT_EQ(mosaic.Kind, LibraryKind::Pegboard);
    EXPECT_EQ(mosaic.PegboardPicture.size(), QSize(60, 40)); // padded to the 3 : 2 source
    EXPECT_EQ(mosaic.PegboardCode, QStringLiteral("5"));
    EXPECT_EQ(mosaic.PegboardName, QStringLiteral("Test_5"));
    // Only two beads are counted, because the peg beside the top edge gets none.
    EXPECT_EQ(mosaic.Parts.totalParts(), 2);
    // The left peg (x 20 of 60) lies on the red half, the right one on cream.
    const PlacementCell left = mosaic.Placement.at(20, 20);
    const PlacementCell right = mosaic.Placement.at(40, 20);
    ASSERT_GE(left.ColourIndex, 0);
    ASSERT_GE(right.ColourIndex, 0);
    EXPECT_GT(qRed(mosaic.Colours[left.ColourIndex].Colour32), 150);
    EXPECT_LT(qGreen(mosaic.Colours[left.ColourIndex].Colour32), 80);
    EXPECT_GT(qGreen(mosaic.Colours[right.ColourIndex].Colour32), 180);
    EXPECT_FALSE(mosaic.Pictures.Rendered.isNull());
    EXPECT_FALSE(state.RunInProgress);

    // A later choice of board changes nothing in the finished mosaic.
    MultiPegClick(state.pegboard, s.board("Other_1.png", 10, 10, {{5, 5}}));
    EXPECT_EQ(mosaic.PegboardCode, QStringLiteral("5"));
    EXPECT_EQ(mosaic.PegboardPicture.size(), QSize(60, 40));
}

TEST(PegboardRun, RefusalsKeepTheLastMosaic)
{
    PegSession s;
    AppState &state = s.session.state;
    const QString good = s.board("Good_5.png", 40, 40, {{10, 20}, {30, 20}});
    MultiPegClick(state.pegboard, good);
    ASSERT_EQ(s.run().outcome, MosaicRunOutcome::Finished);
    // The placement and the drawn image are kept as they stood after the good run, so each refusal
    // can be checked against them.
    const Grid<PlacementCell> before = state.mosaic.BrickPlacement;
    const QImage drawn = state.mosaic.RenderedMosaic;

    QFile damaged(s.home.file(QStringLiteral("Damaged_5.png")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file begins with a PNG signature but holds no image, so it exists yet cannot be decoded.
    damaged.write("\x89PNG\r\n\x1a\nnot really");
    damaged.close();
    const struct {
        const char *what;
        std::function<void()> arrange;
        const char *message;
    } cases[] = {
        {"nothing chosen", [&] { state.pegboard.SelectedFile.clear(); state.pegboard.PegboardCode.clear(); },
         "Choose a pegboard"},
        {"unknown code", [&] { MultiPegClick(state.pegboard, s.board("Odd_7.png", 20, 20, {{9, 9}})); }, "\"7\""},
        {"missing file", [&] { MultiPegClick(state.pegboard, s.home.file(QStringLiteral("Gone_5.png"))); },
         "does not exist"},
        {"damaged file", [&] { MultiPegClick(state.pegboard, damaged.fileName()); }, "cannot be read"},
        {"no ticked colour",
         [&] {
             // The last case first restores the good board, so the unticked colours alone cause
             // the refusal. The cases run in order on the same state.
             MultiPegClick(state.pegboard, good);
             for (LibraryColour &c : state.library.colours)
                 c.Ticked = false;
         },
         "No colour is ticked"},
    };
    for (const auto &c : cases) {
        c.arrange();
        // The dialogs are cleared before each run, so exactly one warning, equal to the returned
        // message, belongs to each case.
        s.session.dialogs.clear();
        const MosaicRunResult result = s.run();
        EXPECT_EQ(result.outcome, MosaicRunOutcome::NotAvailable) << c.what;
        EXPECT_FALSE(result.mosaic.valid) << c.what;
        EXPECT_TRUE(result.message.contains(QString::fromLatin1(c.message))) << c.what << ": " << qPrintable(result.message);
        EXPECT_EQ(s.session.dialogs.textsOf(MessageKind::Warning), QStringList{result.message}) << c.what;
        // After a refusal, the last mosaic's placement keeps its width and the cell under the left
        // peg.
        EXPECT_TRUE(state.mosaic.BrickPlacement.width() == before.width()
                    && state.mosaic.BrickPlacement.at(20, 20) == before.at(20, 20))
            << c.what;
        // An equal `cacheKey` shows the stored image is the same data, not just a repaint with
        // equal pixels.
        EXPECT_EQ(state.mosaic.RenderedMosaic.cacheKey(), drawn.cacheKey()) << c.what;
        EXPECT_FALSE(state.RunInProgress);
    }
}

TEST(PegboardRun, CancelStopsTheRun)
{
    PegSession s;
    AppState &state = s.session.state;
    MultiPegClick(state.pegboard, s.board("Wide_5.png", 200, 100, {{50, 50}, {150, 50}}));
    // Cancel pressed while the picture is prepared.
    struct CancelAtFirstStep : Progress {
        void step(int count) override
        {
            Progress::step(count);
            cancel();
        }
    } progress;
    const MosaicRunResult result = CreateMosaic(state, s.session.dialogs, progress);
    EXPECT_EQ(result.outcome, MosaicRunOutcome::Cancelled);
    EXPECT_FALSE(result.mosaic.valid);
    EXPECT_FALSE(state.RunInProgress);
}

TEST(PegboardRun, OpeningANonBeadTableLeavesPegboardMode)
{
    PegSession s;
    AppState &state = s.session.state;
    ASSERT_TRUE(state.pegboard.PegboardMode);
    // Reopening a bead table keeps pegboard mode on, while the plates table, which is not a bead
    // table, turns it off.
    OpenTable(state, QString::fromUtf8(qgetenv("TEGULOR_DATA_DIR")) + QStringLiteral("/tables/Beads.xml"),
              s.session.dialogs);
    EXPECT_TRUE(state.pegboard.PegboardMode);
    OpenTable(state, QString::fromUtf8(qgetenv("TEGULOR_DATA_DIR")) + QStringLiteral("/tables/LEGO plates.xml"),
              s.session.dialogs);
    EXPECT_FALSE(state.library.IsBeads);
    EXPECT_FALSE(state.pegboard.PegboardMode);
}
