#pragma once
// What the table editing commands (table to-csv, from-csv, edit, new) share;
// defined in cmd_table_shared.cpp.
#include "cli/tablecommand.h"

#include <QCommandLineParser>

namespace tegulor::cli {

// Prints "tegulor-cli COMMAND: text" on stderr and returns `code`.
int FailCommand(const char *command, const QString &text, int code = 1);

// Adds --help and parses the arguments: prints the help and returns 0, or
// returns 2 on a usage error (also when the number of positional arguments
// is outside minPositionals..maxPositionals), or -1 to go on.
int ParseTableCommand(QCommandLineParser &parser, const char *command, const char *usage,
                      const QStringList &arguments, int minPositionals, int maxPositionals);

// Opens FILE into the session as "Open table" does; false (with the reason
// on stderr) when it cannot be loaded completely.
bool OpenWholeTable(const char *command, HeadlessSession &session, const QString &file);

} // namespace tegulor::cli
