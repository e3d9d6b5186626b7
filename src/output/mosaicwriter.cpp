/*
 * Writes files through QSaveFile, so the target is replaced only on a successful commit. writeFile
 * wraps the virtual write in that commit.
 */
#include "output/mosaicwriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <new>

namespace tegulor {

bool MosaicWriter::writeFile(const MosaicResult &result, const QString &path)
{
    return commitFile(path, [&](QIODevice *device) { return write(result, device); });
}

bool MosaicWriter::commitFile(const QString &path, const std::function<bool(QIODevice *)> &body)
{
    m_error.clear();
    try {
        // The target's folder is created first, including any missing parents.
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot create folder ") + folder);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return fail(file.errorString());
        if (!body(&file)) {
            file.cancelWriting();
            // A body that failed through fail() keeps its own message; only a failure without a
            // message takes the file's error string.
            if (m_error.isEmpty())
                m_error = file.errorString();
            return false;
        }
        if (!file.commit())
            return fail(file.errorString());
        return true;
    } catch (const std::bad_alloc &) {
        return fail(QStringLiteral("out of memory"));
    }
}

} // namespace tegulor
