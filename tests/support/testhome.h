#pragma once
// Test helpers: a fresh TEGULOR_HOME per test, and paths of test data.
#include <QString>
#include <QTemporaryDir>

namespace tegulor::test {

// Points TEGULOR_HOME at a new empty folder for its lifetime and restores the
// previous value afterwards.
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    QString path() const { return m_dir.path(); }
    // A path inside the home folder.
    QString file(const QString &relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

// A file of tests/data.
QString TestData(const QString &relative);

// Reads a whole file (empty when missing).
QByteArray ReadAll(const QString &path);
// Writes a file, creating folders; returns success.
bool WriteAll(const QString &path, const QByteArray &data);

} // namespace tegulor::test
