// The settings file: keys, forms, defaults, order, the table
// fallback, the edge cases of the Part, and damaged files.
#include "app/appstate.h"
#include "app/currencies.h"
#include "app/inifile.h"
#include "app/recentpicturelist.h"
#include "app/settingsfile.h"
#include "core/errorlog.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ReadAll;
using tegulor::test::ScopedHome;
using tegulor::test::WriteAll;

namespace {

// Each test gets its own ScopedHome and a fresh AppState. Because home is declared before state,
// it is built first, so the AppFolders::resolve() call in SetUp runs while that ScopedHome is in
// place.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.folders = AppFolders::resolve();
        // The error log is emptied here so that the lines() checks at the end of a test see only
        // the entries made by that test.
        ErrorLog::instance().reset();
        ErrorLog::instance().setFile(QString());
    }

    QString settingsPath() const { return state.folders.settingsFile(); }
    // An ASSERT_TRUE inside a helper returns only from the helper, so the calling test goes on
    // after a failed write and then fails on its own checks.
    void writeSettings(const QByteArray &data) { ASSERT_TRUE(WriteAll(settingsPath(), data)); }
    QString touch(const QString &relative)
    {
        const QString path = home.file(relative);
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros can only be used in
        // functions that return void.
        EXPECT_TRUE(WriteAll(path, "x"));
        return path;
    }
    IniFile fileOnDisk() const
    {
        IniFile ini;
        // Expects rather than asserts for the same reason as in touch. A failed load still returns
        // the IniFile, which is then checked as it is.
        EXPECT_TRUE(ini.load(settingsPath()));
        return ini;
    }

    ScopedHome home;
    AppState state;
};

// Builds a QString from a UTF-8 literal, so that entries such as the apostrophe in the Tongan
// currency compare as text.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST_F(SettingsFile, MissingFileKeepsEveryDefault)
{
    const Options before = state.options;
    // With no file, ReadSettings reports Missing and every in-memory option stays as it was.
    // CodecSetting keeps 100 here, while an empty file sets it to 3 in the next test.
    EXPECT_EQ(ReadSettings(state), SettingsReadResult::Missing);
    EXPECT_TRUE(state.DataFile.isEmpty());
    EXPECT_TRUE(state.OldDataFile.isEmpty());
    EXPECT_TRUE(state.StoredRecentPictures.isEmpty());
    EXPECT_EQ(state.options.HorSize, before.HorSize);
    EXPECT_EQ(state.options.CodecSetting, 100);
    EXPECT_EQ(state.options.Xbox, before.Xbox);
    // With no file, the price read fails and the currency code stays EUR, the code of entry 0.
    EXPECT_FALSE(ReadPriceSettings(state));
    EXPECT_EQ(state.options.CurrencyCode, S("EUR"));
    EXPECT_TRUE(ErrorLog::instance().lines().isEmpty());
}

TEST_F(SettingsFile, EmptyFileGivesTheDocumentedDefaults)
{
    // The file exists but is empty. SkinIndex 9 and CodecSetting 100 are preset to show that an
    // empty file still replaces them with its defaults (3 and 3), while the preset SourceFolder is
    // kept.
    writeSettings("");
    state.options.SkinIndex = 9;
    state.options.CodecSetting = 100;
    state.folders.SourceFolder = S("/start/sources");
    EXPECT_EQ(ReadSettings(state), SettingsReadResult::Read);
    const Options &o = state.options;
    EXPECT_EQ(o.SkinIndex, 3);
    EXPECT_EQ(o.LanguageName, S("English"));
    EXPECT_EQ(o.CBMetric, 1);
    EXPECT_EQ(o.HorSize, 96.0);
    EXPECT_EQ(o.BaseBox, 0);
    EXPECT_EQ(o.ColLimit, 0.0);
    EXPECT_FALSE(o.CBLimit);
    EXPECT_TRUE(o.CBAutoCrop);
    EXPECT_FALSE(o.CBBoard);
    EXPECT_TRUE(o.CBAutoSize);
    EXPECT_EQ(o.ResizeBox, 0);
    EXPECT_EQ(o.FilterBar, 50);
    EXPECT_EQ(o.FilterFXBox, 17);
    EXPECT_EQ(o.CodecSetting, 3);
    EXPECT_TRUE(o.CB3D);
    EXPECT_EQ(o.DepthSpin, 5.0);
    EXPECT_EQ(o.MultSpin, 20.0);
    EXPECT_EQ(o.ShadeEdit, 4.0);
    EXPECT_TRUE(o.CBAutoSave);
    EXPECT_FALSE(o.RBMosaic);
    EXPECT_FALSE(o.RBUsePict);
    EXPECT_FALSE(o.CBBMP);
    EXPECT_FALSE(o.CBJPG);
    EXPECT_TRUE(o.CBPNG);
    EXPECT_EQ(o.CurBox, 0);
    EXPECT_EQ(o.Currency, S("100"));
    EXPECT_FALSE(o.ScreenSize);
    EXPECT_FALSE(o.CBMini1x1);
    EXPECT_TRUE(o.CBMiniLshap);
    EXPECT_TRUE(o.CBMiniOpt);
    EXPECT_FALSE(o.CBGuides);
    EXPECT_EQ(o.DatabaseVersion, S("1.6.11.24"));
    EXPECT_TRUE(o.RBTypeA);
    EXPECT_FALSE(o.RBTypeB);
    EXPECT_FALSE(o.CBUseName);
    EXPECT_FALSE(o.CBUseCode);
    EXPECT_TRUE(o.CBUseSeq);
    EXPECT_FALSE(o.CBUpdate);
    EXPECT_FALSE(o.NoticeDismissed);
    // The default edge colour is the swatch itself, the same value that replaces ExcelEdges=255
    // further down.
    EXPECT_EQ(o.Xbox, ExcelEdgesSwatch);
    EXPECT_EQ(o.BuilderMax, 1200);
    EXPECT_EQ(state.folders.SourceFolder, S("/start/sources"));
    EXPECT_TRUE(state.folders.ResultFolder.isEmpty());
    // Even with no [Directories] entries, OldDataFile reads as Emergency.xml and there are ten
    // recent-picture slots, all empty.
    EXPECT_EQ(state.OldDataFile, S("Emergency.xml"));
    EXPECT_EQ(state.StoredRecentPictures.size(), 10);
    for (const QString &p : std::as_const(state.StoredRecentPictures))
        EXPECT_TRUE(p.isEmpty());
}

TEST_F(SettingsFile, MissingTablesFallBackToTheEmergencyTable)
{
    // Neither table exists, so DataFile falls back to the emergency table. OldDataFile keeps the
    // written path, even though that file is missing too.
    writeSettings("[Directories]\r\nDataFile=/nowhere/a.xml\r\nOldDataFile=/nowhere/b.xml\r\n");
    ReadSettings(state);
    EXPECT_EQ(state.DataFile, state.folders.emergencyTableFile());
    EXPECT_EQ(state.OldDataFile, S("/nowhere/b.xml"));
}

TEST_F(SettingsFile, MissingDataFileFallsBackToOldDataFile)
{
    // touch writes a one-byte file, so the old table really exists and is taken once DataFile is
    // missing.
    const QString old = touch(QStringLiteral("tables/old.xml"));
    writeSettings("[Directories]\r\nDataFile=/nowhere/a.xml\r\nOldDataFile=" + old.toUtf8() + "\r\n");
    ReadSettings(state);
    EXPECT_EQ(state.DataFile, old);
}

TEST_F(SettingsFile, ExistingDataFileIsKept)
{
    const QString table = touch(QStringLiteral("tables/current.xml"));
    writeSettings("[Directories]\r\nDataFile=" + table.toUtf8() + "\r\nOldDataFile=/nowhere/b.xml\r\n");
    ReadSettings(state);
    EXPECT_EQ(state.DataFile, table);
}

TEST_F(SettingsFile, AFolderIsNoTable)
{
    // A directory whose name ends in .xml does not count as a table, so the fallback goes to the
    // emergency table.
    const QString folder = home.file(QStringLiteral("tables/folder.xml"));
    ASSERT_TRUE(QDir().mkpath(folder));
    writeSettings("[Directories]\r\nDataFile=" + folder.toUtf8() + "\r\n");
    ReadSettings(state);
    EXPECT_EQ(state.DataFile, state.folders.emergencyTableFile());
}

TEST_F(SettingsFile, UnityAbcStaysTextAndKeepsThePriceUnity)
{
    // A non-numeric Unity stays as the Currency text. After the price read, PriceUnity is 100 and
    // Currency=1 gives USD. When written back, Unity comes from PriceUnity (100), not from the
    // text "abc".
    writeSettings("[Settings]\r\nUnity=abc\r\nCurrency=1\r\n");
    ReadSettings(state);
    EXPECT_EQ(state.options.Currency, S("abc"));
    EXPECT_TRUE(ReadPriceSettings(state));
    EXPECT_EQ(state.options.Currency, S("abc"));
    EXPECT_EQ(state.options.PriceUnity, 100);
    EXPECT_EQ(state.options.CurrencyCode, S("USD"));
    ASSERT_TRUE(WriteSettings(state));
    EXPECT_EQ(fileOnDisk().value(S("Settings"), S("Unity")), S("100"));
}

TEST_F(SettingsFile, UnityIntegerBecomesThePriceUnity)
{
    // Currency=168 is the last entry of the 169 in the list, so the code read is ZWD.
    writeSettings("[Settings]\r\nUnity=1000\r\nCurrency=168\r\nResizeMethod=2\r\n");
    ReadSettings(state);
    state.options.ResizeBox = 0; // the language load resets the list
    // ReadPriceSettings also reads ResizeMethod, which brings ResizeBox back from the 0 set above
    // to the file's 2.
    EXPECT_TRUE(ReadPriceSettings(state));
    EXPECT_EQ(state.options.PriceUnity, 1000);
    EXPECT_EQ(state.options.CurBox, 168);
    EXPECT_EQ(state.options.CurrencyCode, S("ZWD"));
    EXPECT_EQ(state.options.ResizeBox, 2);
}

TEST_F(SettingsFile, TonganPaangaGivesTOP)
{
    // The index is looked up by code, so the test does not depend on where TOP sits in the list.
    const int top = CurrencyIndexOf(S("TOP"));
    writeSettings(QByteArray("[Settings]\r\nCurrency=") + QByteArray::number(top) + "\r\n");
    ReadSettings(state);
    ReadPriceSettings(state);
    EXPECT_EQ(CurrencyEntryAt(state.options.CurBox), S("TOP - Tongan Pa'anga"));
    EXPECT_EQ(state.options.CurrencyCode, S("TOP"));
}

TEST_F(SettingsFile, ExcelEdges255IsReplacedByTheSwatchColour)
{
    writeSettings("[Settings]\r\nExcelEdges=255\r\n");
    ReadSettings(state);
    // 255 in the file is not kept. It is replaced on read by the swatch, and a later write stores
    // the swatch in decimal.
    EXPECT_EQ(state.options.Xbox, 15062992u); // red 208, green 215, blue 229, blue high
    EXPECT_EQ(ExcelEdgesSwatch, 0xE5D7D0u);
    ASSERT_TRUE(WriteSettings(state));
    EXPECT_EQ(fileOnDisk().value(S("Settings"), S("ExcelEdges")), S("15062992"));
}

TEST_F(SettingsFile, FourRecentPicturesLeaveSource07)
{
    QByteArray files = "[Files]\r\n";
    // %02d gives the zero-padded keys Source_01 to Source_10. StoredRecentPictures index 6 is
    // therefore Source_07.
    for (int k = 1; k <= 10; ++k)
        files += QString::asprintf("Source_%02d=/old/p%d.png\r\n", k, k).toUtf8();
    writeSettings(files);
    ReadSettings(state);
    ASSERT_EQ(state.StoredRecentPictures.size(), 10);
    EXPECT_EQ(state.StoredRecentPictures.at(6), S("/old/p7.png"));

    // The four current pictures overwrite Source_01 to Source_04. Slots 05 to 10 are written back
    // from the stored list, so the old p5, p7 and p10 survive.
    state.RecentPictures = {S("/new/a.png"), S("/new/b.png"), S("/new/c.png"), S("/new/d.png")};
    ASSERT_TRUE(WriteSettings(state));
    const IniFile ini = fileOnDisk();
    EXPECT_EQ(ini.value(S("Files"), S("Source_01")), S("/new/a.png"));
    EXPECT_EQ(ini.value(S("Files"), S("Source_04")), S("/new/d.png"));
    EXPECT_EQ(ini.value(S("Files"), S("Source_05")), S("/old/p5.png"));
    EXPECT_EQ(ini.value(S("Files"), S("Source_07")), S("/old/p7.png"));
    EXPECT_EQ(ini.value(S("Files"), S("Source_10")), S("/old/p10.png"));

    // At the next start Source_07 is offered again when the picture exists.
    const QString seventh = touch(QStringLiteral("pics/seven.png"));
    // Only Source_07 is edited to point at a file that exists. Every other slot names a path that
    // was never created.
    IniFile edit = fileOnDisk();
    edit.setValue(S("Files"), S("Source_07"), seventh);
    ASSERT_TRUE(edit.save(settingsPath()));
    // A fresh AppState shares nothing with state except the folders, which are copied so that it
    // reads the same settings file.
    AppState next;
    next.folders = state.folders;
    ReadSettings(next);
    // existing() keeps only the entries whose files exist, so the ten slots reduce to the single
    // edited one.
    EXPECT_EQ(RecentPictureList::existing(next.StoredRecentPictures), QStringList{seventh});
}

TEST_F(SettingsFile, TilesHorizontal120)
{
    writeSettings("[Settings]\r\nTilesHorizontal=120\r\n");
    ReadSettings(state);
    EXPECT_EQ(state.options.HorSize, 120.0);
}

TEST_F(SettingsFile, BuilderMaxIsReadButNeverWritten)
{
    // The value read from the file is 800, different from the 1200 default.
    writeSettings("[Settings]\r\nBuilderMax=800\r\n");
    ReadSettings(state);
    EXPECT_EQ(state.options.BuilderMax, 800);
    state.options.BuilderMax = 5;
    // The in-memory 5 is not written. The key on disk keeps the 800 it already had.
    ASSERT_TRUE(WriteSettings(state));
    EXPECT_EQ(fileOnDisk().value(S("Settings"), S("BuilderMax")), S("800")); // left as it was

    QFile::remove(settingsPath());
    // With the file removed first, the write creates a file that has no BuilderMax key at all.
    ASSERT_TRUE(WriteSettings(state));
    EXPECT_FALSE(fileOnDisk().contains(S("Settings"), S("BuilderMax")));
    AppState next;
    next.folders = state.folders;
    next.options.BuilderMax = 7;
    // The preset 7 is replaced by 1200, so a missing key sets the default rather than keeping the
    // in-memory value.
    ReadSettings(next);
    EXPECT_EQ(next.options.BuilderMax, 1200);
}

TEST_F(SettingsFile, BooleansReadAnyNonZeroInteger)
{
    // -3 counts as true because it is a non-zero integer. Autocrop=0 turns off an option that
    // defaults to on.
    writeSettings("[Settings]\r\nShow3D=0\r\nSetLimit=-3\r\nScreenSize=yes\r\nAutocrop=0\r\n");
    ReadSettings(state);
    EXPECT_FALSE(state.options.CB3D);
    EXPECT_TRUE(state.options.CBLimit);
    EXPECT_FALSE(state.options.ScreenSize); // not an integer: the default
    EXPECT_FALSE(state.options.CBAutoCrop);
}

TEST_F(SettingsFile, OutOfRangeValuesAreCalmedDown)
{
    // Each value lies outside its accepted range. Some come back as a limit (1296, 8, 100), others
    // as the default seen in the empty-file test (CurBox 0, ResizeBox 0, FilterFXBox 17, CBMetric
    // 1).
    writeSettings("[Settings]\r\nTilesHorizontal=1e9\r\nSizeMultiplier=-4\r\nCurrency=999\r\n"
                  "ResizeMethod=-1\r\nFilterEffect=44\r\nFilterTransparency=400\r\nMetric=7\r\n");
    ReadSettings(state);
    EXPECT_EQ(state.options.HorSize, 1296.0);
    EXPECT_EQ(state.options.MultSpin, 8.0);
    EXPECT_EQ(state.options.CurBox, 0);
    EXPECT_EQ(state.options.ResizeBox, 0);
    EXPECT_EQ(state.options.FilterFXBox, 17);
    EXPECT_EQ(state.options.FilterBar, 100);
    EXPECT_EQ(state.options.CBMetric, 1);
}

namespace {

// Every field the settings carry, set away from its default.
void setEveryField(AppState &s, const QString &table, const QString &oldTable)
{
    Options &o = s.options;
    o.SkinIndex = 7;
    o.LanguageName = S("German");
    o.CBMetric = 0;
    o.HorSize = 123;
    o.BaseBox = 2;
    o.ColLimit = 42;
    o.CBLimit = true;
    o.CBAutoCrop = false;
    o.CBBoard = true;
    o.CBAutoSize = false;
    o.ResizeBox = 3;
    o.FilterBar = 77;
    o.FilterFXBox = 5;
    o.CodecSetting = 11;
    o.CodecName = S("ffv1");
    o.CB3D = false;
    o.DepthSpin = 7;
    o.MultSpin = 33;
    o.ShadeEdit = 9;
    o.CBAutoSave = false;
    o.RBMosaic = true;
    o.RBUsePict = true;
    o.CBBMP = true;
    o.CBJPG = true;
    o.CBPNG = false;
    // CurBox 2 is the GBP entry checked after the round trip. Currency "250" and PriceUnity 250
    // agree, so the single Unity key written can restore both.
    o.CurBox = 2;
    o.Currency = S("250");
    o.PriceUnity = 250;
    o.ScreenSize = true;
    o.CBMini1x1 = true;
    o.CBMiniLshap = false;
    o.CBMiniOpt = false;
    o.CBGuides = true;
    o.DatabaseVersion = S("2.0.1.5");
    o.RBTypeA = false;
    o.RBTypeB = true;
    o.CBUseName = true;
    o.CBUseCode = true;
    o.CBUseSeq = false;
    o.CBUpdate = true;
    o.NoticeDismissed = true;
    o.Xbox = ExcelEdgesSwatch;
    s.DataFile = table;
    s.OldDataFile = oldTable;
    s.folders.SourceFolder = S("/somewhere/Sources");
    s.folders.ResultFolder = S("/somewhere/Results");
    // The duplicate is written as it stands, as Source_01 and Source_03 in the key-order test.
    s.RecentPictures = {S("/p/one.png"), S("/p/two.jpg"), S("/p/one.png")};
}

} // namespace

TEST_F(SettingsFile, WriteThenReadGivesTheSameOptions)
{
    // Both tables are created so the reader keeps them instead of falling back to the emergency
    // table.
    const QString table = touch(QStringLiteral("tables/t.xml"));
    const QString oldTable = touch(QStringLiteral("tables/o.xml"));
    setEveryField(state, table, oldTable);
    ASSERT_TRUE(WriteSettings(state));

    AppState back;
    back.folders = AppFolders::resolve();
    ASSERT_EQ(ReadSettings(back), SettingsReadResult::Read);
    // The price read is needed before comparing, because PriceUnity and CurrencyCode are only set
    // by ReadPriceSettings.
    ASSERT_TRUE(ReadPriceSettings(back));
    const Options &a = state.options;
    const Options &b = back.options;
// The macro adds the field name to each failure message, so a mismatch names the field that did
// not survive the round trip.
#define SAME(field) EXPECT_EQ(a.field, b.field) << #field
    SAME(SkinIndex); SAME(LanguageName); SAME(CBMetric); SAME(HorSize); SAME(BaseBox);
    SAME(ColLimit); SAME(CBLimit); SAME(CBAutoCrop); SAME(CBBoard); SAME(CBAutoSize);
    SAME(ResizeBox); SAME(FilterBar); SAME(FilterFXBox); SAME(CodecSetting); SAME(CodecName); SAME(CB3D);
    SAME(DepthSpin); SAME(MultSpin); SAME(ShadeEdit); SAME(CBAutoSave); SAME(RBMosaic);
    SAME(RBUsePict); SAME(CBBMP); SAME(CBJPG); SAME(CBPNG); SAME(CurBox); SAME(Currency);
    SAME(PriceUnity); SAME(ScreenSize); SAME(CBMini1x1); SAME(CBMiniLshap); SAME(CBMiniOpt);
    SAME(CBGuides); SAME(DatabaseVersion); SAME(RBTypeA); SAME(RBTypeB); SAME(CBUseName);
    SAME(CBUseCode); SAME(CBUseSeq); SAME(CBUpdate); SAME(NoticeDismissed); SAME(Xbox);
#undef SAME
    EXPECT_EQ(b.CurrencyCode, S("GBP"));
    EXPECT_EQ(back.DataFile, table);
    EXPECT_EQ(back.OldDataFile, oldTable);
    EXPECT_EQ(back.folders.SourceFolder, state.folders.SourceFolder);
    EXPECT_EQ(back.folders.ResultFolder, state.folders.ResultFolder);
    // The stored list always has ten slots, so only the first three are compared with the three
    // written.
    EXPECT_EQ(back.StoredRecentPictures.mid(0, 3), state.RecentPictures);
}

TEST_F(SettingsFile, WrittenFileHasTheExactKeyOrder)
{
    setEveryField(state, S("/t/table.xml"), S("/t/old.xml"));
    ASSERT_TRUE(WriteSettings(state));
    // Exact bytes: CRLF line ends, a blank line between sections, booleans as 0 or 1, whole-number
    // doubles without decimals, and no BuilderMax key. Key names differ from field names, for
    // example NoticeDismissed is written as AdminMode and CurBox as Currency. [Update] is always
    // written, here with empty pages and Timeout=30.
    const QByteArray expected = "[Settings]\r\n"
                                "Skin=7\r\n"
                                "Language=German\r\n"
                                "TilesHorizontal=123\r\n"
                                "Metric=0\r\n"
                                "BasePlate=2\r\n"
                                "MaxColours=42\r\n"
                                "SetLimit=1\r\n"
                                "Autocrop=0\r\n"
                                "ApplyPlateSize=1\r\n"
                                "AutoVerSize=0\r\n"
                                "ResizeMethod=3\r\n"
                                "FilterTransparency=77\r\n"
                                "FilterEffect=5\r\n"
                                "Codec=11\r\n"
                                "CodecName=ffv1\r\n"
                                "Show3D=0\r\n"
                                "BrickDepth=7\r\n"
                                "ShadeDepth=9\r\n"
                                "SizeMultiplier=33\r\n"
                                "AutomaticSave=0\r\n"
                                "SaveAsBMP=1\r\n"
                                "SaveAsJPG=1\r\n"
                                "SaveAsPNG=0\r\n"
                                "ApplyMosaic=1\r\n"
                                "UsePictures=1\r\n"
                                "Currency=2\r\n"
                                "Unity=250\r\n"
                                "ScreenSize=1\r\n"
                                "Use1x1=1\r\n"
                                "UseLshape=0\r\n"
                                "OptimizeMini=0\r\n"
                                "ShowGuides=1\r\n"
                                "Catalogue=2.0.1.5\r\n"
                                "PDFType1=0\r\n"
                                "PDFType2=1\r\n"
                                "UseName=1\r\n"
                                "UseCode=1\r\n"
                                "UseSequence=0\r\n"
                                "UpdateAtStart=1\r\n"
                                "AdminMode=1\r\n"
                                "ExcelEdges=15062992\r\n"
                                "\r\n"
                                "[Directories]\r\n"
                                "DataFile=/t/table.xml\r\n"
                                "OldDataFile=/t/old.xml\r\n"
                                "SourceFolder=/somewhere/Sources\r\n"
                                "ResultFolder=/somewhere/Results\r\n"
                                "\r\n"
                                "[Files]\r\n"
                                "Source_01=/p/one.png\r\n"
                                "Source_02=/p/two.jpg\r\n"
                                "Source_03=/p/one.png\r\n"
                                "\r\n"
                                "[Update]\r\n"
                                "ProgramPage=\r\n"
                                "CataloguePage=\r\n"
                                "Timeout=30\r\n"
                                "CaFile=\r\n";
    EXPECT_EQ(ReadAll(settingsPath()), expected);
}

TEST_F(SettingsFile, UnknownKeysAndSectionsAreKept)
{
    // The unknown section comes first, the unknown key comes before Skin, and a comment line
    // follows. [Update] holds a user page and a time-out of 9000.
    writeSettings("[Gridart]\r\nRatio=3\r\n\r\n[Settings]\r\nMystery=42\r\nSkin=1\r\n"
                  "; a note\r\n[Other]\r\nx=y\r\n[Update]\r\nCataloguePage=https://example.org/cat.txt\r\n"
                  "Timeout=9000\r\n");
    ReadSettings(state);
    ASSERT_TRUE(WriteSettings(state));
    const IniFile ini = fileOnDisk();
    EXPECT_EQ(ini.value(S("Gridart"), S("Ratio")), S("3"));
    EXPECT_EQ(ini.value(S("Settings"), S("Mystery")), S("42"));
    EXPECT_EQ(ini.value(S("Other"), S("x")), S("y"));
    // The user's update entries stay; an out-of-range time-out is written back clamped.
    EXPECT_EQ(ini.value(S("Update"), S("CataloguePage")), S("https://example.org/cat.txt"));
    EXPECT_EQ(ini.value(S("Update"), S("Timeout")), S("3600"));
    EXPECT_EQ(ini.value(S("Update"), S("ProgramPage")), QString());
    // Order is kept on rewrite: the unknown section stays first, Mystery stays the first key of
    // [Settings], and the comment line survives byte for byte.
    EXPECT_EQ(ini.sections().first(), S("Gridart"));
    EXPECT_EQ(ini.keys(S("Settings")).first(), S("Mystery"));
    EXPECT_TRUE(ReadAll(settingsPath()).contains("; a note\r\n"));
}

TEST_F(SettingsFile, AFolderNamedBrickConfigIniGivesDefaultsWithoutACrash)
{
    // A directory at the settings path cannot be read as a file, so reading reports Unreadable.
    // The preset HorSize of 500 is still reset to the 96 default.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    state.options.HorSize = 500;
    EXPECT_EQ(ReadSettings(state), SettingsReadResult::Unreadable);
    EXPECT_EQ(state.options.HorSize, 96.0);
    EXPECT_EQ(state.DataFile, state.folders.emergencyTableFile());
    EXPECT_FALSE(ReadPriceSettings(state));
    EXPECT_FALSE(WriteSettings(state));
    // Exactly two lines are logged: E2 comes first, then the failed write adds E1, the same code
    // the failed-write test sees.
    EXPECT_EQ(ErrorLog::instance().lines(),
              (QStringList{S("Config error E2"), S("Config error E1")}));
}

TEST_F(SettingsFile, BinaryJunkGivesDefaultsWithoutACrash)
{
    // The bytes come from a fixed formula, so the same junk is written on every run.
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += static_cast<char>((i * 7919 + 13) % 256);
    writeSettings(junk);
    // Junk still counts as Read, and every value falls to its default. Nothing is logged, and both
    // the price read and the write succeed.
    EXPECT_EQ(ReadSettings(state), SettingsReadResult::Read);
    EXPECT_EQ(state.options.HorSize, 96.0);
    EXPECT_EQ(state.options.SkinIndex, 3);
    EXPECT_EQ(state.DataFile, state.folders.emergencyTableFile());
    EXPECT_TRUE(ReadPriceSettings(state));
    EXPECT_EQ(state.options.PriceUnity, 100);
    EXPECT_TRUE(WriteSettings(state));
    EXPECT_TRUE(ErrorLog::instance().lines().isEmpty());
}

TEST_F(SettingsFile, FailedWriteLogsConfigE1)
{
    // The settings folder is a plain file: nothing can be written below it
    // (this holds for root too, unlike missing permissions).
    const QString folder = QFileInfo(settingsPath()).absolutePath();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(WriteAll(folder, "not a folder"));
    EXPECT_FALSE(WriteSettings(state));
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{S("Config error E1")});
    // The plain file in the folder's place is left with its contents, so the failed write did not
    // replace it.
    EXPECT_EQ(ReadAll(folder), QByteArray("not a folder"));
}

TEST(Currencies, ListHasTheDocumentedEntries)
{
    const QStringList &entries = CurrencyEntries();
    ASSERT_EQ(entries.size(), 169);
    EXPECT_EQ(entries.at(0), S("EUR - Euro"));
    EXPECT_EQ(entries.at(1), S("USD - US Dollar"));
    EXPECT_EQ(entries.at(2), S("GBP - British Pound"));
    // Entries 0 to 16 are not in alphabetical order; TRY at 16 is followed by AED at 17.
    EXPECT_EQ(entries.at(16).left(3), S("TRY"));
    EXPECT_EQ(entries.at(17).left(3), S("AED"));
    EXPECT_EQ(entries.last(), S("ZWD - Zimbabwean Dollar"));
    EXPECT_TRUE(entries.contains(S("SPL - Seborgan Luigino")));
    EXPECT_TRUE(entries.contains(S("XBT - Bitcoin")));
    EXPECT_TRUE(entries.contains(S("XAU - Gold Ounce")));
    EXPECT_TRUE(entries.contains(S("XDR - IMF Special Drawing Rights")));
    EXPECT_TRUE(entries.contains(S("TOP - Tongan Pa'anga")));
    QStringList codes;
    for (int i = 0; i < entries.size(); ++i) {
        const QString &e = entries.at(i);
        // Each entry is a three-letter code, then " - ", then a name. The length check ensures the
        // name is not empty.
        EXPECT_EQ(e.mid(3, 3), S(" - ")) << e.toStdString();
        EXPECT_GT(e.size(), 6) << e.toStdString();
        codes << CurrencyCodeAt(i);
    }
    // From entry 17 on the codes are in alphabetical order; none repeats.
    for (int i = 18; i < codes.size(); ++i)
        EXPECT_LT(codes.at(i - 1), codes.at(i));
    // After duplicates are removed the count is still 169, so no code appears twice, including in
    // the unsorted head.
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), 169);
    // An index outside 0 to 168 on either side gives an empty code.
    EXPECT_EQ(CurrencyCodeAt(-1), QString());
    EXPECT_EQ(CurrencyCodeAt(169), QString());
}
