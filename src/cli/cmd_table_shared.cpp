// What the table editing commands (to-csv, from-csv, edit, new) share.
#include "cli/tableeditcli.h"

#include <cstdio>

namespace tegulor::cli {

// Prints "tegulor-cli COMMAND: text" on stderr and returns code, so callers can end with return
// FailCommand(...).
int FailCommand(const char *command, const QString &text, int code)
{
    std::fprintf(stderr, "tegulor-cli %s: %s\n", command, qUtf8Printable(text));
    return code;
}

// Adds --help, parses, and returns -1 when the caller should go on. Otherwise it returns the exit
// code: 0 after help, 2 for a parse error or for a positional count outside
// minPositionals..maxPositionals.
int ParseTableCommand(QCommandLineParser &parser, const char *command, const char *usage, const QStringList &arguments,
                      int minPositionals, int maxPositionals)
{
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help."));
    parser.addOption(helpOption);
    // The parser takes the first entry as the program name, so "tegulor-cli COMMAND" is placed
    // before the real arguments.
    if (!parser.parse(QStringList{QStringLiteral("tegulor-cli ") + QLatin1String(command)} + arguments))
        return FailCommand(command, parser.errorText(), 2);
    if (parser.isSet(helpOption)) {
        // section(..., 1) drops the first line of Qt's generated help, its own usage line, in
        // favour of the usage given by the caller.
        std::printf("Usage: %s\n\n%s\n", usage, qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    const qsizetype positionals = parser.positionalArguments().size();
    if (positionals < minPositionals || positionals > maxPositionals)
        return FailCommand(command, QStringLiteral("wrong number of arguments (see --help)"), 2);
    return -1;
}

// True only when the table opened and was read completely. On a partial read, every message the
// session recorded (from index 0) is printed before the failure line.
bool OpenWholeTable(const char *command, HeadlessSession &session, const QString &file)
{
    bool complete = false;
    if (!OpenTableForCommand(command, session, file, &complete))
        return false;
    if (!complete) {
        PrintTableMessages(stderr, session.dialogs, 0, 0);
        FailCommand(command, QStringLiteral("the table was read only in part: %1").arg(file));
        return false;
    }
    return true;
}

} // namespace tegulor::cli
