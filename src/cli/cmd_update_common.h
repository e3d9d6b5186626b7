#pragma once
// What the update commands (update check/download/install, bricklink
// update) share: their options, waiting for the client, and printing the
// four values of a check.
#include "app/updateclient.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>

namespace tegulor::cli {

// --url, --ca and --timeout, added to `parser`.
struct UpdateOptions {
    QCommandLineOption url{QStringLiteral("url"), QStringLiteral("Address of the information page (https)."),
                           QStringLiteral("URL")};
    QCommandLineOption ca{QStringLiteral("ca"), QStringLiteral("One more trusted certificate authority (PEM file)."),
                          QStringLiteral("FILE")};
    QCommandLineOption timeout{QStringLiteral("timeout"),
                               QStringLiteral("Seconds without data before giving up (default: the settings, 30)."),
                               QStringLiteral("S")};
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};

    void addTo(QCommandLineParser &parser) const { parser.addOptions({url, ca, timeout, help}); }
};

// Prints "tegulor-cli COMMAND: text" on stderr and returns `code`.
int UpdateFail(const char *command, const QString &text, int code = 1);

// Sets up `client` from the options and the "Update" settings; `catalogue`
// picks the database page instead of the program's. False (with the message
// printed): 0 when ready, else the exit code (2 for a bad option, 1 when no
// page is known or the CA file is unusable).
int PrepareUpdateClient(const char *command, const QCommandLineParser &parser, const UpdateOptions &options,
                         bool catalogue, UpdateClient &client, QUrl *page);

// Fetches the page; false with the reason printed.
bool FetchUpdatePage(const char *command, UpdateClient &client, const QUrl &page, UpdateInfo *info);
// Downloads into a private folder under the temporary folder, with a
// progress line on stderr; the checked file's path, or empty (reason printed).
QString DownloadUpdateFile(const char *command, UpdateClient &client, const UpdateInfo &info, const QString &tempFolder);

// The four values and the verdict; true when the web version is newer.
bool PrintUpdateCheck(const UpdateInfo &info, const QString &installed);

} // namespace tegulor::cli
