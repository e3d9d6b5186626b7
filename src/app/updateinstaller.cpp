/*
 * Guards the start of a downloaded installer. RunDownloadedInstaller hashes the file again, then
 * asks the user through Dialogs, and only then hands the path to an InstallerLauncher.
 * ProcessLauncher is the launcher that marks the file executable and starts it detached.
 */
#include "app/updateinstaller.h"

#include "app/sha256.h"

#include "core/dialogs.h"
#include "core/interfacetexts.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace tegulor {

bool ProcessLauncher::start(const QString &path, QString *reason)
{
    QFile file(path);
    // setPermissions sets exactly these bits, so the file ends up readable, writable and
    // executable by its owner, with no group or other rights.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        if (reason)
            *reason = QStringLiteral("the installer cannot be made executable: %1").arg(path);
        return false;
    }
    // The program itself, no shell: nothing in the path is interpreted.
    if (!QProcess::startDetached(path, {}, QFileInfo(path).absolutePath())) {
        if (reason)
            *reason = QStringLiteral("the installer cannot be started: %1").arg(path);
        return false;
    }
    return true;
}

QString InstallerQuestion(const InterfaceTexts &texts, const UpdateInfo &info)
{
    // The lines are joined with '\r': the question text, the file, the version and the full
    // checksum, so the user can compare it with the page.
    return texts.it(565) + QLatin1Char('\r') + QStringLiteral("%1: %2").arg(texts.it(141), info.file)
        + QLatin1Char('\r') + QStringLiteral("%1: %2").arg(texts.it(143), info.version) + QLatin1Char('\r')
        + QStringLiteral("SHA-256: %1").arg(QString::fromLatin1(info.sha256));
}

InstallerOutcome RunDownloadedInstaller(const QString &path, const UpdateInfo &info, const InterfaceTexts &texts,
                                        Dialogs &dialogs, InstallerLauncher &launcher, QString *reason)
{
    // Hashed again here: the file must still be the one that was checked.
    if (info.sha256.size() != 64 || FileSha256(path) != info.sha256) {
        if (reason)
            *reason = QStringLiteral("the SHA-256 checksum of the file does not match the update page");
        return InstallerOutcome::ChecksumMismatch;
    }
    // A No answer leaves `reason` untouched.
    if (!dialogs.askYesNo(InstallerQuestion(texts, info)))
        return InstallerOutcome::Declined;
    return launcher.start(path, reason) ? InstallerOutcome::Started : InstallerOutcome::StartFailed;
}

} // namespace tegulor
