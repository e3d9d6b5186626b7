#pragma once
// The data shipped beside the program (data/ in the source tree): colour
// tables, palettes, languages, catalogue data, pegboards, pictures. At start
// every shipped file that is missing from the user's folders is copied there;
// files the user already has are never overwritten.
#include "core/appfolders.h"

namespace tegulor {

// Where the shipped data lives: $TEGULOR_DATA_DIR, else <exe>/../share/tegulor,
// else the source tree's data/ folder.
QString ShippedDataFolder();

// Path of one shipped file (relative to the shipped data folder).
QString ShippedFile(const QString &relativePath);

// Creates the folders and copies missing shipped files into them.
// Returns the number of files copied.
int InstallShippedData(const AppFolders &folders);

} // namespace tegulor
