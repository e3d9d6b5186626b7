#pragma once
// The last step of a BrickLink database update, after the archive was
// downloaded and checked against its size and SHA-256: the archive is
// unpacked and installed into the catalogue folder (all or nothing), and only
// then does the program take the new version and re-read the data. The
// archive is deleted in every case.
#include <QString>

namespace tegulor {

struct AppFolders;
struct AppState;

// Unpacks the archive (checked as ExtractCatalogueArchive does) into a
// private folder under `tempFolder` and installs the four files into
// `catalogueFolder`. False with the reason when the archive is refused or the
// folder cannot be written; the catalogue folder is then unchanged.
bool InstallCatalogueArchive(const QString &zipPath, const QString &tempFolder, const QString &catalogueFolder,
                             QString *reason);

bool ApplyCatalogueUpdate(AppState &state, const QString &archive, const QString &version, QString *reason);

// Writes "Catalogue" of the settings file (for tegulor-cli, which does not
// write the whole file at exit); false when the file cannot be read or
// written.
bool StoreDatabaseVersion(const AppFolders &folders, const QString &version);

} // namespace tegulor
