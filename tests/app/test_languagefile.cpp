// Language files: reading, the 41 blanks, the dialog texts, the
// language list, and the shipped English and German files.
#include "app/languagefile.h"
#include "core/shippeddata.h"
#include "support/testhome.h"

#include <QDir>
#include <algorithm>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ReadAll;
using tegulor::test::ScopedHome;
using tegulor::test::WriteAll;

namespace {

// Every InterfaceText number the program uses: the
// caption tables of the windows, the list entries (colour modes 20..26, sort
// entries, resampling 186..189), the run-time dialog texts 130..154, the 41
// blank-prefixed entries and every message, label and sheet text of the
// other Parts.
const int kInterfaceNumbers[] = {
    1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
    28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 44, 45, 46, 47, 48, 49, 50, 54, 57, 58,
    59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82,
    84, 94, 95, 96, 97, 98, 103, 105, 106, 109, 110, 111, 112, 113, 114, 115, 116, 118, 119, 120,
    121, 123, 124, 125, 126, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141,
    142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160,
    161, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182,
    183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 197, 198, 199, 200, 201, 202, 203, 208, 209,
    211, 212, 213, 214, 216, 217, 218, 219, 220, 221, 222, 223, 224, 226, 227, 228, 229, 230, 231,
    232, 233, 234, 236, 239, 240, 244, 247, 248, 249, 251, 252, 253, 254, 255, 256, 257, 258, 259,
    260, 261, 262, 263, 264, 265, 266, 267, 268, 269, 270, 272, 273, 274, 281, 282, 283, 284, 285,
    286, 287, 288, 289, 290, 291, 292, 293, 295, 296, 297, 298, 299, 300, 301, 302, 306, 307, 308,
    309, 310, 311, 312, 313, 314, 316, 317, 318, 319, 320, 321, 322, 323, 324, 325, 326, 327, 328,
    329, 330, 333, 334, 335, 336, 337, 338, 339, 340, 341, 343, 344, 345, 346, 348, 349, 350, 352,
    353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371,
    372, 373, 374, 375, 376, 377, 378, 379, 380, 384, 385, 386, 387, 388, 389, 390, 391, 392, 394,
    395, 396, 397, 398, 399, 400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413,
    414, 415, 416, 417, 418, 419, 421, 440, 450, 451, 452, 453, 454, 455, 456, 457, 459, 460, 461,
    465, 466, 467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477, 478, 479, 480, 481, 482, 483,
    484, 485, 486, 487, 488, 489, 490, 491, 492, 493, 494, 495, 496, 497, 498, 499, 500, 501, 502,
    503, 504, 505, 506, 507, 531, 532, 533, 534, 535, 544, 545, 546, 547, 548, 549, 550, 551,
};

// Every HintText number the program uses (the hints of the windows and the
// new-table grid hints 202..205).
const int kHintNumbers[] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
    51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 65, 66, 67, 68, 70, 71, 72, 73, 76, 77, 78,
    79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101,
    102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
    121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139,
    140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158,
    159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177,
    178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196,
    197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215,
    216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 229, 230, 231, 232, 233, 234,
};

// Decodes a UTF-8 literal, so expected texts with non-ASCII letters compare correctly.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Resolves "languages/<name>.lan" through ShippedFile, giving the path of a language file
// installed with the program.
QString shippedLanguage(const char *name)
{
    return ShippedFile(QStringLiteral("languages/") + QString::fromUtf8(name) + QStringLiteral(".lan"));
}

} // namespace

TEST(LanguageFile, ReadsBothSectionsAndPrefixesThe41Entries)
{
    ScopedHome home;
    // Writes interface entries 1 to 600, each reading "Text n", and then a second key 12 that must
    // be ignored because the first one counts.
    QByteArray data = "[interface]\r\n";
    for (int n = 1; n <= 600; ++n)
        data += QByteArray::number(n) + "=Text " + QByteArray::number(n) + "\r\n";
    data += "12=Apply photo filter\r\n"; // a duplicate key: the first one counts
    // The hint section holds only 1, 250 and 251. Any hint number not listed, such as 2, must read
    // empty.
    data += "[hint]\r\n1=First hint\r\n250=Last hint\r\n251=Beyond\r\n";
    const QString path = home.file(QStringLiteral("Test.lan"));
    ASSERT_TRUE(WriteAll(path, data));

    InterfaceTexts texts;
    ASSERT_TRUE(LoadLanguage(texts, path));
    for (int n = 1; n <= 600; ++n) {
        const QString plain = QStringLiteral("Text %1").arg(n);
        // An entry gets a leading blank exactly when its number is in BlankPrefixedEntries. For
        // example, 12 reads " Text 12": the first 12 wins over the duplicate, and the blank is
        // then added.
        const bool prefixed =
            std::find(BlankPrefixedEntries.begin(), BlankPrefixedEntries.end(), n)
            != BlankPrefixedEntries.end();
        EXPECT_EQ(texts.it(n), prefixed ? QLatin1Char(' ') + plain : plain) << n;
    }
    EXPECT_EQ(BlankPrefixedEntries.size(), 41u);
    EXPECT_EQ(texts.it(12), S(" Text 12"));
    // dialogTexts holds interface entries 130 onward in order: index 0 is entry 130 and index 24
    // is entry 154.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(texts.dialogTexts[static_cast<size_t>(i)], QStringLiteral("Text %1").arg(130 + i));
    EXPECT_EQ(texts.hint(1), S("First hint"));
    EXPECT_EQ(texts.hint(250), S("Last hint"));
    EXPECT_EQ(texts.hint(2), QString());
}

TEST(LanguageFile, Entry12IsShownWithALeadingBlank)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("One.lan"));
    ASSERT_TRUE(WriteAll(path, "[interface]\r\n12=Apply photo filter\r\n"));
    InterfaceTexts texts;
    ASSERT_TRUE(LoadLanguage(texts, path));
    EXPECT_EQ(texts.it(12), S(" Apply photo filter"));
}

TEST(LanguageFile, MissingKeysAreEmpty)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("Few.lan"));
    ASSERT_TRUE(WriteAll(path, "[interface]\n1=Create mosaic\n[hint]\n3=Beads\n"));
    InterfaceTexts texts;
    // This old value must vanish after loading, because the tables are replaced as a whole rather
    // than merged.
    texts.setInterface(2, S("old"));
    ASSERT_TRUE(LoadLanguage(texts, path));
    EXPECT_EQ(texts.it(1), S("Create mosaic"));
    EXPECT_EQ(texts.it(2), QString()); // replaced as a whole
    EXPECT_EQ(texts.it(4), QString()); // a blank-prefixed entry the file lacks
    EXPECT_EQ(texts.it(600), QString());
    EXPECT_EQ(texts.hint(3), S("Beads"));
    EXPECT_EQ(texts.hint(4), QString());
    EXPECT_EQ(texts.dialogTexts[0], QString());
}

TEST(LanguageFile, MissingOrUnreadableFileGivesEmptyTables)
{
    ScopedHome home;
    InterfaceTexts texts;
    // Failed loads still clear both tables and return false.
    texts.setInterface(1, S("old"));
    texts.setHint(1, S("old"));
    EXPECT_FALSE(LoadLanguage(texts, home.file(QStringLiteral("None.lan"))));
    EXPECT_EQ(texts.it(1), QString());
    // Entry 12 is blank-prefixed, yet it stays empty here, so the blank is added only to text that
    // was actually read.
    EXPECT_EQ(texts.it(12), QString());
    EXPECT_EQ(texts.hint(1), QString());

    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("Folder.lan"))));
    EXPECT_FALSE(LoadLanguage(texts, home.file(QStringLiteral("Folder.lan"))));
    EXPECT_EQ(texts.it(1), QString());
}

TEST(LanguageFile, JunkFileReadsWithoutACrash)
{
    ScopedHome home;
    QByteArray junk;
    // Fills 5000 bytes from (i*131+7)%256. Because 131 is odd, every run of 256 steps visits each
    // byte value, so the junk includes NUL, CR, LF, '[' and '='. The valid section after it must
    // still load.
    for (int i = 0; i < 5000; ++i)
        junk += static_cast<char>((i * 131 + 7) % 256);
    junk += "\n[interface]\n1=after junk\n";
    const QString path = home.file(QStringLiteral("Junk.lan"));
    ASSERT_TRUE(WriteAll(path, junk));
    InterfaceTexts texts;
    EXPECT_TRUE(LoadLanguage(texts, path));
    EXPECT_EQ(texts.it(1), S("after junk"));
}

TEST(LanguageList, ListsAtMost25LanguagesAndFindsTheCurrentOne)
{
    ScopedHome home;
    const QString folder = home.file(QStringLiteral("Languages"));
    // Thirty .lan files, plus a .txt file and a directory named Folder.lan. Because the first name
    // listed is Lang01, the directory, which would sort before it, cannot be in the list. Only the
    // first 25 by name are kept.
    for (int i = 1; i <= 30; ++i)
        ASSERT_TRUE(WriteAll(folder + QString::asprintf("/Lang%02d.lan", i), "[interface]\n"));
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/readme.txt"), "x"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Folder.lan")));

    const LanguageList list = ListLanguages(folder, S("Lang07"));
    ASSERT_EQ(list.names.size(), 25);
    EXPECT_EQ(list.files.size(), 25);
    EXPECT_EQ(list.names.first(), S("Lang01"));
    EXPECT_EQ(list.names.last(), S("Lang25"));
    // current is 1-based: Lang07 sits at files index 6 and gives 7. An unknown name, or one cut
    // off beyond the first 25, falls back to 1.
    EXPECT_EQ(list.current, 7);
    EXPECT_EQ(list.files.at(6), folder + S("/Lang07.lan"));

    EXPECT_EQ(ListLanguages(folder, S("Klingon")).current, 1);
    EXPECT_EQ(ListLanguages(folder, S("Lang28")).current, 1); // not among the 25
}

TEST(LanguageList, HiddenFilesCountAndEmptyFoldersGiveNothing)
{
    ScopedHome home;
    const QString folder = home.file(QStringLiteral("Languages"));
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/.Hidden.lan"), "[interface]\n"));
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/English.lan"), "[interface]\n"));
    const LanguageList list = ListLanguages(folder, S("English"));
    // A dot-prefixed file is listed and sorts before English, so English is second and current is
    // 2.
    EXPECT_EQ(list.names, (QStringList{S(".Hidden"), S("English")}));
    EXPECT_EQ(list.current, 2);
    // A folder that does not exist gives an empty list, yet current is still 1.
    EXPECT_TRUE(ListLanguages(home.file(QStringLiteral("nowhere")), S("English")).names.isEmpty());
    EXPECT_EQ(ListLanguages(home.file(QStringLiteral("nowhere")), S("English")).current, 1);
}

TEST(LanguageList, MenuCaptions)
{
    // The number is right-aligned to two characters and followed by ".  " and the name, so 1 gives
    // " 1.  English" and 12 gives "12.  German". The file path joins the folder, the name and
    // ".lan".
    EXPECT_EQ(LanguageMenuCaption(1, S("English")), S(" 1.  English"));
    EXPECT_EQ(LanguageMenuCaption(12, S("German")), S("12.  German"));
    EXPECT_EQ(LanguageFilePath(S("/l"), S("English")), S("/l/English.lan"));
}

namespace {

// Every listed interface and hint number must have text that is non-empty after trimming, so a
// lone prefix blank does not pass. The raw bytes must then decode as UTF-8 without error.
void expectComplete(const char *language)
{
    const QString path = shippedLanguage(language);
    InterfaceTexts texts;
    ASSERT_TRUE(LoadLanguage(texts, path)) << path.toStdString();
    for (int n : kInterfaceNumbers) {
        EXPECT_FALSE(texts.it(n).trimmed().isEmpty()) << language << " InterfaceText " << n;
    }
    for (int n : kHintNumbers)
        EXPECT_FALSE(texts.hint(n).trimmed().isEmpty()) << language << " HintText " << n;

    // UTF-8 and CRLF throughout.
    const QByteArray bytes = ReadAll(path);
    ASSERT_FALSE(bytes.isEmpty());
    // The decoded text is discarded, since only the decoder's error flag is checked.
    QStringDecoder utf8(QStringConverter::Utf8);
    (void)utf8.decode(bytes);
    EXPECT_FALSE(utf8.hasError()) << language;
    // Every LF must follow a CR and every CR must precede an LF. The ASSERTs stop at the first bad
    // line ending instead of reporting every line.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << language << " LF without CR at " << i;
        }
        if (bytes[i] == '\r') {
            ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << language << " CR alone";
        }
    }
}

} // namespace

TEST(ShippedLanguages, EnglishHasTextForEveryNamedNumber)
{
    // Spot checks of exact English texts. Entries 12 and 26 show the added leading blank, and 186
    // to 189 are the resampling entries.
    expectComplete("English");
    InterfaceTexts en;
    ASSERT_TRUE(LoadLanguage(en, shippedLanguage("English")));
    EXPECT_EQ(en.it(1), S("Create mosaic"));
    EXPECT_EQ(en.it(12), S(" Apply photo filter"));
    EXPECT_EQ(en.it(20), S("Full colour"));
    EXPECT_EQ(en.it(26), S(" Grayscale dithered"));
    EXPECT_EQ(en.it(129), S("Est. cost"));
    EXPECT_EQ(en.it(159), S("Cancel"));
    EXPECT_EQ(en.it(186), S("Smooth (linear)"));
    EXPECT_EQ(en.it(187), S("Sharp (nearest neighbor)"));
    EXPECT_EQ(en.it(188), S("Balanced (bicubic)"));
    EXPECT_EQ(en.it(189), S("Smart (preserve edges)"));
    EXPECT_EQ(en.it(353), S("The table has no colour set"));
    EXPECT_EQ(en.it(33).mid(1), S("Mosaic size")); // the blueprint drops the blank again
}

TEST(ShippedLanguages, GermanHasTextForEveryNamedNumber)
{
    expectComplete("German");
    InterfaceTexts de;
    ASSERT_TRUE(LoadLanguage(de, shippedLanguage("German")));
    // German spot checks. Entry 174 is compared only on its first eight characters.
    EXPECT_EQ(de.it(1), S("Mosaik erstellen"));
    EXPECT_EQ(de.it(63), S("Datei"));
    EXPECT_EQ(de.it(174).left(8), S("Es wurde"));
}
