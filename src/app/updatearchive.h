#pragma once
// The downloaded BrickLink database archive (zip). Its entries are taken by
// plain file name only: an entry with a folder, "..", an absolute path or a
// backslash, a symbolic link, an encrypted entry, two entries of the same name
// (without regard to case) or a damaged archive refuses the whole archive.
// Of the plain names only the four BrickLink data files are taken, all four
// are required, and each must unpack to at most MaxArchiveEntryBytes; other
// plain names are left in the archive.
#include <QString>
#include <QStringList>

namespace tegulor {

inline constexpr qint64 MaxArchiveEntryBytes = qint64(64) * 1024 * 1024;

// The four names taken from an archive: catalogue, colours, parts, prices.
QStringList CatalogueArchiveNames();

// Unpacks the four data files of `zipPath` into the existing, empty folder
// `targetFolder`. Returns false with a short English `reason` when the archive
// is refused; files written before the refusal are removed again. `skipped`,
// when given, receives the plain names that were left in the archive.
bool ExtractCatalogueArchive(const QString &zipPath, const QString &targetFolder, QString *reason,
                             QStringList *skipped = nullptr);

} // namespace tegulor
