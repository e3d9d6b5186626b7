#pragma once
// The working folders of the program, fixed once at start. Desktop-platform
// places map to XDG places; TEGULOR_HOME, when set, roots every one of them
// under a single directory (tests and CI use it so nothing touches a real
// home). Folders are held without a trailing slash, except ProgramFolder.
#include <QString>

namespace tegulor {

struct AppFolders {
    QString ProgramFolder;      // folder of the executable, with trailing '/'
    QString TempFolder;         // $TEMP, $TMPDIR or /tmp
    QString AppDataFolder;      // shared application data + /Orvaldi/Tegulor
    QString SourceFolder;       // shared documents + /Orvaldi/Tegulor/Sources
    QString ProjectsFolder;     // .../Projects
    QString StandardsFolder;    // .../Standards (paint palettes)
    QString ColourTablesFolder; // .../ColourTables
    QString BricksFolder;       // .../ColourTables/Bricks
    QString DesktopFolder;      // the user's desktop (log file)
    QString PicturesFolder;     // the user's Pictures folder
    QString DocumentsFolder;    // the user's Documents folder
    QString LanguagesFolder;    // language files (.lan)
    QString CatalogueFolder;    // AppDataFolder + /Catalogue
    QString PegboardsFolder;    // AppDataFolder + /Pegboards
    QString ResultFolder;       // from the settings; PicturesFolder after a picture load

    // Resolves every folder from the environment (TEGULOR_HOME first).
    static AppFolders resolve();

    QString settingsFile() const { return AppDataFolder + QStringLiteral("/Settings/BrickConfig.ini"); }
    QString logFile() const { return DesktopFolder + QStringLiteral("/Tegulor.log"); }
    QString emergencyTableFile() const { return TempFolder + QStringLiteral("/EmergencySet.xml"); }

    // Creates TempFolder; returns false when that failed.
    bool createTempFolder() const;
    // Creates every other folder that is missing (the installer's job, done by
    // the program at first start).
    void createAll() const;
};

} // namespace tegulor
