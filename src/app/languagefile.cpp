/*
 * Loads language files into InterfaceTexts through IniFile, and lists the language files of a
 * folder for the Language menu. LoadLanguage() and LoadLanguageFromData() both end in fillTexts(),
 * which rebuilds the tables from scratch. A reload therefore never keeps texts of an earlier
 * language.
 */
#include "app/languagefile.h"

#include "app/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace tegulor {

QString LanguageFilePath(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name + QStringLiteral(".lan");
}

namespace {

// Fills texts from a parsed file (nullptr: no file), then the dialog copies
// and the blanks.
void fillTexts(InterfaceTexts &texts, const IniFile *ini)
{
    texts.clear();
    if (ini) {
        const QString interface = QStringLiteral("interface");
        const QString hint = QStringLiteral("hint");
        // Keys are the decimal numbers 1..InterfaceCount and 1..HintCount; an absent key gives an
        // empty text.
        for (int n = 1; n <= InterfaceTexts::InterfaceCount; ++n)
            texts.setInterface(n, ini->value(interface, QString::number(n)));
        for (int n = 1; n <= InterfaceTexts::HintCount; ++n)
            texts.setHint(n, ini->value(hint, QString::number(n)));
    }
    // The copies are taken before the blanks are added, so dialogTexts never carry that prefix.
    for (int i = 0; i < static_cast<int>(texts.dialogTexts.size()); ++i)
        texts.dialogTexts[static_cast<size_t>(i)] = texts.it(130 + i);
    // An entry the file does not give stays empty, so a missing file or key
    // leaves an empty caption rather than a lone blank.
    for (int n : BlankPrefixedEntries) {
        if (!texts.it(n).isEmpty())
            texts.setInterface(n, QLatin1Char(' ') + texts.it(n));
    }
}

} // namespace

bool LoadLanguage(InterfaceTexts &texts, const QString &path)
{
    IniFile ini;
    const bool loaded = ini.load(path);
    fillTexts(texts, loaded ? &ini : nullptr);
    return loaded;
}

void LoadLanguageFromData(InterfaceTexts &texts, const QByteArray &data)
{
    IniFile ini;
    ini.parse(data);
    fillTexts(texts, &ini);
}

LanguageList ListLanguages(const QString &folder, const QString &currentName)
{
    LanguageList list;
    // An empty folder name gives an empty list, and current keeps its value of 1.
    if (folder.isEmpty())
        return list;
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.lan")});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo &info : entries) {
        if (list.names.size() >= MaxLanguages)
            break;
        // completeBaseName() drops only the last suffix, so "en.gb.lan" is listed as "en.gb".
        const QString name = info.completeBaseName();
        list.names << name;
        list.files << info.filePath();
        // The match is exact and case-sensitive. current is the count after appending, which makes
        // it 1-based.
        if (name == currentName)
            list.current = static_cast<int>(list.names.size());
    }
    return list;
}

QString LanguageMenuCaption(int k, const QString &name)
{
    // Example: k = 3 gives " 3.  " before the name; numbers of two digits fill the width.
    return QString::asprintf("%2d.  ", k) + name;
}

} // namespace tegulor
