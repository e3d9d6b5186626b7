#pragma once
// Installing new BrickLink data into the catalogue folder from a folder or a
// ZIP archive (a download of new data, or files the user has). Only the four
// known file names are taken ("Bricklink_Catalogue.xml",
// "Bricklink_Colours.xml", "Bricklink_Parts.xml", "Bricklink_Prices.xml",
// matched without regard to case); in an archive only entries at its top
// level are looked at, never a path inside it, so an archive cannot write
// anywhere else. Every file is checked to parse as its kind before anything
// is replaced: when one is damaged, too large or unreadable, nothing is
// installed. Each file then replaces the installed one atomically; a failed
// write is logged ("Error E009" colours, "Error E010" parts, "Error E011"
// prices) and leaves the old file whole. The caller reloads the data after
// a successful install (LoadBrickLinkCatalogue).
#include <QString>
#include <QStringList>

namespace tegulor {

struct CatalogueInstallResult {
    bool ok = false;
    QStringList installed; // file names written, in the order above
    QStringList ignored;   // other entries of the source (not installed)
    QString error;         // why nothing (or not everything) was installed
};

// Installs from `source` (a folder, or a file read as a ZIP archive) into
// `catalogueFolder` (created when missing). Succeeds when at least one of the
// four files was found and every file found was installed.
CatalogueInstallResult InstallCatalogue(const QString &source, const QString &catalogueFolder);

} // namespace tegulor
