#pragma once
// The one client for update pages, connection checks and downloads, used by
// the desktop program and by tegulor-cli alike.
//
// Only https: an http address is refused, and so is a redirect to one (at
// most 5 redirects). The server's certificate and host name are always
// verified against the system's trust store plus, when given, one more trust
// anchor (the "CaFile" setting or --ca); there is no way to turn that off.
// A transfer ends with an error after `timeout` seconds without data and
// after an overall limit; pages are capped at 64 KB and downloads at their
// announced size. Downloads stream to "<file>.part" in a private (0700)
// folder under the temporary folder, hashed with SHA-256 as they arrive; only
// a file of the announced size and checksum is renamed to its name,
// anything else is deleted.
//
// Everything runs on the thread that owns the client (the event loop does
// the waiting); results arrive as signals, so no flag is shared between
// threads.
#include "app/sha256.h"
#include "app/updatepage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>

class QNetworkAccessManager;

namespace tegulor {

class UpdateClient : public QObject {
    Q_OBJECT
public:
    explicit UpdateClient(QObject *parent = nullptr);
    ~UpdateClient() override;

    // Seconds without any data before a transfer fails (at least 1).
    void setTimeout(int seconds);
    int timeout() const { return m_timeoutSeconds; }
    // Overall limit of a download in seconds (pages and checks: the larger
    // of 10 s and twice the timeout).
    void setDownloadLimit(int seconds) { m_downloadLimitSeconds = seconds; }
    // Adds the certificates of a PEM file as trust anchors; false with the
    // reason when the file holds none.
    bool setCaFile(const QString &path, QString *reason);

    // Fetches and parses an information page: pageFetched or failed.
    void fetchPage(const QUrl &url);
    // Asks the server whether it answers: reachable(bool).
    void checkConnection(const QUrl &url);
    // Downloads `info.file` from `info.url` into a new private folder under
    // `tempFolder`: downloadFinished(path of the checked file) or failed.
    void download(const UpdateInfo &info, const QString &tempFolder);
    // Ends the running transfer; `failed` reports "cancelled".
    void cancel();
    // A transfer is running or its failure is still on its way.
    bool busy() const { return m_reply != nullptr || m_reportPending; }
    // Whether the last failed download was refused for its checksum.
    bool checksumMismatch() const { return m_checksumMismatch; }

Q_SIGNALS:
    void pageFetched(const tegulor::UpdateInfo &info);
    // The page arrived but offers nothing: a missing or unsound field.
    void pageUnusable(const QString &reason);
    void reachable(bool answered);
    void downloadProgress(qint64 received, qint64 total);
    void downloadFinished(const QString &path);
    // Any transfer that did not succeed, with a short English reason.
    void failed(const QString &reason);

private:
    enum class Kind { Page, Check, Download };
    bool start(Kind kind, const QUrl &url);
    void onReadyRead();
    void onFinished();
    void stopWith(const QString &reason);
    void finish();
    void reportFailure(const QString &reason);

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QList<QSslCertificate> m_extraAnchors;
    QTimer m_idleTimer;
    QTimer m_overallTimer;
    int m_timeoutSeconds = 30;
    int m_downloadLimitSeconds = 3600;
    int m_redirects = 0;

    Kind m_kind = Kind::Page;
    QUrl m_url;
    QString m_stopReason;
    QByteArray m_body;
    QString m_sslProblem;

    UpdateInfo m_info;
    QString m_folder;
    QFile m_part;
    Sha256 m_hash;
    QByteArray m_chunk; // reused for every block read from the reply
    qint64 m_received = 0;
    bool m_checksumMismatch = false;
    bool m_reportPending = false;
};

} // namespace tegulor
