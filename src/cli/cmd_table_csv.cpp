// tegulor-cli table to-csv and table from-csv: a colour table as CSV for a
// spreadsheet, and a table file written again from such a CSV.
#include "app/tableloading.h"
#include "cli/tableeditcli.h"
#include "library/tableeditcommands.h"

#include <QCommandLineParser>
#include <cstdio>

namespace tegulor::cli {

// Parses the command line, loads the whole table, then exports it; the exit codes are the ones the
// help text lists.
int RunTableToCsv(const QStringList &arguments)
{
    const char *command = "table to-csv";
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes the colour table FILE as CSV (UTF-8, CR LF, quoted where needed): the table's file name, "
        "unity and counts, the shape IDs, widths and heights, then one line per colour with its number, name, "
        "red, green, blue, the cost and the amount of every shape. Without --out the CSV goes beside FILE with "
        "the extension .csv. Exit code 0 when written, 1 when the table cannot be loaded or the CSV cannot be "
        "written (the old file stays whole), 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The colour table (dataset XML)."));
    const QCommandLineOption outOption(QStringList{QStringLiteral("o"), QStringLiteral("out")},
                                       QStringLiteral("The CSV file to write."), QStringLiteral("CSV"));
    parser.addOption(outOption);
    // A code of 0 or more from ParseTableCommand ends the command with that code; only a negative
    // code goes on to the export.
    if (const int code = ParseTableCommand(parser, command, "tegulor-cli table to-csv FILE [--out CSV]", arguments, 1, 1); code >= 0)
        return code;

    HeadlessSession session;
    const QString file = parser.positionalArguments().first();
    // A table that cannot be opened whole ends with code 1 before any CSV is written.
    if (!OpenWholeTable(command, session, file))
        return 1;
    AppState &state = session.state;
    // Without --out the path comes from the loaded table's DataFile, so it sits beside FILE.
    const QString csv = parser.isSet(outOption) ? parser.value(outOption) : CsvPathFor(state.DataFile);
    // The message count is noted so that only the export's own messages are printed on failure.
    const size_t before = session.dialogs.messages.size();
    if (!ExportTableCsv(state.library, state.DataFile, csv, state.texts, session.dialogs)) {
        PrintTableMessages(stderr, session.dialogs, before, 0);
        return FailCommand(command, QStringLiteral("cannot write %1").arg(csv));
    }
    // The counts printed are the library's ColourCount and ShapeCount, not the number of CSV
    // lines.
    std::printf("Wrote %d colours and %d shapes to %s\n", state.library.ColourCount, state.library.ShapeCount,
                qUtf8Printable(csv));
    return 0;
}

// Loads FILE, reads the CSV into its library, then writes the table to OUT; nothing is written
// unless the import succeeds.
int RunTableFromCsv(const QStringList &arguments)
{
    const char *command = "table from-csv";
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads the colour table FILE, reads the CSV made from it (by table to-csv or the desktop program, "
        "perhaps edited in a spreadsheet) and writes the table with the writer of its kind to OUT (the table's "
        "picture folder is kept). The CSV must name FILE's file name on its first line and hold the table's "
        "colours and shapes; otherwise nothing is written. Values the table would not accept (not a whole "
        "number, a colour component outside 0..255, a negative cost, an empty name) keep the table's value and "
        "are listed. Exit code 0 when written, 1 when refused or failed, 2 for a wrong command line."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The colour table (dataset XML)."));
    parser.addPositionalArgument(QStringLiteral("CSV"), QStringLiteral("The CSV made from FILE."));
    const QCommandLineOption outOption(QStringList{QStringLiteral("o"), QStringLiteral("out")},
                                       QStringLiteral("The table to write."), QStringLiteral("OUT"));
    parser.addOption(outOption);
    if (const int code = ParseTableCommand(parser, command, "tegulor-cli table from-csv FILE CSV --out OUT", arguments, 2, 2); code >= 0)
        return code;
    // A missing --out, or an empty value, is a command-line error with code 2.
    if (!parser.isSet(outOption) || parser.value(outOption).isEmpty())
        return FailCommand(command, QStringLiteral("--out OUT is needed"), 2);

    HeadlessSession session;
    if (!OpenWholeTable(command, session, parser.positionalArguments().at(0)))
        return 1;
    AppState &state = session.state;
    const QString csv = parser.positionalArguments().at(1);
    const size_t before = session.dialogs.messages.size();
    // The import changes state.library in place; the last argument is passed as nullptr.
    const CsvImport import = ImportTableCsvFile(csv, state.library, state.DataFile, state.texts, session.dialogs, nullptr);
    // Messages are printed before the result is checked, so values that were refused are listed
    // even when the import succeeds.
    PrintTableMessages(stderr, session.dialogs, before, 0);
    // A failed import ends with code 1 and its reason; OUT is never written in that case.
    if (!import.ok())
        return FailCommand(command, import.reason);
    // A converted table keeps its own picture folder (the writers write the
    // bricks folder).
    state.folders.BricksFolder = state.library.PictureFolder;
    const QString out = parser.value(outOption);
    // OUT is written only after the whole CSV was read in.
    if (!WriteCurrentTable(state, out))
        return FailCommand(command, QStringLiteral("cannot write %1").arg(out));
    std::printf("Read %s into %s\n", qUtf8Printable(csv), qUtf8Printable(out));
    return 0;
}

} // namespace tegulor::cli
