// tegulor-cli video: a video mosaic of an AVI file (every frame through the
// create-mosaic chain), the list of video encoders, and the facts of a video.
#include "app/videocodecs.h"
#include "app/videomosaic.h"
#include "app/videoreader.h"
#include "cli/adjustmentoptions.h"
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "cli/mosaicoptions.h"
#include "cli/wholenumberflags.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstdio>

namespace tegulor::cli {

namespace {

// Every error of the video commands, including a command-line fault, exits 1.
int fail(const QString &message)
{
    std::fprintf(stderr, "tegulor-cli video: %s\n", qUtf8Printable(message));
    return 1;
}

// A video that cannot be used: the program's own message and the reason, on
// one line.
int failOpen(const AppState &state, const QString &reason)
{
    // The reason follows one of the program's own interface texts, so the message is in the
    // session's language.
    return fail(QStringLiteral("%1 %2").arg(state.texts.it(244), reason));
}

// Values of the video-only whole-number flags. The -1 defaults are resolved in runVideo from the
// video's frame count; threads 0 goes to the job as it is.
struct VideoSettings {
    int size = 1280;
    int from = -1;   // -1: the first converted frame of the desktop program
    int frames = -1; // -1: the frame count bar's position for the video
    int threads = 0; // 0: one per core
};

// Each entry ties a flag to its lower and upper bound and to the field it fills. The -1 and 0
// defaults lie below the lower bounds of from, frames and threads, so they can only mean the flag
// was not given.
const WholeNumberFlag<VideoSettings> kVideoNumbers[] = {
    {"size", 16, VideoSideLimit, &VideoSettings::size},
    {"from", 0, 10'000'000, &VideoSettings::from},
    {"frames", 1, 10'000'000, &VideoSettings::frames},
    {"threads", 1, 256, &VideoSettings::threads},
};

QString rateText(const VideoRate &rate)
{
    // The rate is printed as a fraction, for example "30000/1001" or "25/1".
    return QStringLiteral("%1/%2").arg(rate.num).arg(rate.den);
}

int listCodecs()
{
    // One line per encoder: the name padded to 16 columns, the four-character tag padded to 4,
    // then the long name.
    for (const VideoCodec &codec : FillCodecList())
        std::printf("%-16s %-4s %s\n", qUtf8Printable(codec.name), qUtf8Printable(codec.tag),
                    qUtf8Printable(codec.longName));
    return 0;
}

bool writeJson(const QString &target, const QJsonObject &report, QString *error)
{
    const QByteArray text = QJsonDocument(report).toJson(QJsonDocument::Indented);
    // "-" sends the report to standard output. Any other target goes through QSaveFile, which
    // replaces the file only when every byte was written and commit succeeds, so a failed write
    // leaves an existing file as it was.
    if (target == QLatin1String("-")) {
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        std::fflush(stdout);
        return true;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Parses and checks every option before touching the video. It then opens the table, sizes the
// grid from the first frame, converts the chosen stretch of frames and reports. It exits 0 when
// done, 130 when cancelled and 1 on any error.
int runVideo(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes a video mosaic: every frame of a stretch of IN.avi becomes a brick mosaic, written as the "
        "frames of OUT.avi at the source's frame rate. Frames are StudPixels x studs wide, StudPixels being "
        "--size over the studs across, rounded down to a multiple of 4 (at least 4)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("IN.avi"), QStringLiteral("The source video."));
    AddMosaicOptions(parser);
    AddAdjustmentOptions(parser);
    auto add = [&](const char *name, const char *help, const char *value = nullptr) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(help),
                                            value ? QString::fromLatin1(value) : QString()));
    };
    add("out", "The video file to write (required; replaced when it exists).", "OUT.avi");
    add("size", "Output width in pixels the frames are fitted to (default 1280).", "W");
    add("codec", "Video encoder (default msvideo1; see --list-codecs).", "NAME");
    add("from", "First source frame converted, from 0 (default 20; 0 for clips of up to 20 frames).", "F");
    add("frames", "Frames to convert (default a quarter of the video); never past its end.", "N");
    add("threads", "Frames made at the same time (default: one per core; 1 does all the work on one thread).", "T");
    add("json", "Write a JSON report of the conversion to FILE ('-': standard output).", "FILE");
    add("quiet", "Print nothing but errors (and the report).");
    add("list-codecs", "Print the video encoders that can be used: name, four-character code, long name.");

    // The parser takes the first entry as the program name, so the command's name is placed before
    // the real arguments.
    QStringList argv = arguments;
    argv.prepend(QStringLiteral("tegulor-cli video"));
    if (!parser.parse(argv))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        return 0;
    }
    // --list-codecs and the effect lists are handled before the positional check, so they need no
    // IN.avi.
    if (parser.isSet(QStringLiteral("list-codecs"))) {
        QuietFfmpegLog();
        return listCodecs();
    }
    if (HandleListEffects(parser))
        return 0;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(QStringLiteral("give exactly one IN.avi (see --help)"));
    if (!parser.isSet(QStringLiteral("out")))
        return fail(QStringLiteral("--out OUT.avi is required"));
    // --multiplier is refused because --size sets the pixels per stud for a video.
    if (parser.isSet(QStringLiteral("multiplier")))
        return fail(QStringLiteral("--multiplier does not apply to a video: --size sets the pixels per stud"));
    const QString jsonTarget = parser.value(QStringLiteral("json"));
    // With --json -, standard output must hold only the JSON, so the summary lines are suppressed
    // as with --quiet.
    const bool quiet = parser.isSet(QStringLiteral("quiet")) || jsonTarget == QLatin1String("-");

    QString error;
    MosaicSettings settings;
    if (!ReadMosaicOptions(parser, settings, &error))
        return fail(error);
    AdjustmentSettings adjustments;
    if (!ReadAdjustmentOptions(parser, adjustments, &error))
        return fail(error);
    VideoSettings video;
    if (!ReadWholeNumberFlags(parser, kVideoNumbers, video, &error))
        return fail(error);
    const QString codec = parser.isSet(QStringLiteral("codec")) ? parser.value(QStringLiteral("codec"))
                                                               : QString::fromLatin1(DefaultVideoCodec);
    // Both paths are made absolute before they are compared, so "clip.avi" and "./clip.avi" are
    // caught as the same file.
    const QString output = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
    const QString input = QFileInfo(positional.first()).absoluteFilePath();
    if (output == input)
        return fail(QStringLiteral("--out must not name the source video"));

    HeadlessSession session;
    AppState &state = session.state;
    // The message count is taken before the table opens, so every message from opening through
    // grid sizing is printed below.
    const size_t before = session.dialogs.messages.size();
    if (!session.openTable(settings.tableFile, &error))
        return fail(error);
    ApplyMosaicOptions(settings, state.options);
    ApplyAdjustmentOptions(adjustments, state.options, state.source);
    state.options.CBAutoSave = false;

    // The first frame stands as the source picture while the grid is sized,
    // as when the desktop program opens a video.
    // FFmpeg's first use: the program started loading it (PreloadVideo).
    QuietFfmpegLog();
    VideoReader reader;
    if (!reader.open(input, &error))
        return failOpen(state, error);
    const VideoInfo info = reader.info();
    QImage first;
    VideoReader::Status status = VideoReader::Status::Failed;
    // Frames that fail to decode are skipped until a frame arrives or the reader reports another
    // status. Any status other than Frame, such as the end of the video, means no frame could be
    // read.
    while (status == VideoReader::Status::Failed)
        status = reader.next(&first);
    if (status != VideoReader::Status::Frame)
        return failOpen(state, QStringLiteral("no frame of %1 can be read").arg(QFileInfo(input).fileName()));
    state.source.File = input;
    SetVideoFrameSource(state.source, state.options, first);
    // This runs only once the first frame is the source, since it works on state.source.
    if (!FinishAdjustmentOptions(adjustments, state.options, state.source, &error))
        return fail(error);
    // The grid is sized with the first frame as the source picture, and the messages gathered
    // since the table opened are then printed.
    session.setGridSize(settings.studs, settings.vertical);
    for (const QString &line : session.messagesSince(before))
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));

    VideoMosaicJob job;
    job.input = input;
    job.output = output;
    job.codec = codec;
    job.outputWidth = video.size;
    // Without --from or --frames, the same defaults as video info apply: FirstVideoFrame for the
    // start and the frame count bar's position for the count.
    job.first = video.from >= 0 ? video.from : FirstVideoFrame(info.frameCount);
    job.count = video.frames > 0 ? video.frames : FrameCountBarFor(info.frameCount).position;
    job.threads = video.threads;

    CliProgress progress;
    const VideoMosaicReport report = MakeVideoMosaic(state, job, progress);
    if (!report.ok)
        return fail(report.error);
    if (!quiet) {
        std::printf("Source: %s (%d x %d, %d frames, %s fps, %s)\n", qUtf8Printable(input), info.width,
                    info.height, info.frameCount, qUtf8Printable(rateText(info.rate)), qUtf8Printable(info.codecName));
        std::printf("Grid: %d x %d studs, %d pixels per stud\n", state.mosaic.GridWidth, state.mosaic.GridHeight,
                    report.studPixels);
        // The range ends at first + written - 1; for example, from 20 with 100 frames written
        // prints "Frames 20..119".
        std::printf("Frames %d..%d: %d written, %d replaced by the previous frame%s\n", job.first,
                    job.first + report.framesWritten - 1, report.framesWritten, report.framesFailed,
                    report.cancelled ? " (cancelled)" : "");
        std::printf("Wrote %s (%s, %d x %d)\n", qUtf8Printable(output), qUtf8Printable(codec),
                    report.frameSize.width(), report.frameSize.height());
    }
    if (!jsonTarget.isEmpty()) {
        const QJsonObject json{
            {QStringLiteral("source"), input},
            {QStringLiteral("output"), output},
            {QStringLiteral("codec"), codec},
            {QStringLiteral("rate"), rateText(info.rate)},
            {QStringLiteral("firstFrame"), job.first},
            {QStringLiteral("framesWritten"), report.framesWritten},
            {QStringLiteral("framesFailed"), report.framesFailed},
            {QStringLiteral("cancelled"), report.cancelled},
            {QStringLiteral("studPixels"), report.studPixels},
            {QStringLiteral("grid"), QJsonObject{{QStringLiteral("width"), state.mosaic.GridWidth},
                                                 {QStringLiteral("height"), state.mosaic.GridHeight}}},
            {QStringLiteral("frameSize"), QJsonObject{{QStringLiteral("width"), report.frameSize.width()},
                                                      {QStringLiteral("height"), report.frameSize.height()}}},
        };
        if (!writeJson(jsonTarget, json, &error))
            return fail(QStringLiteral("cannot write the report %1: %2").arg(jsonTarget, error));
    }
    // Ctrl-C: the frames made stand as a valid, shorter video.
    return report.cancelled ? 130 : 0;
}

// Prints the facts of one video and the frame range a plain video command would convert. The
// session is created only for the language text that failOpen needs.
int runVideoInfo(const QStringList &arguments)
{
    QuietFfmpegLog();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints the frame size, frame count and frame rate of a video."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("IN.avi"), QStringLiteral("The video."));
    QStringList argv = arguments;
    argv.prepend(QStringLiteral("tegulor-cli video info"));
    if (!parser.parse(argv))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        return 0;
    }
    if (parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("give exactly one IN.avi (see --help)"));
    HeadlessSession session;
    const QString input = parser.positionalArguments().first();
    VideoReader reader;
    QString error;
    if (!reader.open(input, &error))
        return failOpen(session.state, error);
    const VideoInfo &info = reader.info();
    const FrameCountBarSetting bar = FrameCountBarFor(info.frameCount);
    std::printf("Frame size: %d x %d\n", info.width, info.height);
    std::printf("Frames: %d\n", info.frameCount);
    std::printf("Frame rate: %s (%.3f fps)\n", qUtf8Printable(rateText(info.rate)), info.rate.perSecond());
    std::printf("Codec: %s\n", qUtf8Printable(info.codecName));
    // The range is worked out as runVideo does without --from and --frames; for example, a start
    // of 20 and a bar position of 50 print "frames 20..69".
    std::printf("Converted by default: frames %d..%d\n", FirstVideoFrame(info.frameCount),
                FirstVideoFrame(info.frameCount) + bar.position - 1);
    return 0;
}

} // namespace

void PreloadVideo()
{
    // The first FFmpeg call loads its libraries, a good part of a short
    // conversion's time.
    QuietFfmpegLog();
}

// Public entry points for the commands, which call into the runners of the unnamed namespace.
int RunVideo(const QStringList &arguments)
{
    return runVideo(arguments);
}

int RunVideoInfo(const QStringList &arguments)
{
    return runVideoInfo(arguments);
}

} // namespace tegulor::cli
