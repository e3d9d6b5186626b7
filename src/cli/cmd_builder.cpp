// tegulor-cli builder: the mosaic builder without a window. Makes the
// mosaic, replaces the colour of bricks as the builder's brick editor does,
// prints every colour layer and every replacement, and writes the layered
// picture BuilderLayers.psd (and, when asked, the JSON report of the edited
// mosaic).
#include "app/builderedit.h"
#include "app/mosaicrun.h"
#include "cli/clicommand.h"
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "cli/mosaicoptions.h"
#include "core/textformat.h"
#include "modes/photodrawing.h"
#include "engine/builder/mosaiclayers.h"
#include "output/psd/builderpsdwriter.h"
#include "output/writerregistry.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace tegulor::cli {

namespace {

// The exit code for a --replace value that cannot be parsed or a replacement that cannot be made;
// other failures return 1.
constexpr int kBadReplacement = 2;

// One parsed --replace value; text keeps the value as typed, so every error message can quote it
// back.
struct ReplaceRequest {
    QString text;
    int column = 0; // 1-based, as typed
    // Also counted from 1; replaceOne subtracts 1 from both column and row.
    int row = 0;
    // The trimmed colour text after '=', either a name or #NUMBER, looked up by FindColour.
    QString colour;
};

// Prints the message with the command prefix to standard error and returns code, so callers can
// write return fail(...).
int fail(const QString &message, int code = 1)
{
    std::fprintf(stderr, "tegulor-cli builder: %s\n", qUtf8Printable(message));
    return code;
}

// Stops at the first value that does not match, sets *error and returns false; values before it
// are already in out. Example: " 3 , 7 = Dark Red" gives column 3, row 7 and colour "Dark Red".
bool parseReplacements(const QStringList &values, std::vector<ReplaceRequest> &out, QString *error)
{
    // The pattern is static, so it is compiled once. It allows digits only, so signs cannot pass,
    // but 0 can; a number too large for int makes toInt return 0.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)\\s*,\\s*(\\d+)\\s*=\\s*(.+)$"));
    for (const QString &value : values) {
        const QRegularExpressionMatch m = form.match(value);
        if (!m.hasMatch()) {
            *error = QStringLiteral("--replace takes COL,ROW=COLOUR (studs counted from 1), not '%1'").arg(value);
            return false;
        }
        out.push_back({value, m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).trimmed()});
    }
    return true;
}

// Applies one replacement; an error text when it cannot be made.
QString replaceOne(AppState &state, MosaicResult &mosaic, const ReplaceRequest &request, QString *line)
{
    const BrickLibrary &library = state.library;
    // This converts to 0-based studs, so COL,ROW 1,1 becomes stud (0,0) and a typed 0 becomes -1.
    const QPoint stud(request.column - 1, request.row - 1);
    if (!state.builderGrid.contains(stud.x(), stud.y()))
        return QStringLiteral("%1: stud %2,%3 is outside the %4 x %5 grid")
            .arg(request.text)
            .arg(request.column)
            .arg(request.row)
            .arg(state.builderGrid.width())
            .arg(state.builderGrid.height());
    // The selected brick can cover several studs, and its anchor need not be the typed stud; the
    // message below therefore prints the anchor.
    std::optional<BrickSelection> selection = SelectBrick(state.builderGrid, library, stud);
    if (!selection)
        return QStringLiteral("%1: no brick covers stud %2,%3").arg(request.text).arg(request.column).arg(request.row);
    // A negative result means the table has no colour of that name or number.
    const int colour = FindColour(library, request.colour);
    if (colour < 0)
        return QStringLiteral("%1: the table has no colour '%2'").arg(request.text, request.colour);
    const QString shapeText = Format("%d x %d", {selection->Brick.ExtentX, selection->Brick.ExtentY});
    // Every refusal returns before ApplyReplacement is called, so a refused request changes
    // neither the grid nor the mosaic.
    switch (CheckNewColour(library, state.mosaic.PlacedCount, *selection, colour)) {
    case NewColourCheck::Ok:
        break;
    case NewColourCheck::UnknownColour:
        return QStringLiteral("%1: the table has no colour '%2'").arg(request.text, request.colour);
    case NewColourCheck::NotAvailable:
        return QStringLiteral("%1: the %2 brick is not available in %3").arg(request.text, shapeText, request.colour);
    case NewColourCheck::Exhausted:
        return QStringLiteral("%1: every %2 brick in %3 is used already").arg(request.text, shapeText, request.colour);
    }
    // The names are simplified(), so runs of whitespace in the table's colour names print as
    // single spaces.
    const QString oldName = library.colours[static_cast<size_t>(selection->OldColour)].Name.simplified();
    const ReplacementOutcome outcome =
        ApplyReplacement(state.mosaic, state.builderGrid, library, *selection, colour);
    *line = QStringLiteral("Replaced the brick at %1 x %2: %3 -> %4, %5 (%6), cost change %7 units")
                .arg(selection->Anchor.x() + 1)
                .arg(selection->Anchor.y() + 1)
                .arg(oldName, library.colours[static_cast<size_t>(colour)].Name.simplified(), shapeText,
                     library.shapes[static_cast<size_t>(selection->Shape)].Id)
                .arg(outcome.CostChange);
    // The result picture shows the brick in its new colour (a picture of
    // it, when the mosaic was drawn with pictures).
    if (IsPictureLayout(mosaic)) {
        // With picture layout, the brick's picture is redrawn and the function returns here,
        // skipping the painting below.
        RedrawBrickPicture(state.mosaic.RenderedMosaic, state.mosaic.BrickPlacement, library, selection->Anchor,
                           mosaic.StudPixels, &mosaic.Photo.Bricks);
        return {};
    }
    const std::vector<QPoint> studs = BrickStuds(state.builderGrid, selection->Anchor);
    RenderSettings drawing = RenderSettings::from(library, state.mosaic, state.options, state.shades);
    // Otherwise every stud of the brick is painted into RenderedMosaic, using render settings
    // built from the current state.
    PaintBrickInto(state.mosaic.RenderedMosaic, QImage(), drawing, false,
                   state.builderGrid.at(selection->Anchor.x(), selection->Anchor.y()), studs, drawing.rowPixels());
    return {};
}

// The replacements are parsed before the table or picture is opened, so a syntax error costs no
// mosaic run; they are applied only after the run finishes, and every file is written after all of
// them succeed.
int runBuilder(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Makes the mosaic of PICTURE as `mosaic` does and builds the mosaic builder's colour layers: "
        "replaces brick colours (--replace), prints each layer and each replacement, and writes the "
        "layered picture BuilderLayers.psd into DIR."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("The source picture."));
    AddMosaicOptions(parser);
    parser.addOption({{QStringLiteral("o"), QStringLiteral("out")},
                      QStringLiteral("Folder that receives BuilderLayers.psd (required)."), QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("replace"),
                      QStringLiteral("Give the brick covering stud COL,ROW (from 1) the table colour COLOUR "
                                     "(its name, or #NUMBER). Repeatable; applied in order."),
                      QStringLiteral("COL,ROW=COLOUR")});
    parser.addOption({QStringLiteral("json"),
                      QStringLiteral("Write the JSON report of the edited mosaic to FILE."), QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("quiet"), QStringLiteral("Print nothing but errors.")});

    QStringList argv = arguments;
    // This element is the program name that parse skips.
    argv.prepend(QStringLiteral("tegulor-cli builder"));
    if (!parser.parse(argv))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(QStringLiteral("give exactly one PICTURE (see --help)"));
    if (!parser.isSet(QStringLiteral("out")))
        return fail(QStringLiteral("--out DIR is required"));
    std::vector<ReplaceRequest> replacements;
    QString error;
    if (!parseReplacements(parser.values(QStringLiteral("replace")), replacements, &error))
        return fail(error, kBadReplacement);
    const bool quiet = parser.isSet(QStringLiteral("quiet"));

    HeadlessSession session;
    AppState &state = session.state;
    MosaicSettings settings;
    if (!ReadMosaicOptions(parser, settings, &error))
        return fail(error);
    // This records how many messages the session already holds, so messagesSince later prints only
    // those added from the table opening onwards.
    const size_t before = session.dialogs.messages.size();
    if (!session.openTable(settings.tableFile, &error))
        return fail(error);
    ApplyMosaicOptions(settings, state.options);
    state.options.CBAutoSave = false;
    if (!session.loadPicture(positional.first(), &error))
        return fail(error.isEmpty() ? QStringLiteral("cannot read %1").arg(positional.first()) : error);
    session.setGridSize(settings.studs, settings.vertical);

    CliProgress progress;
    MosaicRunResult run = CreateMosaic(state, session.dialogs, progress);
    for (const QString &line : session.messagesSince(before))
        std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    // Both an unfinished run and an invalid mosaic end the command, with the run's own message
    // when it has one.
    if (run.outcome != MosaicRunOutcome::Finished || !run.mosaic.valid)
        return fail(run.message.isEmpty() ? QStringLiteral("no mosaic was made") : run.message);
    MosaicResult &mosaic = run.mosaic;

    // Every replacement is made (in memory) before anything is written, so a
    // bad one leaves no file behind.
    QStringList replaced;
    // The kind check comes before the first replacement, so a mixed failure cannot leave some
    // bricks changed.
    if (!replacements.empty() && !IsBrickKind(state.library.kind()))
        return fail(QStringLiteral("bricks can only be replaced in mosaics of brick tables"), kBadReplacement);
    for (const ReplaceRequest &request : replacements) {
        QString line;
        if (const QString bad = replaceOne(state, mosaic, request, &line); !bad.isEmpty())
            return fail(bad, kBadReplacement);
        replaced << line;
    }
    // This refresh runs once, after all replacements and before the layers, PSD and report are
    // made from mosaic; with no replacements it is skipped.
    if (!replacements.empty())
        RefreshResultAfterEdits(mosaic, state.mosaic, state.library, state.texts);

    // The folder is made absolute, so the "Wrote" line shows a full path. QDir::mkpath creates
    // missing parent folders and also succeeds when the folder exists.
    const QString outDir = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
    if (!QDir().mkpath(outDir))
        return fail(QStringLiteral("cannot create the folder %1").arg(outDir));
    BuilderLayers layers;
    // The layers are built from builderGrid and ColourUsed as the replacements left them.
    if (!CreateBuilderLayers(layers, state.builderGrid, state.mosaic.ColourUsed, mosaic, progress))
        return fail(QStringLiteral("the builder's layers could not be built"));
    BuilderPsdWriter writer;
    writer.setLayers(&layers);
    const QString psd = QDir(outDir).filePath(QStringLiteral("BuilderLayers.psd"));
    // The PSD is written before the JSON report, so if the report then fails, the PSD is already
    // on disk.
    if (!writer.writeFile(mosaic, psd))
        return fail(QStringLiteral("cannot write %1: %2").arg(psd, writer.errorString()));
    const QString jsonTarget = parser.value(QStringLiteral("json"));
    if (!jsonTarget.isEmpty()) {
        const std::unique_ptr<MosaicWriter> report = CreateWriter(QStringLiteral("json"));
        if (!report->writeFile(mosaic, jsonTarget))
            return fail(QStringLiteral("cannot write the report %1: %2").arg(jsonTarget, report->errorString()));
    }

    if (!quiet) {
        std::printf("Grid: %d x %d studs, %d x %d pixels per stud in the layers\n", mosaic.GridWidth,
                    mosaic.GridHeight, layers.studPixels(), layers.rowPixels());
        for (const QString &line : replaced)
            std::printf("%s\n", qUtf8Printable(line));
        std::printf("Layers: %d colours\n", static_cast<int>(layers.layers().size()));
        // Each line shows the layer index, the colour name padded to 28 characters, the brick
        // count taken from Anchors and the stud box counted from 1. QRect right() and bottom() are
        // inclusive, so a box from 0 to 9 prints as 1 .. 10.
        for (size_t i = 0; i < layers.layers().size(); ++i) {
            const BuilderLayers::Layer &layer = layers.layers()[i];
            const QRect box = layers.layerStudBox(static_cast<int>(i));
            std::printf("  %4d  %-28s %6d bricks  studs %d,%d .. %d,%d\n", static_cast<int>(i),
                        qUtf8Printable(state.library.colours[static_cast<size_t>(layer.Colour)].Name.simplified()),
                        static_cast<int>(layer.Anchors.size()), box.left() + 1, box.top() + 1, box.right() + 1,
                        box.bottom() + 1);
        }
        std::printf("%s\n", qUtf8Printable(mosaic.CostLabel));
        std::printf("Wrote %s\n", qUtf8Printable(psd));
        if (!jsonTarget.isEmpty())
            std::printf("Wrote %s\n", qUtf8Printable(jsonTarget));
    }
    return 0;
}

} // namespace

// The public entry point; it forwards to the implementation in the anonymous namespace.
int RunBuilder(const QStringList &arguments)
{
    return runBuilder(arguments);
}

} // namespace tegulor::cli
