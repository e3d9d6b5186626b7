/*
 * Reads and writes the program's INI settings through IniFile. ReadSettings finds the file and
 * hands the parsed keys to ReadSettingsFrom, which fills the options record, the folders, the
 * stored recent pictures and the gridart settings, then picks a colour table file that exists.
 * ReadPriceSettings rereads only the resize, currency and unity keys. WriteSettings loads the
 * existing file first so keys it does not set survive, overwrites its own keys and saves. List
 * indices and ranged numbers are checked against their controls' limits as they are read, so a
 * damaged file still yields usable values.
 */
#include "app/settingsfile.h"

#include "app/appstate.h"
#include "app/currencies.h"
#include "app/gridartsettingsfile.h"
#include "app/inifile.h"
#include "app/updatesettings.h"
#include "core/errorlog.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <exception>

namespace tegulor {

namespace {

// Section names shared by every read and write below; a key read from one section and written to
// another would not round-trip.
const QString kSettings = QStringLiteral("Settings");
const QString kDirectories = QStringLiteral("Directories");
const QString kFiles = QStringLiteral("Files");

// Value ranges of the controls the keys set. A control clamps a value outside
// its range (spin edits, bars) or chooses nothing (lists); since a run reads
// the options record and never a widget, the reader does the same here so a
// damaged file cannot hand a run an impossible value. A list index outside its
// list counts as unreadable and takes the key's default.
constexpr int kResizeMethods = 4;  // resampling methods
constexpr int kFilterEffects = 44; // photo filter effects
constexpr int kBaseplateRows = 6;  // the longest baseplate list (beads)
constexpr int kMetricItems = 2;    // "Inches", "Metric"

// A value outside 0..count-1 falls back to the default instead of the nearest end: ResizeMethod 7
// with kResizeMethods 4 gives 0, not 3.
int listIndex(const IniFile &ini, const QString &key, int defaultValue, int count)
{
    const int value = ini.intValue(kSettings, key, defaultValue);
    return (value >= 0 && value < count) ? value : defaultValue;
}

// Unlike listIndex, an out-of-range number goes to the nearest end: FilterTransparency 150 becomes
// 100, -3 becomes 0. Every call passes lo <= hi, as std::clamp requires.
int clampedInt(const IniFile &ini, const QString &key, int defaultValue, int lo, int hi)
{
    return std::clamp(ini.intValue(kSettings, key, defaultValue), lo, hi);
}

// Same clamping for fractional values: TilesHorizontal 2000 becomes 1296 and 3 becomes 8.
double clampedFloat(const IniFile &ini, const QString &key, double defaultValue, double lo,
                    double hi)
{
    return std::clamp(ini.floatValue(kSettings, key, defaultValue), lo, hi);
}

// The empty check comes first; isFile is false for a folder as well as for a missing path.
bool isExistingFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Two zero-padded digits: 1 gives "Source_01", 10 gives "Source_10".
QString recentKey(int number)
{
    return QString::asprintf("Source_%2.2d", number);
}

} // namespace

void ReadSettingsFrom(const IniFile &ini, AppState &state)
{
    Options &o = state.options;

    // "Directories" first, then "Settings" in table order (the order of
    // reading changes nothing here since no key depends on another).
    state.folders.SourceFolder = ini.value(kDirectories, QStringLiteral("SourceFolder"),
                                           state.folders.SourceFolder);
    // Unlike SourceFolder, a missing ResultFolder key empties the field instead of keeping its
    // current value.
    state.folders.ResultFolder = ini.value(kDirectories, QStringLiteral("ResultFolder"), QString());
    o.SkinIndex = ini.intValue(kSettings, QStringLiteral("Skin"), 3);
    o.LanguageName = ini.value(kSettings, QStringLiteral("Language"), QStringLiteral("English"));
    o.CBMetric = listIndex(ini, QStringLiteral("Metric"), 1, kMetricItems);
    // Both table paths default to the same name; whether either file exists is checked only at the
    // end of this function.
    state.OldDataFile =
        ini.value(kDirectories, QStringLiteral("OldDataFile"), QStringLiteral("Emergency.xml"));
    state.DataFile =
        ini.value(kDirectories, QStringLiteral("DataFile"), QStringLiteral("Emergency.xml"));
    o.HorSize = clampedFloat(ini, QStringLiteral("TilesHorizontal"), 96, 8, 1296);
    o.BaseBox = listIndex(ini, QStringLiteral("BasePlate"), 0, kBaseplateRows);
    // A negative MaxColours becomes 0; there is no upper bound here.
    o.ColLimit = std::max(0, ini.intValue(kSettings, QStringLiteral("MaxColours"), 0));
    o.CBLimit = ini.boolValue(kSettings, QStringLiteral("SetLimit"), false);
    o.CBAutoCrop = ini.boolValue(kSettings, QStringLiteral("Autocrop"), true);
    o.CBBoard = ini.boolValue(kSettings, QStringLiteral("ApplyPlateSize"), false);
    o.CBAutoSize = ini.boolValue(kSettings, QStringLiteral("AutoVerSize"), true);
    o.ResizeBox = listIndex(ini, QStringLiteral("ResizeMethod"), 0, kResizeMethods);
    o.FilterBar = clampedInt(ini, QStringLiteral("FilterTransparency"), 50, 0, 100);
    o.FilterFXBox = listIndex(ini, QStringLiteral("FilterEffect"), 17, kFilterEffects);
    o.CodecSetting = ini.intValue(kSettings, QStringLiteral("Codec"), 3);
    o.CodecName = ini.value(kSettings, QStringLiteral("CodecName"), QString()).trimmed();
    o.CB3D = ini.boolValue(kSettings, QStringLiteral("Show3D"), true);
    o.DepthSpin = clampedFloat(ini, QStringLiteral("BrickDepth"), 5, 1, 10);
    o.MultSpin = clampedFloat(ini, QStringLiteral("SizeMultiplier"), 20, 8, 60);
    o.ShadeEdit = clampedFloat(ini, QStringLiteral("ShadeDepth"), 4, 2, 12);
    o.CBAutoSave = ini.boolValue(kSettings, QStringLiteral("AutomaticSave"), true);
    o.RBMosaic = ini.boolValue(kSettings, QStringLiteral("ApplyMosaic"), false);
    o.RBUsePict = ini.boolValue(kSettings, QStringLiteral("UsePictures"), false);
    o.CBBMP = ini.boolValue(kSettings, QStringLiteral("SaveAsBMP"), false);
    o.CBJPG = ini.boolValue(kSettings, QStringLiteral("SaveAsJPG"), false);
    o.CBPNG = ini.boolValue(kSettings, QStringLiteral("SaveAsPNG"), true);
    o.CurBox = listIndex(ini, QStringLiteral("Currency"), 0, CurrencyCount);
    o.Currency = ini.value(kSettings, QStringLiteral("Unity"), QStringLiteral("100"));
    o.ScreenSize = ini.boolValue(kSettings, QStringLiteral("ScreenSize"), false);
    o.CBMini1x1 = ini.boolValue(kSettings, QStringLiteral("Use1x1"), false);
    o.CBMiniLshap = ini.boolValue(kSettings, QStringLiteral("UseLshape"), true);
    o.CBMiniOpt = ini.boolValue(kSettings, QStringLiteral("OptimizeMini"), true);
    o.CBGuides = ini.boolValue(kSettings, QStringLiteral("ShowGuides"), false);
    o.DatabaseVersion =
        ini.value(kSettings, QStringLiteral("Catalogue"), QStringLiteral("1.6.11.24"));
    // The two PDF types are radio buttons of one group: checking the second
    // unchecks the first, as setting the controls in this order did.
    o.RBTypeA = ini.boolValue(kSettings, QStringLiteral("PDFType1"), true);
    o.RBTypeB = ini.boolValue(kSettings, QStringLiteral("PDFType2"), false);
    if (o.RBTypeB)
        o.RBTypeA = false;
    o.CBUseName = ini.boolValue(kSettings, QStringLiteral("UseName"), false);
    o.CBUseCode = ini.boolValue(kSettings, QStringLiteral("UseCode"), false);
    o.CBUseSeq = ini.boolValue(kSettings, QStringLiteral("UseSequence"), true);
    o.CBUpdate = ini.boolValue(kSettings, QStringLiteral("UpdateAtStart"), false);
    o.NoticeDismissed = ini.boolValue(kSettings, QStringLiteral("AdminMode"), false);
    o.Xbox = static_cast<unsigned>(ini.intValue(kSettings, QStringLiteral("ExcelEdges"), 16777215));
    o.BuilderMax = ini.intValue(kSettings, QStringLiteral("BuilderMax"), 1200);

    // The swatch always shows the light blue-grey edge colour.
    o.Xbox = ExcelEdgesSwatch;

    // The ten stored recent pictures, empty entries kept.
    state.StoredRecentPictures.clear();
    // Always exactly ten entries, empty ones included, so list position k-1 matches key Source_k.
    for (int k = 1; k <= 10; ++k)
        state.StoredRecentPictures << ini.value(kFiles, recentKey(k), QString());

    // The Gridart section is handled by its own reader into state.gridart; WriteSettings never
    // touches it.
    ReadGridartSettings(ini, state.gridart);

    // The colour table.
    if (!isExistingFile(state.DataFile))
        state.DataFile = state.OldDataFile;
    // The emergency table is taken as the last choice without checking that it exists.
    if (!isExistingFile(state.DataFile))
        state.DataFile = state.folders.emergencyTableFile();
}

// Missing returns before any field is touched, so the state keeps its start-up values and DataFile
// is not resolved.
SettingsReadResult ReadSettings(AppState &state)
{
    const QString path = state.folders.settingsFile();
    if (!QFileInfo::exists(path))
        return SettingsReadResult::Missing;
    IniFile ini;
    const bool loaded = ini.load(path);
    // An empty parse leaves no keys, so ReadSettingsFrom still runs and every field takes its
    // default; the result still reports Unreadable.
    if (!loaded)
        ini.parse(QByteArray()); // read as an empty file: every key its default
    ReadSettingsFrom(ini, state);
    return loaded ? SettingsReadResult::Read : SettingsReadResult::Unreadable;
}

// A missing file returns false without logging; only a failed load or an exception writes
// ConfigE2.
bool ReadPriceSettings(AppState &state)
{
    const QString path = state.folders.settingsFile();
    if (!QFileInfo::exists(path))
        return false;
    try {
        IniFile ini;
        if (!ini.load(path)) {
            WriteLog(LogCode::ConfigE2);
            return false;
        }
        Options &o = state.options;
        // ResizeMethod and Currency go through the same range checks as in ReadSettingsFrom, so
        // CurrencyCodeAt below only ever receives an index in 0..CurrencyCount-1.
        o.ResizeBox = listIndex(ini, QStringLiteral("ResizeMethod"), 0, kResizeMethods);
        o.CurBox = listIndex(ini, QStringLiteral("Currency"), 0, CurrencyCount);
        o.Currency = ini.value(kSettings, QStringLiteral("Unity"), QStringLiteral("100"));
        o.CurrencyCode = CurrencyCodeAt(o.CurBox);
        // The price unity divides every cost: a text that is not a positive
        // integer leaves the previous value.
        if (const auto unity = IniFile::parseInt(o.Currency); unity && *unity > 0)
            o.PriceUnity = *unity;
        return true;
    } catch (const std::exception &) {
        WriteLog(LogCode::ConfigE2);
        return false;
    }
}

bool WriteSettings(const AppState &state)
{
    // Each exit path below that returns false writes ConfigE1 first.
    const QString path = state.folders.settingsFile();
    try {
        IniFile ini;
        if (QFileInfo::exists(path) && !ini.load(path)) {
            // Writing over a file that cannot be read would lose the keys it
            // holds (and a folder of that name cannot be replaced anyway).
            WriteLog(LogCode::ConfigE1);
            return false;
        }
        // Keys are set in this fixed order; IniFile decides where each key lands in the saved
        // text.
        const Options &o = state.options;
        ini.setInt(kSettings, QStringLiteral("Skin"), o.SkinIndex);
        ini.setValue(kSettings, QStringLiteral("Language"), o.LanguageName);
        ini.setFloat(kSettings, QStringLiteral("TilesHorizontal"), o.HorSize);
        ini.setInt(kSettings, QStringLiteral("Metric"), o.CBMetric);
        ini.setInt(kSettings, QStringLiteral("BasePlate"), o.BaseBox);
        ini.setFloat(kSettings, QStringLiteral("MaxColours"), o.ColLimit);
        ini.setBool(kSettings, QStringLiteral("SetLimit"), o.CBLimit);
        ini.setBool(kSettings, QStringLiteral("Autocrop"), o.CBAutoCrop);
        ini.setBool(kSettings, QStringLiteral("ApplyPlateSize"), o.CBBoard);
        ini.setBool(kSettings, QStringLiteral("AutoVerSize"), o.CBAutoSize);
        ini.setInt(kSettings, QStringLiteral("ResizeMethod"), o.ResizeBox);
        ini.setInt(kSettings, QStringLiteral("FilterTransparency"), o.FilterBar);
        ini.setInt(kSettings, QStringLiteral("FilterEffect"), o.FilterFXBox);
        ini.setInt(kSettings, QStringLiteral("Codec"), o.CodecSetting);
        ini.setValue(kSettings, QStringLiteral("CodecName"), o.CodecName);
        ini.setBool(kSettings, QStringLiteral("Show3D"), o.CB3D);
        ini.setFloat(kSettings, QStringLiteral("BrickDepth"), o.DepthSpin);
        ini.setFloat(kSettings, QStringLiteral("ShadeDepth"), o.ShadeEdit);
        ini.setFloat(kSettings, QStringLiteral("SizeMultiplier"), o.MultSpin);
        ini.setBool(kSettings, QStringLiteral("AutomaticSave"), o.CBAutoSave);
        ini.setBool(kSettings, QStringLiteral("SaveAsBMP"), o.CBBMP);
        ini.setBool(kSettings, QStringLiteral("SaveAsJPG"), o.CBJPG);
        ini.setBool(kSettings, QStringLiteral("SaveAsPNG"), o.CBPNG);
        ini.setBool(kSettings, QStringLiteral("ApplyMosaic"), o.RBMosaic);
        ini.setBool(kSettings, QStringLiteral("UsePictures"), o.RBUsePict);
        ini.setInt(kSettings, QStringLiteral("Currency"), o.CurBox);
        // Unity is written from the integer PriceUnity rather than from the Currency text, so a
        // text that was not a positive integer is replaced by the last accepted unit on the next
        // read.
        ini.setInt(kSettings, QStringLiteral("Unity"), o.PriceUnity);

        // The table paths are written as they stand, including any fallback ReadSettingsFrom
        // chose.
        ini.setValue(kDirectories, QStringLiteral("DataFile"), state.DataFile);
        ini.setValue(kDirectories, QStringLiteral("OldDataFile"), state.OldDataFile);
        ini.setValue(kDirectories, QStringLiteral("SourceFolder"), state.folders.SourceFolder);
        ini.setValue(kDirectories, QStringLiteral("ResultFolder"), state.folders.ResultFolder);

        ini.setBool(kSettings, QStringLiteral("ScreenSize"), o.ScreenSize);
        ini.setBool(kSettings, QStringLiteral("Use1x1"), o.CBMini1x1);
        ini.setBool(kSettings, QStringLiteral("UseLshape"), o.CBMiniLshap);
        ini.setBool(kSettings, QStringLiteral("OptimizeMini"), o.CBMiniOpt);
        ini.setBool(kSettings, QStringLiteral("ShowGuides"), o.CBGuides);
        ini.setValue(kSettings, QStringLiteral("Catalogue"), o.DatabaseVersion);
        ini.setBool(kSettings, QStringLiteral("PDFType1"), o.RBTypeA);
        ini.setBool(kSettings, QStringLiteral("PDFType2"), o.RBTypeB);
        ini.setBool(kSettings, QStringLiteral("UseName"), o.CBUseName);
        ini.setBool(kSettings, QStringLiteral("UseCode"), o.CBUseCode);
        ini.setBool(kSettings, QStringLiteral("UseSequence"), o.CBUseSeq);
        ini.setBool(kSettings, QStringLiteral("UpdateAtStart"), o.CBUpdate);
        ini.setBool(kSettings, QStringLiteral("AdminMode"), o.NoticeDismissed);
        ini.setInt(kSettings, QStringLiteral("ExcelEdges"), static_cast<int>(o.Xbox));

        // Writes at most ten entries; when the list is shorter, Source_ keys beyond its length
        // keep what the loaded file held.
        const int recent = std::min<int>(10, static_cast<int>(state.RecentPictures.size()));
        for (int k = 1; k <= recent; ++k)
            ini.setValue(kFiles, recentKey(k), state.RecentPictures.at(k - 1));
        // The update section is only read by the program; writing back what was
        // read (or the defaults) keeps the user's entries and lists the keys.
        WriteUpdateSettings(ini, ReadUpdateSettings(ini));

        // Creates the folder holding the file so a first save can succeed; the mkpath result is
        // not checked, so a folder that cannot be made shows up as a failed save.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The save is atomic, so a failure here leaves the earlier file whole.
        if (!ini.save(path)) {
            WriteLog(LogCode::ConfigE1);
            return false;
        }
        return true;
    } catch (const std::exception &) {
        WriteLog(LogCode::ConfigE1);
        return false;
    }
}

} // namespace tegulor
