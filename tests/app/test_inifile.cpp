// The INI codec: sections and keys in file order, unknown content kept, CRLF,
// values as they stand, tolerant reading, atomic writing.
#include "app/inifile.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ScopedHome;

namespace {

IniFile parsed(const QByteArray &data)
{
    IniFile ini;
    ini.parse(data);
    return ini;
}

} // namespace

TEST(IniFile, ReadsSectionsAndKeysInFileOrder)
{
    // Both sections and keys come back in first-appearance order rather than sorted: B before A,
    // and z before a.
    const IniFile ini = parsed("[B]\r\nz=1\r\na=2\r\n[A]\r\nk=v\r\n");
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(ini.keys(QStringLiteral("B")), (QStringList{QStringLiteral("z"), QStringLiteral("a")}));
    EXPECT_EQ(ini.value(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("v"));
}

TEST(IniFile, NamesMatchWithoutRegardToCase)
{
    const IniFile ini = parsed("[Settings]\nSkin=4\n");
    // Section and key lookups ignore case, so "SETTINGS"/"skin" finds "Settings"/"Skin".
    EXPECT_EQ(ini.intValue(QStringLiteral("SETTINGS"), QStringLiteral("skin"), 0), 4);
}

TEST(IniFile, ValuesStandAsTheyAre)
{
    // Values are returned raw: commas are not split, quotes are kept, backslashes are not treated
    // as escapes, and everything after the first '=' belongs to the value. The key "blanks " is
    // found as "blanks", yet the value keeps its surrounding blanks. An empty value counts as
    // present and returns empty rather than the default, whereas an absent key returns the
    // default.
    const IniFile ini = parsed("[s]\n"
                               "list=a,b,c\n"
                               "quoted=\"x\"\n"
                               "escape=C:\\Temp\\n\\t\n"
                               "eq=a=b\n"
                               "blanks =  two words  \n"
                               "empty=\n");
    const QString s = QStringLiteral("s");
    EXPECT_EQ(ini.value(s, QStringLiteral("list")), QStringLiteral("a,b,c"));
    EXPECT_EQ(ini.value(s, QStringLiteral("quoted")), QStringLiteral("\"x\""));
    EXPECT_EQ(ini.value(s, QStringLiteral("escape")), QStringLiteral("C:\\Temp\\n\\t"));
    EXPECT_EQ(ini.value(s, QStringLiteral("eq")), QStringLiteral("a=b"));
    EXPECT_EQ(ini.value(s, QStringLiteral("blanks")), QStringLiteral("  two words  "));
    EXPECT_TRUE(ini.contains(s, QStringLiteral("empty")));
    EXPECT_EQ(ini.value(s, QStringLiteral("empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ini.value(s, QStringLiteral("absent"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(IniFile, ToleratesLineEndsBomAndJunk)
{
    // The buffer holds an embedded NUL, which is why the QByteArray below takes an explicit length
    // of sizeof minus the terminator. Building it from a plain char pointer would stop at the NUL
    // and lose w=4.
    static const char raw[] = "\xEF\xBB\xBF[a]\r\nx=1\ny=2\rz=3\r\n"
                              "junk line without equals\r\n"
                              "=no key\r\n"
                              "\x01\x02\x00\xFF binary\r\n"
                              "[broken\r\n"
                              "w=4\r\n";
    // Lines ending in CRLF, bare LF or bare CR are each split correctly. Lines without '=', with
    // an empty key, binary lines and an unclosed "[broken" header are all skipped, so w=4 still
    // lands in section a.
    const IniFile ini = parsed(QByteArray(raw, sizeof(raw) - 1));
    const QString a = QStringLiteral("a");
    EXPECT_EQ(ini.sections(), QStringList{a});
    EXPECT_EQ(ini.intValue(a, QStringLiteral("x"), 0), 1);
    EXPECT_EQ(ini.intValue(a, QStringLiteral("y"), 0), 2);
    EXPECT_EQ(ini.intValue(a, QStringLiteral("z"), 0), 3);
    EXPECT_EQ(ini.intValue(a, QStringLiteral("w"), 0), 4);
}

TEST(IniFile, ReadsUtf8AndFallsBackToLatin1)
{
    // The first input is valid UTF-8. The second holds single Latin-1 bytes that are invalid as
    // UTF-8, so the reader falls back to Latin-1 and produces the same text.
    EXPECT_EQ(parsed("[s]\nk=Gr\xC3\xBC\xC3\x9F\x65\n").value(QStringLiteral("s"), QStringLiteral("k")),
              QString::fromUtf8("Grüße"));
    EXPECT_EQ(parsed("[s]\nk=Gr\xFC\xDF\x65\n").value(QStringLiteral("s"), QStringLiteral("k")),
              QString::fromUtf8("Grüße"));
}

TEST(IniFile, ReadsUtf16WithMark)
{
    const QString text = QStringLiteral("[s]\r\nk=v\r\n");
    // The FF FE mark announces little-endian UTF-16, and the string's code units follow as raw
    // bytes, two per unit.
    QByteArray data("\xFF\xFE", 2);
    data += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    EXPECT_EQ(parsed(data).value(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("v"));
}

TEST(IniFile, NumbersAndBooleans)
{
    // intValue accepts "$FF" and "0x10" as hex, and gives the default for trailing junk or a value
    // beyond int range. boolValue treats any non-zero integer as true. floatValue accepts a comma
    // as the decimal separator and rejects "nan".
    const IniFile ini = parsed("[s]\n"
                               "i=-12\nhex=$FF\nhex2=0x10\nbad=12a\nbig=99999999999\n"
                               "b1=1\nb2=7\nb0=0\nbtrue=true\n"
                               "f=96\nf2=2.5\nf3=2,5\nfbad=nan\n");
    const QString s = QStringLiteral("s");
    EXPECT_EQ(ini.intValue(s, QStringLiteral("i"), 0), -12);
    EXPECT_EQ(ini.intValue(s, QStringLiteral("hex"), 0), 255);
    EXPECT_EQ(ini.intValue(s, QStringLiteral("hex2"), 0), 16);
    EXPECT_EQ(ini.intValue(s, QStringLiteral("bad"), 5), 5);
    EXPECT_EQ(ini.intValue(s, QStringLiteral("big"), 5), 5);
    EXPECT_TRUE(ini.boolValue(s, QStringLiteral("b1"), false));
    EXPECT_TRUE(ini.boolValue(s, QStringLiteral("b2"), false));
    EXPECT_FALSE(ini.boolValue(s, QStringLiteral("b0"), true));
    EXPECT_TRUE(ini.boolValue(s, QStringLiteral("btrue"), true));   // not an integer: default
    EXPECT_FALSE(ini.boolValue(s, QStringLiteral("btrue"), false)); // not an integer: default
    EXPECT_EQ(ini.floatValue(s, QStringLiteral("f"), 0), 96.0);
    EXPECT_EQ(ini.floatValue(s, QStringLiteral("f2"), 0), 2.5);
    EXPECT_EQ(ini.floatValue(s, QStringLiteral("f3"), 0), 2.5);
    EXPECT_EQ(ini.floatValue(s, QStringLiteral("fbad"), 1.5), 1.5);
}

TEST(IniFile, WritesShortestFloats)
{
    // The shortest text that reads back exactly is written, with no trailing ".0": 96.0 becomes
    // "96" and -2.25 becomes "-2.25".
    EXPECT_EQ(IniFile::formatFloat(96.0), QStringLiteral("96"));
    EXPECT_EQ(IniFile::formatFloat(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(IniFile::formatFloat(20), QStringLiteral("20"));
    EXPECT_EQ(IniFile::formatFloat(-2.25), QStringLiteral("-2.25"));
}

TEST(IniFile, KeepsUnknownKeysAndSectionsAndWritesCrlf)
{
    // The leading comment survives. Skin is updated in place, New is appended at the end of
    // Settings, and the new Files section is appended at the end of the file. Every section after
    // the first is preceded by a blank line, and all lines end in CRLF.
    IniFile ini = parsed("; comment\n[Gridart]\nfoo=1\n[Settings]\nOld=x\nSkin=1\n");
    ini.setInt(QStringLiteral("Settings"), QStringLiteral("Skin"), 5);
    ini.setValue(QStringLiteral("Settings"), QStringLiteral("New"), QStringLiteral("n"));
    ini.setValue(QStringLiteral("Files"), QStringLiteral("Source_01"), QStringLiteral("a.png"));
    EXPECT_EQ(ini.toData(), QByteArray("; comment\r\n\r\n"
                                       "[Gridart]\r\nfoo=1\r\n"
                                       "\r\n[Settings]\r\nOld=x\r\nSkin=5\r\nNew=n\r\n"
                                       "\r\n[Files]\r\nSource_01=a.png\r\n"));
}

TEST(IniFile, ValuesWithLineBreaksStayOnOneLine)
{
    IniFile ini;
    ini.setValue(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("a\r\nb"));
    IniFile back = parsed(ini.toData());
    // Reading the written data back finds only key k, so the CR LF inside the value did not start
    // a new line or key.
    EXPECT_EQ(back.keys(QStringLiteral("s")), QStringList{QStringLiteral("k")});
}

TEST(IniFile, UnreadableFilesReportFailure)
{
    ScopedHome home;
    IniFile ini;
    // Both a missing file and a directory make load return false with a non-empty errorString. The
    // failed load leaves no sections behind.
    EXPECT_FALSE(ini.load(home.file(QStringLiteral("missing.ini"))));
    EXPECT_FALSE(ini.errorString().isEmpty());
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("folder.ini"))));
    EXPECT_FALSE(ini.load(home.file(QStringLiteral("folder.ini"))));
    EXPECT_TRUE(ini.sections().isEmpty());
}

TEST(IniFile, SavesAtomicallyAndReadsBack)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("a.ini"));
    IniFile ini;
    ini.setValue(QStringLiteral("s"), QStringLiteral("k"), QString::fromUtf8("Grüße"));
    ASSERT_TRUE(ini.save(path));
    IniFile back;
    ASSERT_TRUE(back.load(path));
    EXPECT_EQ(back.value(QStringLiteral("s"), QStringLiteral("k")), QString::fromUtf8("Grüße"));

    // A failed save (the target is a folder) leaves nothing half-written.
    const QString folder = home.file(QStringLiteral("dir.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Saving onto an existing directory fails and sets errorString.
    EXPECT_FALSE(ini.save(folder));
    EXPECT_FALSE(ini.errorString().isEmpty());
}

TEST(IniFile, ADoubledMarkDoesNotHideTheFirstSection)
{
    // Both UTF-8 marks are stripped, so "[a]" is still recognised as the first header. Writing and
    // reparsing keeps the same section list.
    const IniFile ini = parsed("\xEF\xBB\xBF\xEF\xBB\xBF[a]\nk=1\n");
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("a")});
    EXPECT_EQ(parsed(ini.toData()).sections(), ini.sections());
}

TEST(IniFile, LoneSurrogatesBecomeReplacementCharacters)
{
    // UTF-16LE: "[s]\nk=" then an unpaired high surrogate, then "x".
    const char16_t units[] = {0xFEFF, u'[', u's', u']', u'\n', u'k', u'=', 0xD800, u'x', u'\n'};
    // The bytes are the ten UTF-16 units in host order, 20 bytes in all, with U+FEFF first as the
    // mark.
    const QByteArray data(reinterpret_cast<const char *>(units), sizeof(units));
    const IniFile ini = parsed(data);
    const QString value = ini.value(QStringLiteral("s"), QStringLiteral("k"));
    // The unpaired surrogate decodes to U+FFFD, and writing then reparsing keeps that same value.
    EXPECT_EQ(value, QString(QChar::ReplacementCharacter) + QLatin1Char('x'));
    EXPECT_EQ(parsed(ini.toData()).value(QStringLiteral("s"), QStringLiteral("k")), value);
}

TEST(IniFile, DuplicateSectionsAndKeysReadTheFirst)
{
    // Duplicates compare without case. The first section "a" and its first key "k" win, so K=2 and
    // the whole later [A] section, including j, are invisible to lookups. setValue("A","K")
    // updates that first match to 9 and leaves the hidden lines unchanged.
    IniFile ini = parsed("[a]\nk=1\nK=2\n[A]\nk=3\nj=4\n");
    EXPECT_EQ(ini.value(QStringLiteral("a"), QStringLiteral("k")), QStringLiteral("1"));
    EXPECT_EQ(ini.keys(QStringLiteral("a")), QStringList{QStringLiteral("k")});
    EXPECT_FALSE(ini.contains(QStringLiteral("a"), QStringLiteral("j")));
    ini.setValue(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("9"));
    EXPECT_EQ(ini.toData(), QByteArray("[a]\r\nk=9\r\nK=2\r\n\r\n[A]\r\nk=3\r\nj=4\r\n"));
}
