/*
 * Reads and writes the grid-art settings in the Gridart section of an INI file.
 * ReadGridartSettings fills each field from its key, uses a default when the key is missing, and
 * clamps numbers to their ranges. WriteGridartSettings writes the same keys back.
 * WriteGridartSettingsFile loads an existing file first so its other sections survive, then saves
 * it, logging E033 on any failure.
 */
#include "app/gridartsettingsfile.h"

#include "app/inifile.h"
#include "core/errorlog.h"
#include "core/rounding.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace tegulor {

namespace {

const QString kGridart = QStringLiteral("Gridart");
// Listed in the order of the Quotas array; index q of this list and of Quotas must name the same
// quota.
const char *const kQuotaKeys[5] = {"Reds", "Blues", "Yellow", "Whites", "Black"};

QString colourKey(int n)
{
    return QString::asprintf("Colour%d", n);
}

int ranged(const IniFile &ini, const char *key, int defaultValue, GridartRange range)
{
    // A missing key yields the default, which is then clamped like any stored value.
    return range.clamp(ini.intValue(kGridart, QString::fromLatin1(key), defaultValue));
}

} // namespace

void ReadGridartSettings(const IniFile &ini, GridartSettings &s)
{
    // Any Type but 2, a missing key included, becomes 1.
    s.Type = ini.intValue(kGridart, QStringLiteral("Type"), 1) == 2 ? 2 : 1;
    s.GridSize = ranged(ini, "GridSize", 20, GridartSettings::GridSizeRange);
    s.MinBar = ranged(ini, "MinimumSize", 10, GridartSettings::MinBarRange);
    s.WidthBar = ranged(ini, "PenWidth", 4, GridartSettings::WidthBarRange);
    s.IterBar = ranged(ini, "Iterations", 5, GridartSettings::IterBarRange);
    s.RatioBar = ranged(ini, "RatioSize", 30, GridartSettings::RatioBarRange);
    s.MaxCellBar = ranged(ini, "CellSize", 40, GridartSettings::MaxCellBarRange);
    // Quotas are written as decimal numbers ("10" or "12.5") and used whole.
    const int quotaDefaults[5] = {10, 10, 10, 60, 10};
    for (int q = 0; q < 5; ++q) {
        // Read as a decimal number, rounded and then clamped; for example, 59.6 becomes 60.
        const double v = ini.floatValue(kGridart, QString::fromLatin1(kQuotaKeys[q]), quotaDefaults[q]);
        s.Quotas[static_cast<size_t>(q)] = GridartSettings::QuotaRange.clamp(Round(v));
    }
    s.CBMerge = ini.boolValue(kGridart, QStringLiteral("Automerge"), false);
    s.CBEdge = ini.boolValue(kGridart, QStringLiteral("ShowEdge"), true);
    for (int n = 1; n <= GridartColours::Count; ++n) {
        // A missing key or text that FromHex cannot parse falls back to that slot's default. Slots
        // are numbered 1 to Count.
        const std::optional<QRgb> rgb = GridartColours::FromHex(ini.value(kGridart, colourKey(n)));
        s.Colours.setColour(n, rgb ? *rgb : GridartColours::Default(n));
    }
}

void WriteGridartSettings(IniFile &ini, const GridartSettings &s)
{
    ini.setInt(kGridart, QStringLiteral("Type"), s.Type);
    ini.setInt(kGridart, QStringLiteral("GridSize"), s.GridSize);
    ini.setInt(kGridart, QStringLiteral("MinimumSize"), s.MinBar);
    ini.setInt(kGridart, QStringLiteral("PenWidth"), s.WidthBar);
    ini.setInt(kGridart, QStringLiteral("Iterations"), s.IterBar);
    ini.setInt(kGridart, QStringLiteral("RatioSize"), s.RatioBar);
    ini.setInt(kGridart, QStringLiteral("CellSize"), s.MaxCellBar);
    for (int q = 0; q < 5; ++q)
        ini.setFloat(kGridart, QString::fromLatin1(kQuotaKeys[q]), s.Quotas[static_cast<size_t>(q)]);
    ini.setBool(kGridart, QStringLiteral("Automerge"), s.CBMerge);
    ini.setBool(kGridart, QStringLiteral("ShowEdge"), s.CBEdge);
    for (int n = 1; n <= GridartColours::Count; ++n)
        ini.setValue(kGridart, colourKey(n), GridartColours::ToHex(s.Colours.colour(n)));
}

bool WriteGridartSettingsFile(const QString &path, const GridartSettings &settings)
{
    try {
        IniFile ini;
        // A file that exists but cannot be read is not written over: its
        // other sections would be lost.
        if (QFileInfo::exists(path) && !ini.load(path)) {
            WriteLog(LogCode::E033);
            return false;
        }
        WriteGridartSettings(ini, settings);
        // Creates any missing parent folders so that saving into a new settings folder can
        // succeed.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!ini.save(path)) {
            WriteLog(LogCode::E033);
            return false;
        }
        return true;
    } catch (const std::exception &) {
        WriteLog(LogCode::E033);
        return false;
    }
}

} // namespace tegulor
