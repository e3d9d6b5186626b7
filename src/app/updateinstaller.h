#pragma once
// Starting a downloaded program installer. It starts only when its SHA-256
// (computed again from the file on disk) matches the update page AND the user
// answers Yes to a question naming the file, the version and the checksum.
// It starts as a program of its own, without a shell and without arguments,
// from its private folder; nothing of the installed program is overwritten
// here.
#include "app/updatepage.h"

#include <QString>

namespace tegulor {

class Dialogs;
struct InterfaceTexts;

class InstallerLauncher {
public:
    virtual ~InstallerLauncher() = default;
    // Starts `path`; false with the reason when it cannot be started.
    virtual bool start(const QString &path, QString *reason) = 0;
};

// Makes the file executable for its owner and starts it detached.
class ProcessLauncher : public InstallerLauncher {
public:
    bool start(const QString &path, QString *reason) override;
};

enum class InstallerOutcome {
    Started,
    Declined,        // the user said No
    ChecksumMismatch, // the file is not the one the page names: not asked, not run
    StartFailed,
};

// The question asked before the start, from the language texts.
QString InstallerQuestion(const InterfaceTexts &texts, const UpdateInfo &info);

InstallerOutcome RunDownloadedInstaller(const QString &path, const UpdateInfo &info, const InterfaceTexts &texts,
                                        Dialogs &dialogs, InstallerLauncher &launcher, QString *reason);

} // namespace tegulor
