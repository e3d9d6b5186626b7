/*
 * Runs the update client's network work over https with one QNetworkAccessManager, one transfer at
 * a time, tracked by m_reply. There are three kinds of transfer: fetching the update page,
 * checking a connection, and downloading the archive. start builds the request and arms the
 * timers. onReadyRead buffers a capped page body, or streams the download into a .part file while
 * counting and hashing it. onFinished settles one reason and dispatches on m_kind to the kind's
 * signals; for a download, it first checks size and checksum and renames the file. stopWith aborts
 * the reply with a reason that onFinished later reports. reportFailure queues failures that happen
 * before a reply exists.
 */
#include "app/updateclient.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QTemporaryDir>

#include <algorithm>

namespace tegulor {

namespace {

// The limit is given to Qt and is also counted in the redirected handler.
constexpr int kMaxRedirects = 5;
// This sizes both the reply's read buffer and the download chunk, which bounds how much memory a
// download holds at once.
constexpr qint64 kReadBuffer = 256 * 1024;

bool isHttps(const QUrl &url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

UpdateClient::UpdateClient(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
    // Answers come only from the network: no cache, no cookies kept between
    // requests, no proxy taken from the environment.
    m_manager->setCookieJar(nullptr);
    m_manager->setProxy(QNetworkProxy::NoProxy);
    m_manager->setStrictTransportSecurityEnabled(true);
    m_idleTimer.setSingleShot(true);
    m_overallTimer.setSingleShot(true);
    // The idle timer is restarted on each read, progress report and redirect, so it fires only
    // after m_timeoutSeconds without any activity.
    connect(&m_idleTimer, &QTimer::timeout, this,
            [this] { stopWith(QStringLiteral("no answer from the server for %1 s").arg(m_timeoutSeconds)); });
    // The overall timer counts from the start of the transfer and is never restarted. Its interval
    // is in milliseconds, hence the division by 1000.
    connect(&m_overallTimer, &QTimer::timeout, this,
            [this] { stopWith(QStringLiteral("the transfer took longer than %1 s").arg(m_overallTimer.interval() / 1000)); });
}

UpdateClient::~UpdateClient()
{
    if (m_reply) {
        // Disconnecting first keeps the finished signal caused by abort from reaching onFinished
        // while this object is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // m_part is open only while a download is running, because onFinished closes it. Its partial
    // file and private folder are deleted here.
    if (m_part.isOpen()) {
        m_part.remove();
        QDir(m_folder).removeRecursively();
    }
}

void UpdateClient::setTimeout(int seconds)
{
    // A zero or negative value becomes 1 second.
    m_timeoutSeconds = std::max(1, seconds);
}

bool UpdateClient::setCaFile(const QString &path, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = QStringLiteral("the CA file cannot be read: %1").arg(path);
        return false;
    }
    // At most 1 MiB of the file is read. These certificates are added to the default trust store
    // in start and do not replace it.
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.read(1024 * 1024), QSsl::Pem);
    if (certificates.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("the CA file holds no PEM certificate: %1").arg(path);
        return false;
    }
    m_extraAnchors += certificates;
    return true;
}

void UpdateClient::fetchPage(const QUrl &url)
{
    // When idle, m_kind is set first, so a refusal in start (for example, a non-https address) is
    // reported as this kind. Check refusals emit reachable(false). While another transfer runs,
    // m_kind stays with that transfer.
    if (!m_reply)
        m_kind = Kind::Page;
    start(Kind::Page, url);
}

void UpdateClient::checkConnection(const QUrl &url)
{
    if (!m_reply)
        m_kind = Kind::Check;
    start(Kind::Check, url);
}

void UpdateClient::download(const UpdateInfo &info, const QString &tempFolder)
{
    // The busy test comes before any state or file is touched, so a running download keeps its
    // folder and .part file.
    if (m_reply) {
        reportFailure(QStringLiteral("another transfer is running"));
        return;
    }
    m_kind = Kind::Download;
    // The checksum is checked only for length here; its digits are compared with the computed hex
    // text when the download finishes.
    if (!IsPlainFileName(info.file) || info.size <= 0 || info.sha256.size() != 64) {
        reportFailure(QStringLiteral("the update page does not name a file, size and checksum"));
        return;
    }
    QDir().mkpath(tempFolder);
    QTemporaryDir folder(tempFolder + QStringLiteral("/tegulor-update-XXXXXX"));
    if (!folder.isValid()) {
        reportFailure(QStringLiteral("no private folder can be made under %1").arg(tempFolder));
        return;
    }
    // The folder must outlive this call. It is removed by hand on failure; on success it holds the
    // finished file.
    folder.setAutoRemove(false);
    m_folder = folder.path();
    m_info = info;
    // The data is written under a .part name and renamed only after the size and checksum match.
    m_part.setFileName(m_folder + QLatin1Char('/') + info.file + QStringLiteral(".part"));
    if (!m_part.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        QDir(m_folder).removeRecursively();
        reportFailure(QStringLiteral("cannot write %1").arg(m_part.fileName()));
        return;
    }
    // The hash and byte count start fresh for each download.
    m_hash.reset();
    m_received = 0;
    // When start refuses, it has already reported the failure, and only the files made here remain
    // to be removed.
    if (!start(Kind::Download, info.url)) {
        m_part.close();
        m_part.remove();
        QDir(m_folder).removeRecursively();
    }
}

void UpdateClient::cancel()
{
    stopWith(QStringLiteral("cancelled"));
}

bool UpdateClient::start(Kind kind, const QUrl &url)
{
    if (m_reply) {
        reportFailure(QStringLiteral("another transfer is running"));
        return false;
    }
    if (!isHttps(url)) {
        reportFailure(QStringLiteral("only https addresses are used: %1").arg(url.toDisplayString()));
        return false;
    }
    m_kind = kind;
    m_url = url;
    // These fields describe only the current transfer, so a reason, body or TLS message from an
    // earlier one cannot leak into this one's report.
    m_body.clear();
    m_stopReason.clear();
    m_sslProblem.clear();
    m_redirects = 0;

    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The default configuration is copied so the extra anchors apply to this client's requests
    // only.
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_extraAnchors.isEmpty())
        tls.addCaCertificates(m_extraAnchors);
    request.setSslConfiguration(tls);
    // Qt refuses a step down from https itself; the redirected handler below
    // checks every target as well.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // The cache is neither read nor written, so every answer comes from the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tegulor/" TEGULOR_VERSION));
    // The bytes as the server keeps them: no gzip or deflate that Qt would
    // unpack on the fly (so the size cap and the checksum see what was
    // sent, and nothing can inflate past the cap). A body without a coding
    // also takes Qt's faster bulk path, which the unpacking path bypasses.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));

    m_reply = m_manager->get(request);
    // With a bounded read buffer, Qt stops reading from the socket when the buffer is full, until
    // onReadyRead drains it.
    m_reply->setReadBufferSize(kReadBuffer);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateClient::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateClient::onFinished);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
        if (!isHttps(target)) {
            stopWith(QStringLiteral("the server redirected to an address that is not https: %1").arg(target.toDisplayString()));
            return;
        }
        // Redirects are counted across the whole transfer, so a sixth redirect stops it even if Qt
        // would allow it.
        if (++m_redirects > kMaxRedirects) {
            stopWith(QStringLiteral("more than %1 redirects").arg(kMaxRedirects));
            return;
        }
        // A redirect counts as activity for the idle timer.
        m_idleTimer.start();
    });
    connect(m_reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
        // Recorded for the message only; the connection is never let through.
        QStringList texts;
        for (const QSslError &e : errors)
            texts << e.errorString();
        m_sslProblem = texts.join(QStringLiteral("; "));
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64, qint64) { m_idleTimer.start(); });

    // This sets the interval that the argument-less start() calls elsewhere reuse.
    m_idleTimer.start(m_timeoutSeconds * 1000);
    // Downloads get their own limit. The other kinds get twice the idle timeout, with a minimum of
    // 10 s: a timeout of 30 gives 60 s, and a timeout of 3 gives 10 s.
    const int overall = kind == Kind::Download ? m_downloadLimitSeconds : std::max(10, 2 * m_timeoutSeconds);
    m_overallTimer.start(overall * 1000);
    return true;
}

void UpdateClient::onReadyRead()
{
    if (!m_reply || !m_stopReason.isEmpty())
        return;
    m_idleTimer.start();
    // The status is checked on every call. Non-200 bodies are drained so the bounded buffer never
    // blocks the reply from finishing.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        m_reply->readAll(); // an error page is not kept
        return;
    }
    if (m_kind != Kind::Download) {
        // Reading at most one byte past the cap is enough to detect an oversized page without
        // buffering the rest. For example, with the body already at the cap, only 1 more byte is
        // read.
        m_body += m_reply->read(MaxUpdatePageBytes + 1 - m_body.size());
        if (m_body.size() > MaxUpdatePageBytes)
            stopWith(QStringLiteral("the page is larger than 64 KB"));
        return;
    }
    if (m_chunk.size() != kReadBuffer)
        m_chunk.resize(kReadBuffer);
    // Everything buffered is drained in chunks, because the bounded buffer would otherwise hold
    // back further network reads.
    while (m_reply && m_reply->bytesAvailable() > 0) {
        const qint64 n = m_reply->read(m_chunk.data(), m_chunk.size());
        if (n <= 0)
            break;
        const QByteArrayView chunk(m_chunk.constData(), n);
        m_received += n;
        // The count is checked before hashing and writing, so no byte beyond the announced size
        // reaches the file or the hash.
        if (m_received > m_info.size) {
            stopWith(QStringLiteral("the server sent more than the announced %1 bytes").arg(m_info.size));
            return;
        }
        m_hash.addData(chunk);
        if (m_part.write(chunk.data(), n) != n) {
            stopWith(QStringLiteral("cannot write %1").arg(m_part.fileName()));
            return;
        }
    }
    Q_EMIT downloadProgress(m_received, m_info.size);
}

void UpdateClient::stopWith(const QString &reason)
{
    // The first reason wins. A later timeout or cancel during the same abort is ignored, and calls
    // after the transfer ended do nothing.
    if (!m_reply || !m_stopReason.isEmpty())
        return;
    m_stopReason = reason;
    m_reply->abort(); // finished follows, and reports the reason
}

void UpdateClient::onFinished()
{
    if (!m_reply)
        return;
    // Data that arrived together with finished would otherwise never be hashed or buffered.
    if (m_stopReason.isEmpty() && m_reply->error() == QNetworkReply::NoError)
        onReadyRead(); // whatever is still buffered
    QNetworkReply *reply = m_reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString reason = m_stopReason;
    // The order of precedence is: the stop reason, an insecure redirect, a recorded TLS problem,
    // an HTTP status of 300 or above, and then Qt's own error text. A non-200 answer without a
    // network error is caught in the last branch.
    if (reason.isEmpty() && reply->error() != QNetworkReply::NoError) {
        if (reply->error() == QNetworkReply::InsecureRedirectError)
            reason = QStringLiteral("the server redirected to an address that is not https");
        else if (!m_sslProblem.isEmpty())
            reason = QStringLiteral("the server's certificate is not trusted: %1").arg(m_sslProblem);
        else if (status >= 300)
            reason = QStringLiteral("the server answered HTTP %1").arg(status);
        else
            reason = reply->errorString();
    } else if (reason.isEmpty() && status != 200) {
        reason = QStringLiteral("the server answered HTTP %1").arg(status);
    }
    // m_reply is cleared before any signal is emitted, so a receiver can start the next transfer
    // directly. The reply object itself lives until the event loop deletes it, which lets
    // reply->url() below still be used.
    m_reply = nullptr;
    reply->deleteLater();
    m_idleTimer.stop();
    m_overallTimer.stop();

    switch (m_kind) {
    case Kind::Check:
        // A check counts as reachable only with a 200 answer and a non-empty body, which was
        // buffered the same way as a page.
        Q_EMIT reachable(reason.isEmpty() && !m_body.isEmpty());
        return;
    case Kind::Page: {
        if (!reason.isEmpty()) {
            reportFailure(reason);
            return;
        }
        UpdateInfo info;
        QString why;
        // The page is parsed against the final URL, after any redirects.
        if (!ParseUpdatePage(m_body, reply->url(), &info, &why)) {
            Q_EMIT pageUnusable(QStringLiteral("the update page is not usable: %1").arg(why));
            return;
        }
        Q_EMIT pageFetched(info);
        return;
    }
    case Kind::Download:
        break;
    }

    m_part.close();
    // The size is checked before the checksum, so a short or long file reports its byte count
    // rather than a checksum mismatch.
    if (reason.isEmpty() && m_received != m_info.size)
        reason = QStringLiteral("the file is %1 bytes, not the announced %2").arg(m_received).arg(m_info.size);
    // hexResult gives lower-case digits, and the comparison is exact.
    m_checksumMismatch = reason.isEmpty() && m_hash.hexResult() != m_info.sha256;
    if (m_checksumMismatch)
        reason = QStringLiteral("the SHA-256 checksum of the file does not match the update page");
    const QString target = m_folder + QLatin1Char('/') + m_info.file;
    // Renaming removes the .part suffix. Only a file that passed both checks gets the final name.
    if (reason.isEmpty() && !m_part.rename(target))
        reason = QStringLiteral("cannot write %1").arg(target);
    if (!reason.isEmpty()) {
        m_part.remove();
        QDir(m_folder).removeRecursively();
        reportFailure(reason);
        return;
    }
    Q_EMIT downloadFinished(target);
}

void UpdateClient::reportFailure(const QString &reason)
{
    // Always delivered from the event loop, so a caller that starts a
    // transfer and then connects or waits never misses it.
    const bool check = m_kind == Kind::Check;
    // m_reportPending stays true from now until the queued call has emitted its signal.
    m_reportPending = true;
    QMetaObject::invokeMethod(
        this,
        [this, reason, check] {
            m_reportPending = false;
            if (check)
                Q_EMIT reachable(false);
            else
                Q_EMIT failed(reason);
        },
        Qt::QueuedConnection);
}

} // namespace tegulor
