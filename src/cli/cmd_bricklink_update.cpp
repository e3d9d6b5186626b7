// tegulor-cli bricklink update: checks the BrickLink database's information
// page and, unless --check is given, downloads the archive, checks its size
// and SHA-256, installs the four data files (all or nothing) and stores the
// new version as "Catalogue" in the settings.
#include "app/settingsfile.h"
#include "app/updatecatalogue.h"
#include "cli/cmd_update_common.h"
#include "cli/headlesssession.h"

namespace tegulor::cli {

// Runs the steps in a fixed order and returns at the first one that fails: parse the command line,
// answer --help, refuse extra arguments, prepare the client and page URL, read the settings, fetch
// the page, print the check, then download, install and record the version. Command line errors
// exit with 2 and later failures with 1.
int RunBricklinkUpdate(const QStringList &arguments)
{
    const char *command = "bricklink update";
    QCommandLineParser parser;
    UpdateOptions options;
    options.addTo(parser);
    const QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Only check; download nothing."));
    parser.addOption(check);
    // The command name goes first because QCommandLineParser::parse takes the first element as the
    // program name and skips it; without it the first real argument would be lost.
    if (!parser.parse(QStringList{QString::fromLatin1(command)} + arguments))
        return UpdateFail(command, parser.errorText(), 2);
    if (parser.isSet(options.help)) {
        // section(..., 1) drops the first line of Qt's own help text, its generic usage line, so
        // only the option list follows the usage line written here.
        std::printf("Usage: tegulor-cli bricklink update [--url URL] [--ca FILE] [--timeout S] [--check]\n\n"
                    "Reads the BrickLink database's information page (URL, else CataloguePage of the\n"
                    "settings) over https and prints its information, file, the installed and the web\n"
                    "version, then \"update available: V\" or \"up to date\". A newer database is downloaded,\n"
                    "checked against the page's size and SHA-256, unpacked (only the four BrickLink data\n"
                    "files, by plain name) and installed into the catalogue folder; a refused archive\n"
                    "changes no file. Exit code 0 when done, 1 when it failed, 2 for a wrong command line.\n\n%s",
                    qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return UpdateFail(command, QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()), 2);

    UpdateClient client;
    QUrl page;
    // A nonzero code from PrepareUpdateClient ends the command with that same code; on success,
    // page holds the information page's URL.
    if (const int code = PrepareUpdateClient(command, parser, options, true, client, &page))
        return code;
    HeadlessSession session;
    AppState &state = session.state;
    // This must come before PrintUpdateCheck, which compares the web version with
    // state.options.DatabaseVersion.
    ReadSettings(state); // the installed database version
    UpdateInfo info;
    if (!FetchUpdatePage(command, client, page, &info))
        return 1;
    // The command ends with exit 0 either when PrintUpdateCheck returns false or when --check is
    // set, so only a true result without --check goes on to the download.
    if (!PrintUpdateCheck(info, state.options.DatabaseVersion) || parser.isSet(check))
        return 0;

    const QString archive = DownloadUpdateFile(command, client, info, state.folders.TempFolder);
    if (archive.isEmpty())
        return 1;
    QString reason;
    if (!ApplyCatalogueUpdate(state, archive, info.version, &reason))
        return UpdateFail(command, QStringLiteral("the new BrickLink database cannot be installed: %1").arg(reason));
    // The new version is stored only after the files are installed, so a refused archive leaves
    // the old version in the settings. If this write fails, the new files stay in place while the
    // settings still name the old version.
    if (!StoreDatabaseVersion(state.folders, info.version))
        return UpdateFail(command, QStringLiteral("installed, but the settings file cannot be written: %1")
                                       .arg(state.folders.settingsFile()));
    std::printf("installed BrickLink database %s into %s\n", qUtf8Printable(info.version),
                qUtf8Printable(state.folders.CatalogueFolder));
    return 0;
}

} // namespace tegulor::cli
