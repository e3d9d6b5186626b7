// tegulor-cli mosaic: the whole chain from a picture to a saved mosaic, its
// parts list and cost, and optionally a JSON report of the run.
#include "app/currencies.h"
#include "app/mosaicrun.h"
#include "cli/clicommand.h"
#include "cli/adjustmentoptions.h"
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "cli/mosaicoptions.h"
#include "cli/outputoptions.h"
#include "cli/paletteoptions.h"
#include "core/textformat.h"
#include "output/imagewriters.h"
#include "output/writerregistry.h"
#include "output/resultimage.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

namespace tegulor::cli {

// The wanted-list flags (cmd_bricklink_wantedlist.cpp).
void AddWantedListOptions(QCommandLineParser &parser);
QString CheckWantedListOptions(const QCommandLineParser &parser);
// WriteWantedListOption runs only after the result image and the other outputs are on disk, and it
// takes the mosaic by non-const reference; a non-empty return is an error message that ends the
// run with exit code 1.
QString WriteWantedListOption(const QCommandLineParser &parser, const AppState &state, MosaicResult &mosaic);

namespace {

// Prints one row per parts line, then the totals and the cost. In a row the shape id is padded to
// 8 columns, width and height print as "W x H" (a 1 by 2 shape gives "1 x 2 "), the colour label
// is padded to 28 columns and the count is right-aligned in 6.
void printPartsList(const MosaicResult &result)
{
    const PartsList &parts = result.Parts;
    std::printf("Parts:\n");
    // The colour label joins the colour name, with its whitespace collapsed by simplified(), and
    // its number in brackets, e.g. "Bright Red (21)", so the 28-column padding applies to the
    // whole label.
    for (const PartsLine &line : parts.lines())
        std::printf("  %-8s %2d x %-2d  %-28s %6d\n", qUtf8Printable(line.ShapeId), line.ShapeWidth,
                    line.ShapeHeight,
                    qUtf8Printable(Format("%s (%d)", {line.ColourName.simplified(), line.ColourNumber})),
                    line.Count);
    // The cost line shows the amount rounded to two decimals, the raw cost units and the unity,
    // all labelled with the result's currency code.
    const long long units = parts.totalCostUnits();
    std::printf("Total: %lld parts covering %lld studs\n", parts.totalParts(), parts.totalStuds());
    std::printf("Cost: %s %s (%lld cost units, %d per %s)\n",
                qUtf8Printable(Format("%.2f", {parts.amount()})), qUtf8Printable(result.CurrencyCode),
                units, parts.unity(), qUtf8Printable(result.CurrencyCode));
}

// Writes the run report with the "json" writer. A target of "-" sends it to standard output
// through a QFile opened on the stdout stream; any other target goes to writeFile. On failure the
// writer's errorString is copied into *error, but only when error is non-null.
bool writeReport(const QString &target, const MosaicResult &result, QString *error)
{
    const std::unique_ptr<MosaicWriter> writer = CreateWriter(QStringLiteral("json"));
    bool ok = false;
    if (target == QLatin1String("-")) {
        QFile out;
        // Because of &&, write is attempted only when the open succeeded; ok is false if either
        // step fails.
        ok = out.open(stdout, QIODevice::WriteOnly) && writer->write(result, &out);
        // close flushes QFile's own buffer into the C stream, and the fflush after it pushes the
        // stream's buffer out, so the report is complete on stdout when this returns.
        out.close();
        std::fflush(stdout);
    } else {
        ok = writer->writeFile(result, target);
    }
    if (!ok && error)
        *error = writer->errorString();
    return ok;
}

// Prefixes the message with the command name, prints it to stderr and returns 1, so every error
// path can end with "return fail(...)".
int fail(const QString &message)
{
    std::fprintf(stderr, "tegulor-cli mosaic: %s\n", qUtf8Printable(message));
    return 1;
}

// Works in a fixed order: parse and check every flag, create the output folder, open the table,
// apply the options, load the picture, run the mosaic, write the image, the extra outputs and the
// wanted list, print the summary, and write the report last. It returns 0 on success and 1 on any
// failure; whatever was written before a failure stays on disk.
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
    AddOutputOptions(parser);
    AddWantedListOptions(parser);
    AddPaletteFlags(parser);
    // QCommandLineParser has no required options, so --out is enforced by hand after parsing.
    parser.addOption({{QStringLiteral("o"), QStringLiteral("out")},
                      QStringLiteral("Folder that receives the result image (required)."),
                      QStringLiteral("DIR")});
    // Because "png" is the option's default value, value("format") returns "png" when the flag is
    // absent.
    parser.addOption({QStringLiteral("format"),
                      QStringLiteral("Result image format: png (default), jpg or bmp."),
                      QStringLiteral("FORMAT"), QStringLiteral("png")});
    parser.addOption({QStringLiteral("png-level"),
                      QStringLiteral("PNG compression 0..9 (default 1, fast; 9 gives the smallest files). "
                                     "Every level gives a PNG that every reader opens."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Write a JSON report of the run to FILE ('-': standard output). "
                                     "Schema: docs/mosaic-report.schema.json."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("Print nothing but errors (and the report).")});

    QStringList argv = arguments;
    // QCommandLineParser::parse takes the first element as the program name, so the command's name
    // is put in front of the real arguments.
    argv.prepend(QStringLiteral("tegulor-cli mosaic"));
    if (!parser.parse(argv))
        return fail(parser.errorText());
    // Help is handled before every other check, so "--help" works without a PICTURE or --out.
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        return 0;
    }
    // When HandleListEffects returns true the command ends with 0 before the picture and --out are
    // checked.
    if (HandleListEffects(parser))
        return 0;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(QStringLiteral("give exactly one PICTURE (see --help)"));
    if (!parser.isSet(QStringLiteral("out")))
        return fail(QStringLiteral("--out DIR is required"));
    if (const QString badOutput = CheckOutputOptions(parser); !badOutput.isEmpty())
        return fail(badOutput);
    if (const QString badWanted = CheckWantedListOptions(parser); !badWanted.isEmpty())
        return fail(badWanted);
    // Empty when --json is not given; the report step at the end is skipped then.
    const QString jsonTarget = parser.value(QStringLiteral("json"));
    // The report on standard output must stay parseable: the text goes away.
    const bool quiet = parser.isSet(QStringLiteral("quiet")) || jsonTarget == QLatin1String("-");

    // state is a reference into the session, so every option applied below changes the session's
    // own AppState, which openTable, loadPicture and CreateMosaic then read.
    HeadlessSession session;
    AppState &state = session.state;
    MosaicSettings settings;
    QString error;
    // All flag values are read and checked before the table or picture is loaded, so a bad flag
    // fails without any slow work.
    if (!ReadMosaicOptions(parser, settings, &error))
        return fail(error);
    PaletteFlags paletteFlags;
    if (!ReadPaletteFlags(parser, paletteFlags, &error))
        return fail(error);
    AdjustmentSettings adjustments;
    if (!ReadAdjustmentOptions(parser, adjustments, &error))
        return fail(error);
    OutputSettings output;
    // toInt sets ok to false for text that is not a whole number ("3.5", "x"). The range check
    // then rejects values outside 0..9, so "10" fails and "0" and "9" pass. When the flag is
    // absent, the OutputSettings default is kept.
    if (parser.isSet(QStringLiteral("png-level"))) {
        bool ok = false;
        output.PngLevel = parser.value(QStringLiteral("png-level")).toInt(&ok);
        if (!ok || output.PngLevel < 0 || output.PngLevel > 9)
            return fail(QStringLiteral("--png-level takes a whole number from 0 to 9"));
    }
    // Lowercased so "PNG" and "png" choose the same writer; an unknown name makes CreateWriter
    // return a null pointer or a non-image writer, and both are rejected next.
    const QString format = parser.value(QStringLiteral("format")).toLower();
    const std::unique_ptr<MosaicWriter> imageWriter = CreateWriter(format);
    // CreateWriter also builds writers that are not image writers ("json" is one, as writeReport
    // shows); the dynamic_cast rejects those, so "--format json" is refused here.
    if (!imageWriter || !dynamic_cast<ImageWriter *>(imageWriter.get()))
        return fail(QStringLiteral("unknown --format '%1' (png, jpg or bmp)").arg(format));

    // mkpath also creates the missing parent folders and succeeds when the folder already exists.
    const QString outDir = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
    if (!QDir().mkpath(outDir))
        return fail(QStringLiteral("cannot create the folder %1").arg(outDir));

    // The table's load warnings (duplicate sizes, identical colours) belong
    // to this mosaic as much as the run's own.
    const size_t before = session.dialogs.messages.size();
    // The count taken just before this call marks where this run's messages begin; messages the
    // table adds while it loads are printed after the run together with the run's own.
    if (!session.openTable(settings.tableFile, &error))
        return fail(error);
    // Checked only after openTable, because AllPicturesPresent describes the library that has just
    // been loaded.
    if (settings.photoMosaic && !state.library.AllPicturesPresent)
        return fail(QStringLiteral("--photo-mosaic needs a picture table whose every picture is present "
                                   "(make one with 'tegulor-cli pictures table')"));
    // Mosaic options, then adjustments, then palette flags; only the palette step gets the whole
    // session and can fail.
    ApplyMosaicOptions(settings, state.options);
    ApplyAdjustmentOptions(adjustments, state.options, state.source);
    if (!ApplyPaletteFlags(paletteFlags, session, &error))
        return fail(error);
    // The result image is written below by the chosen writer, not by the
    // window's automatic save.
    state.options.CBAutoSave = false;

    const QString picture = positional.first();
    // loadPicture may fail without setting a message; a generic "cannot read" message naming the
    // file is used then.
    if (!session.loadPicture(picture, &error))
        return fail(error.isEmpty() ? QStringLiteral("cannot read %1").arg(picture) : error);
    // Finishing the adjustments has to wait until the picture has been loaded into state.source.
    if (!FinishAdjustmentOptions(adjustments, state.options, state.source, &error))
        return fail(error);
    // The grid size is set after the picture is loaded.
    session.setGridSize(settings.studs, settings.vertical);
    // PicturesFolder is pointed at the output folder before NameResultAfterPictureLoad derives
    // ResultName from the folders and the source file; the image path below is built from that
    // name.
    state.folders.PicturesFolder = outDir;
    NameResultAfterPictureLoad(state.folders, state.results, state.source.File);

    CliProgress progress;
    // Messages since the mark are printed before the outcome is checked, so warnings are shown
    // even when the run fails or is cancelled.
    MosaicRunResult result = CreateMosaic(state, session.dialogs, progress);
    for (const QString &line : session.messagesSince(before))
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));

    // Finished is the only outcome that continues; Cancelled and Declined get fixed messages, and
    // every other outcome uses the run's own message, or "no mosaic was made" when it is empty.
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
    MosaicResult &mosaic = result.mosaic;
    // The JPEG quality is chosen by the mosaic's kind: Duplo results take the Duplo auto-save
    // quality and all others the mosaic one. It is set before setSettings hands the settings to
    // the writer.
    output.JpegQuality = AutoSaveJpegQuality(mosaic.Kind == LibraryKind::Duplo ? AutoSaveRun::Duplo
                                                                                : AutoSaveRun::Mosaic);
    imageWriter->setSettings(output);
    // The image path is the result name plus the writer's extension, e.g. result name NAME with
    // the png writer gives "NAME.png".
    const QString imagePath = state.results.ResultName + QLatin1Char('.') + imageWriter->defaultExtension();
    if (!imageWriter->writeFile(mosaic, imagePath))
        return fail(QStringLiteral("the result image could not be written into %1: %2")
                        .arg(outDir, imageWriter->errorString()));
    // The summary's "Wrote" lines come from WrittenFiles, so the image is recorded here, before
    // the other outputs add theirs.
    mosaic.WrittenFiles << imagePath;
    QStringList outputWarnings;
    // WriteOutputs returns an error string to stop on and collects warnings; the warnings are
    // printed only once the wanted list has also succeeded.
    if (const QString outputError = WriteOutputs(parser, state, mosaic, &outputWarnings); !outputError.isEmpty())
        return fail(outputError);
    if (const QString wantedError = WriteWantedListOption(parser, state, mosaic); !wantedError.isEmpty())
        return fail(wantedError);
    // Carriage returns become spaces so each warning stays on one stderr line.
    for (const QString &warning : outputWarnings)
        std::fprintf(stderr, "tegulor-cli mosaic: %s\n", qUtf8Printable(QString(warning).replace(QLatin1Char('\r'), QLatin1Char(' '))));

    // quiet is also set when the report goes to standard output, so only the JSON reaches stdout
    // in that case.
    if (!quiet) {
        std::printf("Picture: %s (%d x %d pixels)\n", qUtf8Printable(state.source.File),
                    state.source.Loaded.width(), state.source.Loaded.height());
        std::printf("Table: %s (%s, %d colours, %d shapes)\n", qUtf8Printable(state.DataFile),
                    qUtf8Printable(state.TypeLabel), state.library.ColourCount, state.library.ShapeCount);
        std::printf("Grid: %d x %d studs\n", mosaic.GridWidth, mosaic.GridHeight);
        std::printf("Colours used: %d\n", mosaic.UsedColourCount);
        printPartsList(mosaic);
        std::printf("%s\n", qUtf8Printable(mosaic.CostLabel));
        for (const QString &file : mosaic.WrittenFiles)
            std::printf("Wrote %s\n", qUtf8Printable(file));
    }

    // The report is written last, after every other file has been written and recorded; if it
    // fails, the command returns 1 even though the images are already on disk.
    if (!jsonTarget.isEmpty() && !writeReport(jsonTarget, mosaic, &error))
        return fail(QStringLiteral("cannot write the report %1: %2").arg(jsonTarget, error));
    return 0;
}

} // namespace

// Public entry point; it forwards to the runMosaic in the anonymous namespace.
int RunMosaic(const QStringList &arguments)
{
    return runMosaic(arguments);
}

} // namespace tegulor::cli
