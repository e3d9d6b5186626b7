#pragma once
// The local HTTPS server of the update tests (tests/support/tls_server.py on
// 127.0.0.1, a CA made for each run) and small helpers around it.
#include "app/updateinstaller.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>

namespace tegulor::test {

class TlsServer {
public:
    // `mode` "files" or "silent"; `certHost` the name the certificate is for.
    explicit TlsServer(const QString &mode = QStringLiteral("files"), const QString &certHost = QStringLiteral("127.0.0.1"));
    ~TlsServer();

    bool ready() const { return m_port > 0; }
    int port() const { return m_port; }
    QString url(const QString &path) const;
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
    // The folder the server serves.
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    // Puts a file into the served folder.
    bool put(const QString &name, const QByteArray &data) const;
    // The paths requested so far, in order.
    QStringList requests() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// An information page for `data` served as `name`.
QByteArray UpdatePage(const QString &version, const QString &name, const QByteArray &data,
                      const QString &url = {}, const QByteArray &sha256 = {});

QByteArray Sha256Hex(const QByteArray &data);

// Every file under `root` (hidden ones too, in sub-folders) with the SHA-256
// of its bytes: equal snapshots mean nothing was added, removed or changed.
QMap<QString, QByteArray> SnapshotFiles(const QString &root);

// Writes the zip `zip` with python's zipfile from (entry name, file) pairs;
// returns its bytes.
QByteArray MakeZip(const QStringList &pairs, const QString &zip);

// The four shipped BrickLink data files, each with a comment after its root
// (so they still parse but differ from the installed ones), written into
// `folder`; returned as (file name, path) pairs for MakeZip.
QStringList NewCatalogueFiles(const QString &folder);

// Records the installers it is asked to start, starting none.
class RecordingLauncher : public InstallerLauncher {
public:
    bool start(const QString &path, QString *) override
    {
        started << path;
        return true;
    }
    QStringList started;
};

} // namespace tegulor::test
