#pragma once
// The "Update" section of the settings file:
//
//   ProgramPage    address of the program's information page
//   CataloguePage  address of the BrickLink database's information page
//   Timeout        seconds without data before a transfer fails (30)
//   CaFile         a PEM file of one more trusted certificate authority
//
// Both pages are empty by default: no update server is built in, so nothing
// is sent anywhere until the user names one.
#include <QString>

namespace tegulor {

struct AppFolders;
class IniFile;

struct UpdateSettings {
    QString ProgramPage;
    QString CataloguePage;
    int Timeout = 30; // 1..3600
    QString CaFile;
};

UpdateSettings ReadUpdateSettings(const IniFile &ini);
// From the settings file; defaults when it is missing or cannot be read.
UpdateSettings ReadUpdateSettings(const AppFolders &folders);
// Writes the section, so that a fresh settings file shows the user which keys
// there are to fill in.
void WriteUpdateSettings(IniFile &ini, const UpdateSettings &settings);

} // namespace tegulor
