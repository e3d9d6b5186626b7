// tegulor-cli match: a picture prepared and matched to a colour table, written
// as the stud picture (one pixel per stud).
#include "cli/clicommand.h"
#include "cli/adjustmentoptions.h"
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "cli/mosaicoptions.h"
#include "core/atomicfile.h"
#include "core/errorlog.h"
#include "engine/mosaicoperations.h"
#include "engine/matching/preparedmatching.h"
#include "picture/preparepicture.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QSet>
#include <cstdio>

namespace tegulor::cli {

namespace {

// Exit code 2 is used for bad arguments and options, and the default 1 for failures while working.
int fail(const QString &text, int code = 1)
{
    std::fprintf(stderr, "tegulor-cli match: %s\n", qUtf8Printable(text));
    return code;
}

// Counts distinct RGB values; the mask drops alpha, so pixels that differ only in alpha count
// once. Each scan line is read as QRgb, so the image must use 32 bits per pixel.
int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            colours.insert(line[x] & 0xFFFFFFu);
    }
    return static_cast<int>(colours.size());
}

} // namespace

// Parses the options, opens the table, loads and adjusts the picture, sizes the stud grid,
// prepares the picture, matches it, and writes the stud picture as PNG.
int RunMatch(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prepares PICTURE for a mosaic (crop, resampling to the stud grid, colour mode) and matches "
        "every stud to the nearest ticked colour of the table; writes the stud picture, one pixel per stud."));
    parser.addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("The source picture."));
    AddMosaicOptions(parser);
    AddAdjustmentOptions(parser);
    const QCommandLineOption outputOption(QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("The stud picture to write (PNG)."), QStringLiteral("STUDS.png"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Show this help."));
    parser.addOptions({outputOption, helpOption});

    if (!parser.parse(QStringList{QStringLiteral("tegulor-cli match")} + arguments))
        return fail(parser.errorText(), 2);
    if (parser.isSet(helpOption)) {
        std::printf("Usage: tegulor-cli match PICTURE [options] -o STUDS.png\n\n%s\n",
                    qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    // When this returns true the command ends with 0 before PICTURE and -o are checked.
    if (HandleListEffects(parser))
        return 0;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(QStringLiteral("exactly one PICTURE is needed (see --help)"), 2);
    if (!parser.isSet(outputOption))
        return fail(QStringLiteral("-o STUDS.png is needed"), 2);
    MosaicSettings settings;
    QString error;
    if (!ReadMosaicOptions(parser, settings, &error))
        return fail(error, 2);
    AdjustmentSettings adjustments;
    if (!ReadAdjustmentOptions(parser, adjustments, &error))
        return fail(error, 2);

    HeadlessSession session;
    AppState &state = session.state;
    // Order matters: the table and options come first, ApplyAdjustmentOptions works on
    // state.source before the load, and FinishAdjustmentOptions only after it.
    if (!session.openTable(settings.tableFile, &error))
        return fail(error);
    ApplyMosaicOptions(settings, state.options);
    ApplyAdjustmentOptions(adjustments, state.options, state.source);
    if (!session.loadPicture(positional.first(), &error))
        return fail(error.isEmpty() ? QStringLiteral("cannot read %1").arg(positional.first()) : error);
    if (!FinishAdjustmentOptions(adjustments, state.options, state.source, &error))
        return fail(error, 2);
    session.setGridSize(settings.studs, settings.vertical);
    MosaicState &mosaic = state.mosaic;
    // A grid of zero width or height would leave nothing to prepare or match, so it stops here.
    if (mosaic.GridWidth < 1 || mosaic.GridHeight < 1)
        return fail(QStringLiteral("the stud grid is empty"));
    const Options &o = state.options;

    ClearExclusions(mosaic, state.library);
    CliProgress progress;
    // Progress counts one step per stud row of the grid.
    progress.start(mosaic.GridHeight, QStringLiteral("Preparing the picture"));
    QImage picture = PreparePicture(state.source, o, mosaic.GridWidth, mosaic.GridHeight, progress,
                                    state.library.IsBeads);
    progress.finish();
    // A null picture while progress is still active means preparation failed; otherwise the run
    // was cancelled.
    if (picture.isNull())
        return fail(progress.active() ? QStringLiteral("the picture could not be prepared")
                                      : QStringLiteral("cancelled"));
    const MatchOutcome outcome =
        MatchPreparedPicture(picture, o, state.library, mosaic, state.folders.TempFolder, progress);
    // Logged lines are shown before the cancel check, so they appear even when the run was
    // cancelled.
    for (const QString &line : ErrorLog::instance().lines())
        std::fprintf(stderr, "log: %s\n", qUtf8Printable(line));
    if (outcome.cancelled)
        return fail(QStringLiteral("cancelled"));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Converted to RGB32 and encoded in memory, so an encoding failure leaves the output file
    // untouched.
    if (!mosaic.StudPicture.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG"))
        return fail(QStringLiteral("cannot encode the stud picture"));
    if (!WriteFileAtomically(parser.value(outputOption), bytes, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(parser.value(outputOption), error));

    std::printf("Grid: %d x %d studs\n", mosaic.GridWidth, mosaic.GridHeight);
    std::printf("Colours used: %d\n", distinctColours(mosaic.StudPicture));
    // A failed match still writes the stud picture and prints the counts, but exits with 1.
    return outcome.failed ? 1 : 0;
}

} // namespace tegulor::cli
