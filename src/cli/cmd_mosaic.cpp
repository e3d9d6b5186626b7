// tegulor-cli mosaic: the whole chain from a picture to a saved mosaic, its
// parts list and cost, and optionally a JSON report of the run.
#include "app/currencies.h"
#include "app/mosaicrun.h"
#include "cli/clicommand.h"
#include "cli/adjustmentoptions.h"
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "cli/mosaicoptions.h"
#include "core/atomicfile.h"
#include "core/textformat.h"
#include "output/mosaicreport.h"
#include "output/resultimage.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace tegulor::cli {

namespace {

void printPartsList(const AppState &state)
{
    const BrickLibrary &library = state.library;
    const MosaicState &mosaic = state.mosaic;
    std::printf("Parts:\n");
    long long parts = 0;
    long long studs = 0;
    for (int s = 0; s < mosaic.PlacedCount.shapes() && s < library.ShapeCount; ++s) {
        const BrickShape &shape = library.shapes[static_cast<size_t>(s)];
        for (int c = 0; c < mosaic.PlacedCount.colours() && c < library.ColourCount; ++c) {
            const int n = mosaic.PlacedCount.at(s, c);
            if (n == 0)
                continue;
            const LibraryColour &colour = library.colours[static_cast<size_t>(c)];
            std::printf("  %-8s %2d x %-2d  %-28s %6d\n", qUtf8Printable(shape.Id), shape.Width,
                        shape.Height,
                        qUtf8Printable(Format("%s (%d)", {colour.Name.simplified(), colour.Number})), n);
            parts += n;
            studs += static_cast<long long>(n) * shape.Width * shape.Height;
        }
    }
    const qint64 units = PlacementCostUnits(mosaic, library);
    const int unity = library.Unity > 0 ? library.Unity : 1;
    std::printf("Total: %lld parts covering %lld studs\n", parts, studs);
    std::printf("Cost: %s %s (%lld cost units, %d per %s)\n",
                qUtf8Printable(Format("%.2f", {static_cast<double>(units) / unity})),
                qUtf8Printable(state.options.CurrencyCode), static_cast<long long>(units), unity,
                qUtf8Printable(state.options.CurrencyCode));
}

bool writeReport(const QString &target, const QByteArray &json, QString *error)
{
    if (target == QLatin1String("-")) {
        std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
        std::fflush(stdout);
        return true;
    }
    return WriteFileAtomically(target, json, error);
}

int fail(const QString &message)
{
    std::fprintf(stderr, "tegulor-cli mosaic: %s\n", qUtf8Printable(message));
    return 1;
}

int runMosaic(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Turns PICTURE into a brick mosaic: prepares and matches the picture, lays out the bricks, "
        "draws the result, saves it into DIR and prints the grid, the parts list and the cost."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("The source picture."));
    AddMosaicOptions(parser);
    AddAdjustmentOptions(parser);
    parser.addOption({{QStringLiteral("o"), QStringLiteral("out")},
                      QStringLiteral("Folder that receives the result image (required)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("Result image format: png (default), jpg or bmp."),
                      QStringLiteral("FORMAT"), QStringLiteral("png")});
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Write a JSON report of the run to FILE ('-': standard output). "
                                     "Schema: docs/mosaic-report.schema.json."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("Print nothing but errors (and the report).")});

    QStringList argv = arguments;
    argv.prepend(QStringLiteral("tegulor-cli mosaic"));
    if (!parser.parse(argv))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        return 0;
    }
    if (HandleListEffects(parser))
        return 0;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(QStringLiteral("give exactly one PICTURE (see --help)"));
    if (!parser.isSet(QStringLiteral("out")))
        return fail(QStringLiteral("--out DIR is required"));
    const QString jsonTarget = parser.value(QStringLiteral("json"));
    // The report on standard output must stay parseable: the text goes away.
    const bool quiet = parser.isSet(QStringLiteral("quiet")) || jsonTarget == QLatin1String("-");

    HeadlessSession session;
    AppState &state = session.state;
    MosaicSettings settings;
    QString error;
    if (!ReadMosaicOptions(parser, settings, &error))
        return fail(error);
    AdjustmentSettings adjustments;
    if (!ReadAdjustmentOptions(parser, adjustments, &error))
        return fail(error);
    const QString format = parser.value(QStringLiteral("format")).toLower();
    if (format != QLatin1String("png") && format != QLatin1String("jpg") && format != QLatin1String("bmp"))
        return fail(QStringLiteral("unknown --format '%1' (png, jpg or bmp)").arg(format));

    const QString outDir = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
    if (!QDir().mkpath(outDir))
        return fail(QStringLiteral("cannot create the folder %1").arg(outDir));

    if (!session.openTable(settings.tableFile, &error))
        return fail(error);
    ApplyMosaicOptions(settings, state.options);
    ApplyAdjustmentOptions(adjustments, state.options, state.source);
    state.options.CBAutoSave = true;
    state.options.CBPNG = format == QLatin1String("png");
    state.options.CBJPG = format == QLatin1String("jpg");
    state.options.CBBMP = format == QLatin1String("bmp");

    const QString picture = positional.first();
    if (!session.loadPicture(picture, &error))
        return fail(error.isEmpty() ? QStringLiteral("cannot read %1").arg(picture) : error);
    if (!FinishAdjustmentOptions(adjustments, state.options, state.source, &error))
        return fail(error);
    session.setGridSize(settings.studs, settings.vertical);
    state.folders.PicturesFolder = outDir;
    NameResultAfterPictureLoad(state.folders, state.results, state.source.File);

    const size_t before = session.dialogs.messages.size();
    CliProgress progress;
    const MosaicRunResult result = CreateMosaic(state, session.dialogs, progress);
    for (const QString &line : session.messagesSince(before))
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));

    switch (result.outcome) {
    case MosaicRunOutcome::Finished:
        break;
    case MosaicRunOutcome::Cancelled:
        return fail(QStringLiteral("cancelled"));
    case MosaicRunOutcome::Declined:
        return fail(QStringLiteral("the wall layout was declined"));
    default:
        return fail(result.message.isEmpty() ? QStringLiteral("no mosaic was made") : result.message);
    }
    if (result.writtenFiles.isEmpty())
        return fail(QStringLiteral("the result image could not be written into %1").arg(outDir));

    if (!quiet) {
        std::printf("Picture: %s (%d x %d pixels)\n", qUtf8Printable(state.source.File),
                    state.source.Loaded.width(), state.source.Loaded.height());
        std::printf("Table: %s (%s, %d colours, %d shapes)\n", qUtf8Printable(state.DataFile),
                    qUtf8Printable(state.TypeLabel), state.library.ColourCount, state.library.ShapeCount);
        std::printf("Grid: %d x %d studs\n", state.mosaic.GridWidth, state.mosaic.GridHeight);
        std::printf("Colours used: %d\n", state.mosaic.UsedColourCount);
        printPartsList(state);
        std::printf("%s\n", qUtf8Printable(result.costLabel));
        for (const QString &file : result.writtenFiles)
            std::printf("Wrote %s\n", qUtf8Printable(file));
    }

    if (!jsonTarget.isEmpty()) {
        MosaicReportInput input;
        input.picturePath = state.source.File;
        input.pictureSize = state.source.Loaded.size();
        input.tableFile = state.DataFile;
        input.kindLabel = state.TypeLabel;
        if (!state.source.LastCrop.isNull())
            input.crop = state.source.LastCrop;
        input.currencyCode = state.options.CurrencyCode;
        input.writtenFiles = result.writtenFiles;
        const QByteArray json = BuildMosaicReport(input, state.mosaic, state.library).toJson(QJsonDocument::Compact) + "\n";
        if (!writeReport(jsonTarget, json, &error))
            return fail(QStringLiteral("cannot write the report %1: %2").arg(jsonTarget, error));
    }
    return 0;
}

} // namespace

int RunMosaic(const QStringList &arguments)
{
    return runMosaic(arguments);
}

} // namespace tegulor::cli
