#pragma once
// Language files: `LanguagesFolder` + "/" + `LanguageName` +
// ".lan", an INI file with the sections "interface" (keys "1".."600") and
// "hint" (keys "1".."250"), read into InterfaceTexts.
#include "core/interfacetexts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace tegulor {

// The 41 caption entries of check boxes and radio buttons that get one blank
// put in front after reading.
inline constexpr std::array<int, 41> BlankPrefixedEntries = {
    4,   11,  12,  13,  14,  15,  16,  17,  19,  26,  27,  28,  30,  31,
    33,  34,  35,  36,  37,  38,  39,  46,  54,  97,  98,  178, 184, 192,
    208, 267, 268, 269, 316, 335, 350, 358, 359, 360, 361, 362, 384};

// The most languages the Language menu lists.
inline constexpr int MaxLanguages = 25;

// Path of the language file of name in folder.
QString LanguageFilePath(const QString &folder, const QString &name);

// Reads a language file into texts, replacing them as a whole: entries
// 130..154 copied to dialogTexts, the 41 entries above prefixed with a blank.
// A missing or unreadable file gives empty tables and returns false; missing
// keys give empty texts (the blank is put only before a text the file gives).
bool LoadLanguage(InterfaceTexts &texts, const QString &path);
// The same from the bytes of a language file (tests, fuzzing).
void LoadLanguageFromData(InterfaceTexts &texts, const QByteArray &data);

// The languages of a folder, as the Language menu lists them.
struct LanguageList {
    QStringList names; // file names without ".lan", at most MaxLanguages
    QStringList files; // the full paths, same order
    int current = 1;   // 1-based number of the current language; 1 when not found
};

// Lists the "*.lan" files of folder (hidden ones too, in name order, the
// a stable order on every file system), at most
// MaxLanguages; current is the number of the one named currentName.
LanguageList ListLanguages(const QString &folder, const QString &currentName);

// Caption of entry k (from 1) of the Language menu: "%2d.  %s".
QString LanguageMenuCaption(int k, const QString &name);

} // namespace tegulor
