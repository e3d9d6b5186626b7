/*
 * Finds the shipped data folder and copies into the user's folders every file there that the user
 * lacks. The folder is chosen in this order: the TEGULOR_DATA_DIR variable if it is non-empty,
 * then the share folder beside the executable if it has a tables subfolder, then a path fixed at
 * build time. Existing target files are skipped, so a user's edited copy is never replaced.
 */
#include "core/shippeddata.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tegulor {

QString ShippedDataFolder()
{
    const QString fromEnv = qEnvironmentVariable("TEGULOR_DATA_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // applicationDirPath needs an application object; without one the installed location is not
    // tried.
    if (QCoreApplication::instance()) {
        const QString installed =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tegulor");
        if (QFileInfo(installed + QStringLiteral("/tables")).isDir())
            return QDir::cleanPath(installed);
    }
    return QStringLiteral(TEGULOR_SOURCE_DATA_DIR);
}

QString ShippedFile(const QString &relativePath)
{
    return ShippedDataFolder() + QLatin1Char('/') + relativePath;
}

namespace {

int copyMissing(const QString &from, const QString &to)
{
    // A missing source folder or an empty target path copies nothing and counts 0.
    if (!QFileInfo(from).isDir() || to.isEmpty())
        return 0;
    int copied = 0;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = QDir(from).relativeFilePath(source);
        const QString target = to + QLatin1Char('/') + relative;
        if (QFileInfo::exists(target))
            continue;
        // Creates the parent folders so that files in nested subfolders can land.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile::copy(source, target)) {
            // Adds owner write permission, because the copy keeps the source's permissions and
            // shipped files may be read-only. Only successful copies are counted.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            ++copied;
        }
    }
    return copied;
}

} // namespace

int InstallShippedData(const AppFolders &folders)
{
    folders.createAll();
    const QString data = ShippedDataFolder();
    int copied = 0;
    copied += copyMissing(data + QStringLiteral("/tables"), folders.ColourTablesFolder);
    copied += copyMissing(data + QStringLiteral("/palettes"), folders.StandardsFolder);
    copied += copyMissing(data + QStringLiteral("/languages"), folders.LanguagesFolder);
    copied += copyMissing(data + QStringLiteral("/catalogue"), folders.CatalogueFolder);
    copied += copyMissing(data + QStringLiteral("/pegboards"), folders.PegboardsFolder);
    copied += copyMissing(data + QStringLiteral("/sources"), folders.SourceFolder);
    return copied;
}

} // namespace tegulor
