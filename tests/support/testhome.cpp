/*
 * Helpers for a temporary TEGULOR_HOME that lasts one scope, and for reading and writing test
 * files.
 */
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tegulor::test {

ScopedHome::ScopedHome()
    : m_previous(qgetenv("TEGULOR_HOME"))
{
    // m_dir is declared first, so the temporary folder exists before its path is put in the
    // environment.
    qputenv("TEGULOR_HOME", m_dir.path().toUtf8());
}

ScopedHome::~ScopedHome()
{
    qputenv("TEGULOR_HOME", m_previous);
}

QString TestData(const QString &relative)
{
    return QStringLiteral(TEGULOR_TEST_DATA_DIR) + QLatin1Char('/') + relative;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WriteAll(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Success needs every byte written, not just an opened file; missing parent folders are made
    // first.
    return file.write(data) == data.size();
}

} // namespace tegulor::test
