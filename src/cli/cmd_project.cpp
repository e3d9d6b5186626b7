// tegulor-cli project save / project open: a mosaic kept as a project file
// (its table, options and every brick), and rebuilt from one without a new
// layout, with the same outputs as `mosaic`.
#include "app/mosaicrun.h"
#include "app/projectfile.h"
#include "cli/adjustmentoptions.h"
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "cli/mosaicoptions.h"
#include "cli/outputoptions.h"
#include "output/imagewriters.h"
#include "output/resultimage.h"
#include "output/writerregistry.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace tegulor::cli {

namespace {

// Prefixes the subcommand's name and returns 1 for every error in this file.
int fail(const char *command, const QString &message)
{
    std::fprintf(stderr, "tegulor-cli project %s: %s\n", command, qUtf8Printable(message));
    return 1;
}

// Parses the arguments; returns -1 to go on, else the exit code.
int parseArguments(QCommandLineParser &parser, const char *command, const QStringList &arguments,
                   int positionalCount, const char *usage)
{
    // The subcommand's full name goes first because parse treats the first element as the program
    // name.
    QStringList argv = arguments;
    argv.prepend(QStringLiteral("tegulor-cli project ") + QLatin1String(command));
    if (!parser.parse(argv))
        return fail(command, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        return 0;
    }
    // The count must match exactly; the caller's usage text becomes the error.
    if (parser.positionalArguments().size() != positionalCount)
        return fail(command, QString::fromLatin1(usage));
    return -1;
}

// Counting from 0 prints every message the session has recorded, the table's load messages
// included.
void printMessages(const HeadlessSession &session)
{
    for (const QString &line : session.messagesSince(0))
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

// A shorter summary than mosaic prints: grid, totals, cost units and the cost label, but no parts
// list.
void printSummary(const MosaicResult &mosaic)
{
    std::printf("Grid: %d x %d studs\n", mosaic.GridWidth, mosaic.GridHeight);
    std::printf("Parts: %lld covering %lld studs\n", mosaic.Parts.totalParts(), mosaic.Parts.totalStuds());
    std::printf("Cost units: %lld\n", mosaic.Parts.totalCostUnits());
    std::printf("%s\n", qUtf8Printable(mosaic.CostLabel));
}

// An empty result means Finished. Declined falls into the default branch here, so it uses the
// run's message or "no mosaic was made", unlike mosaic's fixed text for it.
QString runOutcomeError(const MosaicRunResult &run)
{
    switch (run.outcome) {
    case MosaicRunOutcome::Finished:
        return {};
    case MosaicRunOutcome::Cancelled:
        return QStringLiteral("cancelled");
    default:
        return run.message.isEmpty() ? QStringLiteral("no mosaic was made") : run.message;
    }
}

// The path is checked and the folder created before the table and picture are loaded, so a name
// clash is refused without running a mosaic.
int runSave(const QStringList &arguments)
{
    const char *command = "save";
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes the mosaic of PICTURE (as `tegulor-cli mosaic` does) and keeps it as the project NAME: "
        "the colour table, the picture's path, the options, the colours enabled and every brick. "
        "The file is NAME.xml in the Projects folder (or --folder)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The project's name."));
    parser.addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("The source picture."));
    AddMosaicOptions(parser);
    AddAdjustmentOptions(parser);
    parser.addOption({QStringLiteral("folder"),
                      QStringLiteral("Folder of the project file (default: the Projects folder)."),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("overwrite"), QStringLiteral("Replace a project of the same name.")});
    if (const int code = parseArguments(parser, command, arguments, 2, "give NAME and PICTURE (see --help)");
        code >= 0)
        return code;
    const QString name = parser.positionalArguments().at(0);
    const QString picture = parser.positionalArguments().at(1);

    HeadlessSession session;
    AppState &state = session.state;
    QString error;
    MosaicSettings settings;
    AdjustmentSettings adjustments;
    // The || stops early, so adjustments are read only if the mosaic options were read; both write
    // into the same error string.
    if (!ReadMosaicOptions(parser, settings, &error) || !ReadAdjustmentOptions(parser, adjustments, &error))
        return fail(command, error);
    const QString folder = parser.isSet(QStringLiteral("folder"))
                               ? QFileInfo(parser.value(QStringLiteral("folder"))).absoluteFilePath()
                               : state.folders.ProjectsFolder;
    const QString path = ProjectPathForName(folder, name);
    // An empty path from ProjectPathForName is reported as a name that would point into a folder.
    if (path.isEmpty())
        return fail(command, QStringLiteral("a project name cannot name a folder: '%1'").arg(name));
    // Without --overwrite, an existing file of that name ends the command before any work is done.
    if (QFileInfo::exists(path) && !parser.isSet(QStringLiteral("overwrite")))
        return fail(command, QStringLiteral("%1 exists (--overwrite replaces it)").arg(path));
    if (!QDir().mkpath(folder))
        return fail(command, QStringLiteral("cannot create the folder %1").arg(folder));

    if (!session.openTable(settings.tableFile, &error))
        return fail(command, error);
    ApplyMosaicOptions(settings, state.options);
    ApplyAdjustmentOptions(adjustments, state.options, state.source);
    state.options.CBAutoSave = false; // the project keeps the mosaic, no image is asked for
    if (!session.loadPicture(picture, &error))
        return fail(command, error.isEmpty() ? QStringLiteral("cannot read %1").arg(picture) : error);
    if (!FinishAdjustmentOptions(adjustments, state.options, state.source, &error))
        return fail(command, error);
    session.setGridSize(settings.studs, settings.vertical);

    CliProgress progress;
    // Messages are printed before the outcome is checked, so they are shown for failed runs too.
    const MosaicRunResult run = CreateMosaic(state, session.dialogs, progress);
    printMessages(session);
    if (const QString why = runOutcomeError(run); !why.isEmpty())
        return fail(command, why);
    // The project is written from the session state after the run, not from run.mosaic.
    if (!WriteProjectFile(state, path))
        return fail(command, QStringLiteral("cannot write %1").arg(path));
    printSummary(run.mosaic);
    std::printf("Wrote %s\n", qUtf8Printable(path));
    return 0;
}

// Checks every flag, the format and the file before the session is created, then rebuilds the
// mosaic from the project and writes the image, the outputs and an optional report.
int runOpen(const QStringList &arguments)
{
    const char *command = "open";
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Opens a project file and rebuilds its mosaic from the stored bricks (no new layout), then "
        "writes the result image and the outputs asked for into DIR."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The project file."));
    AddOutputOptions(parser);
    parser.addOption({{QStringLiteral("o"), QStringLiteral("out")},
                      QStringLiteral("Folder that receives the result image (required)."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("format"), QStringLiteral("Result image format: png (default), jpg or bmp."),
                      QStringLiteral("FORMAT"), QStringLiteral("png")});
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Write a JSON report of the rebuilt mosaic to FILE."), QStringLiteral("FILE")});
    if (const int code = parseArguments(parser, command, arguments, 1, "give exactly one FILE (see --help)");
        code >= 0)
        return code;
    if (!parser.isSet(QStringLiteral("out")))
        return fail(command, QStringLiteral("--out DIR is required"));
    if (const QString bad = CheckOutputOptions(parser); !bad.isEmpty())
        return fail(command, bad);
    // The same guard as in mosaic: only writers that are ImageWriter instances are accepted, so
    // "--format json" is refused.
    const std::unique_ptr<MosaicWriter> imageWriter = CreateWriter(parser.value(QStringLiteral("format")).toLower());
    if (!imageWriter || !dynamic_cast<ImageWriter *>(imageWriter.get()))
        return fail(command, QStringLiteral("unknown --format (png, jpg or bmp)"));
    const QString file = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
    // isFile is false for folders as well as for missing paths.
    if (!QFileInfo(file).isFile())
        return fail(command, QStringLiteral("project file not found: %1").arg(file));
    const QString outDir = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
    if (!QDir().mkpath(outDir))
        return fail(command, QStringLiteral("cannot create the folder %1").arg(outDir));

    HeadlessSession session;
    AppState &state = session.state;
    state.Activated = true;
    state.options.CBAutoSave = false; // the result image is written below
    CliProgress progress;
    // Opening the file both loads the project and rebuilds its mosaic; the rebuild's outcome comes
    // back in opened.run.
    ProjectOpenResult opened = OpenProjectFile(state, file, session.dialogs, progress);
    printMessages(session);
    // Both a failed load and a file without settings count as "not a project file"; a damaged file
    // is reported separately after that.
    if (!opened.loaded || !opened.contents.hasSettings)
        return fail(command, QStringLiteral("%1 is not a project file").arg(file));
    if (opened.contents.damaged)
        return fail(command, QStringLiteral("the project file is damaged: %1").arg(file));
    if (const QString why = runOutcomeError(opened.run); !why.isEmpty())
        return fail(command, why);

    MosaicResult &mosaic = opened.run.mosaic;
    state.folders.PicturesFolder = outDir;
    // The result name is derived from state.SourceFile, the source picture stored in the project,
    // after PicturesFolder has been pointed at the output folder.
    NameResultAfterPictureLoad(state.folders, state.results, state.SourceFile);
    const QString imagePath = state.results.ResultName + QLatin1Char('.') + imageWriter->defaultExtension();
    if (!imageWriter->writeFile(mosaic, imagePath))
        return fail(command, QStringLiteral("cannot write %1: %2").arg(imagePath, imageWriter->errorString()));
    mosaic.WrittenFiles << imagePath;
    QStringList warnings;
    if (const QString outputError = WriteOutputs(parser, state, mosaic, &warnings); !outputError.isEmpty())
        return fail(command, outputError);
    // Unlike in mosaic, the warnings are printed without a prefix and carriage returns are not
    // replaced.
    for (const QString &warning : warnings)
        std::fprintf(stderr, "%s\n", qUtf8Printable(warning));
    // The report target is passed straight to writeFile, so this function has no special case for
    // "-".
    if (parser.isSet(QStringLiteral("json"))) {
        const std::unique_ptr<MosaicWriter> report = CreateWriter(QStringLiteral("json"));
        const QString target = parser.value(QStringLiteral("json"));
        if (!report->writeFile(mosaic, target))
            return fail(command, QStringLiteral("cannot write %1: %2").arg(target, report->errorString()));
    }
    // There is no --quiet here: the summary and the list of written files are always printed.
    printSummary(mosaic);
    for (const QString &written : mosaic.WrittenFiles)
        std::printf("Wrote %s\n", qUtf8Printable(written));
    return 0;
}

} // namespace

// Public entry point; it forwards to runSave.
int RunProjectSave(const QStringList &arguments)
{
    return runSave(arguments);
}

// Public entry point; it forwards to runOpen.
int RunProjectOpen(const QStringList &arguments)
{
    return runOpen(arguments);
}

} // namespace tegulor::cli
