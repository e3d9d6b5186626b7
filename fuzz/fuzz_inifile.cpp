// Fuzzes the INI codec and the settings reader: any bytes parse, every value
// reads, the settings keys fill an AppState, and writing what was read gives a
// file that parses back to the same sections, keys and values.
#include "app/appstate.h"
#include "app/inifile.h"
#include "app/settingsfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tegulor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    IniFile ini;
    ini.parse(bytes);

    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section)) {
            (void)ini.intValue(section, key, 0);
            (void)ini.boolValue(section, key, false);
            (void)ini.floatValue(section, key, 0.0);
        }
    }

    AppState state;
    ReadSettingsFrom(ini, state);

    // Round trip: what we write reads back the same.
    IniFile back;
    back.parse(ini.toData());
    if (back.sections() != ini.sections())
        std::abort();
    for (const QString &section : ini.sections()) {
        const QStringList keys = ini.keys(section);
        if (back.keys(section) != keys)
            std::abort();
        for (const QString &key : keys) {
            if (back.value(section, key) != ini.value(section, key))
                std::abort();
        }
    }
    // Setting a value keeps the file parseable with that value.
    back.setValue(QStringLiteral("Settings"), QStringLiteral("Skin"), QStringLiteral("3"));
    IniFile again;
    again.parse(back.toData());
    if (again.intValue(QStringLiteral("Settings"), QStringLiteral("Skin"), -1) != 3)
        std::abort();
    return 0;
}
