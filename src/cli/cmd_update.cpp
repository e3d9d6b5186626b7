// tegulor-cli update check | download | install: the program's own update.
// check prints what the information page offers; download fetches and checks
// the file without running it; install fetches, checks and, after a Yes on
// standard input (or --yes), starts the installer without a shell.
#include "app/updateinstaller.h"
#include "app/updateversion.h"
#include "cli/cmd_update_common.h"
#include "cli/headlesssession.h"
#include "core/appfolders.h"
#include "core/recordingdialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <iostream>
#include <string>

namespace tegulor::cli {

namespace {

// Action decides which extra option is offered and how far runUpdate goes. Check stops after
// printing, Download moves the checked file into --out, and Install runs the installer.
enum class Action { Check, Download, Install };

// Asks on the terminal: the question on stderr, the answer a line of stdin.
class TerminalDialogs : public RecordingDialogs {
public:
    // With assumeYes, set by --yes, the question is still printed and recorded, but no line is
    // read from standard input.
    explicit TerminalDialogs(bool assumeYes)
        : m_assumeYes(assumeYes)
    {
    }
    // Records the question in the inherited list, prints it with carriage returns turned into line
    // breaks, then decides. With --yes it answers true at once. Otherwise it reads one line: "y"
    // or "yes", in any case and with surrounding spaces, is Yes. Any other text, an empty line or
    // the end of input is No.
    bool askYesNo(const QString &text) override
    {
        questions << text;
        QString shown = text;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        std::fprintf(stderr, "%s\n", qUtf8Printable(shown));
        if (m_assumeYes) {
            std::fprintf(stderr, "Answer: yes (--yes)\n");
            return true;
        }
        std::fprintf(stderr, "Start it? [y/N] ");
        // The prompt has no newline, so stderr is flushed to show it before getline waits for
        // input.
        std::fflush(stderr);
        std::string line;
        if (!std::getline(std::cin, line))
            return false;
        const QString answer = QString::fromStdString(line).trimmed().toLower();
        return answer == QLatin1String("y") || answer == QLatin1String("yes");
    }

private:
    bool m_assumeYes;
};

// Shared body of the three update commands. Each step that fails prints its reason and returns: 2
// for the command line, 1 for the network, a file or the installer.
int runUpdate(Action action, const QStringList &arguments)
{
    // This name appears in every message and is given to the parser as the program name.
    const char *command = action == Action::Check ? "update check"
                        : action == Action::Download ? "update download"
                                                     : "update install";
    QCommandLineParser parser;
    UpdateOptions options;
    options.addTo(parser);
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder the checked file is put in."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption yes(QStringLiteral("yes"),
                                 QStringLiteral("Answer Yes to the question (the checksum is checked all the same)."));
    // --out exists only for download and --yes only for install. For any other action the parser
    // does not know them, so giving one is a parse error with exit 2.
    if (action == Action::Download)
        parser.addOption(out);
    if (action == Action::Install)
        parser.addOption(yes);
    if (!parser.parse(QStringList{QString::fromLatin1(command)} + arguments))
        return UpdateFail(command, parser.errorText(), 2);
    if (parser.isSet(options.help)) {
        std::printf("Usage: tegulor-cli %s [--url URL] [--ca FILE] [--timeout S]%s\n\n", command,
                    action == Action::Download ? " --out DIR" : action == Action::Install ? " [--yes]" : "");
        std::printf("Reads the program's information page (URL, else ProgramPage of the settings) over https\n"
                    "and prints its information, file, the installed and the web version, then \"update\n"
                    "available: V\" or \"up to date\".\n");
        if (action == Action::Download)
            std::printf("A newer version is downloaded, checked against the page's size and SHA-256 and put\n"
                        "into DIR; it is never run.\n");
        if (action == Action::Install)
            std::printf("A newer version is downloaded and checked, then its installer is started after a Yes\n"
                        "on standard input (or --yes); a file whose checksum does not match is never run.\n");
        std::printf("Exit code 0 when done, 1 when it failed, 2 for a wrong command line.\n\n%s",
                    qUtf8Printable(parser.helpText().section(QLatin1Char('\n'), 1)));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return UpdateFail(command, QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()), 2);
    if (action == Action::Download && !parser.isSet(out))
        return UpdateFail(command, QStringLiteral("--out DIR is needed"), 2);

    UpdateClient client;
    QUrl page;
    // A nonzero result is already the exit code, with its message printed. false asks for the
    // program's page rather than the catalogue's.
    if (const int code = PrepareUpdateClient(command, parser, options, false, client, &page))
        return code;
    UpdateInfo info;
    if (!FetchUpdatePage(command, client, page, &info))
        return 1;
    // When the web version is not newer, every action ends here with exit 0, so nothing is
    // downloaded.
    if (!PrintUpdateCheck(info, ProgramVersion()) || action == Action::Check)
        return 0;

    AppFolders folders = AppFolders::resolve();
    if (!folders.createTempFolder())
        return UpdateFail(command, QStringLiteral("the temporary folder cannot be made: %1").arg(folders.TempFolder));
    // An empty path means the download failed and its reason has already been printed.
    const QString file = DownloadUpdateFile(command, client, info, folders.TempFolder);
    if (file.isEmpty())
        return 1;
    // The downloaded file sits in its own folder under the temporary folder. That folder is
    // removed on every path below except a started installer.
    const QString privateFolder = QFileInfo(file).absolutePath();

    if (action == Action::Download) {
        // The file keeps the name the page gives for it. Any older file of that name is removed
        // first, because QFile::rename does not overwrite.
        const QString target = QDir(parser.value(out)).filePath(info.file);
        QDir().mkpath(parser.value(out));
        QFile::remove(target);
        const bool moved = QFile::rename(file, target);
        // The private folder is removed whether or not the move succeeded.
        QDir(privateFolder).removeRecursively();
        if (!moved)
            return UpdateFail(command, QStringLiteral("cannot write %1").arg(target));
        std::printf("downloaded: %s\n", qUtf8Printable(QFileInfo(target).absoluteFilePath()));
        return 0;
    }

    HeadlessSession session; // the language texts of the question
    const InterfaceTexts &texts = session.state.texts;
    TerminalDialogs dialogs(parser.isSet(yes));
    ProcessLauncher launcher;
    QString reason;
    // Started leaves the downloaded file in place, since the installer was started from it.
    // Declined cleans up and still exits 0. A checksum mismatch or a failed start cleans up and
    // exits 1 with the reason.
    switch (RunDownloadedInstaller(file, info, texts, dialogs, launcher, &reason)) {
    case InstallerOutcome::Started:
        std::printf("installer started: %s\n", qUtf8Printable(file));
        return 0;
    case InstallerOutcome::Declined:
        QDir(privateFolder).removeRecursively();
        std::printf("installer not started\n");
        return 0;
    case InstallerOutcome::ChecksumMismatch:
    case InstallerOutcome::StartFailed:
        break;
    }
    QDir(privateFolder).removeRecursively();
    return UpdateFail(command, reason);
}

} // namespace

// Public entry points; each one runs the shared body with its own Action.
int RunUpdateCheck(const QStringList &arguments)
{
    return runUpdate(Action::Check, arguments);
}

int RunUpdateDownload(const QStringList &arguments)
{
    return runUpdate(Action::Download, arguments);
}

int RunUpdateInstall(const QStringList &arguments)
{
    return runUpdate(Action::Install, arguments);
}

} // namespace tegulor::cli
