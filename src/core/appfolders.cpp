/*
 * Works out every working folder once from the environment, and can create them on disk. With
 * TEGULOR_HOME set, all user places sit in fixed subfolders of it; otherwise they come from Qt's
 * standard locations, and the temporary folder from TEMP, TMPDIR or /tmp. The program's own
 * document and data folders are then derived under Orvaldi/Tegulor below the common documents and
 * data places. ResultFolder is not set here.
 */
#include "core/appfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tegulor {

namespace {

// Removes every trailing slash but keeps a lone "/", so "/home/x//" gives "/home/x" and "/" stays
// "/".
QString stripSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString standardPlace(QStandardPaths::StandardLocation location)
{
    return stripSlash(QStandardPaths::writableLocation(location));
}

QString tempFromEnvironment()
{
    // TEMP is tried before TMPDIR, and an empty value counts as unset.
    for (const char *name : {"TEMP", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return stripSlash(value);
    }
    return QStringLiteral("/tmp");
}

} // namespace

AppFolders AppFolders::resolve()
{
    AppFolders f;
    // Without a QCoreApplication the executable's folder is not asked for, so ProgramFolder stays
    // empty.
    if (QCoreApplication::instance())
        f.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');

    QString commonDocuments;
    QString commonAppData;
    // An unset or empty TEGULOR_HOME takes the standard places. For example, TEGULOR_HOME=/t/
    // gives the documents folder /t/Documents and the standards folder
    // /t/Documents/Orvaldi/Tegulor/Standards.
    const QString home = stripSlash(qEnvironmentVariable("TEGULOR_HOME"));
    if (!home.isEmpty()) {
        commonDocuments = home + QStringLiteral("/Documents");
        commonAppData = home + QStringLiteral("/AppData");
        f.DesktopFolder = home + QStringLiteral("/Desktop");
        f.PicturesFolder = home + QStringLiteral("/Pictures");
        f.DocumentsFolder = home + QStringLiteral("/Documents");
        f.TempFolder = home + QStringLiteral("/Temp");
    } else {
        commonDocuments = standardPlace(QStandardPaths::DocumentsLocation);
        commonAppData = standardPlace(QStandardPaths::GenericDataLocation);
        f.DesktopFolder = standardPlace(QStandardPaths::DesktopLocation);
        f.PicturesFolder = standardPlace(QStandardPaths::PicturesLocation);
        f.DocumentsFolder = standardPlace(QStandardPaths::DocumentsLocation);
        f.TempFolder = tempFromEnvironment();
    }

    const QString documents = commonDocuments + QStringLiteral("/Orvaldi/Tegulor");
    f.AppDataFolder = commonAppData + QStringLiteral("/Orvaldi/Tegulor");
    f.SourceFolder = documents + QStringLiteral("/Sources");
    f.ProjectsFolder = documents + QStringLiteral("/Projects");
    f.StandardsFolder = documents + QStringLiteral("/Standards");
    f.ColourTablesFolder = documents + QStringLiteral("/ColourTables");
    f.BricksFolder = documents + QStringLiteral("/ColourTables/Bricks");
    // Language files are data, not program files, on this platform: they live
    // beside the other shipped data so a user can add one without root rights.
    f.LanguagesFolder = f.AppDataFolder + QStringLiteral("/Languages");
    f.CatalogueFolder = f.AppDataFolder + QStringLiteral("/Catalogue");
    f.PegboardsFolder = f.AppDataFolder + QStringLiteral("/Pegboards");
    return f;
}

bool AppFolders::createTempFolder() const
{
    // mkpath also returns true when the folder already exists.
    return QDir().mkpath(TempFolder);
}

void AppFolders::createAll() const
{
    for (const QString &folder :
         {TempFolder, AppDataFolder, AppDataFolder + QStringLiteral("/Settings"), SourceFolder,
          ProjectsFolder, StandardsFolder, ColourTablesFolder, BricksFolder, DesktopFolder,
          PicturesFolder, DocumentsFolder, LanguagesFolder, CatalogueFolder, PegboardsFolder}) {
        // Empty entries, such as a standard place Qt cannot name, are skipped so that no folder is
        // made relative to the working directory; mkpath failures go unreported.
        if (!folder.isEmpty())
            QDir().mkpath(folder);
    }
}

} // namespace tegulor
