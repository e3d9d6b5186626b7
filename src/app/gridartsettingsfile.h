#pragma once
// The settings section "Gridart": the Gridart panel's controls, read at start
// and written when the program ends. Reading and writing touch only the keys
// of this section, so the section and the rest of the settings file keep
// each other's keys.
#include "modes/gridartsettings.h"

#include <QString>

namespace tegulor {

class IniFile;

// Every key into its field: a missing or unreadable key takes its default
// (a missing "Colour%d" takes that colour's own default), values are
// clamped to the ranges of their controls.
void ReadGridartSettings(const IniFile &ini, GridartSettings &settings);
// Sets every key of the section.
void WriteGridartSettings(IniFile &ini, const GridartSettings &settings);
// Writes the section into the settings file at `path` (created when
// missing), atomically; a failure is logged as "Error E033" and leaves the
// old file whole.
bool WriteGridartSettingsFile(const QString &path, const GridartSettings &settings);

} // namespace tegulor
