// tegulor-cli video end to end, checked with ffprobe, ffmpeg's framemd5 and
// ImageMagick's compare: the default stretch and size, frames equal to
// `mosaic` of their source frame, the same file whatever the thread count,
// counts and rates kept, and bad inputs that leave no file.
#include "support/clirun.h"
#include "support/testhome.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tegulor::test;

namespace {

using Tool = CliRun;

// Runs an external program with a five-minute (300000 ms) limit; every ffmpeg, ffprobe and compare
// call in this file goes through here.
Tool runTool(const QString &program, const QStringList &arguments)
{
    return RunTool(program, arguments, 300000);
}

// Makes a lossless ffv1 clip of `frames` frames from ffmpeg's testsrc pattern at the given size
// and rate. A failure is only recorded with EXPECT, so the path is returned and the caller goes
// on.
QString makeClip(const ScopedHome &home, const QString &name, const QString &size, const QString &rate, int frames)
{
    const QString path = home.file(name);
    const Tool made = runTool(QStringLiteral("ffmpeg"),
                              {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                               QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("testsrc=size=%1:rate=%2").arg(size, rate), QStringLiteral("-frames:v"),
                               QString::number(frames), QStringLiteral("-c:v"), QStringLiteral("ffv1"),
                               QStringLiteral("-pix_fmt"), QStringLiteral("bgr0"), path});
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    return path;
}

// "codec,width,height,rate,frames counted,duration" of the first video stream.
QString probe(const QString &path)
{
    const Tool p = runTool(QStringLiteral("ffprobe"),
                           {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                            QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                            QStringLiteral("stream=codec_name,width,height,r_frame_rate,nb_read_frames:format=duration"),
                            QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    // simplified() turns the break between the stream line and the format line into a space, which
    // then becomes a comma, giving one comma-separated line.
    return p.out.simplified().replace(QLatin1Char(' '), QLatin1Char(','));
}

// The per-frame checksums of a video, without the header lines.
QString frameMd5(const QString &path)
{
    const Tool t = runTool(QStringLiteral("ffmpeg"), {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                                     QStringLiteral("error"), QStringLiteral("-i"), path,
                                                     QStringLiteral("-f"), QStringLiteral("framemd5"), QStringLiteral("-")});
    EXPECT_EQ(t.code, 0) << t.err.toStdString();
    // framemd5 header lines begin with '#'. Dropping them leaves one checksum line per decoded
    // frame, which can be compared across files.
    QStringList lines = t.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf([](const QString &l) { return l.startsWith(QLatin1Char('#')); });
    return lines.join(QLatin1Char('\n'));
}

// Frame `n` of a video as a PNG.
QString extractFrame(const QString &video, int n, const QString &png)
{
    // The comma inside eq() is escaped because a bare comma separates filters in an ffmpeg filter
    // graph; rgb24 writes the PNG with no alpha channel.
    const Tool t = runTool(QStringLiteral("ffmpeg"),
                           {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                            QStringLiteral("-y"), QStringLiteral("-i"), video, QStringLiteral("-vf"),
                            QStringLiteral("select=eq(n\\,%1)").arg(n), QStringLiteral("-frames:v"), QStringLiteral("1"),
                            QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"), png});
    EXPECT_EQ(t.code, 0) << t.err.toStdString();
    return png;
}

TEST(CliVideo, DefaultsConvertAQuarterFromFrameTwentyWithMicrosoftVideo1)
{
    ScopedHome home;
    // 250 frames at 25 per second make a 10-second clip.
    const QString clip = makeClip(home, QStringLiteral("clip.avi"), QStringLiteral("320x240"), QStringLiteral("25"), 250);
    const QString out = home.file(QStringLiteral("a.avi"));
    // No --from, --frames, --size or --codec is given, so every one of those takes its default.
    const CliRun run = RunCli({QStringLiteral("video"), clip, QStringLiteral("--out"), out, QStringLiteral("--studs"),
                               QStringLiteral("64"), QStringLiteral("--threads"), QStringLiteral("2")},
                              home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Frames 20..81 inclusive are 62 frames, a quarter of 250 rounded down.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Frames 20..81: 62 written"))) << run.out.toStdString();
    // 62 frames at 25/1 last 62 / 25 = 2.48 s. The default output is 1280 × 960, four times the
    // 320 × 240 source.
    EXPECT_EQ(probe(out), QStringLiteral("msvideo1,1280,960,25/1,62,2.480000"));

    // `video info` must report the same default range that the conversion used.
    const CliRun info = RunCli({QStringLiteral("video"), QStringLiteral("info"), clip}, home.path());
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Frame size: 320 x 240")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("Frames: 250")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("Frame rate: 25/1")));
    EXPECT_TRUE(info.out.contains(QStringLiteral("frames 20..81")));
}

TEST(CliVideo, FramesEqualMosaicsOfTheirSourceFramesWhateverTheThreads)
{
    ScopedHome home;
    // 12 frames are enough to hold frames 5..8.
    const QString clip = makeClip(home, QStringLiteral("clip.avi"), QStringLiteral("320x240"), QStringLiteral("25"), 12);
    const int from = 5;
    const int frames = 4;
    // Frames 5..8 at 800 pixels across with `codec` on `threads` threads;
    // the file's path.
    auto convert = [&](const QString &codec, const QString &threads) {
        const QString out = home.file(QStringLiteral("%1-%2.avi").arg(codec, threads));
        const CliRun run = RunCli({QStringLiteral("video"), clip, QStringLiteral("--out"), out, QStringLiteral("--studs"),
                                   QStringLiteral("64"), QStringLiteral("--codec"), codec, QStringLiteral("--size"),
                                   QStringLiteral("800"), QStringLiteral("--from"), QString::number(from),
                                   QStringLiteral("--frames"), QString::number(frames), QStringLiteral("--threads"),
                                   threads},
                                  home.path());
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        // 800 px over 64 studs gives 12 whole pixels per stud (12.5 rounded down), so 64 × 12 =
        // 768 wide; the 4:3 source gives 48 studs, and 48 × 12 = 576 tall. Only the first five
        // probe fields are compared, which leaves duration out.
        EXPECT_EQ(probe(out).section(QLatin1Char(','), 0, 4), QStringLiteral("%1,768,576,25/1,4").arg(codec));
        return out;
    };
    // The same codec on one thread and on two threads.
    const QStringList outputs{convert(QStringLiteral("ffv1"), QStringLiteral("1")),
                              convert(QStringLiteral("ffv1"), QStringLiteral("2"))};
    // framemd5 compares decoded frames, not the bytes of the files.
    const QString md5 = frameMd5(outputs[0]);
    // One checksum line per frame, so the number of newlines plus one must equal the four frames
    // asked for.
    EXPECT_EQ(md5.count(QLatin1Char('\n')) + 1, frames);
    EXPECT_EQ(md5, frameMd5(outputs[1]));
    // MJPEG frames are coded by the frame workers, each with an encoder of
    // its own: the file is the same byte for byte whatever the threads.
    const QByteArray mjpeg = tegulor::test::ReadAll(convert(QStringLiteral("mjpeg"), QStringLiteral("1")));
    EXPECT_FALSE(mjpeg.isEmpty());
    EXPECT_EQ(mjpeg, tegulor::test::ReadAll(convert(QStringLiteral("mjpeg"), QStringLiteral("2"))));

    // Frame k of the video is the mosaic of source frame from + k at 12 pixels per stud.
    for (int k : {0, 3}) {
        const QString source = extractFrame(clip, from + k, home.file(QStringLiteral("source%1.png").arg(k)));
        const QString folder = home.file(QStringLiteral("mosaic%1").arg(k));
        // --multiplier 12 makes the still 768 × 576 like the video frames, so the two images can
        // be compared pixel for pixel.
        const CliRun mosaic = RunCli({QStringLiteral("mosaic"), source, QStringLiteral("--studs"), QStringLiteral("64"),
                                      QStringLiteral("--multiplier"), QStringLiteral("12"), QStringLiteral("--out"),
                                      folder, QStringLiteral("--quiet")},
                                     home.path());
        ASSERT_EQ(mosaic.code, 0) << mosaic.err.toStdString();
        // `mosaic` names its output after the input file, so this is source<k>_Result.png.
        const QString expected = QDir(folder).filePath(QStringLiteral("source%1_Result.png").arg(k));
        // Taken from the two-thread ffv1 file.
        const QString actual = extractFrame(outputs[1], k, home.file(QStringLiteral("frame%1.png").arg(k)));
        // ImageMagick's AE metric prints the number of differing pixels to standard error; null:
        // discards the difference image.
        const Tool compare = runTool(QStringLiteral("compare"),
                                     {QStringLiteral("-metric"), QStringLiteral("AE"), expected, actual,
                                      QStringLiteral("null:")});
        // Zero differing pixels means the video frame is exactly the still mosaic.
        EXPECT_EQ(compare.err.trimmed(), QStringLiteral("0")) << "frame " << k;
    }
}

TEST(CliVideo, CountsSizesAndRatesAreKept)
{
    ScopedHome home;
    struct Case {
        const char *size, *rate;
        int frames;
        QStringList extra;
        const char *probed; // codec,width,height,rate,frames
    } const cases[] = {
        // 8 NTSC frames: no frames skipped at the start, all of them converted.
        {"64x48", "30000/1001", 8, {}, "ffv1,256,192,30000/1001,8"},
        // An odd frame size: the grid follows its proportion.
        {"321x241", "25", 10, {QStringLiteral("--frames"), QStringLiteral("3")}, "ffv1,256,192,25/1,3"},
        // More frames asked than there are: it stops at the last one.
        {"64x48", "25", 10, {QStringLiteral("--from"), QStringLiteral("7"), QStringLiteral("--frames"),
                             QStringLiteral("50")}, "ffv1,256,192,25/1,3"},
    };
    // n numbers both the clip and the output of each case, and is incremented once per case.
    int n = 0;
    for (const Case &c : cases) {
        const QString clip = makeClip(home, QStringLiteral("c%1.avi").arg(n), QString::fromLatin1(c.size),
                                      QString::fromLatin1(c.rate), c.frames);
        const QString out = home.file(QStringLiteral("o%1.avi").arg(n++));
        // 256 px over 16 studs is 16 px per stud. For 321 × 241, 241 / 321 × 16 ≈ 12 rows, and 12
        // × 16 = 192. From frame 7 of 10, only frames 7, 8 and 9 remain, which is 3.
        const CliRun run = RunCli(QStringList{QStringLiteral("video"), clip, QStringLiteral("--out"), out,
                                              QStringLiteral("--studs"), QStringLiteral("16"), QStringLiteral("--size"),
                                              QStringLiteral("256"), QStringLiteral("--codec"), QStringLiteral("ffv1"),
                                              QStringLiteral("--no-3d"), QStringLiteral("--quiet")}
                                      + c.extra,
                                  home.path());
        ASSERT_EQ(run.code, 0) << c.size << " " << run.err.toStdString();
        EXPECT_EQ(probe(out).section(QLatin1Char(','), 0, 4), QString::fromLatin1(c.probed)) << c.size;
    }
}

TEST(CliVideo, BadInputsExitOneAndLeaveNoFile)
{
    ScopedHome home;
    // Frames are numbered 0..3, so --from 4 lies past the end.
    const QString clip = makeClip(home, QStringLiteral("clip.avi"), QStringLiteral("64x48"), QStringLiteral("25"), 4);
    // A clip with zero frames has to be refused like an unreadable file.
    const QString zero = makeClip(home, QStringLiteral("zero.avi"), QStringLiteral("64x48"), QStringLiteral("25"), 0);
    const QString junk = home.file(QStringLiteral("junk.avi"));
    // 3000 identical bytes make a file with a video name but no video in it.
    ASSERT_TRUE(WriteAll(junk, QByteArray(3000, '\x5a')));
    const QString notFolder = home.file(QStringLiteral("plain-file"));
    // A plain file that the o6 case uses as if it were the output's folder.
    ASSERT_TRUE(WriteAll(notFolder, "x"));
    struct Case {
        QString input;
        QString out;
        QStringList extra;
        const char *message;
    } const cases[] = {
        {zero, home.file(QStringLiteral("o1.avi")), {}, "The video file cannot be opened."},
        {junk, home.file(QStringLiteral("o2.avi")), {}, "The video file cannot be opened."},
        {home.file(QStringLiteral("none.avi")), home.file(QStringLiteral("o3.avi")), {}, "no such file"},
        {clip, home.file(QStringLiteral("o4.avi")), {QStringLiteral("--codec"), QStringLiteral("h261")}, "cannot make"},
        {clip, home.file(QStringLiteral("o5.avi")), {QStringLiteral("--codec"), QStringLiteral("nosuch")}, "no video encoder"},
        {clip, notFolder + QStringLiteral("/o6.avi"), {}, "cannot write into the folder"},
        {clip, home.file(QStringLiteral("o7.avi")), {QStringLiteral("--from"), QStringLiteral("4")}, "no frame 4"},
        {clip, home.file(QStringLiteral("o8.avi")), {QStringLiteral("--multiplier"), QStringLiteral("12")}, "--size"},
        {clip, home.file(QStringLiteral("o9.avi")), {QStringLiteral("--threads"), QStringLiteral("0")}, "--threads"},
    };
    // Every case shares 16 studs and a 64 px size; each one adds only its own flags.
    for (const Case &c : cases) {
        const CliRun run = RunCli(QStringList{QStringLiteral("video"), c.input, QStringLiteral("--out"), c.out,
                                              QStringLiteral("--studs"), QStringLiteral("16"), QStringLiteral("--size"),
                                              QStringLiteral("64")}
                                      + c.extra,
                                  home.path());
        EXPECT_EQ(run.code, 1) << c.message;
        // The refusal must be a single line of error text.
        EXPECT_EQ(run.err.trimmed().count(QLatin1Char('\n')), 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
        // Neither the output nor its ".part" file may remain after a refusal.
        EXPECT_FALSE(QFileInfo::exists(c.out)) << c.message;
        EXPECT_FALSE(QFileInfo::exists(c.out + QStringLiteral(".part"))) << c.message;
    }
}

TEST(CliVideo, ListsTheEncodersWithTheirCodes)
{
    ScopedHome home;
    const CliRun run = RunCli({QStringLiteral("video"), QStringLiteral("--list-codecs")}, home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Each listed line holds the encoder name, its four-character code and a description; this
    // pattern pins msvideo1's whole line.
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("^msvideo1 +MSVC +Microsoft Video-1$"),
                                                    QRegularExpression::MultilineOption)))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QRegularExpression(QStringLiteral("^mjpeg +MJPG "), QRegularExpression::MultilineOption)));
    // prores_ks must not appear anywhere in the list.
    EXPECT_FALSE(run.out.contains(QStringLiteral("prores_ks")));
}

} // namespace
