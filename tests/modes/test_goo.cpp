// The goo brush without a window: the brush, the momentum, the canvas, strokes
// at the edges, draw mode, resets, the peg overlay and preview, and the files.
#include "core/errorlog.h"
#include "core/interfacetexts.h"
#include "core/recordingdialogs.h"
#include "modes/gooeditor.h"
#include "modes/goofiles.h"
#include "modes/goopegboard.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

// A picture whose every pixel differs from its neighbours, so any smear shows.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    quint32 s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            image.setPixel(x, y, 0xFF000000 | (s >> 8));
        }
    return image;
}

QImage solid(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A pegboard picture: white with a black peg every `pitch` pixels from `first`.
GooPegboard pegboard(int w, int h, int pitch, int first, const QString &code)
{
    GooPegboard board;
    board.PegboardCode = code;
    board.Picture = solid(w, h, 0xFFFFFFFF);
    for (int x = first; x < w; x += pitch)
        for (int y = first; y < h; y += pitch)
            board.Picture.setPixel(x, y, 0xFF000000);
    board.Pegs = PegboardPegs(board.Picture);
    return board;
}

GooEditor started(const QImage &source, QSize board, int height = GooDefaultHeight, int brush = 100)
{
    GooEditor editor;
    QString error;
    EXPECT_TRUE(editor.start(source, board, height, brush, &error)) << qPrintable(error);
    return editor;
}

} // namespace

// The documented cases of the goo brush, one after another on small fixtures.
TEST(GooBrush, DocumentedCases)
{
    // A brush of 100: weight 1 strictly inside the circle of radius 49.5
    // around the centre (49.5, 49.5), 0 on and outside it, so the corners are empty.
    GooEditor editor = started(noise(300, 200), QSize(300, 200));
    editor.BuildGooBrush(100);
    int inside = 0;
    for (int j = 0; j < 100; ++j)
        for (int i = 0; i < 100; ++i) {
            const double r2 = (i - 49.5) * (i - 49.5) + (j - 49.5) * (j - 49.5);
            const std::int32_t expected = r2 < 49.5 * 49.5 ? GooOne : 0;
            ASSERT_EQ(editor.brushWeight(i, j), expected) << i << "," << j;
            inside += expected != 0;
        }
    for (auto [i, j] : {std::pair{0, 0}, {99, 0}, {0, 99}, {99, 99}, {0, 49}, {49, 0}})
        EXPECT_EQ(editor.brushWeight(i, j), 0) << i << "," << j;
    EXPECT_EQ(editor.brushWeight(1, 49), GooOne);
    EXPECT_GT(inside, 7600); // about pi x 49.5^2
    EXPECT_LT(inside, 7750);

    // A 10-pixel step left: momentum 5 pixels right; a tick halves it to 2.5.
    editor.press(QPoint(150, 100));
    editor.move(QPoint(140, 100));
    EXPECT_EQ(editor.momentum(), (GooVector{5 * GooOne, 0}));
    editor.tick();
    EXPECT_EQ(editor.momentum(), (GooVector{5 * GooOne / 2, 0}));
    editor.release();
    editor.tick(); // released: nothing more
    EXPECT_EQ(editor.momentum(), (GooVector{5 * GooOne / 2, 0}));

    // A 300 x 200 pegboard and a square source: the source is centred on a
    // white canvas 1.5 times as wide as high; the goo picture is 696 x 464.
    EXPECT_EQ(GooCanvasSize(QSize(100, 100), QSize(300, 200)), QSize(150, 100));
    EXPECT_EQ(GooCanvasSize(QSize(400, 100), QSize(300, 200)), QSize(400, 267));
    GooEditor square = started(solid(100, 100, qRgb(200, 10, 10)), QSize(300, 200));
    ASSERT_EQ(square.size(), QSize(696, 464));
    const QImage &p = square.picture();
    for (int y : {0, 232, 463}) {
        EXPECT_EQ(p.pixel(0, y), 0xFFFFFFFFu);
        EXPECT_EQ(p.pixel(100, y), 0xFFFFFFFFu); // margin is (696 - 464) / 2 = 116 wide
        EXPECT_EQ(p.pixel(348, y), qRgb(200, 10, 10));
        EXPECT_EQ(p.pixel(590, y), 0xFFFFFFFFu);
        EXPECT_EQ(p.pixel(695, y), 0xFFFFFFFFu);
    }
    EXPECT_EQ(square.startCopy(), p);
}

TEST(GooBrush, PictureSizesAndRefusals)
{
    QString error;
    EXPECT_EQ(GooPictureSize(QSize(300, 200), 464), QSize(696, 464));
    EXPECT_EQ(GooPictureSize(QSize(800, 100), 464), QSize(3712, 464)); // 8 x 464 is the widest
    EXPECT_FALSE(GooPictureSize(QSize(801, 100), 464, &error).isValid());
    EXPECT_TRUE(error.contains(QStringLiteral("8 times"))) << qPrintable(error);
    EXPECT_FALSE(GooPictureSize(QSize(1, 2000), 464, &error).isValid()); // rounds to 0 wide
    EXPECT_FALSE(GooPictureSize(QSize(8, 1), 20000, &error).isValid()); // over the pixel budget
    GooEditor editor;
    EXPECT_FALSE(editor.start(QImage(), QSize(10, 10), 464, 100, &error));
    EXPECT_FALSE(editor.active());
}

// Strokes that start or push at every edge and corner: the brush rectangle is
// clipped, reads are clamped, and nothing outside the rectangles the brush
// covered changes. Huge pushes keep every vector within the picture.
TEST(GooBrush, EdgeAndCornerStrokesStayInsideTheBrush)
{
    const int w = 160, h = 120, b = 60;
    struct Case {
        QPoint press;
        QPoint step;
    };
    const Case cases[] = {
        {{0, 0}, {-10, -10}},     {{w - 1, 0}, {10, -7}}, {{0, h - 1}, {-9, 8}}, {{w - 1, h - 1}, {12, 12}},
        {{w / 2, 0}, {0, -15}},   {{0, h / 2}, {-15, 0}}, {{w - 1, h / 2}, {15, 3}}, {{w / 2, h - 1}, {-4, 15}},
        {{-40, -40}, {30, 30}},   {{w + 29, h + 29}, {-6, -6}}, // brush only partly on the picture
    };
    for (const Case &c : cases) {
        GooEditor editor = started(noise(w, h), QSize(w, h), h, b);
        const QImage before = editor.picture().copy();
        editor.press(c.press);
        editor.move(c.press + c.step);
        editor.tick();
        editor.move(c.press + 2 * c.step);
        editor.tick();
        editor.release();
        QRect allowed;
        for (QPoint at : {c.press, c.press + c.step, c.press + 2 * c.step})
            allowed |= QRect(at - QPoint(b / 2, b / 2), QSize(b, b)).intersected(QRect(0, 0, w, h));
        int changed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (editor.picture().pixel(x, y) == before.pixel(x, y))
                    continue;
                ++changed;
                ASSERT_TRUE(allowed.contains(x, y)) << "press " << c.press.x() << "," << c.press.y() << " changed " << x
                                                    << "," << y;
            }
        EXPECT_GT(changed, 0) << "press " << c.press.x() << "," << c.press.y();
    }

    // Pushes far beyond the picture: the momentum and every vector stay
    // within the picture's size, and the picture is still drawn from it.
    GooEditor editor = started(noise(w, h), QSize(w, h), h, b);
    editor.press(QPoint(w / 2, h / 2));
    editor.move(QPoint(-1000000, 1000000));
    editor.move(QPoint(1000000, -1000000));
    editor.move(QPoint(w / 2, h / 2));
    for (int k = 0; k < 5; ++k)
        editor.tick();
    EXPECT_LE(std::abs(static_cast<qint64>(editor.momentum().x)), static_cast<qint64>(w) << 16);
    EXPECT_LE(std::abs(static_cast<qint64>(editor.momentum().y)), static_cast<qint64>(h) << 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const GooVector v = editor.field(x, y);
            ASSERT_LE(std::abs(static_cast<qint64>(v.x)), static_cast<qint64>(w) << 16);
            ASSERT_LE(std::abs(static_cast<qint64>(v.y)), static_cast<qint64>(h) << 16);
        }
    EXPECT_FALSE(editor.takeDirtyRect().isEmpty());
}

// A smear moves the picture with the mouse: after a push to the left, a
// pixel inside the brush shows what lay to its right.
TEST(GooBrush, SmearFollowsTheMouseAndRestartFreezesIt)
{
    const QImage source = noise(200, 200);
    GooEditor editor = started(source, QSize(200, 200), 200, 100);
    editor.press(QPoint(100, 100));
    editor.move(QPoint(100, 100)); // no step, no change
    EXPECT_EQ(editor.picture(), source);
    editor.move(QPoint(90, 100)); // 10 left: momentum 5 right
    EXPECT_EQ(editor.field(95, 100), (GooVector{5 * GooOne, 0}));
    EXPECT_EQ(editor.picture().pixel(95, 100), source.pixel(100, 100));
    EXPECT_EQ(editor.picture().pixel(20, 20), source.pixel(20, 20));
    editor.release();

    // Draw mode then goo mode: the smeared picture becomes the undistorted one.
    const QImage smeared = editor.picture().copy();
    editor.setDrawMode(true);
    editor.setDrawMode(false);
    EXPECT_EQ(editor.undistorted(), smeared);
    EXPECT_EQ(editor.field(95, 100), GooVector());

    // Reset in goo mode brings back the starting picture, both of them.
    editor.ResetGoo();
    EXPECT_EQ(editor.picture(), source);
    EXPECT_EQ(editor.undistorted(), source);
    // Erase: white, and a later smear brings nothing old back.
    editor.GooEraseCanvas();
    editor.press(QPoint(100, 100));
    editor.move(QPoint(80, 90));
    EXPECT_EQ(editor.picture(), solid(200, 200, 0xFFFFFFFF));
}

TEST(GooBrush, DrawStrokesKeepTheTableColourAndSurviveGooMode)
{
    const QImage source = noise(300, 200);
    GooEditor editor = started(source, QSize(300, 200), 200, 100);
    editor.setDrawMode(true);
    editor.BuildGooBrush(10);
    EXPECT_EQ(editor.press(QPoint(50, 50)), GooPressResult::NeedColour);
    EXPECT_FALSE(editor.mouseDown());
    const QRgb colour = qRgb(0xF2, 0xCD, 0x37);
    editor.setPenColour(colour);
    ASSERT_EQ(editor.press(QPoint(50, 50)), GooPressResult::Pressed);
    editor.move(QPoint(150, 50));
    editor.move(QPoint(150, 150));
    editor.release();
    for (QPoint p : {QPoint(50, 50), QPoint(100, 50), QPoint(100, 54), QPoint(150, 100), QPoint(146, 140)})
        EXPECT_EQ(editor.picture().pixel(p), colour) << p.x() << "," << p.y();
    EXPECT_EQ(editor.picture().pixel(100, 70), source.pixel(100, 70)); // beyond the pen width

    // Entering goo mode keeps the strokes; a smear far from them leaves them exact.
    editor.setDrawMode(false);
    editor.BuildGooBrush(50);
    editor.press(QPoint(260, 170));
    editor.move(QPoint(250, 160));
    editor.tick();
    editor.release();
    for (QPoint p : {QPoint(50, 50), QPoint(100, 50), QPoint(150, 100)})
        EXPECT_EQ(editor.picture().pixel(p), colour);
    // Reset in draw mode turns the picture white.
    editor.setDrawMode(true);
    editor.ResetGoo();
    EXPECT_EQ(editor.picture(), solid(300, 200, 0xFFFFFFFF));
}

// The pegboard: its code and pegs, the overlay and the preview read at the
// scaled peg point (not at the raw pegboard position).
TEST(GooPegboard, OverlayAndPreview)
{
    for (auto [file, code] : {std::pair{"Heart_5.png", "5"}, {"/x/a_b_1.bmp", "1"}, {"plain.png", "plain"}})
        EXPECT_EQ(PegboardCodeOfFile(QString::fromLatin1(file)), QString::fromLatin1(code));
    for (auto [code, overlay, bead] : {std::tuple{"1", 32, 12}, {"5", 16, 7}, {"2", 8, 4}, {"x", 8, 4}}) {
        EXPECT_EQ(PegOverlayRadius(QString::fromLatin1(code)), overlay);
        EXPECT_EQ(PegPreviewRadius(QString::fromLatin1(code)), bead);
    }

    const GooPegboard board = pegboard(300, 200, 25, 12, QStringLiteral("1"));
    ASSERT_EQ(board.Pegs.size(), 12 * 8);
    EXPECT_EQ(board.Pegs[1], QPoint(12, 37)); // column by column

    // A goo picture whose colour changes across the whole width and height.
    QImage goo(696, 464, QImage::Format_ARGB32);
    for (int y = 0; y < 464; ++y)
        for (int x = 0; x < 696; ++x)
            goo.setPixel(x, y, qRgb(x * 255 / 695, y * 255 / 463, 77));
    const QImage preview = BuildGooPreview(board, goo);
    ASSERT_EQ(preview.size(), QSize(300, 200));
    for (const QPoint &peg : board.Pegs) {
        const QPoint at((2 * peg.x() + 1) * 696 / 600, (2 * peg.y() + 1) * 464 / 400);
        ASSERT_EQ(GooPegPoint(peg, board.size(), goo.size()), at);
        const QRgb expected = goo.pixel(at);
        EXPECT_EQ(preview.pixel(peg), expected);
        EXPECT_EQ(preview.pixel(peg + QPoint(12, 0)), expected); // radius 12
        EXPECT_EQ(preview.pixel(peg + QPoint(0, -12)), expected);
    }
    EXPECT_EQ(preview.pixel(299, 199), GooPreviewBackground); // between beads
    EXPECT_NE(preview.pixel(287, 187), goo.pixel(287, 187)); // the raw position is not read

    // The overlay: goo-sized, grey marks on the pegs, dark inside the outline
    // of the pegs, white far outside it.
    const GooPegboard small = pegboard(300, 200, 25, 100, QStringLiteral("2"));
    const QImage overlay = BuildPegOverlay(small, QSize(696, 464));
    ASSERT_EQ(overlay.size(), QSize(696, 464));
    const QPoint mark = GooPegPoint(QPoint(100, 100), small.size(), overlay.size());
    EXPECT_EQ(overlay.pixel(mark), qRgb(128, 128, 128));
    EXPECT_LT(qRed(overlay.pixel(mark + QPoint(6, 6))), 80);
    EXPECT_EQ(overlay.pixel(5, 5), 0xFFFFFFFFu);
    const QImage layer = PegOverlayLayer(small, overlay.size());
    EXPECT_EQ(qAlpha(layer.pixel(mark + QPoint(6, 6))) < 40, true); // the picture shows through
    EXPECT_GT(qAlpha(layer.pixel(5, 5)), 120);                       // veiled outside
    const QImage blended = BlendPegOverlay(goo, layer);
    EXPECT_EQ(blended.size(), goo.size());
    EXPECT_GT(qBlue(blended.pixel(5, 5)), qBlue(goo.pixel(5, 5)));
}

TEST(GooPegboard, ReadingRefusesMissingAndDamagedFiles)
{
    test::ScopedHome home;
    QString error;
    EXPECT_FALSE(ReadGooPegboard(home.file(QStringLiteral("none_1.png")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none_1.png"))) << qPrintable(error);
    const QString damaged = home.file(QStringLiteral("bad_5.png"));
    ASSERT_TRUE(test::WriteAll(damaged, QByteArray("\x89PNG\r\n\x1a\n broken", 16)));
    EXPECT_FALSE(ReadGooPegboard(damaged, &error));
    // Transparent black is not a peg.
    QImage picture = solid(10, 10, 0xFFFFFFFF);
    picture.setPixel(2, 3, 0xFF000000);
    picture.setPixel(5, 5, 0x00000000);
    const QString file = home.file(QStringLiteral("Tiny_5.png"));
    ASSERT_TRUE(picture.save(file));
    const std::optional<GooPegboard> board = ReadGooPegboard(file, &error);
    ASSERT_TRUE(board) << qPrintable(error);
    EXPECT_EQ(board->PegboardCode, QStringLiteral("5"));
    EXPECT_EQ(board->Pegs, QVector<QPoint>{QPoint(2, 3)});
}

// Saving beside the source asks before replacing, reports only a write that
// succeeded, and a failed write is logged and leaves the old file whole.
TEST(GooFiles, SaveBesideTheSourceAndHandBack)
{
    test::ScopedHome home;
    ErrorLog::instance().reset();
    InterfaceTexts texts;
    texts.setInterface(247, QStringLiteral("The file"));
    texts.setInterface(248, QStringLiteral("already exists."));
    texts.setInterface(249, QStringLiteral("Do you want to replace it?"));
    const QImage picture = noise(64, 48);
    const QString source = home.file(QStringLiteral("pics/cat.png"));
    const QString target = home.file(QStringLiteral("pics/cat_peg.jpg"));
    EXPECT_EQ(GooPicturePath(source), target);
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("pics"))));

    RecordingDialogs dialogs;
    GooSaveResult saved = SaveGooPicture(picture, source, dialogs, texts);
    ASSERT_EQ(saved.outcome, GooSaveOutcome::Saved) << qPrintable(saved.error);
    EXPECT_EQ(QImage(target).size(), QSize(64, 48));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Image has been saved as:\r\"") + target + QLatin1Char('"'));

    // Existing file, "No": nothing written, nothing reported as saved.
    const QByteArray first = test::ReadAll(target);
    dialogs.clear();
    dialogs.yesNoAnswers = {false};
    EXPECT_EQ(SaveGooPicture(solid(64, 48, 0xFF00FF00), source, dialogs, texts).outcome, GooSaveOutcome::Declined);
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("The file \"cat_peg.jpg\" already exists.\rDo you want to replace it?")});
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(test::ReadAll(target), first);

    // A folder that cannot exist (a file stands in its place): E041, a
    // warning, no success message.
    dialogs.clear();
    const QString blocker = home.file(QStringLiteral("blocker"));
    ASSERT_TRUE(test::WriteAll(blocker, "not a folder"));
    const GooSaveResult failed = SaveGooPicture(picture, blocker + QStringLiteral("/dog.png"), dialogs, texts);
    EXPECT_EQ(failed.outcome, GooSaveOutcome::Failed);
    EXPECT_TRUE(ErrorLog::instance().lines().contains(QStringLiteral("Error E041")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Warning);
    EXPECT_FALSE(dialogs.messages[0].text.contains(QStringLiteral("Image has been saved")));

    // Handed back: lossless, unique names in a private folder.
    GooHandBack handBack(home.file(QStringLiteral("temp")));
    QString error;
    const QString a = handBack.write(picture, &error), b = handBack.write(picture, &error);
    ASSERT_FALSE(a.isEmpty()) << qPrintable(error);
    EXPECT_NE(a, b);
    EXPECT_EQ(QImage(a).convertToFormat(QImage::Format_ARGB32), picture);
    const QFileInfo folder(QFileInfo(a).path());
    EXPECT_EQ(folder.path(), home.file(QStringLiteral("temp")));
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    GooHandBack broken(blocker + QStringLiteral("/temp"));
    EXPECT_TRUE(broken.write(picture, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}
