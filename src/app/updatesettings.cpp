/*
 * Maps the "Update" section of an IniFile to UpdateSettings and back. Text keys are trimmed on
 * reading. The AppFolders overload gives defaults when the settings file cannot be loaded.
 */
#include "app/updatesettings.h"

#include "app/inifile.h"
#include "core/appfolders.h"

#include <algorithm>

namespace tegulor {

namespace {
const QString kSection = QStringLiteral("Update");
}

UpdateSettings ReadUpdateSettings(const IniFile &ini)
{
    UpdateSettings s;
    s.ProgramPage = ini.value(kSection, QStringLiteral("ProgramPage"), QString()).trimmed();
    s.CataloguePage = ini.value(kSection, QStringLiteral("CataloguePage"), QString()).trimmed();
    // 30 is used when the key gives no value. The result is clamped: 0 becomes 1 and 99999 becomes
    // 3600.
    s.Timeout = std::clamp(ini.intValue(kSection, QStringLiteral("Timeout"), 30), 1, 3600);
    s.CaFile = ini.value(kSection, QStringLiteral("CaFile"), QString()).trimmed();
    return s;
}

UpdateSettings ReadUpdateSettings(const AppFolders &folders)
{
    IniFile ini;
    if (!ini.load(folders.settingsFile()))
        return {};
    return ReadUpdateSettings(ini);
}

void WriteUpdateSettings(IniFile &ini, const UpdateSettings &settings)
{
    ini.setValue(kSection, QStringLiteral("ProgramPage"), settings.ProgramPage);
    ini.setValue(kSection, QStringLiteral("CataloguePage"), settings.CataloguePage);
    // Written as given; only reading clamps the value.
    ini.setInt(kSection, QStringLiteral("Timeout"), settings.Timeout);
    ini.setValue(kSection, QStringLiteral("CaFile"), settings.CaFile);
}

} // namespace tegulor
