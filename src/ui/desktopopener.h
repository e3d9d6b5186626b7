#pragma once
// Opening a file with the program the desktop associates with it (the
// shell's "open"). Tests put a recorder in place of the desktop, so no
// viewer starts while they run and they can see what would have opened.
#include <QString>
#include <functional>

namespace tegulor::ui {

// Returns whether the desktop took the file.
using FileOpener = std::function<bool(const QString &file)>;

// Opens the file with the current opener (the desktop's by default).
bool OpenWithDesktop(const QString &file);

// Replaces the opener; an empty one restores the desktop's. Returns the
// previous one.
FileOpener SetFileOpener(FileOpener opener);

} // namespace tegulor::ui
