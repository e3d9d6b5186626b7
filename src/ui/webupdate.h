#pragma once
// Update checks of the desktop program: the connection check
// (`CheckInternet`, `InternetAvailable`), the start-up check, the program's
// web update (`ShowWebUpdate` and the web-update window) and the BrickLink
// database update (`CheckForBricklinkUpdate`, `StartDatabaseUpdate`).
//
// Every transfer runs through UpdateClient on the user-interface thread; its
// answers arrive as signals, so `InternetAvailable` is only ever written
// there. Nothing is sent while the "Update" section of the settings names no
// page. An automatic check that finds nothing leaves no window behind.
#include "app/updateclient.h"
#include "app/updateinstaller.h"
#include "app/updatesettings.h"
#include "ui/webupdatewindow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class DatabaseUpdatePanel;

class WebUpdate : public QObject {
    Q_OBJECT
public:
    WebUpdate(AppState &state, Dialogs &dialogs, QWidget *mainWindow);
    ~WebUpdate() override;

    // At the end of the first activation: the connection check (only with
    // "Check for updates at startup" on) and the one-second start-up timer.
    void startAfterActivation();

    void CheckInternet();
    bool InternetAvailable() const { return m_internetAvailable; }

    // Tools > "Check for update" (automatic = false) and the start-up check.
    void ShowWebUpdate(bool automatic);
    void StartDownload();
    bool windowOpen() const { return !m_window.isNull(); }
    WebUpdateWindow *window() const { return m_window; }
    void closeWindow();

    void CheckForBricklinkUpdate();
    void StartDatabaseUpdate();
    DatabaseUpdatePanel *databasePanel() const { return m_panel; }

    // Tests put a recording launcher here; the default (and nullptr) starts
    // the process.
    void setLauncher(InstallerLauncher *launcher) { m_launcher = launcher ? launcher : &m_processLauncher; }
    // Whether a transfer or a check is under way (tests wait on it).
    bool busy() const;

Q_SIGNALS:
    // A check, download or install came to its end (tests wait on it).
    void settled();
    // A new BrickLink database was installed and read: whatever shows the
    // data must rebuild before the next paint.
    void catalogueInstalled();

private:
    void startupTick();
    void AfterGetInfo(const UpdateInfo &info);
    void UpdateAvailable();
    void showFailure(int text, const QString &reason);
    void openWindow();
    void databaseFailed(int text, const QString &reason);
    // A fresh client in `slot` (the one before goes); nullptr with the
    // reason when the CA file is unusable.
    UpdateClient *newClient(QPointer<UpdateClient> &slot, const UpdateSettings &settings, QString *reason);
    QString text(int n) const;

    AppState &m_state;
    Dialogs &m_dialogs;
    QWidget *m_mainWindow;
    ProcessLauncher m_processLauncher;
    InstallerLauncher *m_launcher = &m_processLauncher;

    QPointer<UpdateClient> m_probe;
    QPointer<UpdateClient> m_program;
    QPointer<UpdateClient> m_database;
    bool m_internetAvailable = false;
    bool m_automaticWaiting = false; // an automatic check waits for the connection answer
    bool m_automatic = false;        // the running program check is automatic

    QTimer m_startupTimer;
    QElapsedTimer m_startTime;

    QPointer<WebUpdateWindow> m_window;
    UpdateInfo m_programInfo;
    bool m_haveProgramInfo = false;

    DatabaseUpdatePanel *m_panel = nullptr;
    UpdateInfo m_databaseInfo;
    bool m_databaseUpdated = false; // both database buttons stay off until restart
};

} // namespace tegulor::ui
