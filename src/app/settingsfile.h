#pragma once
// The settings file `BrickConfig.ini` at AppFolders::settingsFile():
// sections "Settings", "Directories" and "Files" read into and written from
// the options record and the program-wide values of AppState. Keys this Part
// does not write (the "Gridart" section, "BuilderMax", unknown keys, Files
// keys beyond the current recent list) stay in the file as they are.
#include <QString>

namespace tegulor {

struct AppState;
class IniFile;

// The swatch colour `Xbox` is set to after the settings are read, whatever
// the file held: red 208, green 215, blue 229, blue in the high byte.
inline constexpr unsigned ExcelEdgesSwatch = (229u << 16) | (215u << 8) | 208u;

enum class SettingsReadResult {
    Missing,    // no file: everything keeps its start-up default, DataFile stays empty
    Read,       // the file was read
    Unreadable, // the file exists but cannot be read (a folder, no rights, too
                // large): read as an empty file, so every key takes its default
                // and the table falls back as for missing tables
};

// Reads the file once at start (while the main window is created, before the language): every key into its field,
// then the swatch colour, the ten stored recent pictures and the choice of the
// colour table (DataFile, else OldDataFile, else the emergency table).
SettingsReadResult ReadSettings(AppState &state);
// The reading steps of ReadSettings on a file already parsed (tests, fuzzing).
void ReadSettingsFrom(const IniFile &ini, AppState &state);

// Reads "ResizeMethod", "Currency" and "Unity" again at the first activation,
// sets CurrencyCode from the chosen currency entry and PriceUnity from the
// text of Currency (kept when that text is not a positive integer). A file
// that exists but cannot be read is logged as "Config error E2". Returns false
// when the file is missing or could not be read.
bool ReadPriceSettings(AppState &state);

// Writes every key in its fixed order into the existing file,
// or a new one, atomically. A failure is logged as "Config error E1" and
// leaves the old file whole; returns false then.
bool WriteSettings(const AppState &state);

} // namespace tegulor
