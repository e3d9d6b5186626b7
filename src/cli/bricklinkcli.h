#pragma once
// What the bricklink subcommands of tegulor-cli share: the common flags,
// parsing, the data folder and small printing helpers (cmd_bricklink.cpp).
#include "bricklink/bricklinkcatalogue.h"
#include "library/bricklibrary.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <optional>

namespace tegulor::cli {

class HeadlessSession;

// Prints "tegulor-cli bricklink <command>: <text>" on stderr; returns `code`.
int fail(const char *command, const QString &text, int code = 1);
const QCommandLineOption &dataOption();
const QCommandLineOption &priceKindOption();
// --out DIR (default: the colour tables folder) and --unity N (default 100).
const QCommandLineOption &tablesOutOption();
const QCommandLineOption &tableUnityOption();
// Parses one subcommand's arguments (with --help); false when the command is
// done, its exit code in *exit.
bool parseCommand(QCommandLineParser &parser, const char *command, const char *usage, const QString &about,
                  const QStringList &arguments, int *exit);
// The --price-kind value (name or 0..7); no value when unknown.
std::optional<int> priceKindFrom(const QCommandLineParser &parser);
// Reads the data of --data DIR (else the installed catalogue) into the session.
BrickLinkLoadResult loadData(const QCommandLineParser &parser, HeadlessSession &session);
// A comma-separated list without empty items.
QStringList splitList(const QString &text);
// Unity, colours with numbers and names, shapes with their offered costs.
void printLibrary(const BrickLibrary &library);

} // namespace tegulor::cli
