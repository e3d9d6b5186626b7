/*
 * Runs the tests' HTTPS server as a child python process and gathers the helpers the update tests
 * share. The constructor starts tls_server.py on a fresh temporary folder and waits for its "PORT
 * n" line; ready() stays false until that line arrives, so every test asserts it before use. put()
 * writes files into the served root folder, and requests() reads the request log the server
 * appends to. The free functions build information pages, hex SHA-256 sums, file snapshots, zips
 * and changed catalogue files.
 */
#include "test_update_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace tegulor::test {

// A mode or certHost the script rejects leaves m_port at 0, so the failure shows up through
// ready() and not here.
TlsServer::TlsServer(const QString &mode, const QString &certHost)
{
    // The served folder must exist before the script starts, because its path is passed as --root.
    QDir(m_dir.path()).mkpath(QStringLiteral("root"));
    // Only the server's stderr goes straight through to the test's own stderr; stdout stays
    // readable here for the port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(TEGULOR_SOURCE_DIR "/tests/support/tls_server.py"), QStringLiteral("--dir"),
                     m_dir.path(), QStringLiteral("--root"), root(), QStringLiteral("--mode"), mode,
                     QStringLiteral("--cert-host"), certHost, QStringLiteral("--lifetime"), QStringLiteral("300"),
                     QStringLiteral("--log"), m_dir.filePath(QStringLiteral("requests.log"))});
    // If the interpreter cannot start, m_port keeps 0 and ready() reports false.
    if (!m_process.waitForStarted(10000))
        return;
    // Making the certificates takes a moment.
    QByteArray line;
    // Each wait allows 30 s for more output, and reading stops at the first full line; a server
    // that exits first leaves the line without "PORT ".
    while (!line.endsWith('\n') && m_process.waitForReadyRead(30000))
        line += m_process.readLine();
    // For the line "PORT 43121\n", mid(5) gives "43121\n", and trimmed() with toInt() gives 43121.
    if (line.startsWith("PORT "))
        m_port = line.mid(5).trimmed().toInt();
}

TlsServer::~TlsServer()
{
    // kill() is followed by a bounded wait so the child is reaped before the QProcess and the
    // temporary folder go away.
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString TlsServer::url(const QString &path) const
{
    return QStringLiteral("https://127.0.0.1:%1/%2").arg(m_port).arg(path);
}

bool TlsServer::put(const QString &name, const QByteArray &data) const
{
    // A name with a slash needs its sub-folder to exist already, since nothing creates it here; an
    // existing file is truncated and overwritten.
    QFile file(root() + QLatin1Char('/') + name);
    // A short write counts as failure, not only a failed open.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QStringList TlsServer::requests() const
{
    QFile file(m_dir.filePath(QStringLiteral("requests.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the log's final newline. A log that does not
    // exist yet gives an empty list.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray Sha256Hex(const QByteArray &data)
{
    // Lower-case hex, the same form the client's checks and sha256sum print.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QMap<QString, QByteArray> SnapshotFiles(const QString &root)
{
    QMap<QString, QByteArray> files;
    // Hidden and system files in every sub-folder are included, so a leftover dot-file or partial
    // file changes the snapshot.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // A file that cannot be opened still appears, with the hash of no data, so a new
        // unreadable file is not missed.
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        files.insert(path, hash.result().toHex());
    }
    return files;
}

QByteArray MakeZip(const QStringList &pairs, const QString &zip)
{
    // The old zip is removed first, so a python run that fails returns empty bytes rather than the
    // previous zip.
    QFile::remove(zip);
    QProcess python;
    // The arguments are the zip path and then alternating entry name and file path; the script
    // pairs argv[2::2] with argv[3::2].
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"),
                             QStringLiteral("import sys, zipfile\n"
                                            "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                            "    for name, path in zip(sys.argv[2::2], sys.argv[3::2]):\n"
                                            "        z.write(path, name)\n"),
                             zip} + pairs);
    // The exit status is not checked; whether the zip file can be read decides the result.
    python.waitForFinished(60000);
    QFile file(zip);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList NewCatalogueFiles(const QString &folder)
{
    QStringList pairs;
    for (const char *name : {"Bricklink_Catalogue.xml", "Bricklink_Colours.xml", "Bricklink_Parts.xml", "Bricklink_Prices.xml"}) {
        QFile shipped(QStringLiteral(TEGULOR_SOURCE_DIR "/data/catalogue/") + QLatin1String(name));
        QFile out(folder + QLatin1Char('/') + QLatin1String(name));
        // Any file that cannot be read or written ends with an empty list, though files written
        // earlier in the loop stay in the folder.
        if (!shipped.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            return {};
        // The appended comment makes each file differ from the shipped one while its XML content
        // stays the same.
        out.write(shipped.readAll() + "\n<!-- 1.7.12.1 -->\n");
        pairs << QLatin1String(name) << out.fileName();
    }
    return pairs;
}

QByteArray UpdatePage(const QString &version, const QString &name, const QByteArray &data, const QString &url,
                      const QByteArray &sha256)
{
    return "version=" + version.toUtf8() + "\nfile=" + name.toUtf8() + "\nurl="
        + (url.isEmpty() ? name : url).toUtf8() + "\nsize=" + QByteArray::number(data.size()) + "\nsha256="
        + (sha256.isEmpty() ? Sha256Hex(data) : sha256) + "\ninfo=Test update\n";
}

} // namespace tegulor::test
