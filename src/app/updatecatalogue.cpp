/*
 * Installs a downloaded BrickLink archive. InstallCatalogueArchive unpacks it into a QTemporaryDir
 * under the temp folder, which is removed when it goes out of scope, and passes the staged files
 * to InstallCatalogue. ApplyCatalogueUpdate calls that, deletes the archive and its folder, and
 * only on success takes the new version and re-reads the data. StoreDatabaseVersion rewrites the
 * single Catalogue key of the settings file.
 */
#include "app/updatecatalogue.h"

#include "app/appstate.h"
#include "app/inifile.h"
#include "app/updatearchive.h"
#include "bricklink/bricklinkreader.h"
#include "bricklink/catalogueinstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tegulor {

bool InstallCatalogueArchive(const QString &zipPath, const QString &tempFolder, const QString &catalogueFolder,
                             QString *reason)
{
    QTemporaryDir staging(tempFolder + QStringLiteral("/tegulor-catalogue-XXXXXX"));
    if (!staging.isValid()) {
        if (reason)
            *reason = QStringLiteral("no private folder can be made under %1").arg(tempFolder);
        return false;
    }
    if (!ExtractCatalogueArchive(zipPath, staging.path(), reason))
        return false;
    const CatalogueInstallResult result = InstallCatalogue(staging.path(), catalogueFolder);
    if (!result.ok && reason)
        *reason = result.error;
    return result.ok;
}

bool ApplyCatalogueUpdate(AppState &state, const QString &archive, const QString &version, QString *reason)
{
    const bool installed =
        InstallCatalogueArchive(archive, state.folders.TempFolder, state.folders.CatalogueFolder, reason);
    // The archive and its private folder go either way: a refused archive is
    // of no further use.
    const QString folder = QFileInfo(archive).absolutePath();
    QFile::remove(archive);
    // rmdir removes only an empty folder, so the archive's folder stays if anything else is still
    // in it.
    QDir().rmdir(folder);
    if (!installed)
        return false;
    // The version and data change only after a successful install, so a refused update keeps the
    // old version in effect.
    state.options.DatabaseVersion = version;
    state.bricklink = ReadBrickLinkData(state.folders.CatalogueFolder);
    return true;
}

bool StoreDatabaseVersion(const AppFolders &folders, const QString &version)
{
    const QString path = folders.settingsFile();
    IniFile ini;
    // A missing settings file starts from an empty IniFile. An existing file that cannot be parsed
    // is not overwritten.
    if (QFileInfo::exists(path) && !ini.load(path))
        return false;
    ini.setValue(QStringLiteral("Settings"), QStringLiteral("Catalogue"), version);
    // The settings folder may not exist yet on a first run, so it is created before saving.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ini.save(path);
}

} // namespace tegulor
