#pragma once
// A command of tegulor-cli: its name as typed ("table info"), a one-line
// summary for --help, and the function that runs it with the remaining
// arguments. Each command lives in a file of its own.
#include <QStringList>
#include <vector>

namespace tegulor::cli {

struct CliCommand {
    QString name;    // one or two words, e.g. "table info"
    QString summary; // one line for --help
    int (*run)(const QStringList &arguments); // exit code
    // False for commands that draw nothing and need no fonts (the network
    // ones): they run under a plain QCoreApplication, which starts and ends
    // without the platform plugin and the font database.
    bool needsGui = true;
    // Work the command needs that takes long to load (FFmpeg's libraries):
    // started on a thread of its own as the program starts, so that it goes
    // on while the application and the command's options and table are
    // set up. The command must not depend on it having finished.
    void (*preload)() = nullptr;
};

// Every command of the program, in the order --help lists them.
const std::vector<CliCommand> &AllCommands();

// The command the command line starts with (longest name first: "table
// info" before "table") and, in *words, how many words its name has; null
// when none matches.
const CliCommand *FindCommand(const QStringList &arguments, int *words);

// Runs the command line (argv without the program name); returns the exit code.
int RunCommandLine(const QStringList &arguments);

} // namespace tegulor::cli
