// tegulor-cli palette list | show | save: the paint palettes and bead ranges
// of the standards folder, their colour lines, and a palette saved as a
// colour table for LEGO, DUPLO, Ministeck or beads.
#include "cli/headlesssession.h"
#include "cli/paletteoptions.h"
#include "library/palettelibrary.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace tegulor::cli {

namespace {

// Parse errors and missing or bad flags pass code 2; failures while loading or writing keep the
// default code 1.
int fail(const char *command, const QString &message, int code = 1)
{
    std::fprintf(stderr, "tegulor-cli palette %s: %s\n", command, qUtf8Printable(message));
    return code;
}

// Parses the command line; -1 to go on, else the exit code.
int parse(QCommandLineParser &parser, const char *command, const QStringList &arguments, int positionals)
{
    // Every subcommand gets --help here, so the callers do not add it themselves.
    parser.addHelpOption();
    QStringList argv = arguments;
    // The full command name goes first because parse treats the first element as the program name;
    // it also appears in the help text.
    argv.prepend(QStringLiteral("tegulor-cli palette ") + QString::fromLatin1(command));
    if (!parser.parse(argv))
        return fail(command, parser.errorText(), 2);
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qUtf8Printable(parser.helpText()));
        return 0;
    }
    // Only an upper limit is checked: fewer positionals than allowed pass, and a missing NAME is
    // reported later by namedPalette.
    if (parser.positionalArguments().size() > positionals)
        return fail(command, QStringLiteral("too many arguments (see --help)"), 2);
    return -1;
}

// The palette named on the command line: NAME or --bead-set LIST.
std::optional<StandardPalette> namedPalette(const QCommandLineParser &parser, const HeadlessSession &session,
                                            const char *command, QString *name, QString *error)
{
    // NAME and --bead-set exclude each other; exactly one of them must be given.
    const QStringList positional = parser.positionalArguments();
    const QString standards = session.state.folders.StandardsFolder;
    // With --bead-set, any positional is an error, e.g. "show foo --bead-set hama" is refused
    // rather than either one being ignored.
    if (parser.isSet(QStringLiteral("bead-set"))) {
        if (!positional.isEmpty()) {
            *error = QStringLiteral("give a palette NAME or --bead-set, not both");
            return std::nullopt;
        }
        // The bead-set loader fills *name for later messages, or *error when the list cannot be
        // loaded.
        return LoadBeadSetArgument(standards, parser.value(QStringLiteral("bead-set")), name, error);
    }
    if (positional.isEmpty()) {
        *error = QStringLiteral("give a palette NAME (see 'tegulor-cli palette list') or --bead-set LIST");
        return std::nullopt;
    }
    // A positional NAME is passed to the palette loader with the standards folder; it fills *name
    // or *error the same way.
    return LoadPaletteArgument(standards, positional.first(), name, error);
}

// One shared option definition so show and save offer --bead-set with the same text; the
// function-local static is built on the first call.
const QCommandLineOption &beadSetOption()
{
    static const QCommandLineOption option(
        QStringLiteral("bead-set"),
        QStringLiteral("The bead set of these brands (artkal, hama, perler, nabbi; comma-separated), joined "
                       "in brand order."),
        QStringLiteral("LIST"));
    return option;
}

} // namespace

// Takes no positionals. Each palette file is read again, and each palette prints one tab-separated
// line with either its colour count or "damaged:" and the read error; a damaged palette does not
// change the exit code, which is always 0 after a good parse.
int RunPaletteList(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Lists the paint palettes and bead ranges of the standards folder, sorted by name, with their "
        "colour counts. A damaged palette is listed with its error."));
    // parse returns -1 to go on; 0 (help) or 2 (bad arguments) is passed straight back as the exit
    // code.
    if (const int code = parse(parser, "list", arguments, 0); code >= 0)
        return code;
    HeadlessSession session;
    const QString standards = session.state.folders.StandardsFolder;
    for (const QString &name : ListPalettes(standards)) {
        const PaletteReadResult read = ReadPaletteFile(PaletteFilePath(standards, name));
        if (read.ok)
            std::printf("%s\t%zu colours\n", qUtf8Printable(name), read.colours.size());
        else
            std::printf("%s\tdamaged: %s\n", qUtf8Printable(name), qUtf8Printable(read.error));
    }
    return 0;
}

int RunPaletteShow(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the colour lines of a palette as the palette list shows them: code - Rr Gg Bb."));
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("A palette name or a .dat file."),
                                 QStringLiteral("[NAME]"));
    parser.addOption(beadSetOption());
    if (const int code = parse(parser, "show", arguments, 1); code >= 0)
        return code;
    HeadlessSession session;
    QString name;
    QString error;
    const std::optional<StandardPalette> palette = namedPalette(parser, session, "show", &name, &error);
    if (!palette)
        return fail("show", error);
    // One line per colour, in the palette's own order, formatted by StandardListLine.
    for (const StandardColour &colour : *palette)
        std::printf("%s\n", qUtf8Printable(StandardListLine(colour)));
    return 0;
}

// The kind and the output file are checked before the session is created, so a usage error returns
// 2 without loading any folders.
int RunPaletteSave(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Saves a palette (or a bead set) as a colour table: every colour of the palette, one stone "
        "offered in every colour (Ministeck: five), as the kind sets it: lego (3005, 1 x 1, cost 10, unity "
        "100), duplo (3437, 2 x 2, cost 50, unity 100), ministeck (1x1, 1x2, 1x3, 2x2, L-shape, cost 75, "
        "unity 10000) or beads (1 x 1, cost 2, unity 1000). The file is replaced as a whole or not at all."));
    parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("A palette name or a .dat file."),
                                 QStringLiteral("[NAME]"));
    parser.addOption(beadSetOption());
    parser.addOption({QStringLiteral("kind"), QStringLiteral("lego, duplo, ministeck or beads."),
                      QStringLiteral("KIND")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("out")}, QStringLiteral("The table file to write."),
                      QStringLiteral("FILE")});
    if (const int code = parse(parser, "save", arguments, 1); code >= 0)
        return code;
    // Any name that PaletteDatasetKindFromName does not accept gives nullopt, which is a usage
    // error with code 2.
    const std::optional<PaletteDatasetKind> kind =
        PaletteDatasetKindFromName(parser.value(QStringLiteral("kind")));
    if (!kind)
        return fail("save", QStringLiteral("--kind takes lego, duplo, ministeck or beads"), 2);
    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty())
        return fail("save", QStringLiteral("--out FILE is needed"), 2);
    HeadlessSession session;
    QString name;
    QString error;
    const std::optional<StandardPalette> palette = namedPalette(parser, session, "save", &name, &error);
    if (!palette)
        return fail("save", error);
    // The palette is built on an empty BrickLibrary; a nullopt result is reported as a palette
    // with no colours.
    const std::optional<BrickLibrary> library = BuildPaletteLibrary(*palette, BrickLibrary());
    if (!library)
        return fail("save", QStringLiteral("the palette %1 has no colours").arg(name));
    const AppState &state = session.state;
    // The output path is made absolute; the bricks folder and the database version come from the
    // session's state.
    if (!WritePaletteDataset(*library, *kind, QFileInfo(out).absoluteFilePath(), state.folders.BricksFolder,
                             state.options.DatabaseVersion, &error))
        return fail("save", QStringLiteral("cannot write %1: %2").arg(out, error));
    // The count printed is the library's ColourCount, not the palette's size.
    std::printf("Wrote %d colours of %s to %s\n", library->ColourCount, qUtf8Printable(name), qUtf8Printable(out));
    return 0;
}

} // namespace tegulor::cli
