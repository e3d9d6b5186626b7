/*
 * Runs three separate transfers, each in its own UpdateClient slot: the connection probe, the
 * program page with its installer download, and the database page with its download. Each step
 * reads the update settings again, starts a fresh client in its slot, connects lambdas to the
 * client's signals and returns. The answers arrive later and update the web-update window or the
 * database panel, so a settings page left empty stops a step before anything is sent. The start-up
 * timer and the probe's answer together decide whether an automatic program check runs. Most
 * endings, failures included, emit settled().
 */
#include "ui/webupdate.h"

#include "app/appstate.h"
#include "app/updatecatalogue.h"
#include "app/updateversion.h"
#include "core/dialogs.h"
#include "ui/webupdatepanel.h"
#include "ui/webupdatewindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace tegulor::ui {

// The main window is the QObject parent, so this object is deleted with it.
WebUpdate::WebUpdate(AppState &state, Dialogs &dialogs, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("WebUpdate"));
    m_startupTimer.setObjectName(QStringLiteral("StartupTimer"));
    m_startupTimer.setInterval(1000);
    connect(&m_startupTimer, &QTimer::timeout, this, &WebUpdate::startupTick);

    // Hidden until the BrickLink panel's "Bricks" page hosts it.
    m_panel = new DatabaseUpdatePanel(mainWindow);
    m_panel->hide();
    // The panel's two buttons drive the database steps below.
    connect(m_panel->CheckUpdateBtn, &QPushButton::clicked, this, &WebUpdate::CheckForBricklinkUpdate);
    connect(m_panel->UpdateDatabaseBtn, &QPushButton::clicked, this, &WebUpdate::StartDatabaseUpdate);
}

WebUpdate::~WebUpdate() = default;

QString WebUpdate::text(int n) const
{
    return m_state.texts.it(n);
}

bool WebUpdate::busy() const
{
    // A QPointer slot becomes null once its client is deleted, so a finished client counts as
    // idle; a start-up check waiting for the probe also counts as busy.
    for (const QPointer<UpdateClient> &c : {m_probe, m_program, m_database}) {
        if (c && c->busy())
            return true;
    }
    return m_automaticWaiting;
}

UpdateClient *WebUpdate::newClient(QPointer<UpdateClient> &slot, const UpdateSettings &settings, QString *reason)
{
    auto *client = new UpdateClient(this);
    client->setTimeout(settings.Timeout);
    // An empty CaFile keeps the client's default; a CA file that cannot be set deletes only the
    // new client and leaves the slot and any transfer in it untouched.
    if (!settings.CaFile.isEmpty() && !client->setCaFile(settings.CaFile, reason)) {
        delete client;
        return nullptr;
    }
    // The previous client is released later through deleteLater, and the slot then points at the
    // new one.
    if (slot)
        slot->deleteLater();
    slot = client;
    return client;
}

void WebUpdate::startAfterActivation()
{
    m_panel->showInstalledVersion(m_state.options.DatabaseVersion);
    // The probe runs only with the option on; the timer starts either way, and startupTick checks
    // the option again.
    if (m_state.options.CBUpdate)
        CheckInternet();
    m_startTime.start();
    m_startupTimer.start();
}

void WebUpdate::startupTick()
{
    // The timer fires every 1000 ms, so the first tick already passes this test; stopping the
    // timer makes the start-up decision happen once.
    if (m_startTime.elapsed() <= 10)
        return;
    m_startupTimer.stop();
    // Skipped when the option is off or a window is already open, for example from a manual check.
    if (!m_state.options.CBUpdate || windowOpen())
        return;
    // If the probe already answered yes, the check starts now; if the probe is still running, its
    // answer decides; if it answered no or never started, nothing happens.
    if (m_internetAvailable)
        ShowWebUpdate(true);
    else if (m_probe && m_probe->busy())
        m_automaticWaiting = true; // the answer of the connection check decides
}

void WebUpdate::CheckInternet()
{
    const UpdateSettings settings = ReadUpdateSettings(m_state.folders);
    // With no page set, the connection counts as unavailable; with a probe already running, its
    // pending answer stands and no new probe starts.
    if (settings.ProgramPage.isEmpty() || (m_probe && m_probe->busy())) {
        if (settings.ProgramPage.isEmpty())
            m_internetAvailable = false;
        return;
    }
    QString reason;
    UpdateClient *client = newClient(m_probe, settings, &reason);
    if (!client) {
        m_internetAvailable = false;
        return;
    }
    // The answer records availability and, if the start-up tick deferred to it, starts the
    // automatic check, unless a window has opened in the meantime.
    connect(client, &UpdateClient::reachable, this, [this](bool answered) {
        m_internetAvailable = answered;
        if (m_automaticWaiting) {
            m_automaticWaiting = false;
            if (answered && !windowOpen())
                ShowWebUpdate(true);
        }
        Q_EMIT settled();
    });
    // The program page address also serves as the probe's target.
    client->checkConnection(QUrl(settings.ProgramPage, QUrl::StrictMode));
}

void WebUpdate::openWindow()
{
    // A window is created only while m_window is null and is reused after that; closing it cancels
    // a running program download.
    if (!m_window) {
        m_window = new WebUpdateWindow(m_state.texts, m_mainWindow);
        connect(m_window, &WebUpdateWindow::downloadClicked, this, &WebUpdate::StartDownload);
        connect(m_window, &WebUpdateWindow::closed, this, [this] {
            if (m_program && m_program->busy())
                m_program->cancel();
        });
    }
    m_window->show();
    m_window->raise();
}

void WebUpdate::closeWindow()
{
    if (m_window)
        m_window->close();
}

void WebUpdate::ShowWebUpdate(bool automatic)
{
    // While a program transfer runs, no new check starts; a manual request only brings the window
    // forward.
    if (m_program && m_program->busy()) {
        if (!automatic)
            openWindow();
        return;
    }
    const UpdateSettings settings = ReadUpdateSettings(m_state.folders);
    m_automatic = automatic;
    m_haveProgramInfo = false;
    // An automatic check needs a positive probe answer and a page; without them it returns before
    // any window exists.
    if (automatic && (!m_internetAvailable || settings.ProgramPage.isEmpty()))
        return;
    // An automatic check opens its window only when it finds a newer version.
    if (!automatic) {
        openWindow();
        // A manual check opens the window with only the program's own version filled in, download
        // off and progress cleared.
        m_window->setValues({}, {}, ProgramVersion(), {});
        m_window->setDownloadEnabled(false);
        m_window->setProgress(0, 0);
    }
    // Only a manual check can get here with an empty page, because an automatic one returned
    // above; message 562 then shows in the window.
    if (settings.ProgramPage.isEmpty()) {
        showFailure(562, {});
        return;
    }
    // During an automatic check no window exists yet, so this status is not shown.
    if (m_window)
        m_window->setStatus(text(148) + QStringLiteral("..."), {});
    QString reason;
    UpdateClient *client = newClient(m_program, settings, &reason);
    if (!client) {
        showFailure(561, reason);
        return;
    }
    // A fetched page also marks the connection as available, whatever the probe answered.
    connect(client, &UpdateClient::pageFetched, this, [this](const UpdateInfo &info) {
        m_internetAvailable = true;
        AfterGetInfo(info);
    });
    connect(client, &UpdateClient::pageUnusable, this, [this](const QString &why) { showFailure(560, why); });
    connect(client, &UpdateClient::failed, this, [this](const QString &why) { showFailure(561, why); });
    client->fetchPage(QUrl(settings.ProgramPage, QUrl::StrictMode));
}

void WebUpdate::showFailure(int n, const QString &reason)
{
    // An automatic check that came to nothing stays invisible.
    if (m_window) {
        // The message number n is looked up in the interface texts, and the reason is shown with
        // it.
        m_window->setStatus(text(n), reason);
        m_window->setProgress(0, 0);
        m_window->setDownloadEnabled(false);
    }
    Q_EMIT settled();
}

void WebUpdate::AfterGetInfo(const UpdateInfo &info)
{
    m_programInfo = info;
    m_haveProgramInfo = true;
    if (m_window) {
        m_window->setProgress(0, 0);
        m_window->setStatus(text(149), text(150));
        m_window->setDownloadEnabled(false);
        m_window->setValues(info.info, info.file, ProgramVersion(), info.version);
    }
    // Only a positive comparison opens the window, even for an automatic check; an empty optional
    // counts as 0 and opens nothing.
    if (CompareVersions(info.version, ProgramVersion()).value_or(0) > 0)
        UpdateAvailable();
    Q_EMIT settled();
}

void WebUpdate::UpdateAvailable()
{
    // Creates the window if an automatic check had none.
    openWindow();
    m_window->setValues(m_programInfo.info, m_programInfo.file, ProgramVersion(), m_programInfo.version);
    m_window->setStatus(text(151), text(144));
    m_window->setDownloadEnabled(true);
}

void WebUpdate::StartDownload()
{
    // A download needs fetched program info, an open window and no running program transfer.
    if (!m_haveProgramInfo || !m_window || (m_program && m_program->busy()))
        return;
    const UpdateSettings settings = ReadUpdateSettings(m_state.folders);
    QString reason;
    UpdateClient *client = newClient(m_program, settings, &reason);
    if (!client) {
        showFailure(563, reason);
        return;
    }
    // BeforeDownload
    m_window->setStatus(QStringLiteral("%1: %2").arg(text(153), QFileInfo(m_programInfo.file).fileName()), {});
    m_window->setDownloadEnabled(false);
    connect(client, &UpdateClient::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (m_window)
            m_window->setProgress(received, total);
    });
    connect(client, &UpdateClient::failed, this, [this, client](const QString &why) {
        // A checksum mismatch chooses message 564 over 563; the button comes back on so the user
        // can retry.
        showFailure(client->checksumMismatch() ? 564 : 563, why);
        if (m_window)
            m_window->setDownloadEnabled(true);
    });
    connect(client, &UpdateClient::downloadFinished, this, [this](const QString &path) {
        // AfterDownload
        if (m_window) {
            m_window->setStatus(text(152), {});
            m_window->setProgress(0, 0);
        }
        QString why;
        const InstallerOutcome outcome =
            RunDownloadedInstaller(path, m_programInfo, m_state.texts, m_dialogs, *m_launcher, &why);
        // Unless the installer started, the whole folder holding the download is removed.
        if (outcome != InstallerOutcome::Started)
            QDir(QFileInfo(path).absolutePath()).removeRecursively();
        // Outcomes other than these two failures only emit settled().
        if (outcome == InstallerOutcome::ChecksumMismatch)
            showFailure(564, why);
        else if (outcome == InstallerOutcome::StartFailed)
            showFailure(567, why);
        else
            Q_EMIT settled();
    });
    client->download(m_programInfo, m_state.folders.TempFolder);
}

void WebUpdate::CheckForBricklinkUpdate()
{
    // After a successful install both buttons stay off, and a running database transfer blocks a
    // new check.
    if (m_databaseUpdated || (m_database && m_database->busy()))
        return;
    // These fixed English texts stand until the page answers.
    m_panel->Label27->setText(QStringLiteral("Database on web:"));
    m_panel->Label28->setText(QStringLiteral("Checking the web for a new version…"));
    m_panel->Label27->show();
    m_panel->Label28->show();
    m_panel->UpdateDatabaseBtn->setEnabled(false);
    const UpdateSettings settings = ReadUpdateSettings(m_state.folders);
    if (settings.CataloguePage.isEmpty()) {
        databaseFailed(562, {});
        return;
    }
    QString reason;
    UpdateClient *client = newClient(m_database, settings, &reason);
    if (!client) {
        databaseFailed(561, reason);
        return;
    }
    connect(client, &UpdateClient::pageFetched, this, [this](const UpdateInfo &info) {
        // mxBricklinkUpdateAfterGetInfo
        m_databaseInfo = info;
        m_panel->webcatLbl->setText(info.version);
        m_panel->webcatLbl->show();
        m_panel->Label27->setText(text(149));
        m_panel->Label28->setText(text(150));
        // Only a page version newer than the installed one turns Update database on; an equal or
        // unknown comparison leaves it off.
        if (CompareVersions(info.version, m_state.options.DatabaseVersion).value_or(0) > 0) {
            // mxBricklinkUpdateUpdateAvailable
            m_panel->Label27->setText(text(301));
            m_panel->Label28->setText(text(144));
            m_panel->UpdateDatabaseBtn->setEnabled(true);
        }
        Q_EMIT settled();
    });
    connect(client, &UpdateClient::pageUnusable, this, [this](const QString &why) { databaseFailed(560, why); });
    connect(client, &UpdateClient::failed, this, [this](const QString &why) { databaseFailed(561, why); });
    client->fetchPage(QUrl(settings.CataloguePage, QUrl::StrictMode));
}

void WebUpdate::databaseFailed(int n, const QString &reason)
{
    m_panel->Label27->setText(text(n));
    m_panel->Label28->setText(reason);
    m_panel->Label27->show();
    m_panel->Label28->show();
    // The gauge is looked up by name in the main window and is skipped if it is absent.
    if (auto *gauge = m_mainWindow->findChild<QProgressBar *>(QStringLiteral("ProgGauge"))) {
        gauge->setValue(0);
        gauge->hide();
    }
    // Nothing was replaced: the user may try again.
    m_panel->CheckUpdateBtn->setEnabled(true);
    // Failures numbered 563 and above allow another update try when a web version is known; 560 to
    // 562 leave the button off.
    m_panel->UpdateDatabaseBtn->setEnabled(n >= 563 && !m_databaseInfo.version.isEmpty());
    Q_EMIT settled();
}

void WebUpdate::StartDatabaseUpdate()
{
    // An update needs the version found by an earlier check.
    if (m_databaseUpdated || m_databaseInfo.version.isEmpty() || (m_database && m_database->busy()))
        return;
    const UpdateSettings settings = ReadUpdateSettings(m_state.folders);
    QString reason;
    UpdateClient *client = newClient(m_database, settings, &reason);
    if (!client) {
        databaseFailed(563, reason);
        return;
    }
    m_panel->CheckUpdateBtn->setEnabled(false);
    m_panel->UpdateDatabaseBtn->setEnabled(false);
    QProgressBar *gauge = m_mainWindow->findChild<QProgressBar *>(QStringLiteral("ProgGauge"));
    if (gauge) {
        // A range of 0 to 1000 counts tenths of a percent: 2500 of 10000 bytes sets 250; a total
        // of 0 (size unknown) leaves the bar unchanged.
        gauge->setRange(0, 1000);
        gauge->setValue(0);
        gauge->show();
    }
    connect(client, &UpdateClient::downloadProgress, this, [gauge](qint64 received, qint64 total) {
        if (gauge && total > 0)
            gauge->setValue(int(received * 1000 / total));
    });
    connect(client, &UpdateClient::failed, this,
            [this, client](const QString &why) { databaseFailed(client->checksumMismatch() ? 564 : 563, why); });
    connect(client, &UpdateClient::downloadFinished, this, [this, gauge](const QString &path) {
        // mxBrickUpdateAfterDownload: the version changes only once the
        // files are in place.
        QString why;
        // On failure the installed version stays, and message 566 leaves Update database on for a
        // retry, because a web version is known.
        if (!ApplyCatalogueUpdate(m_state, path, m_databaseInfo.version, &why)) {
            databaseFailed(566, why);
            return;
        }
        Q_EMIT catalogueInstalled();
        m_panel->Label27->hide();
        m_panel->Label28->hide();
        if (gauge) {
            gauge->setValue(0);
            gauge->hide();
        }
        // This flag keeps both buttons off until the program restarts.
        m_databaseUpdated = true;
        m_panel->showInstalledVersion(m_state.options.DatabaseVersion);
        m_panel->CheckUpdateBtn->setEnabled(false);
        m_panel->UpdateDatabaseBtn->setEnabled(false);
        m_dialogs.inform(text(300));
        Q_EMIT settled();
    });
    client->download(m_databaseInfo, m_state.folders.TempFolder);
}

} // namespace tegulor::ui
