// The video mosaic without a window: the sizing and frame-range rules, the
// encoder list, AVI files written and read back exactly, damaged and hostile
// files, failed frames replaced in place, and a cancel that leaves a valid
// shorter video.
#include "app/videocodecs.h"
#include "app/videomosaic.h"
#include "app/videoreader.h"
#include "app/videowriter.h"
#include "core/plainname.h"
#include "cli/headlesssession.h"
#include "core/errorlog.h"
#include "core/progress.h"
#include "support/cancelafter.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::CancelAfter;
using tegulor::cli::HeadlessSession;
using tegulor::test::ScopedHome;

namespace {

// A lavfi test clip written by ffmpeg; lossless ffv1 in bgr0 unless a codec is given.
QString makeClip(const ScopedHome &home, const QString &name, const QString &size, const QString &rate, int frames,
                 const QStringList &codec = {QStringLiteral("-c:v"), QStringLiteral("ffv1"), QStringLiteral("-pix_fmt"),
                                             QStringLiteral("bgr0")})
{
    const QString path = home.file(name);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("testsrc=size=%1:rate=%2").arg(size, rate), QStringLiteral("-frames:v"),
                             QString::number(frames)}
                     + codec + QStringList{path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

// ffprobe's word on the first video stream: "width,height,r_frame_rate,nb_read_frames".
QString probe(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                   QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,width,height,r_frame_rate,nb_read_frames"), QStringLiteral("-of"),
                   QStringLiteral("csv=p=0"), path});
    EXPECT_TRUE(ffprobe.waitForFinished(60000));
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

std::vector<QImage> readAll(const QString &path)
{
    VideoReader reader;
    QString error;
    EXPECT_TRUE(reader.open(path, &error)) << error.toStdString();
    std::vector<QImage> frames;
    QImage frame;
    while (reader.next(&frame) == VideoReader::Status::Frame)
        frames.push_back(frame);
    return frames;
}

// A picture of stripes that change with n, so every frame differs.
QImage stripes(int w, int h, int n)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + n * 40) % 256, (y * 5) % 256, ((x + y) * 3 + n) % 256));
    return image;
}

// A session whose first frame and grid are set the way `video` sets them.
struct VideoSession {
    VideoSession(const QString &clip, int studs)
    {
        QString error;
        EXPECT_TRUE(session.openTable(QString(), &error)) << error.toStdString();
        session.state.options.CBAutoSave = false;
        session.state.options.CB3D = false; // flat bricks: quick frames
        VideoReader reader;
        EXPECT_TRUE(reader.open(clip, &error)) << error.toStdString();
        QImage first;
        EXPECT_EQ(reader.next(&first), VideoReader::Status::Frame);
        session.state.source.File = clip;
        SetVideoFrameSource(session.state.source, session.state.options, first);
        session.setGridSize(studs, 0);
    }
    HeadlessSession session;
};


TEST(VideoRules, StudPixelsFromWidthAndStuds)
{
    struct Case {
        int width, studs, studPixels;
    } const cases[] = {
        {1280, 48, 24}, // round(26.67) = 27, down to 24: 1152 pixels wide
        {800, 64, 12},  // 12.5 rounds to 12
        {800, 400, 4},  // 2 pixels would be too few: at least 4
        {1280, 64, 20},
        {2560, 8, 320},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VideoStudPixels(c.width, c.studs), c.studPixels) << c.width << " / " << c.studs;
        EXPECT_EQ(VideoStudPixels(c.width, c.studs) % 4, 0);
    }
    EXPECT_EQ(VideoStudPixels(1280, 48) * 48, 1152);
}

TEST(VideoRules, FrameRangeFromTheFrameCount)
{
    struct Case {
        int frames, first, minimum, maximum, position;
    } const cases[] = {
        {250, 20, 10, 230, 62}, // frames 20..81
        {10, 0, 10, 10, 10},    // a short clip converts from its start, all of it
        {20, 0, 10, 20, 10},
        {21, 20, 1, 1, 1},      // one frame after the first twenty
        {5000, 20, 10, 4980, 1250},
    };
    for (const Case &c : cases) {
        const FrameCountBarSetting bar = FrameCountBarFor(c.frames);
        EXPECT_EQ(FirstVideoFrame(c.frames), c.first) << c.frames;
        EXPECT_EQ(bar.minimum, c.minimum) << c.frames;
        EXPECT_EQ(bar.maximum, c.maximum) << c.frames;
        EXPECT_EQ(bar.position, c.position) << c.frames;
        // Never past the end of the video.
        EXPECT_LE(FirstVideoFrame(c.frames) + bar.maximum, c.frames);
    }
    EXPECT_EQ(VideoSizeNames().size(), 15);
    EXPECT_EQ(VideoSizeNames()[DefaultVideoSizeIndex], QStringLiteral("1280 x 720  (16:9)"));
    EXPECT_EQ(VideoSizeWidth(0), 800);
    EXPECT_EQ(VideoSizeWidth(14), 2560);
}

TEST(VideoRules, NamesStayInTheResultFolder)
{
    for (const char *good : {"movie", "my movie 2", "a.b"})
        EXPECT_TRUE(IsPlainName(QString::fromUtf8(good))) << good;
    for (const char *bad : {"", "  ", "../movie", "sub/movie", "..", ".", "a\\b", "/tmp/x"})
        EXPECT_FALSE(IsPlainName(QString::fromUtf8(bad))) << bad;
}

TEST(VideoCodecs, ListHoldsTheUsableAviEncoders)
{
    const std::vector<VideoCodec> &codecs = FillCodecList();
    auto find = [&](const char *name) {
        return std::find_if(codecs.begin(), codecs.end(),
                            [&](const VideoCodec &c) { return c.name == QLatin1String(name); });
    };
    for (const char *present : {"msvideo1", "mjpeg", "ffv1"})
        EXPECT_NE(find(present), codecs.end()) << present;
    for (const char *absent : {"prores_ks", "gif", "a64multi"})
        EXPECT_EQ(find(absent), codecs.end()) << absent;
    EXPECT_EQ(find("msvideo1")->tag, QStringLiteral("MSVC"));
    EXPECT_EQ(find("ffv1")->tag, QStringLiteral("FFV1"));
    EXPECT_TRUE(std::is_sorted(codecs.begin(), codecs.end(),
                               [](const VideoCodec &a, const VideoCodec &b) { return a.name < b.name; }));
    EXPECT_EQ(codecs[CodecIndexFor(codecs, QStringLiteral("ffv1"))].name, QStringLiteral("ffv1"));
    // An encoder no longer there falls back to the default.
    EXPECT_EQ(codecs[CodecIndexFor(codecs, QStringLiteral("gone-after-upgrade"))].name, QStringLiteral("msvideo1"));
}

TEST(VideoCodecs, OnlyEncodersOfSelfContainedFramesCodeFramesApart)
{
    // MJPEG codes every frame by itself; FFV1 carries its coder state from
    // frame to frame and Video-1 codes differences.
    EXPECT_TRUE(CodesFramesApart(QStringLiteral("mjpeg")));
    for (const char *name : {"ffv1", "msvideo1", "no-such-encoder"})
        EXPECT_FALSE(CodesFramesApart(QString::fromLatin1(name))) << name;
}

TEST(VideoCodecs, StoredChoiceByNameWithOldIndexFilesKept)
{
    const std::vector<VideoCodec> &codecs = FillCodecList();
    ASSERT_GT(codecs.size(), 3u);
    const int ffv1 = CodecIndexFor(codecs, QStringLiteral("ffv1"));
    const int msvideo1 = CodecIndexFor(codecs, QStringLiteral("msvideo1"));
    struct Case {
        const char *name;
        int setting, chosen;
    } const cases[] = {
        {"ffv1", 2, ffv1},            // the name wins over the index
        {"gone-encoder", 2, msvideo1}, // an encoder gone after an upgrade: the default, not the index
        {"", 2, 2},                    // a file written before names: its index
        {"", 99, msvideo1},            // 99 and over: the default
        {"", 100, msvideo1},
        {"", 100000, msvideo1},
        {"", -1, msvideo1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChosenCodecIndex(codecs, QString::fromLatin1(c.name), c.setting), c.chosen)
            << c.name << " " << c.setting;
    EXPECT_EQ(ChosenCodecIndex({}, QStringLiteral("ffv1"), 2), -1);
}

TEST(VideoFiles, LosslessRoundTripKeepsPixelsRateAndOddSizes)
{
    ScopedHome home;
    struct Case {
        int w, h;
        VideoRate rate;
        const char *probed;
    } const cases[] = {
        {321, 241, {30000, 1001}, "ffv1,321,241,30000/1001,3"},
        {64, 48, {25, 1}, "ffv1,64,48,25/1,3"},
    };
    for (const Case &c : cases) {
        const QString path = home.file(QStringLiteral("round%1.avi").arg(c.w));
        VideoWriter writer;
        QString error;
        ASSERT_TRUE(writer.open(path, QStringLiteral("ffv1"), c.w, c.h, c.rate, &error)) << error.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".part")));
        EXPECT_FALSE(QFileInfo::exists(path));
        for (int n = 0; n < 3; ++n)
            ASSERT_TRUE(writer.write(stripes(c.w, c.h, n), &error)) << error.toStdString();
        ASSERT_TRUE(writer.close(&error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".part")));
        EXPECT_EQ(probe(path), QString::fromLatin1(c.probed));

        VideoReader reader;
        ASSERT_TRUE(reader.open(path, &error));
        EXPECT_EQ(reader.info().frameCount, 3);
        EXPECT_EQ(reader.info().rate.num, c.rate.num);
        EXPECT_EQ(reader.info().rate.den, c.rate.den);
        const std::vector<QImage> frames = readAll(path);
        ASSERT_EQ(frames.size(), 3u);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(frames[n], stripes(c.w, c.h, n)) << "frame " << n;
    }
}

TEST(VideoFiles, BadFilesAreRefusedWithAReason)
{
    ScopedHome home;
    const QString junk = home.file(QStringLiteral("junk.avi"));
    ASSERT_TRUE(tegulor::test::WriteAll(junk, QByteArray(4096, 'x')));
    const QString zero = makeClip(home, QStringLiteral("zero.avi"), QStringLiteral("64x48"), QStringLiteral("25"), 0);
    const QString audio = home.file(QStringLiteral("audio.avi"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                            QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                            QStringLiteral("-i"), QStringLiteral("sine=duration=0.2"),
                                            QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), audio});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    // A header that claims 20000 x 48 frames: the width in the stream format
    // chunk is overwritten.
    const QString huge = makeClip(home, QStringLiteral("huge.avi"), QStringLiteral("64x48"), QStringLiteral("25"), 2);
    QByteArray bytes = tegulor::test::ReadAll(huge);
    const qsizetype strf = bytes.indexOf("strf");
    ASSERT_GT(strf, 0);
    const qint32 width = 20000;
    std::memcpy(bytes.data() + strf + 12, &width, 4);
    ASSERT_TRUE(tegulor::test::WriteAll(huge, bytes));

    struct Case {
        QString path;
        const char *reason;
    } const cases[] = {
        {home.file(QStringLiteral("missing.avi")), "no such file"},
        {junk, "not a video file"},
        {zero, "no frames"},
        {audio, "no video"},
        {huge, "too large"},
    };
    for (const Case &c : cases) {
        VideoReader reader;
        QString error;
        EXPECT_FALSE(reader.open(c.path, &error)) << c.reason;
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << error.toStdString();
    }
}

TEST(VideoFiles, AnEncoderThatCannotMakeTheSizeLeavesNoFile)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("h261.avi"));
    VideoWriter writer;
    QString error;
    // H.261 makes only 176 x 144 and 352 x 288 frames.
    EXPECT_FALSE(writer.open(path, QStringLiteral("h261"), 320, 240, {25, 1}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("320 x 240"))) << error.toStdString();
    EXPECT_FALSE(writer.open(path, QStringLiteral("no-such-encoder"), 320, 240, {25, 1}, &error));
    EXPECT_TRUE(QDir(home.path()).entryList({QStringLiteral("h261*")}).isEmpty());
}

TEST(VideoMosaic, CancelAfterKFramesLeavesAValidShorterVideo)
{
    ScopedHome home;
    const QString clip = makeClip(home, QStringLiteral("clip.avi"), QStringLiteral("64x48"), QStringLiteral("25"), 40);
    VideoSession video(clip, 16);
    VideoMosaicJob job{clip, home.file(QStringLiteral("out.avi")), QStringLiteral("ffv1"), 64, 0, 40, 1};
    const int k = 3;
    CancelAfter progress(k);
    const VideoMosaicReport report = MakeVideoMosaic(video.session.state, job, progress);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_TRUE(report.cancelled);
    // The frames in flight at the cancel (at most two per worker) are finished and kept.
    EXPECT_GE(report.framesWritten, k);
    EXPECT_LE(report.framesWritten, k + 2);
    EXPECT_EQ(probe(job.output), QStringLiteral("ffv1,64,48,25/1,%1").arg(report.framesWritten));
    EXPECT_FALSE(QFileInfo::exists(job.output + QStringLiteral(".part")));
}

TEST(VideoMosaic, DamagedAndTruncatedSourcesKeepGoing)
{
    ScopedHome home;
    // Intra-only MJPEG: each frame stands alone, so damage stays in its frame.
    const QStringList mjpeg{QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-q:v"), QStringLiteral("3")};
    const QString clip = makeClip(home, QStringLiteral("clip.avi"), QStringLiteral("160x120"), QStringLiteral("25"), 12, mjpeg);
    const QByteArray whole = tegulor::test::ReadAll(clip);
    VideoSession video(clip, 40);

    // The frames' chunks ("00dc") follow the "movi" list; the header's
    // index names the chunk id too.
    const qsizetype movi = whole.indexOf("movi");
    ASSERT_GT(movi, 0);
    // The fifth frame's JPEG data overwritten (its start marker kept).
    QByteArray damaged = whole;
    qsizetype at = movi;
    for (int n = 0; n < 5; ++n)
        at = damaged.indexOf("00dc", at + 4);
    ASSERT_GT(at, 0);
    for (qsizetype i = at + 12; i < at + 400 && i < damaged.size(); ++i)
        damaged[i] = static_cast<char>(0xFF);
    const QString damagedPath = home.file(QStringLiteral("damaged.avi"));
    ASSERT_TRUE(tegulor::test::WriteAll(damagedPath, damaged));
    // Cut in the middle of the eighth frame.
    qsizetype cut = movi;
    for (int n = 0; n < 8; ++n)
        cut = whole.indexOf("00dc", cut + 4);
    const QString truncatedPath = home.file(QStringLiteral("truncated.avi"));
    ASSERT_TRUE(tegulor::test::WriteAll(truncatedPath, whole.left(cut + 100)));

    Progress progress;
    VideoMosaicJob job{damagedPath, home.file(QStringLiteral("d.avi")), QStringLiteral("ffv1"), 160, 0, 12, 2};
    VideoMosaicReport report;
    // FFV1 through the writer's encoder; MJPEG coded by the frame workers,
    // the coded frame before written again.
    for (const QString codec : {QStringLiteral("ffv1"), QStringLiteral("mjpeg")}) {
        SCOPED_TRACE(codec.toStdString());
        ErrorLog::instance().reset();
        job.codec = codec;
        report = MakeVideoMosaic(video.session.state, job, progress);
        ASSERT_TRUE(report.ok) << report.error.toStdString();
        EXPECT_GE(report.framesFailed, 1);
        EXPECT_EQ(report.framesWritten, 12); // the failed frame is replaced, not dropped
        EXPECT_EQ(ErrorLog::instance().lines().count(QString::fromLatin1(LogCode::E041)), report.framesFailed);
        EXPECT_EQ(probe(job.output), QStringLiteral("%1,160,120,25/1,12").arg(codec));
        const std::vector<QImage> frames = readAll(job.output);
        ASSERT_EQ(frames.size(), 12u);
        EXPECT_EQ(frames[4], frames[3]) << "the damaged frame repeats the one before";
        EXPECT_NE(frames[3], frames[2]);
    }
    job.codec = QStringLiteral("ffv1");

    job.input = truncatedPath;
    job.output = home.file(QStringLiteral("t.avi"));
    report = MakeVideoMosaic(video.session.state, job, progress);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    EXPECT_GE(report.framesWritten, 7);
    EXPECT_LE(report.framesWritten, 8);
    EXPECT_EQ(probe(job.output), QStringLiteral("ffv1,160,120,25/1,%1").arg(report.framesWritten));
}

} // namespace
