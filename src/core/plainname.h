#pragma once

#include <QString>

namespace tegulor {

// Whether a name the user typed can become a file name inside a chosen
// folder: not empty (after trimming), not ".", and without "/", "\" or ".."
// that would lead out of the folder.
bool IsPlainName(const QString &name);

} // namespace tegulor
