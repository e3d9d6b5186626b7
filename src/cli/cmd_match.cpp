// tegulor-cli match: a picture prepared and matched to a colour table, written
// as the stud picture (one pixel per stud).
#include "app/appstate.h"
#include "app/tableloading.h"
#include "cli/cliprogress.h"
#include "core/atomicfile.h"
#include "core/errorlog.h"
#include "core/recordingdialogs.h"
#include "core/rounding.h"
#include "engine/colourmodes.h"
#include "engine/mosaicoperations.h"
#include "engine/preparedmatching.h"
#include "library/emergencytable.h"
#include "picture/loadpicture.h"
#include "picture/preparepicture.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSet>
#include <cstdio>

namespace tegulor::cli {

namespace {

int fail(const QString &text, int code = 1)
{
    std::fprintf(stderr, "tegulor-cli match: %s\n", qUtf8Printable(text));
    return code;
}

bool parseInt(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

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

int RunMatch(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prepares PICTURE for a mosaic (crop, resampling to the stud grid, colour mode) and matches "
        "every stud to the nearest ticked colour of the table; writes the stud picture, one pixel per stud."));
    parser.addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("The source picture."));
    const QCommandLineOption tableOption(QStringLiteral("table"),
        QStringLiteral("Colour table file (default: the built-in emergency table)."), QStringLiteral("FILE"));
    const QCommandLineOption studsOption(QStringLiteral("studs"),
        QStringLiteral("Studs across, 8..1296 (default 96)."), QStringLiteral("N"));
    const QCommandLineOption verticalOption(QStringLiteral("vertical"),
        QStringLiteral("Studs down, 8..1296 (default: from the picture's proportion)."), QStringLiteral("N"));
    const QCommandLineOption resizeOption(QStringLiteral("resize"),
        QStringLiteral("Resampling: linear (default), nearest, bicubic or smart."), QStringLiteral("METHOD"));
    const QCommandLineOption modeOption(QStringLiteral("mode"),
        QStringLiteral("Colour mode 0..6: full colour, colour dithered, grey, black and white (auto), "
                       "black and white (max), black and white dithered, grey dithered."), QStringLiteral("N"));
    const QCommandLineOption mixOption(QStringLiteral("dither-mix"),
        QStringLiteral("Opacity in percent of the dithered picture in mode 1, 0..100 (default 100)."),
        QStringLiteral("N"));
    const QCommandLineOption hueOption(QStringLiteral("hue"), QStringLiteral("Add the hue term to every distance."));
    const QCommandLineOption cartoonOption(QStringLiteral("cartoon"),
        QStringLiteral("Keep only the N most used colours, 1..25."), QStringLiteral("N"));
    const QCommandLineOption rotateOption(QStringLiteral("rotate"), QStringLiteral("Turn the source a quarter turn."));
    const QCommandLineOption noCropOption(QStringLiteral("no-crop"),
        QStringLiteral("Do not crop the picture to the mosaic's proportion."));
    const QCommandLineOption outputOption(QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("The stud picture to write (PNG)."), QStringLiteral("STUDS.png"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
        QStringLiteral("Show this help."));
    parser.addOptions({tableOption, studsOption, verticalOption, resizeOption, modeOption, mixOption, hueOption,
                       cartoonOption, rotateOption, noCropOption, outputOption, helpOption});

    if (!parser.parse(QStringList{QStringLiteral("tegulor-cli match")} + arguments))
        return fail(parser.errorText(), 2);
    if (parser.isSet(helpOption)) {
        std::printf("Usage: tegulor-cli match PICTURE [options] -o STUDS.png\n\n%s\n",
                    qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(QStringLiteral("exactly one PICTURE is needed (see --help)"), 2);
    if (!parser.isSet(outputOption))
        return fail(QStringLiteral("-o STUDS.png is needed"), 2);

    AppState state;
    Options &o = state.options;
    o.HorSize = 96;
    int value = 0;
    if (parser.isSet(studsOption)) {
        if (!parseInt(parser.value(studsOption), 8, 1296, &value))
            return fail(QStringLiteral("--studs takes a whole number from 8 to 1296"), 2);
        o.HorSize = value;
    }
    int vertical = 0;
    if (parser.isSet(verticalOption) && !parseInt(parser.value(verticalOption), 8, 1296, &vertical))
        return fail(QStringLiteral("--vertical takes a whole number from 8 to 1296"), 2);
    if (parser.isSet(resizeOption)) {
        const QStringList methods{QStringLiteral("linear"), QStringLiteral("nearest"), QStringLiteral("bicubic"),
                                  QStringLiteral("smart")};
        const int method = static_cast<int>(methods.indexOf(parser.value(resizeOption).toLower()));
        if (method < 0)
            return fail(QStringLiteral("--resize takes linear, nearest, bicubic or smart"), 2);
        o.ResizeBox = method;
    }
    if (parser.isSet(modeOption)) {
        if (!parseInt(parser.value(modeOption), 0, 6, &value))
            return fail(QStringLiteral("--mode takes a number from 0 to 6"), 2);
        o.ColourBox = value;
    }
    if (parser.isSet(mixOption)) {
        if (!parseInt(parser.value(mixOption), 0, 100, &value))
            return fail(QStringLiteral("--dither-mix takes a number from 0 to 100"), 2);
        o.DithMix = value;
    }
    o.CBHue = parser.isSet(hueOption);
    if (parser.isSet(cartoonOption)) {
        if (!parseInt(parser.value(cartoonOption), 1, 25, &value))
            return fail(QStringLiteral("--cartoon takes a number from 1 to 25"), 2);
        o.CBCartoon = true;
        o.PosterEdit = value;
    }
    o.CBVer = parser.isSet(rotateOption);
    o.CBAutoCrop = !parser.isSet(noCropOption);

    state.folders = AppFolders::resolve();
    if (!state.folders.createTempFolder())
        return fail(QStringLiteral("cannot create the temporary folder %1").arg(state.folders.TempFolder));
    ErrorLog::instance().reset();
    // Questions of the table load (the BrickLink catalogue version) do not
    // concern matching: they take their scripted default quietly; warnings
    // and errors are printed.
    RecordingDialogs dialogs;

    // The colour table: the one named, or the built-in emergency table.
    QString tableFile = parser.value(tableOption);
    if (tableFile.isEmpty()) {
        tableFile = state.folders.emergencyTableFile();
        if (!WriteEmergencyTable(tableFile))
            return fail(QStringLiteral("cannot write the emergency table to %1").arg(tableFile));
    } else if (!QFileInfo::exists(tableFile)) {
        return fail(QStringLiteral("no such colour table: %1").arg(tableFile));
    }
    state.DataFile = tableFile;
    LoadTableFile(state, tableFile, dialogs);
    for (const RecordedMessage &m : dialogs.messages)
        std::fprintf(stderr, "%s\n", qUtf8Printable(QString(m.text).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
    if (state.library.ColourCount < 1)
        return fail(QStringLiteral("the colour table %1 has no colours").arg(tableFile));

    // The picture and the stud grid, as the size handlers keep them.
    state.Activated = true;
    SizingContext sizing = state.sizingContext();
    const LoadPictureResult loaded = LoadPicture(sizing, positional.first());
    if (!loaded.ok())
        return fail(loaded.error.isEmpty() ? QStringLiteral("cannot read %1").arg(positional.first()) : loaded.error);
    if (vertical > 0) {
        o.CBAutoSize = false;
        o.VerSize = vertical;
        SizeChange(sizing, SizeSender::VerSize);
    } else {
        SizeChange(sizing, SizeSender::HorSize);
    }
    // Tables of even-sized bricks need an even number of columns.
    if (state.library.IsTwoPlus && state.mosaic.GridWidth % 2 != 0) {
        o.HorSize += 1;
        if (vertical == 0)
            o.CBAutoSize = true;
        SizeChange(sizing, SizeSender::HorSize);
    }
    MosaicState &mosaic = state.mosaic;
    if (mosaic.GridWidth < 1 || mosaic.GridHeight < 1)
        return fail(QStringLiteral("the stud grid is empty"));

    ClearExclusions(mosaic, state.library);
    CliProgress progress;
    progress.start(mosaic.GridHeight, QStringLiteral("Preparing the picture"));
    QImage picture = PreparePicture(state.source, o, mosaic.GridWidth, mosaic.GridHeight, progress,
                                    state.library.IsBeads);
    progress.finish();
    if (picture.isNull())
        return fail(progress.active() ? QStringLiteral("the picture could not be prepared")
                                      : QStringLiteral("cancelled"));
    const MatchOutcome outcome =
        MatchPreparedPicture(picture, o, state.library, mosaic, state.folders.TempFolder, progress);
    for (const QString &line : ErrorLog::instance().lines())
        std::fprintf(stderr, "log: %s\n", qUtf8Printable(line));
    if (outcome.cancelled)
        return fail(QStringLiteral("cancelled"));

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!mosaic.StudPicture.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG"))
        return fail(QStringLiteral("cannot encode the stud picture"));
    QString error;
    if (!WriteFileAtomically(parser.value(outputOption), bytes, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(parser.value(outputOption), error));

    std::printf("Grid: %d x %d studs\n", mosaic.GridWidth, mosaic.GridHeight);
    std::printf("Colours used: %d\n", distinctColours(mosaic.StudPicture));
    return outcome.failed ? 1 : 0;
}

} // namespace tegulor::cli
