// tegulor-cli gridart generate | open | edit: Gridart paintings without a
// window: a seeded random painting, a project drawn again, or a project with
// a script of edits, written as BMP and as a project.
#include "cli/clicommand.h"
#include "core/atomicfile.h"
#include "library/xmltextbuilder.h"
#include "modes/gridartbitmap.h"
#include "modes/gridartedits.h"
#include "modes/gridartpainting.h"
#include "modes/gridartproject.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace tegulor::cli {

namespace {

// Parts shared by the three gridart commands: the parser with help, out and project options, the
// name used in messages, and the encode-then-write step. parse() must run before write(), because
// write() reads the parsed option values.
struct GridartCommand {
    // Points at a string literal from the caller and is printed in every message and usage line.
    const char *name;
    QCommandLineParser parser;
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help.")};
    QCommandLineOption out{QStringLiteral("out"), QStringLiteral("The painting to write (BMP)."),
                           QStringLiteral("FILE.bmp")};
    QCommandLineOption project{QStringLiteral("project"), QStringLiteral("The Gridart project to write (XML)."),
                               QStringLiteral("FILE.xml")};

    // The option members are built before the constructor body runs, so they can be added to the
    // parser here.
    explicit GridartCommand(const char *commandName) : name(commandName) { parser.addOptions({help, out, project}); }

    // Prints the message with this command's name on standard error and returns 1.
    int fail(const QString &text) const
    {
        std::fprintf(stderr, "tegulor-cli %s: %s\n", name, qUtf8Printable(text));
        return 1;
    }
    // 0 to go on, 1 after an error, -1 after the help.
    int parse(const QStringList &arguments, const char *usage)
    {
        // The first entry is taken as the program name, so the command name is put in front.
        if (!parser.parse(QStringList{QStringLiteral("tegulor-cli ") + QLatin1String(name)} + arguments))
            return fail(parser.errorText());
        if (parser.isSet(help)) {
            // Drops the parser's own first help line so this usage line replaces it.
            std::printf("Usage: tegulor-cli %s %s\n\n%s\n", name, usage,
                        qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
            return -1;
        }
        return 0;
    }

    // Encodes everything first, then writes: bad input writes nothing.
    int write(const GridartPainting &painting, const GridartSizeChoices &size) const
    {
        // bmp stays empty when --out is unset; an empty result from GridartBitmapBytes counts as a
        // failed encoding.
        QByteArray bmp;
        std::optional<QByteArray> xml;
        if (parser.isSet(out)) {
            bmp = GridartBitmapBytes(painting.image());
            if (bmp.isEmpty())
                return fail(QStringLiteral("the painting cannot be encoded as BMP"));
        }
        if (parser.isSet(project)) {
            QString error;
            // FormatXmlText gives no value on failure and explains why in error.
            xml = FormatXmlText(GridartProjectText(painting, size), &error);
            if (!xml)
                return fail(QStringLiteral("the project cannot be built: %1").arg(error));
        }
        QString error;
        // The BMP is written before the project, so a failed project write leaves the new BMP in
        // place.
        if (parser.isSet(out) && !WriteFileAtomically(parser.value(out), bmp, &error))
            return fail(QStringLiteral("cannot write %1: %2").arg(parser.value(out), error));
        if (xml && !WriteFileAtomically(parser.value(project), *xml, &error))
            return fail(QStringLiteral("cannot write %1: %2").arg(parser.value(project), error));
        return 0;
    }
};

// Trims surrounding spaces and parses an int without any range check; every caller checks its own
// range.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// Reads the options into GridartSettings, generates a seeded painting at the given size, writes
// the requested files and prints the area count.
int RunGridartGenerate(const QStringList &arguments)
{
    GridartCommand c("gridart generate");
    QCommandLineParser &p = c.parser;
    p.setApplicationDescription(QStringLiteral(
        "Generates a random Gridart painting of W x H pixels from the seed N and prints its area count. "
        "The same seed and options give the same bytes."));
    // Ties one option to its allowed range and to the GridartSettings member it sets through a
    // member pointer, so one loop reads all six.
    struct NumberOption {
        QCommandLineOption option;
        GridartRange range;
        int GridartSettings::*field;
    };
    std::vector<NumberOption> numbers = {
        {QCommandLineOption(QStringLiteral("grid-size"), QStringLiteral("Grid size 2..32; the grid step is twice it (default 16)."), QStringLiteral("N")),
         GridartSettings::GridSizeRange, &GridartSettings::GridSize},
        {QCommandLineOption(QStringLiteral("pen"), QStringLiteral("Pen width in pixels 1..40 (default 12)."), QStringLiteral("N")),
         GridartSettings::WidthBarRange, &GridartSettings::WidthBar},
        {QCommandLineOption(QStringLiteral("ratio"), QStringLiteral("Division factor x 10, 25..40, type 1 (default 30)."), QStringLiteral("N")),
         GridartSettings::RatioBarRange, &GridartSettings::RatioBar},
        {QCommandLineOption(QStringLiteral("min"), QStringLiteral("Smallest divided area (type 1) or painted share (type 2), 1..80 (default 10)."), QStringLiteral("N")),
         GridartSettings::MinBarRange, &GridartSettings::MinBar},
        {QCommandLineOption(QStringLiteral("depth"), QStringLiteral("Depth 1..7, type 1 (default 3)."), QStringLiteral("N")),
         GridartSettings::IterBarRange, &GridartSettings::IterBar},
        {QCommandLineOption(QStringLiteral("max-cell"), QStringLiteral("Largest aspect ratio x 10 (type 1) or merged share in % (type 2), 20..80 (default 40)."), QStringLiteral("N")),
         GridartSettings::MaxCellBarRange, &GridartSettings::MaxCellBar},
    };
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Canvas width 8..1296."), QStringLiteral("W"));
    const QCommandLineOption height(QStringLiteral("height"), QStringLiteral("Canvas height 8..1296."), QStringLiteral("H"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the random source (a whole number >= 0)."), QStringLiteral("N"));
    const QCommandLineOption type(QStringLiteral("type"), QStringLiteral("Generator 1 (divisions) or 2 (grid with merged blocks); default 1."), QStringLiteral("1|2"));
    const QCommandLineOption quotas(QStringLiteral("quotas"), QStringLiteral("Area quotas in percent, 0..100 each (default 10,10,10,60,10)."), QStringLiteral("R,B,Y,W,K"));
    const QCommandLineOption colours(QStringLiteral("colours"), QStringLiteral("The seven colours RRGGBB: red, blue, yellow, white, black, line, canvas."), QStringLiteral("C1,..,C7"));
    const QCommandLineOption merge(QStringLiteral("merge"), QStringLiteral("Pre-merge neighbours of equal sides (type 1)."));
    const QCommandLineOption noEdge(QStringLiteral("no-edge"), QStringLiteral("Remove the frame around the canvas."));
    p.addOptions({width, height, seed, type, quotas, colours, merge, noEdge});
    // The table's options are added one by one because addOptions above takes a fixed list.
    for (const NumberOption &n : numbers)
        p.addOption(n.option);
    // A negative result means help was printed, which exits with 0; a positive one is the error
    // code.
    if (const int r = c.parse(arguments, "--width W --height H --seed N [options]"); r != 0)
        return r < 0 ? 0 : r;
    if (!p.positionalArguments().isEmpty())
        return c.fail(QStringLiteral("unexpected argument '%1'").arg(p.positionalArguments().first()));

    GridartSettings s;
    // Options left unset keep the defaults of GridartSettings.
    for (const NumberOption &n : numbers) {
        if (!p.isSet(n.option))
            continue;
        const std::optional<int> v = wholeNumber(p.value(n.option));
        // The message uses the option's first name and its range ends, giving for example "--depth
        // must be a whole number LO..HI".
        if (!v || !n.range.contains(*v))
            return c.fail(QStringLiteral("--%1 must be a whole number %2..%3").arg(n.option.names().first()).arg(n.range.lo).arg(n.range.hi));
        // Writes through the member pointer; for --pen this sets s.WidthBar.
        s.*n.field = *v;
    }
    // Checked after the number options, so a bad --pen is reported before a missing --width.
    for (const QCommandLineOption *o : {&width, &height, &seed}) {
        if (!p.isSet(*o))
            return c.fail(QStringLiteral("--%1 is required").arg(o->names().first()));
    }
    const std::optional<int> w = wholeNumber(p.value(width));
    const std::optional<int> h = wholeNumber(p.value(height));
    if (!w || !h || !GridartSettings::CanvasRange.contains(*w) || !GridartSettings::CanvasRange.contains(*h))
        return c.fail(QStringLiteral("--width and --height must be whole numbers 8..1296"));
    bool seedOk = false;
    // The seed is read as unsigned 64-bit, so any value up to the qulonglong maximum is accepted.
    const qulonglong seedValue = p.value(seed).trimmed().toULongLong(&seedOk);
    if (!seedOk)
        return c.fail(QStringLiteral("--seed must be a whole number >= 0"));
    if (p.isSet(type)) {
        const std::optional<int> t = wholeNumber(p.value(type));
        if (!t || (*t != 1 && *t != 2))
            return c.fail(QStringLiteral("--type must be 1 or 2"));
        s.Type = *t;
    }
    if (p.isSet(quotas)) {
        // Needs exactly five comma-separated parts; wholeNumber trims each one, and they fill
        // Quotas[0] to Quotas[4] in R, B, Y, W, K order.
        const QStringList parts = p.value(quotas).split(QLatin1Char(','));
        if (parts.size() != 5)
            return c.fail(QStringLiteral("--quotas needs five numbers R,B,Y,W,K"));
        for (int i = 0; i < 5; ++i) {
            const std::optional<int> q = wholeNumber(parts[i]);
            if (!q || !GridartSettings::QuotaRange.contains(*q))
                return c.fail(QStringLiteral("--quotas: '%1' is not a whole number 0..100").arg(parts[i]));
            s.Quotas[static_cast<size_t>(i)] = *q;
        }
    }
    if (p.isSet(colours)) {
        const QStringList parts = p.value(colours).split(QLatin1Char(','));
        if (parts.size() != GridartColours::Count)
            return c.fail(QStringLiteral("--colours needs seven colours RRGGBB"));
        for (int i = 0; i < GridartColours::Count; ++i) {
            const std::optional<QRgb> rgb = GridartColours::FromHex(parts[i]);
            if (!rgb)
                return c.fail(QStringLiteral("--colours: '%1' is not a colour RRGGBB").arg(parts[i]));
            // Colours are stored at positions 1 to Count, so the first listed colour is position
            // 1.
            s.Colours.setColour(i + 1, *rgb);
        }
    }
    s.CBMerge = p.isSet(merge);
    // The frame stays on unless --no-edge is given.
    s.CBEdge = !p.isSet(noEdge);

    // Seed, settings and size are all in place before generate() runs.
    GridartPainting painting(seedValue);
    painting.setSettings(s);
    painting.setCanvasSize(*w, *h);
    painting.generate();
    // A generated painting has no project file, so default size choices are written with it.
    if (const int r = c.write(painting, GridartSizeChoices()); r != 0)
        return r;
    std::printf("%d areas\n", painting.usedAreaCount());
    return 0;
}

namespace {

// Shared by open and edit: both read the project, draw its areas and write the files; edit also
// reads an edits script and applies it after loading.
int openOrEdit(const QStringList &arguments, bool edit)
{
    GridartCommand c(edit ? "gridart edit" : "gridart open");
    QCommandLineParser &p = c.parser;
    const QCommandLineOption edits(QStringLiteral("edits"),
        QStringLiteral("The edits, one a line: recolour X Y C | cut X Y [ctrl] [grid] | merge X1 Y1 X2 Y2 | undo | quotas R B Y W K."),
        QStringLiteral("OPS"));
    // Used only by edit; open always seeds the painting with 1.
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed for colouring a type 2 painting again after 'quotas' (default 1)."), QStringLiteral("N"));
    p.setApplicationDescription(edit ? QStringLiteral("Opens a Gridart project, applies the edits of OPS and writes the painting.")
                                     : QStringLiteral("Opens a Gridart project and draws its painting from the areas it lists."));
    p.addPositionalArgument(QStringLiteral("FILE.xml"), QStringLiteral("The Gridart project."));
    // Added only for edit, so open rejects --edits and --seed as unknown options.
    if (edit)
        p.addOptions({edits, seed});
    if (const int r = c.parse(arguments, edit ? "FILE.xml --edits OPS --out BMP [--project FILE]"
                                              : "FILE.xml --out BMP [--project FILE]");
        r != 0)
        return r < 0 ? 0 : r;
    if (p.positionalArguments().size() != 1)
        return c.fail(QStringLiteral("one project file expected"));
    // At least one output must be named; either one alone is enough.
    if (!p.isSet(c.out) && !p.isSet(c.project))
        return c.fail(QStringLiteral("--out (or --project) is required"));
    QString script;
    qulonglong seedValue = 1;
    if (edit) {
        if (!p.isSet(edits))
            return c.fail(QStringLiteral("--edits is required"));
        QFile file(p.value(edits));
        if (!file.open(QIODevice::ReadOnly))
            return c.fail(QStringLiteral("cannot read the edits %1").arg(p.value(edits)));
        // The whole script is read as UTF-8 before the project is opened, so an unreadable edits
        // file fails first.
        script = QString::fromUtf8(file.readAll());
        if (p.isSet(seed)) {
            bool ok = false;
            seedValue = p.value(seed).toULongLong(&ok);
            if (!ok)
                return c.fail(QStringLiteral("--seed must be a whole number >= 0"));
        }
    }
    QString error;
    const std::optional<GridartProject> project = ReadGridartProject(p.positionalArguments().first(), GridartSettings(), &error);
    if (!project)
        return c.fail(error);
    GridartPainting painting(seedValue);
    // The painting is drawn from the project's stored areas rather than generated again.
    painting.load(project->settings, project->Width, project->Height, project->areas);
    if (edit) {
        QStringList notes;
        // Any failing edit stops the command before anything is written; notes are printed to
        // standard error only after all edits have succeeded.
        if (!ApplyGridartEdits(painting, script, &notes, &error))
            return c.fail(error);
        for (const QString &note : notes)
            std::fprintf(stderr, "tegulor-cli gridart edit: %s\n", qUtf8Printable(note));
    }
    // The project's own size choices are passed on, so a rewritten project keeps them.
    if (const int r = c.write(painting, project->size); r != 0)
        return r;
    std::printf("%d areas\n", painting.usedAreaCount());
    return 0;
}

} // namespace

int RunGridartOpen(const QStringList &arguments)
{
    // Open mode: the project is drawn again without edits.
    return openOrEdit(arguments, false);
}

int RunGridartEdit(const QStringList &arguments)
{
    // Edit mode: --edits is required and is applied after loading.
    return openOrEdit(arguments, true);
}

} // namespace tegulor::cli
