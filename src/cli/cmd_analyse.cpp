// tegulor-cli analyse: the source analysis without a window. The picture is
// prepared as a mosaic run would prepare it, reduced to a few unique
// colours, and every unique colour is matched to the table in one or all
// colour spaces; the pictures, an optional JSON report and optionally a
// mosaic built from the analysis are written into the output folder.
#include "analysis/analysispreparation.h"
#include "analysis/colourspacetables.h"
#include "analysis/analysisexports.h"
#include "analysis/sourceanalysis.h"
#include "app/mosaicrun.h"
#include "app/spreadsheetsettings.h"
#include "cli/clicommand.h"
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "cli/mosaicoptions.h"
#include "core/atomicfile.h"
#include "core/errorlog.h"
#include "core/textformat.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace tegulor::cli {

namespace {

// Prints one line on stderr, prefixed with the command's name, and returns the code. Callers pass
// 2 for bad options or arguments and leave 1 for failures while reading, matching or writing.
int fail(const QString &text, int code = 1)
{
    std::fprintf(stderr, "tegulor-cli analyse: %s\n", qUtf8Printable(text));
    return code;
}

// Gives a [red, green, blue] JSON array, each 0..255, without the alpha.
QJsonArray rgbArray(QRgb c) { return QJsonArray{qRed(c), qGreen(c), qBlue(c)}; }

// One "--override J=COLOUR": unique colour J (1-based, as the analysis
// lists them) gets table colour COLOUR (its index or its name).
struct Override {
    // Kept 1-based as typed; it becomes 0-based only when it is paired with a table colour.
    int row = 0;
    QString colour;
};

// The table colour named or numbered by `text`; -1 when there is none.
int tableColourOf(const QString &text, const BrickLibrary &library)
{
    // Text that parses as an integer is always taken as an index and checked against
    // 0..ColourCount-1. Other text is compared with the names, trimmed and case-insensitively, and
    // the first match wins. Example: with 40 colours, " 7 " gives 7, "40" gives -1, and "dark red"
    // finds "Dark Red".
    bool isNumber = false;
    const int index = text.trimmed().toInt(&isNumber);
    if (isNumber)
        return index >= 0 && index < library.ColourCount ? index : -1;
    for (int c = 0; c < library.ColourCount; ++c)
        if (library.colours[static_cast<size_t>(c)].Name.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

std::optional<int> keyIndex(const QString &value, const QStringList &keys)
{
    // Returns the key's position in the list, so the casts to the enums after the parse rely on
    // each key list being in enum order. Input is trimmed and lowercased, so it can match only
    // lowercase keys.
    const int i = static_cast<int>(keys.indexOf(value.trimmed().toLower()));
    if (i < 0)
        return std::nullopt;
    return i;
}

// Encodes into memory first, so a failed encoding leaves the target untouched and only complete
// bytes reach WriteFileAtomically. The conversion to RGB32 drops any alpha.
bool writePng(const QString &path, const QImage &image, QString *error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG")) {
        *error = QStringLiteral("cannot encode the picture");
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

} // namespace

int RunAnalyse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prepares PICTURE as a mosaic run would, reduces it to a few unique colours and matches each "
        "unique colour to the nearest table colour in a colour space; writes the analysed and the "
        "result pictures into DIR."));
    parser.addPositionalArgument(QStringLiteral("PICTURE"), QStringLiteral("The source picture."));
    AddMosaicOptions(parser);
    // Adds the option to the parser and returns a copy, which the code below passes to isSet and
    // value. A fallback becomes the value when the flag is absent, so those options never read
    // empty.
    auto option = [&](const char *name, const char *help, const char *value = nullptr,
                      const char *fallback = nullptr) {
        QCommandLineOption o(QString::fromLatin1(name), QString::fromUtf8(help));
        if (value)
            o.setValueName(QString::fromLatin1(value));
        if (fallback)
            o.setDefaultValue(QString::fromLatin1(fallback));
        parser.addOption(o);
        return o;
    };
    const auto spaceOption = option("space", "rgb, lab, hunterlab, xyz, hsl, hsv or all (default rgb).", "SPACE", "rgb");
    const auto workingOption = option("working-space", "srgb (default) or adobe.", "NAME", "srgb");
    const auto maxOption = option("max-colours", "Reduce to N unique colours, 2..54, or off (default 24).", "N|off", "24");
    const auto contrastOption = option("contrast", "Contrast, -20..20 (default 0).", "N", "0");
    const auto saturationOption = option("saturation", "Saturation, -40..40 (default 0).", "N", "0");
    const auto ditherOption = option("dither", "none, palette, original, grayscale or bw (default none).", "NAME", "none");
    const auto paletteOption = option("palette",
        "median-cut, bw, halftone8, halftone27, halftone64, gray4, gray16 or gray256 (default median-cut).", "NAME",
        "median-cut");
    const auto patternOption = option("pattern", "solid, ordered, dualspiral or error-diffusion (default solid).",
                                      "NAME", "solid");
    const auto overrideOption = option("override",
        "Unique colour J (1-based) gets table colour COLOUR (index or name); repeatable.", "J=COLOUR");
    const auto sourceXlsOption = option("source-xls", "Write the analysed picture as a spreadsheet.");
    const auto sourcePsdOption = option("source-psd", "Write the analysed picture as a layered PSD.");
    const auto resultXlsOption = option("result-xls", "Write the result picture as a spreadsheet.");
    const auto resultPsdOption = option("result-psd", "Write the result picture as a layered PSD.");
    const auto mosaicOption = option("mosaic", "Build the mosaic from the analysis result (one --space).");
    const auto outOption = option("out", "The folder to write into (required).", "DIR");
    const auto jsonOption = option("json", "Write a JSON report to FILE ('-': standard output).", "FILE");
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    parser.addOption(helpOption);

    // QCommandLineParser takes the first element as the program name, so the command's name goes
    // in front of the remaining arguments.
    if (!parser.parse(QStringList{QStringLiteral("tegulor-cli analyse")} + arguments))
        return fail(parser.errorText(), 2);
    if (parser.isSet(helpOption)) {
        // Starting at section 1 skips Qt's own first help line, which this usage line replaces.
        std::printf("Usage: tegulor-cli analyse PICTURE [options] --out DIR\n\n%s\n",
                    qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return fail(QStringLiteral("exactly one PICTURE is needed (see --help)"), 2);
    if (!parser.isSet(outOption))
        return fail(QStringLiteral("--out DIR is needed"), 2);

    // Every option is checked before anything is read or written.
    MosaicSettings mosaicSettings;
    QString error;
    // Option failures up to the session exit with 2, and no file is written until the output
    // folder is made after matching.
    if (!ReadMosaicOptions(parser, mosaicSettings, &error))
        return fail(error, 2);
    std::vector<MatchEngine> engines;
    const QString spaceText = parser.value(spaceOption).trimmed().toLower();
    // "all" runs one analysis for each engine value 0..MatchEngineCount-1; otherwise
    // ParseMatchEngine must know the single name.
    if (spaceText == QLatin1String("all")) {
        for (int e = 0; e < MatchEngineCount; ++e)
            engines.push_back(static_cast<MatchEngine>(e));
    } else if (const auto engine = ParseMatchEngine(spaceText)) {
        engines.push_back(*engine);
    } else {
        return fail(QStringLiteral("unknown space '%1' (rgb, lab, hunterlab, xyz, hsl, hsv, all)")
                        .arg(parser.value(spaceOption)), 2);
    }
    AnalysisSettings settings;
    const auto working = ParseWorkingSpace(parser.value(workingOption));
    if (!working)
        return fail(QStringLiteral("unknown working space '%1' (srgb, adobe)").arg(parser.value(workingOption)), 2);
    settings.Space = *working;
    const QString maxText = parser.value(maxOption).trimmed().toLower();
    // "off" switches the reduction off and leaves ColNums at its default. A number must lie in
    // MinColours..MaxColours, which the message gives as 2..54.
    if (maxText == QLatin1String("off")) {
        settings.SetMaxCols = false;
    } else {
        bool ok = false;
        settings.ColNums = maxText.toInt(&ok);
        if (!ok || settings.ColNums < AnalysisSettings::MinColours || settings.ColNums > AnalysisSettings::MaxColours)
            return fail(QStringLiteral("--max-colours '%1' is not 2..54 or off").arg(parser.value(maxOption)), 2);
    }
    // Writes target even when the check fails; returns true only for an integer within
    // -limit..limit, so limit 20 accepts "-20" and rejects "21" or "x".
    auto readRange = [&](const QCommandLineOption &o, int limit, int &target) {
        bool ok = false;
        target = parser.value(o).trimmed().toInt(&ok);
        return ok && target >= -limit && target <= limit;
    };
    if (!readRange(contrastOption, AnalysisSettings::ContrastLimit, settings.Contrast))
        return fail(QStringLiteral("--contrast '%1' is not -20..20").arg(parser.value(contrastOption)), 2);
    if (!readRange(saturationOption, AnalysisSettings::SaturationLimit, settings.Saturation))
        return fail(QStringLiteral("--saturation '%1' is not -40..40").arg(parser.value(saturationOption)), 2);
    const auto pixelFormat = keyIndex(parser.value(ditherOption), PixelFormatKeys());
    const auto palette = keyIndex(parser.value(paletteOption), PaletteTypeKeys());
    const auto pattern = keyIndex(parser.value(patternOption), DitherTypeKeys());
    if (!pixelFormat)
        return fail(QStringLiteral("unknown --dither '%1' (%2)").arg(parser.value(ditherOption), PixelFormatKeys().join(QStringLiteral(", "))), 2);
    if (!palette)
        return fail(QStringLiteral("unknown --palette '%1' (%2)").arg(parser.value(paletteOption), PaletteTypeKeys().join(QStringLiteral(", "))), 2);
    if (!pattern)
        return fail(QStringLiteral("unknown --pattern '%1' (%2)").arg(parser.value(patternOption), DitherTypeKeys().join(QStringLiteral(", "))), 2);
    settings.PixelFormat = static_cast<PixelFormatMode>(*pixelFormat);
    settings.Palette = static_cast<PaletteType>(*palette);
    settings.Dither = static_cast<DitherType>(*pattern);
    std::vector<Override> overrides;
    // Each value is split at its first '='. The number before it must be at least 1 and the colour
    // after it non-empty: "3=Red" gives row 3 and "Red", while "=Red" (eq 0), "Red" (eq -1) and
    // "0=Red" fail. The colour is checked against the table only once the table is open.
    for (const QString &text : parser.values(overrideOption)) {
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        bool ok = false;
        const int row = eq > 0 ? text.left(eq).trimmed().toInt(&ok) : 0;
        if (!ok || row < 1 || text.mid(eq + 1).trimmed().isEmpty())
            return fail(QStringLiteral("--override '%1' is not J=COLOUR (J from 1)").arg(text), 2);
        overrides.push_back({row, text.mid(eq + 1).trimmed()});
    }
    const bool mosaic = parser.isSet(mosaicOption);
    // Only analyses.front() feeds the mosaic, so a single space is required.
    if (mosaic && engines.size() != 1)
        return fail(QStringLiteral("--mosaic needs one --space, not all"), 2);
    HeadlessSession session;
    AppState &state = session.state;
    // The order is kept as table, options, picture, grid size. The overrides below are resolved
    // against the open table's library, and the grid is checked only after setGridSize.
    if (!session.openTable(mosaicSettings.tableFile, &error))
        return fail(error);
    ApplyMosaicOptions(mosaicSettings, state.options);
    if (!session.loadPicture(positional.first(), &error))
        return fail(error.isEmpty() ? QStringLiteral("cannot read %1").arg(positional.first()) : error);
    session.setGridSize(mosaicSettings.studs, mosaicSettings.vertical);
    // A grid smaller than 1 x 1 leaves nothing to prepare.
    if (state.mosaic.GridWidth < 1 || state.mosaic.GridHeight < 1)
        return fail(QStringLiteral("the stud grid is empty"));
    const BrickLibrary &library = state.library;
    std::vector<std::pair<int, int>> overrideIndices; // unique colour, table colour
    for (const Override &o : overrides) {
        const int c = tableColourOf(o.colour, library);
        if (c < 0)
            return fail(QStringLiteral("--override %1=%2: the table has no colour '%2'").arg(o.row).arg(o.colour), 2);
        // Made 0-based here; the upper bound of the row waits until the number of unique colours
        // is known.
        overrideIndices.push_back({o.row - 1, c});
    }

    // One CliProgress serves both phases, so Ctrl-C cancels whichever one is running.
    CliProgress progress;
    progress.start(state.mosaic.GridHeight, QStringLiteral("Preparing the picture"));
    SourceAnalysis base;
    base.Analysed = PrepareAnalysedPicture(state.source, state.options, state.mosaic.GridWidth,
                                           state.mosaic.GridHeight, library, state.folders.TempFolder, settings,
                                           progress);
    progress.finish();
    // A null picture means the work stopped. The message depends on progress.active(): still
    // active reads as failure, inactive as cancelled.
    if (base.Analysed.isNull())
        return fail(progress.active() ? QStringLiteral("the picture could not be prepared") : QStringLiteral("cancelled"));
    base.Unique = UniqueColours::count(base.Analysed);
    const int u = base.uniqueCount();
    // Too many unique colours end the command with exit 3, a code of its own, with a message built
    // from the interface texts around the count.
    if (u > MaxAnalysedColours) {
        const InterfaceTexts &t = state.texts;
        std::fprintf(stderr, "%s\n", qUtf8Printable(Format("%s (%d) %s", {t.it(465), u, t.it(466)}) + QLatin1Char('\n') + t.it(467)));
        return 3;
    }
    // Checked only now, because u is first known here: with u = 10, "--override 11=..." (row 10)
    // fails with exit 2.
    for (const auto &[row, colour] : overrideIndices)
        if (row >= u)
            return fail(QStringLiteral("--override %1: the analysis has only %2 unique colours").arg(row + 1).arg(u), 2);

    // The colour space tables are built once from the library and the working space, and every
    // engine's match shares them.
    ColourSpaceTables tables = CreateCIEMatrices(library);
    CalculateLabColours(tables, library, settings.Space);
    std::vector<SourceAnalysis> analyses;
    progress.start(MatchEngineCount, QStringLiteral("Finding the best matching colours"));
    for (MatchEngine engine : engines) {
        // Each engine works on a copy of base, so all start from the same analysed picture and
        // unique colours. Overrides come after matching, so they replace the computed choice for
        // their row; for a repeated row, the later one is applied last.
        SourceAnalysis analysis = base;
        if (!AnalyzeColourMatches(analysis, library, tables, engine, progress))
            return fail(QStringLiteral("cancelled"));
        for (const auto &[row, colour] : overrideIndices)
            OverrideMatch(analysis, library, row, colour);
        analyses.push_back(std::move(analysis));
        progress.step();
    }
    progress.finish();

    // A relative --out is resolved against the current folder before mkpath.
    const QString outDir = QFileInfo(parser.value(outOption)).absoluteFilePath();
    if (!QDir().mkpath(outDir))
        return fail(QStringLiteral("cannot create the folder %1").arg(outDir));
    QStringList written;
    // The file names are fixed. A result picture gets "_" plus the engine's key only when several
    // spaces were analysed, so one space writes one file without a suffix.
    const QString sourcePicture = QDir(outDir).filePath(QStringLiteral("Tegulor_Source_Analyzed.png"));
    if (!writePng(sourcePicture, base.Analysed, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(sourcePicture, error));
    written << sourcePicture;
    for (const SourceAnalysis &analysis : analyses) {
        const QString suffix = engines.size() > 1 ? QLatin1Char('_') + MatchEngineKey(analysis.Engine) : QString();
        const QString path = QDir(outDir).filePath(QStringLiteral("Tegulor_LegoMosaic_Analyzed%1.png").arg(suffix));
        if (!writePng(path, analysis.Result, &error))
            return fail(QStringLiteral("cannot write %1: %2").arg(path, error));
        written << path;
    }

    AnalysisExports exports;
    exports.SourceXls = parser.isSet(sourceXlsOption);
    exports.SourcePsd = parser.isSet(sourcePsdOption);
    exports.ResultXls = parser.isSet(resultXlsOption);
    exports.ResultPsd = parser.isSet(resultPsdOption);
    // The same export flags apply to each analysis, told apart by the same suffix as the PNG
    // files.
    if (exports.any()) {
        AnalysisSheetSettings sheetSettings;
        sheetSettings.RowHeightFactor = state.mosaic.RowHeightFactor;
        sheetSettings.EdgeColour = XboxToRgb(state.options.Xbox);
        for (const SourceAnalysis &analysis : analyses) {
            const QString suffix = engines.size() > 1 ? QLatin1Char('_') + MatchEngineKey(analysis.Engine) : QString();
            if (!WriteAnalysisExports(outDir, suffix, exports, analysis, library, state.texts, sheetSettings, &written,
                                      &error))
                return fail(QStringLiteral("cannot write the analysis files: %1").arg(error));
        }
    }

    if (mosaic) {
        const SourceAnalysis &chosen = analyses.front();
        // The chosen analysis reaches CreateMosaic through the shared state. UseAnalysisResult is
        // true only for this run and is reset after it, while CBAutoSave stays false.
        state.AnalysisResultGrid = chosen.resultGrid();
        state.AnalysisResultPicture = chosen.Result;
        state.UseAnalysisResult = true;
        state.options.CBAutoSave = false;
        // Remembers the message count so that only the messages raised by this run go to stderr.
        const size_t before = session.dialogs.messages.size();
        const MosaicRunResult run = CreateMosaic(state, session.dialogs, progress);
        state.UseAnalysisResult = false;
        for (const QString &line : session.messagesSince(before))
            std::fprintf(stderr, "%s\n", qUtf8Printable(line));
        if (run.outcome != MosaicRunOutcome::Finished)
            return fail(run.message.isEmpty() ? QStringLiteral("no mosaic was made") : run.message);
        // Named after the picture's complete base name, so "photo.v2.jpg" gives
        // "photo.v2_Result.png".
        const QString path = QDir(outDir).filePath(QFileInfo(positional.first()).completeBaseName()
                                                   + QStringLiteral("_Result.png"));
        if (!writePng(path, state.mosaic.RenderedMosaic, &error))
            return fail(QStringLiteral("cannot write %1: %2").arg(path, error));
        written << path;
    }

    const QString jsonTarget = parser.value(jsonOption);
    // "-" sends the JSON to stdout and suppresses the summary, so standard output holds only the
    // JSON.
    const bool quiet = jsonTarget == QLatin1String("-");
    if (!quiet) {
        std::printf("Grid: %d x %d studs\n", state.mosaic.GridWidth, state.mosaic.GridHeight);
        std::printf("Unique colours: %d\n", u);
        for (const SourceAnalysis &analysis : analyses) {
            std::printf("Space %s (%s): %d colours in the result\n", qUtf8Printable(MatchEngineKey(analysis.Engine)),
                        qUtf8Printable(WorkingSpaceName(analysis.Space)), ResultColourCount(analysis));
            for (int j = 0; j < u; ++j) {
                const QRgb c = RgbOfColourValue(analysis.Unique.colours()[static_cast<size_t>(j)]);
                const RankedMatch &m = analysis.MatchedColour[static_cast<size_t>(j)];
                // m[0] is the best-ranked table colour; a negative index prints with an empty
                // name.
                std::printf("  %2d RGB %d-%d-%d -> %d %s\n", j + 1, qRed(c), qGreen(c), qBlue(c), m[0],
                            m[0] >= 0 ? qUtf8Printable(library.colours[static_cast<size_t>(m[0])].Name.simplified()) : "");
            }
        }
        for (const QString &file : written)
            std::printf("Wrote %s\n", qUtf8Printable(file));
    }
    if (!jsonTarget.isEmpty()) {
        QJsonArray tableColours;
        for (int c = 0; c < library.ColourCount; ++c) {
            const LibraryColour &colour = library.colours[static_cast<size_t>(c)];
            tableColours.append(QJsonObject{{QStringLiteral("index"), c},
                                            {QStringLiteral("name"), colour.Name},
                                            {QStringLiteral("rgb"), QJsonArray{colour.Red, colour.Green, colour.Blue}}});
        }
        QJsonArray uniqueColours;
        for (int j = 0; j < u; ++j)
            uniqueColours.append(QJsonObject{
                {QStringLiteral("rgb"), rgbArray(RgbOfColourValue(base.Unique.colours()[static_cast<size_t>(j)]))},
                {QStringLiteral("pixels"), static_cast<double>(base.Unique.pixels()[static_cast<size_t>(j)])}});
        QJsonArray list;
        for (const SourceAnalysis &analysis : analyses) {
            QJsonArray matches;
            for (const RankedMatch &m : analysis.MatchedColour) {
                QJsonArray three;
                // Negative ranked indices become JSON null.
                for (int index : m)
                    three.append(index >= 0 ? QJsonValue(index) : QJsonValue());
                matches.append(three);
            }
            list.append(QJsonObject{{QStringLiteral("space"), MatchEngineKey(analysis.Engine)},
                                    {QStringLiteral("workingSpace"), WorkingSpaceName(analysis.Space)},
                                    {QStringLiteral("resultColours"), ResultColourCount(analysis)},
                                    {QStringLiteral("matches"), matches}});
        }
        // The report holds absolute picture and file paths, the table colours, the unique colours
        // with their pixel counts, one object per analysed space and every file written, including
        // the mosaic result when one was made.
        const QJsonObject report{
            {QStringLiteral("picture"), QFileInfo(positional.first()).absoluteFilePath()},
            {QStringLiteral("table"), state.DataFile},
            {QStringLiteral("grid"), QJsonObject{{QStringLiteral("width"), state.mosaic.GridWidth},
                                                 {QStringLiteral("height"), state.mosaic.GridHeight}}},
            {QStringLiteral("tableColours"), tableColours},
            {QStringLiteral("uniqueColours"), uniqueColours},
            {QStringLiteral("analyses"), list},
            {QStringLiteral("files"), QJsonArray::fromStringList(written)}};
        const QByteArray json = QJsonDocument(report).toJson();
        if (quiet) {
            // Written raw to stdout; a file target goes through WriteFileAtomically instead.
            std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
        } else if (!WriteFileAtomically(jsonTarget, json, &error)) {
            return fail(QStringLiteral("cannot write %1: %2").arg(jsonTarget, error));
        }
    }
    return 0;
}

} // namespace tegulor::cli
