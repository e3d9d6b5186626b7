#pragma once
// Writes files that hold user data so that a failed write leaves the old file
// whole (QSaveFile commits by rename).
#include <QByteArray>
#include <QString>

namespace tegulor {

// Returns false (with a reason in *error when given) and leaves any old file
// untouched when the data could not be written completely.
bool WriteFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

} // namespace tegulor
