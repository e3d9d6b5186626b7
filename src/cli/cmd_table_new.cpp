// tegulor-cli table new: a colour table typed as a grid (the new-table
// builder), from a CSV grid or the builder's initial grid.
#include "cli/tableeditcli.h"
#include "library/newtablegrid.h"

#include <QFile>
#include <cstdio>

namespace tegulor::cli {

// Runs in a fixed order: parse the command line, start from the builder's initial grid, replace it
// with the CSV grid when GRID is given, check it, then write it. Each refusal goes through
// FailCommand, so a command-line fault exits 2 and a grid or file fault exits 1.
int RunTableNew(const QStringList &arguments)
{
    const char *command = "table new";
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a new LEGO (or bead) colour table from a grid of colours against brick sizes, as the "
        "new-table builder does. GRID is a CSV file: the first line holds the headings of the name, red, green "
        "and blue columns followed by one brick size per column (\"1x2\"); every further line a colour name, "
        "its red, green and blue (0..255) and its cost in each brick column (whole numbers of the price "
        "unity). Without GRID the builder's initial grid is used (two colours, 1x1 and 1x2, cost 10). Shapes "
        "are numbered 1, 2, ... and colours 1, 2, .... Exit code 0 when written, 1 when the grid is refused "
        "or the file cannot be written, 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("GRID"), QStringLiteral("The grid as CSV (optional)."), QStringLiteral("[GRID]"));
    const QCommandLineOption outOption(QStringList{QStringLiteral("o"), QStringLiteral("out")},
                                       QStringLiteral("The table to write."), QStringLiteral("OUT"));
    const QCommandLineOption beads(QStringLiteral("beads"), QStringLiteral("Write a bead table (1x1 columns only)."));
    parser.addOptions({outOption, beads});
    // A result of -1 means "go on"; any other value is the exit code: 0 after --help, 2 for a
    // parse error or a positional count outside 0..1. The limits 0 and 1 are what make GRID
    // optional.
    if (const int code = ParseTableCommand(parser, command, "tegulor-cli table new [GRID] [--beads] --out OUT", arguments, 0, 1);
        code >= 0)
        return code;
    // An --out given with an empty value counts as missing, as does no --out at all.
    if (!parser.isSet(outOption) || parser.value(outOption).isEmpty())
        return FailCommand(command, QStringLiteral("--out OUT is needed"), 2);

    // The session supplies the interface texts for messages, the library's price unity and the
    // database version that the writer needs.
    HeadlessSession session;
    const AppState &state = session.state;
    // The initial grid is built first so that it stands unchanged when no GRID is given; a grid
    // read from the file replaces it whole.
    NewTableGrid grid = NewTableGrid::Initial(state.texts);
    if (!parser.positionalArguments().isEmpty()) {
        const QString file = parser.positionalArguments().first();
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return FailCommand(command, QStringLiteral("cannot read the grid %1").arg(file));
        QString error;
        // FromCsv returns no grid when the text is refused and puts the reason in error, which is
        // printed after the file name, as in "grid.csv: reason".
        const std::optional<NewTableGrid> read = NewTableGrid::FromCsv(in.readAll(), &error);
        if (!read)
            return FailCommand(command, QStringLiteral("%1: %2").arg(file, error));
        grid = *read;
    }
    QString detail;
    // The same --beads flag goes to the check and to the writer, so the grid is judged for the
    // kind of table that is actually written. Both the initial grid and a read grid pass through
    // this check.
    const NewTableCheck check = CheckNewTable(grid, parser.isSet(beads), &detail);
    if (check != NewTableCheck::Ok) {
        QString message = NewTableCheckMessage(check, state.texts);
        // Carriage returns in the program's message text become spaces, so the error stays on one
        // stderr line with the detail appended in brackets.
        message.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return FailCommand(command, message + QStringLiteral(" (") + detail + QLatin1Char(')'));
    }
    const QString out = parser.value(outOption);
    if (!WriteNewTable(grid, out, state.library.Unity, parser.isSet(beads), state.options.DatabaseVersion))
        return FailCommand(command, QStringLiteral("cannot write %1").arg(out));
    // The counts come from the grid that was written, whether that grid is the initial one or one
    // read from the file.
    std::printf("Wrote %d colours and %d shapes to %s\n", grid.colours(), grid.bricks(), qUtf8Printable(out));
    return 0;
}

} // namespace tegulor::cli
