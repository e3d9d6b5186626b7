// tegulor-cli stress: many unattended create-mosaic runs with random
// pictures, tables and settings. Every run's settings are written before it
// starts (so a crash leaves its recipe behind) and its result after it; the
// command fails on the first run whose placement breaks the rules.
#include "app/costlabel.h"
#include "app/mosaicrun.h"
#include "cli/cliprogress.h"
#include "cli/headlesssession.h"
#include "cli/mosaicoptions.h"
#include "core/atomicfile.h"
#include "core/textformat.h"
#include "engine/layout/placementcheck.h"
#include "output/writerregistry.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdio>

namespace tegulor::cli {

namespace {

// A synthetic picture: noise, stripes, blocks or gradients, sometimes with
// transparent parts, in a random size.
QImage randomPicture(QRandomGenerator &rng)
{
    // QRandomGenerator::bounded(low, high) excludes high, so each side is 4 to 319 pixels.
    const int width = rng.bounded(4, 320);
    const int height = rng.bounded(4, 320);
    QImage picture(width, height, QImage::Format_ARGB32);
    // Kind 0 is per-pixel noise, 1 is vertical gradient bands, 2 is opaque blocks, and 3 is blocks
    // of which about one in three is fully transparent.
    const int kind = rng.bounded(4);
    // The opaque base colour gives every pixel a value before anything is drawn; kind 0 then
    // overwrites all of them.
    picture.fill(qRgb(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
    if (kind == 0) {
        for (int y = 0; y < height; ++y) {
            // With Format_ARGB32 a scan line holds one QRgb per pixel, so the line can be written
            // as a QRgb array; qRgb keeps these pixels opaque.
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = qRgb(rng.bounded(256), rng.bounded(256), rng.bounded(256));
        }
    } else {
        // The painter lives only in this block, so painting ends when it is destroyed, before the
        // picture is returned.
        QPainter painter(&picture);
        // The limit is drawn afresh before every pass, so the loop stops at the first pass whose
        // index is not below a new draw; with a fixed seed the same sequence of draws repeats.
        for (int i = 0; i < rng.bounded(1, 40); ++i) {
            // Alpha is 0 only for kind 3, and then only when a one-in-three draw hits; every other
            // colour is opaque.
            const QColor colour(rng.bounded(256), rng.bounded(256), rng.bounded(256),
                                kind == 3 && rng.bounded(3) == 0 ? 0 : 255);
            // Source mode replaces pixels, alpha included, instead of blending, so a colour with
            // alpha 0 cuts a transparent area rather than drawing nothing.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            if (kind == 1) {
                // The gradient runs along the whole picture's diagonal, and each band is a
                // full-height strip at a random x.
                QLinearGradient gradient(0, 0, width, height);
                gradient.setColorAt(0, colour);
                gradient.setColorAt(1, QColor(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
                // The strip may reach past the right edge; QPainter clips it to the picture.
                painter.fillRect(rng.bounded(width), 0, rng.bounded(1, width + 1), height, gradient);
            } else {
                // The block's width and height are at least 1, so every pass paints something,
                // though a block may be clipped at the edges.
                painter.fillRect(rng.bounded(width), rng.bounded(height), rng.bounded(1, width + 1),
                                 rng.bounded(1, height + 1), colour);
            }
        }
    }
    return picture;
}

// Gives full paths of the picture files directly in folder, sorted by name; a missing or empty
// folder gives an empty list.
QStringList pictureFiles(const QString &folder)
{
    QStringList files;
    const QStringList names = QDir(folder).entryList(
        {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp"), QStringLiteral("*.gif")},
        QDir::Files, QDir::Name);
    for (const QString &name : names)
        files << folder + QLatin1Char('/') + name;
    return files;
}

// The emergency table always comes first, so the list is never empty; runStress relies on that
// when it draws a table index.
QStringList tableFiles(const AppState &state)
{
    QStringList files{state.folders.emergencyTableFile()};
    const QString folder = state.folders.ColourTablesFolder;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        files << folder + QLatin1Char('/') + name;
    return files;
}

// Each option has its own odds; for example vertical is 0 two times in three, ditherMix is a
// multiple of 5 from 0 to 100, and multiplier is 8 to 12.
MosaicSettings randomSettings(QRandomGenerator &rng, const QString &table)
{
    MosaicSettings s;
    s.tableFile = table;
    s.studs = rng.bounded(8, 72);
    s.vertical = rng.bounded(3) == 0 ? rng.bounded(8, 72) : 0;
    s.resizeBox = rng.bounded(4);
    s.colourBox = rng.bounded(4) == 0 ? rng.bounded(7) : 0;
    s.ditherMix = 5 * rng.bounded(21);
    s.hue = rng.bounded(4) == 0;
    s.cartoon = rng.bounded(5) == 0 ? rng.bounded(1, 26) : 0;
    s.rotate = rng.bounded(5) == 0;
    s.noCrop = rng.bounded(4) == 0;
    s.wall = rng.bounded(6) == 0;
    s.limit = rng.bounded(5) == 0 ? rng.bounded(1, 20) : 0;
    // iterate is drawn only when a limit was drawn, so a run never has iterate without limit.
    s.iterate = s.limit > 0 && rng.bounded(2) == 0 ? rng.bounded(1, 11) : 0;
    // threshold, when drawn, is 0 to 9, so a draw of 0 gives the same as no draw.
    s.threshold = rng.bounded(6) == 0 ? rng.bounded(0, 10) : 0;
    s.multiplier = rng.bounded(8, 13);
    s.flat = rng.bounded(4) == 0;
    return s;
}

// Builds the plain-text recipe for settings.txt: run number, seed, picture path and every drawn
// setting, with booleans written as 0 or 1.
QString describe(const MosaicSettings &s, const QString &picture, quint32 seed, int run)
{
    return Format("run %d (seed %u)\npicture: %s\ntable: %s\nstuds: %d\nvertical: %d\nresize: %d\n"
                  "mode: %d\ndither-mix: %d\nhue: %d\ncartoon: %d\nrotate: %d\nno-crop: %d\nwall: %d\n"
                  "limit: %d\niterate: %d\nthreshold: %d\nmultiplier: %d\nflat: %d\n",
                  {run, static_cast<long long>(seed), picture, s.tableFile, s.studs, s.vertical,
                   s.resizeBox, s.colourBox, s.ditherMix, s.hue ? 1 : 0, s.cartoon, s.rotate ? 1 : 0,
                   s.noCrop ? 1 : 0, s.wall ? 1 : 0, s.limit, s.iterate, s.threshold, s.multiplier,
                   s.flat ? 1 : 0});
}

// The rules every finished run must keep.
QStringList checkRun(const AppState &state, const MosaicRunResult &result)
{
    // An empty list means the run passed; each entry is one broken rule.
    QStringList problems;
    // A run that was refused for lack of a table or picture counts as passing.
    if (result.outcome == MosaicRunOutcome::NotAvailable || result.outcome == MosaicRunOutcome::NoPicture)
        return problems; // nothing was laid out, by design
    // Any outcome other than Finished fails at once, because the later checks read a placement
    // that such a run may not have.
    if (result.outcome != MosaicRunOutcome::Finished) {
        problems << QStringLiteral("the run did not finish");
        return problems;
    }
    PlacementCheckOptions options;
    // A wall lays every shape one course high; DUPLO courses are two grid rows
    // high once the placement is expanded.
    options.wall = state.options.CBSideways;
    // Two rows per course only when the library is both IsDuplo and IsTwoPlus; otherwise one.
    options.courseRows = state.library.IsDuplo && state.library.IsTwoPlus ? 2 : 1;
    // Transparent cells are accepted only when the source picture has transparency.
    options.allowTransparent = state.source.HasTransparency;
    options.requireFullCoverage = true;
    // Ministeck placements hold L-shaped pieces, which the brick rules do not
    // know; the parts list checks below cover them.
    const bool ministeck = state.library.kind() == LibraryKind::Ministeck;
    // For LibraryKind::Ministeck CheckPlacement is skipped; the size, stud-count and cost checks
    // still run.
    if (!ministeck)
        problems << CheckPlacement(state.mosaic, state.library, options);
    const MosaicState &m = state.mosaic;
    // The placement must have exactly the grid's width and height.
    if (m.BrickPlacement.width() != m.GridWidth || m.BrickPlacement.height() != m.GridHeight)
        problems << QStringLiteral("the placement is %1 x %2 for a %3 x %4 grid")
                        .arg(m.BrickPlacement.width()).arg(m.BrickPlacement.height())
                        .arg(m.GridWidth).arg(m.GridHeight);
    // The one parts list agrees with the placement and with the cost shown.
    const MosaicResult &r = result.mosaic;
    // The checks after this read the result, so an invalid result stops here.
    if (!r.valid) {
        problems << QStringLiteral("a finished run returned no result");
        return problems;
    }
    // Cells with a negative ColourIndex are not counted; for example a 10 x 10 placement with 4
    // such cells covers 96 studs, and the parts list must total 96.
    long long covered = 0;
    for (int y = 0; y < r.Placement.height(); ++y)
        for (int x = 0; x < r.Placement.width(); ++x)
            covered += r.Placement.at(x, y).ColourIndex >= 0 ? 1 : 0;
    if (r.Parts.totalStuds() != covered)
        problems << QStringLiteral("the parts list covers %1 studs, the placement %2")
                        .arg(r.Parts.totalStuds()).arg(covered);
    // The cost units are compared as integers with the cost the run stored.
    if (r.Parts.totalCostUnits() != static_cast<long long>(m.TotalCost.units()))
        problems << QStringLiteral("the parts list costs %1 units, the run %2")
                        .arg(r.Parts.totalCostUnits()).arg(m.TotalCost.units());
    // The label is rebuilt the way each library kind builds it (the L-piece cost for
    // LibraryKind::Ministeck, otherwise the parts units with the library's Unity), and the run's
    // label must match the text exactly.
    const QString costLabel =
        ministeck ? EstimatedMinisteckCostText(state.texts, r.Ministeck.MinisteckCost, state.options.CurrencyCode)
                  : EstimatedCostText(state.texts, static_cast<float>(r.Parts.totalCostUnits()), state.library.Unity,
                                      state.options.CurrencyCode);
    if (r.CostLabel != costLabel)
        problems << QStringLiteral("the cost label '%1' is not the parts list's cost").arg(r.CostLabel);
    // Autosave is forced on for every run, so finishing without a written file is a failure.
    if (state.options.CBAutoSave && result.writtenFiles.isEmpty())
        problems << QStringLiteral("no result image was written");
    // Each written image is read back; its size must equal the rendered mosaic's size.
    for (const QString &file : result.writtenFiles) {
        const QImage written(file);
        if (written.size() != m.RenderedMosaic.size())
            problems << QStringLiteral("%1 is not the rendered mosaic's size").arg(file);
    }
    return problems;
}

// Parses the options, then for each run makes a folder, picks a picture and a table, draws
// settings, writes the recipe, runs, checks and writes the report. Returns 0 when no run broke a
// rule, 1 otherwise, and 2 for a bad command line.
int runStress(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs many unattended mosaics with random pictures, colour tables and settings, checks every "
        "placement (no overlap, every stud covered once, counts and cost agreeing with the bricks) and "
        "keeps each run's settings and result under the temporary folder's Temp/result_NN."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Number of runs (default 251)."),
                      QStringLiteral("N"), QStringLiteral("251")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the random choices (default: the clock)."),
                      QStringLiteral("N")});
    // QCommandLineParser treats the first element as the program name, so one is put in front of
    // the subcommand's arguments.
    QStringList argv = arguments;
    argv.prepend(QStringLiteral("tegulor-cli stress"));
    if (!parser.parse(argv)) {
        std::fprintf(stderr, "tegulor-cli stress: %s\n", qUtf8Printable(parser.errorText()));
        return 2;
    }
    // addHelpOption only declares --help; parse does not act on it, so the help is printed here.
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        return 0;
    }
    bool ok = false;
    // Without --runs the option's default "251" is parsed; text that is not a number, or 0 or
    // below, ends the command with code 2.
    const int runs = parser.value(QStringLiteral("runs")).toInt(&ok);
    if (!ok || runs < 1) {
        std::fprintf(stderr, "tegulor-cli stress: --runs takes a whole number above 0\n");
        return 2;
    }
    // The clock value is cut to 32 bits; the seed is printed so a run can be repeated with --seed.
    quint32 seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
    if (parser.isSet(QStringLiteral("seed")))
        seed = parser.value(QStringLiteral("seed")).toUInt();
    // One generator feeds every draw, so the same seed, pictures and tables give the same sequence
    // of runs.
    QRandomGenerator rng(seed);

    HeadlessSession session;
    AppState &state = session.state;
    const QString root = state.folders.TempFolder + QStringLiteral("/Temp");
    const QStringList tables = tableFiles(state);
    // With no picture files every run makes a synthetic picture.
    QStringList pictures = pictureFiles(state.folders.SourceFolder);
    std::printf("Stress run: %d runs, seed %u, %lld tables, results under %s\n", runs, seed,
                static_cast<long long>(tables.size()), qUtf8Printable(root));

    int failures = 0;
    for (int run = 1; run <= runs; ++run) {
        // %2.2d pads to at least two digits: run 7 gets result_07, run 123 gets result_123; mkpath
        // also creates the parent folders.
        const QString folder = root + Format("/result_%2.2d", {run});
        QDir().mkpath(folder);
        QString picture;
        // A synthetic picture is made when there are no files or, otherwise, two times in three;
        // it is saved in the run folder so the run can be repeated from it.
        if (pictures.isEmpty() || rng.bounded(3) != 0) {
            picture = folder + QStringLiteral("/source.png");
            randomPicture(rng).save(picture);
        } else {
            picture = pictures.at(rng.bounded(static_cast<int>(pictures.size())));
        }
        // The table is drawn before the settings; the order of draws must stay fixed for a seed to
        // reproduce the same runs.
        MosaicSettings settings = randomSettings(rng, tables.at(rng.bounded(static_cast<int>(tables.size()))));
        WriteFileAtomically(folder + QStringLiteral("/settings.txt"),
                            describe(settings, picture, seed, run).toUtf8());

        QString error;
        // Options are reset so that nothing from the previous run carries over into this one.
        state.options = Options();
        // A table that fails to open means the picture is never loaded; a skipped run writes only
        // its settings and is not counted as a failure.
        if (!session.openTable(settings.tableFile, &error) || !session.loadPicture(picture, &error)) {
            std::printf("run %d: skipped (%s)\n", run, qUtf8Printable(error));
            continue;
        }
        // The drawn settings are applied first, and autosave is forced on afterwards so the
        // settings cannot turn it off.
        ApplyMosaicOptions(settings, state.options);
        state.options.CBAutoSave = true;
        session.setGridSize(settings.studs, settings.vertical);
        // Result images go into this run's folder, beside its settings.
        state.folders.PicturesFolder = folder;
        NameResultAfterPictureLoad(state.folders, state.results, picture);

        Progress progress; // quiet: one line per run is enough here
        const MosaicRunResult result = CreateMosaic(state, session.dialogs, progress);
        const QStringList problems = checkRun(state, result);

        // The JSON report is written whenever the result is valid, whether or not rules were
        // broken.
        if (result.mosaic.valid)
            CreateWriter(QStringLiteral("json"))->writeFile(result.mosaic, folder + QStringLiteral("/report.json"));

        std::printf("run %d: %s, %d x %d studs, %d colours%s\n", run,
                    qUtf8Printable(QFileInfo(settings.tableFile).fileName()), state.mosaic.GridWidth,
                    state.mosaic.GridHeight, state.mosaic.UsedColourCount,
                    problems.isEmpty() ? "" : ", BROKEN");
        // Flushing after each run keeps the last printed line accurate if a later run crashes.
        std::fflush(stdout);
        if (!problems.isEmpty()) {
            ++failures;
            for (const QString &p : problems)
                std::fprintf(stderr, "  run %d: %s\n", run, qUtf8Printable(p));
            // The problems are also kept in the run folder, next to its settings and report.
            WriteFileAtomically(folder + QStringLiteral("/problems.txt"),
                                problems.join(QLatin1Char('\n')).toUtf8());
        }
        // Recorded dialogs are cleared so that they do not build up from one run to the next.
        session.dialogs.clear();
    }
    std::printf("%d of %d runs broke an invariant\n", failures, runs);
    // Exit code 1 when any run broke a rule; skipped runs do not count.
    return failures == 0 ? 0 : 1;
}

} // namespace

// The public entry point just forwards the arguments to runStress.
int RunStress(const QStringList &arguments)
{
    return runStress(arguments);
}

} // namespace tegulor::cli
