/*
 * Helpers that let the update commands use the asynchronous UpdateClient from a command line, in
 * the order the callers use them. PrepareUpdateClient sets the client's timeout and CA file and
 * picks the page address, with command-line options taking precedence over the "Update" settings.
 * FetchUpdatePage and DownloadUpdateFile each start the client and block in a local event loop
 * until a success or failure signal arrives. PrintUpdateCheck then prints the page's values and
 * compares the versions. Failures print through UpdateFail, so callers only pass on the exit code
 * or result.
 */
#include "cli/cmd_update_common.h"

#include "app/updatesettings.h"
#include "app/updateversion.h"
#include "core/appfolders.h"

#include <QEventLoop>

namespace tegulor::cli {

// Prints "tegulor-cli COMMAND: text" on stderr and returns code.
int UpdateFail(const char *command, const QString &text, int code)
{
    std::fprintf(stderr, "tegulor-cli %s: %s\n", command, qUtf8Printable(text));
    return code;
}

int PrepareUpdateClient(const char *command, const QCommandLineParser &parser, const UpdateOptions &options,
                         bool catalogue, UpdateClient &client, QUrl *page)
{
    // The settings are read on every call, and each option given on the command line replaces the
    // matching setting.
    const UpdateSettings settings = ReadUpdateSettings(AppFolders::resolve());
    int timeout = settings.Timeout;
    if (parser.isSet(options.timeout)) {
        bool ok = false;
        timeout = parser.value(options.timeout).toInt(&ok);
        // Only whole seconds from 1 to 3600 are accepted; "abc", "0" or "4000" exit 2.
        if (!ok || timeout < 1 || timeout > 3600) {
            return UpdateFail(command, QStringLiteral("--timeout takes whole seconds from 1 to 3600"), 2);
        }
    }
    client.setTimeout(timeout);
    const QString ca = parser.isSet(options.ca) ? parser.value(options.ca) : settings.CaFile;
    QString reason;
    // An empty CA path adds no authority. A file the client rejects exits 1 with the client's own
    // reason.
    if (!ca.isEmpty() && !client.setCaFile(ca, &reason))
        return UpdateFail(command, reason);
    const QString address = parser.isSet(options.url) ? parser.value(options.url)
                                                      : (catalogue ? settings.CataloguePage : settings.ProgramPage);
    if (address.isEmpty()) {
        return UpdateFail(command, QStringLiteral("no update server is set: give --url or set %1 in the \"Update\" "
                                           "section of the settings")
                                .arg(catalogue ? QStringLiteral("CataloguePage") : QStringLiteral("ProgramPage")));
    }
    *page = QUrl(address, QUrl::StrictMode);
    return 0;
}

bool FetchUpdatePage(const char *command, UpdateClient &client, const QUrl &page, UpdateInfo *info)
{
    // The connections use loop as their context, so they end when the loop is destroyed on return,
    // before the captured locals go out of scope. Whichever signal comes first ends the wait.
    QEventLoop loop;
    QString reason;
    bool ok = false;
    QObject::connect(&client, &UpdateClient::pageFetched, &loop, [&](const UpdateInfo &fetched) {
        *info = fetched;
        ok = true;
        loop.quit();
    });
    // failed and pageUnusable both carry a reason and are handled alike; only pageFetched sets ok.
    for (auto signal : {&UpdateClient::failed, &UpdateClient::pageUnusable}) {
        QObject::connect(&client, signal, &loop, [&](const QString &why) {
            reason = why;
            loop.quit();
        });
    }
    client.fetchPage(page);
    loop.exec();
    if (!ok)
        UpdateFail(command, reason);
    return ok;
}

QString DownloadUpdateFile(const char *command, UpdateClient &client, const UpdateInfo &info, const QString &tempFolder)
{
    QEventLoop loop;
    QString reason;
    QString path;
    int shownPercent = -1;
    QObject::connect(&client, &UpdateClient::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        // When the total size is unknown (0 or less), 0% is shown. A line is printed only when the
        // percent changes, and the leading carriage return rewrites it in place; for example, 512
        // of 2048 bytes prints 25%.
        const int percent = total > 0 ? int(received * 100 / total) : 0;
        if (percent != shownPercent) {
            shownPercent = percent;
            std::fprintf(stderr, "\rDownloading %s: %3d%%", qUtf8Printable(info.file), percent);
        }
    });
    QObject::connect(&client, &UpdateClient::downloadFinished, &loop, [&](const QString &done) {
        path = done;
        loop.quit();
    });
    QObject::connect(&client, &UpdateClient::failed, &loop, [&](const QString &why) {
        reason = why;
        loop.quit();
    });
    client.download(info, tempFolder);
    loop.exec();
    // The closing newline is written only if a progress line was ever printed.
    if (shownPercent >= 0)
        std::fprintf(stderr, "\n");
    // Success is judged by a non-empty path alone; on failure the empty path is returned to the
    // caller.
    if (path.isEmpty())
        UpdateFail(command, QStringLiteral("the download failed: %1").arg(reason));
    return path;
}

bool PrintUpdateCheck(const UpdateInfo &info, const QString &installed)
{
    std::printf("Information: %s\n", qUtf8Printable(info.info));
    std::printf("File: %s\n", qUtf8Printable(info.file));
    std::printf("Installed version: %s\n", qUtf8Printable(installed));
    std::printf("Version on the web: %s\n", qUtf8Printable(info.version));
    // When the versions cannot be compared, the empty result counts as 0, so the verdict is "up to
    // date" and nothing is downloaded.
    const bool newer = CompareVersions(info.version, installed).value_or(0) > 0;
    if (newer)
        std::printf("update available: %s\n", qUtf8Printable(info.version));
    else
        std::printf("up to date\n");
    // stdout is flushed so the verdict appears before any later stderr output, such as the
    // download progress line.
    std::fflush(stdout);
    return newer;
}

} // namespace tegulor::cli
