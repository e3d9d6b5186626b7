// The "Video" panel: opening a video (its facts on the panel, its first frame
// as the source picture, message 244 for a file that is no video), the
// encoder list and the encoder kept by name in the settings, "Create video"
// without a video (291 and 292), and a conversion off the window's thread
// that refuses a second start and "Create mosaic" while it runs, writes what
// ffprobe reads back, leaves the source view on the last frame, and stops
// early on Cancel with a valid shorter video.
#include "uitestsupport.h"

#include "app/videoreader.h"
#include "support/clirun.h"
#include "ui/dockvidpanel.h"
#include "ui/floatingwindow.h"
#include "ui/imageview.h"
#include "ui/mosaiccommands.h"
#include "ui/optionpanels.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// A lossless lavfi test clip of `frames` frames at 25 fps.
QString makeClip(const QString &path, int frames)
{
    const CliRun made = RunTool(QStringLiteral("ffmpeg"),
                                {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                 QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                 QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=25"),
                                 QStringLiteral("-frames:v"), QString::number(frames), QStringLiteral("-c:v"),
                                 QStringLiteral("ffv1"), QStringLiteral("-pix_fmt"), QStringLiteral("bgr0"), path});
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    return path;
}

// "codec,width,height,rate,frames counted" of the first video stream.
QString probe(const QString &path)
{
    return RunTool(QStringLiteral("ffprobe"),
                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                    QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                    QStringLiteral("stream=codec_name,width,height,r_frame_rate,nb_read_frames"),
                    QStringLiteral("-of"), QStringLiteral("csv=p=0"), path})
        .out.trimmed();
}

// Frame n of a video, decoded by our reader.
QImage frameOf(const QString &path, int n)
{
    VideoReader reader;
    QString error;
    EXPECT_TRUE(reader.open(path, &error)) << error.toStdString();
    QImage frame;
    for (int i = 0; i <= n; ++i)
        EXPECT_EQ(reader.next(&frame), VideoReader::Status::Frame);
    return frame;
}

struct VideoPanelTest : ::testing::Test {
    ProgramFixture f;

    void SetUp() override
    {
        f.start();
        panel = f.find<ui::DockVidPanel>(QStringLiteral("DockVid"));
        ASSERT_NE(panel, nullptr);
    }

    template <typename T>
    T *in(const char *name)
    {
        return panel->findChild<T *>(QString::fromLatin1(name));
    }
    QString text(const char *label) { return in<QLabel>(label)->text(); }

    void openVideo(const QString &path)
    {
        f.dialogs().fileAnswers.push_back(path);
        f.find<QAction>(QStringLiteral("Openvideo1"))->trigger();
    }
    void selectCodec(const char *name)
    {
        auto *codecs = in<QComboBox>("CodecBox");
        codecs->setCurrentIndex(codecs->findData(QString::fromLatin1(name)));
    }

    ui::DockVidPanel *panel = nullptr;
};

} // namespace

TEST_F(VideoPanelTest, OpenedVideoSetsTheSummaryAndTheSourcePicture)
{
    // Before a video: the designed bar and a warning on "Create video".
    auto *bar = in<QScrollBar>("FrameCountBar");
    EXPECT_EQ(bar->minimum(), 10);
    EXPECT_EQ(bar->maximum(), 5000);
    EXPECT_EQ(bar->value(), 1000);
    EXPECT_EQ(text("Label32"), QStringLiteral("Frames to convert: 1000"));
    EXPECT_EQ(in<QComboBox>("VideoSizeBox")->count(), 15);
    EXPECT_EQ(in<QComboBox>("VideoSizeBox")->currentText(), QStringLiteral("1280 x 720  (16:9)"));
    // The hints of the language file.
    EXPECT_EQ(in<QComboBox>("CodecBox")->toolTip(), QStringLiteral("Compression of the video"));
    EXPECT_EQ(in<QComboBox>("VideoSizeBox")->toolTip(), QStringLiteral("Size of the video frames"));
    EXPECT_EQ(bar->toolTip(), QStringLiteral("Number of frames to convert"));
    EXPECT_EQ(in<QPushButton>("CreateVidBtn")->toolTip(), QStringLiteral("Convert the video to a mosaic video"));
    QTest::mouseClick(in<QPushButton>("CreateVidBtn"), Qt::LeftButton);
    EXPECT_EQ(f.dialogs().textsOf(MessageKind::Warning),
              QStringList{QStringLiteral("No video file has been opened.\rPlease open a video first (File > Open "
                                         "video).")});

    // A file that is no video: message 244, nothing changes.
    const QString junk = f.home().file(QStringLiteral("junk.avi"));
    ASSERT_TRUE(WriteAll(junk, QByteArray(2048, 'j')));
    openVideo(junk);
    ASSERT_EQ(f.dialogs().textsOf(MessageKind::Error).size(), 1);
    EXPECT_TRUE(f.dialogs().textsOf(MessageKind::Error).first().startsWith(
        QStringLiteral("The video file cannot be opened.\r")));
    EXPECT_EQ(text("FramesLbl"), QStringLiteral("0"));
    EXPECT_TRUE(panel->videoFile().isEmpty());

    // 48 frames: 28 after the first twenty, a quarter (12) chosen.
    const QString clip = makeClip(f.home().file(QStringLiteral("clip.avi")), 48);
    openVideo(clip);
    EXPECT_EQ(panel->videoFile(), clip);
    EXPECT_EQ(text("FramesLbl"), QStringLiteral("48"));
    EXPECT_EQ(text("FrameSizeLbl"), QStringLiteral("160 x 120"));
    EXPECT_EQ(text("RateLbl"), QStringLiteral("25"));
    EXPECT_EQ(bar->minimum(), 10);
    EXPECT_EQ(bar->maximum(), 28);
    EXPECT_EQ(bar->value(), 12);
    EXPECT_EQ(text("Label32"), QStringLiteral("Frames to convert: 12"));
    bar->setValue(15);
    EXPECT_EQ(text("Label32"), QStringLiteral("Frames to convert: 15"));
    // The first frame, through a JPEG file, is the source picture.
    EXPECT_EQ(QFileInfo(f.state().SourceFile).fileName(), QStringLiteral("tmp~01.jpg"));
    EXPECT_EQ(f.state().source.Width, 160);
    EXPECT_EQ(f.state().source.Height, 120);
    EXPECT_EQ(f.dialogs().textsOf(MessageKind::Error).size(), 1);
}

TEST_F(VideoPanelTest, CreateVideoRunsOffTheWindowAndEndsOnTheLastFrame)
{
    const QString clip = makeClip(f.home().file(QStringLiteral("clip.avi")), 48);
    openVideo(clip);
    ASSERT_EQ(panel->videoFile(), clip);
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(16);
    ASSERT_EQ(f.state().mosaic.GridWidth, 16);
    const int gridHeight = f.state().mosaic.GridHeight;

    // The video command shows the panel; its encoder list is filled then,
    // Microsoft Video-1 chosen in a fresh home.
    QAction *show = f.find<QAction>(QStringLiteral("ControlVideoBtn"));
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    EXPECT_EQ(f.window().panels().dockedPanel(), 3);
    auto *codecs = in<QComboBox>("CodecBox");
    EXPECT_GT(codecs->count(), 3);
    EXPECT_EQ(codecs->currentData().toString(), QStringLiteral("msvideo1"));
    selectCodec("ffv1");
    in<QComboBox>("VideoSizeBox")->setCurrentIndex(0); // 800 wide: 48 pixels per stud
    in<QScrollBar>("FrameCountBar")->setValue(10);

    f.dialogs().textAnswers.push_back(QStringLiteral("movie"));
    const qsizetype asked = f.dialogs().questions.size();
    QTest::mouseClick(in<QPushButton>("CreateVidBtn"), Qt::LeftButton);
    EXPECT_EQ(f.dialogs().questions.size(), asked + 1) << f.dialogs().questions.join(u'|').toStdString();
    ASSERT_TRUE(f.state().VideoRunning);
    // Meanwhile "Create video" and "Create mosaic" refuse.
    EXPECT_FALSE(in<QPushButton>("CreateVidBtn")->isEnabled());
    EXPECT_FALSE(f.find<QPushButton>(QStringLiteral("MosaicBtn"))->isEnabled());
    panel->CreateVideoMosaic();
    f.window().CreateMosaic();
    EXPECT_EQ(f.dialogs().questions.size(), asked + 1);
    EXPECT_FALSE(f.window().mosaicCommands().lastResult().mosaic.valid);
    EXPECT_NE(panel->findChild<QProgressDialog *>(QStringLiteral("VideoProgress")), nullptr);

    ASSERT_TRUE(WaitFor([&] { return !f.state().VideoRunning; }, 120000));
    EXPECT_TRUE(f.dialogs().textsOf(MessageKind::Error).isEmpty()) << f.dialogs().texts().join(u'|').toStdString();
    EXPECT_TRUE(in<QPushButton>("CreateVidBtn")->isEnabled());
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("MosaicBtn"))->isEnabled());
    const QString movie = f.state().folders.ResultFolder + QStringLiteral("/movie.avi");
    EXPECT_EQ(probe(movie), QStringLiteral("ffv1,768,%1,25/1,10").arg(48 * gridHeight));
    // Frames 20..29 converted: the source picture and its view end on frame 29.
    const QImage last = frameOf(clip, 29);
    EXPECT_EQ(f.state().source.Working, last);
    EXPECT_EQ(f.find<ui::ImageView>(QStringLiteral("Img_L"))->image().convertToFormat(QImage::Format_ARGB32), last);

    // The encoder is stored by name.
    f.stop();
    EXPECT_TRUE(ReadAll(SettingsFilePath()).contains("CodecName=ffv1\r\n"));
}

TEST_F(VideoPanelTest, CancelKeepsAValidShorterVideo)
{
    const QString clip = makeClip(f.home().file(QStringLiteral("clip.avi")), 140);
    openVideo(clip);
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(16);
    f.find<QAction>(QStringLiteral("ControlVideoBtn"))->trigger();
    selectCodec("ffv1");
    in<QComboBox>("VideoSizeBox")->setCurrentIndex(0);
    ASSERT_EQ(in<QScrollBar>("FrameCountBar")->maximum(), 120);
    in<QScrollBar>("FrameCountBar")->setValue(120);
    int converted = 0;
    QObject::connect(panel, &ui::DockVidPanel::frameConverted, panel, [&] {
        // The progress window's Cancel as the first frame arrives.
        if (++converted == 1)
            panel->findChild<QProgressDialog *>(QStringLiteral("VideoProgress"))->findChild<QPushButton *>()->click();
    });
    QString written;
    QObject::connect(panel, &ui::DockVidPanel::videoFinished, panel, [&](const QString &file) { written = file; });
    f.dialogs().textAnswers.push_back(QStringLiteral("short"));
    QTest::mouseClick(in<QPushButton>("CreateVidBtn"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !f.state().VideoRunning; }, 120000));
    ASSERT_FALSE(written.isEmpty());
    const QStringList facts = probe(written).split(u',');
    ASSERT_EQ(facts.size(), 5) << probe(written).toStdString();
    EXPECT_EQ(facts[0], QStringLiteral("ffv1"));
    // The frames in flight at the cancel are finished and kept, no more.
    EXPECT_GE(facts[4].toInt(), 1);
    EXPECT_LT(facts[4].toInt(), 120);
    EXPECT_FALSE(QFileInfo::exists(written + QStringLiteral(".part")));
}

TEST(VideoPanelSettings, TheEncoderIsRestoredByNameAndOldIndexFilesStillWork)
{
    struct Case {
        const char *keys;
        const char *chosen;
    } const cases[] = {
        {"Codec=0\r\nCodecName=ffv1\r\n", "ffv1"},            // the name wins over the index
        {"Codec=0\r\nCodecName=gone-encoder\r\n", "msvideo1"}, // a lost encoder: the default
        {"Codec=100\r\n", "msvideo1"},                         // 99 and over: the default
    };
    for (const Case &c : cases) {
        ProgramFixture f;
        WriteSettingsFile(QStringLiteral("[Settings]\r\n") + QString::fromLatin1(c.keys));
        f.start();
        auto *panel = f.find<ui::DockVidPanel>(QStringLiteral("DockVid"));
        ASSERT_NE(panel, nullptr);
        panel->FillCodecList();
        EXPECT_EQ(panel->findChild<QComboBox *>(QStringLiteral("CodecBox"))->currentData().toString(),
                  QString::fromLatin1(c.chosen))
            << c.keys;
    }
}
