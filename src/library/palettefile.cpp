/*
 * Reads ".dat" palettes, lists a folder's palettes, formats palette colours for display and joins
 * bead brand palettes. ReadPaletteFile opens the file and checks its size, then hands the bytes to
 * ReadPaletteText, which parses them. LoadBeadSet first turns the requested brand names into
 * ticked flags, then reads each ticked brand's file through ReadPaletteFile in BeadBrands order,
 * appending the colours.
 */
#include "library/palettefile.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace tegulor {

namespace {

std::optional<int> colourValue(const QString &field)
{
    const QString text = field.trimmed();
    // Only one to three ASCII digits pass: "255" gives 255, while "256", "-1", "+5" and "0012" are
    // refused.
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    const int value = text.toInt();
    if (value > 255)
        return std::nullopt;
    return value;
}

} // namespace

PaletteReadResult ReadPaletteText(const QByteArray &contents, const QString &fileName)
{
    PaletteReadResult result;
    const QStringList lines = QString::fromUtf8(contents).split(QLatin1Char('\n'));
    // Each refusal clears the colours gathered so far and leaves ok false, so a partial palette is
    // never returned.
    auto refuse = [&](int line, const QString &reason) {
        result.colours.clear();
        result.error = QStringLiteral("%1, line %2: %3").arg(fileName).arg(line).arg(reason);
        return result;
    };
    // Index 2 skips the two header lines; a CR left by CR LF endings is removed below.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const int number = static_cast<int>(i) + 1;
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.size() < 6)
            return refuse(number, QStringLiteral("a colour line needs six fields (index, code, red, "
                                                 "green, blue, name)"));
        const std::optional<int> red = colourValue(fields[2]);
        const std::optional<int> green = colourValue(fields[3]);
        const std::optional<int> blue = colourValue(fields[4]);
        if (!red || !green || !blue)
            return refuse(number, QStringLiteral("red, green and blue must be whole numbers 0..255"));
        result.colours.push_back({fields[1].trimmed(), fields[5].trimmed(), *red, *green, *blue});
    }
    // A file with no colour lines still succeeds, with an empty palette.
    result.ok = true;
    return result;
}

PaletteReadResult ReadPaletteFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    PaletteReadResult result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1: %2").arg(name, file.errorString());
        return result;
    }
    // The size is checked after opening but before anything is read.
    if (file.size() > MaxPaletteFileBytes) {
        result.error = QStringLiteral("%1: the file is larger than a palette can be").arg(name);
        return result;
    }
    return ReadPaletteText(file.readAll(), name);
}

QStringList ListPalettes(const QString &standardsFolder)
{
    QStringList names;
    const QFileInfoList files =
        QDir(standardsFolder).entryInfoList({QStringLiteral("*.dat")}, QDir::Files | QDir::Readable);
    for (const QFileInfo &info : files)
        names << info.completeBaseName();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numeric mode sorts "Pal2" before "Pal10"; the stable sort keeps the folder order of names
    // that compare equal, such as names differing only in case.
    collator.setNumericMode(true);
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

QString PaletteFilePath(const QString &standardsFolder, const QString &name)
{
    return standardsFolder + QLatin1Char('/') + name + QStringLiteral(".dat");
}

QString StandardListLine(const StandardColour &colour)
{
    return QStringLiteral("%1 - R%2 G%3 B%4").arg(colour.Code).arg(colour.Red).arg(colour.Green).arg(colour.Blue);
}

QString PaletteColourName(const StandardColour &colour)
{
    if (colour.Code == colour.Name)
        return colour.Name;
    return colour.Code + QStringLiteral(" - ") + colour.Name;
}

BeadSetResult LoadBeadSet(const QString &standardsFolder, const QStringList &brands)
{
    BeadSetResult result;
    std::vector<bool> ticked(static_cast<size_t>(BeadBrands().size()), false);
    for (const QString &brand : brands) {
        qsizetype at = -1;
        // The search stops at the first brand that matches without regard to case; naming a brand
        // twice ticks it once.
        for (qsizetype b = 0; b < BeadBrands().size() && at < 0; ++b)
            if (BeadBrands()[b].compare(brand.trimmed(), Qt::CaseInsensitive) == 0)
                at = b;
        // An unknown name stops before any file is read, with ok false.
        if (at < 0) {
            result.error = QStringLiteral("unknown bead brand '%1' (Artkal, Hama, Perler or Nabbi)")
                               .arg(brand.trimmed());
            return result;
        }
        ticked[static_cast<size_t>(at)] = true;
    }
    for (qsizetype b = 0; b < BeadBrands().size(); ++b) {
        if (!ticked[static_cast<size_t>(b)])
            continue;
        const QString &brand = BeadBrands()[b];
        const QString path = PaletteFilePath(standardsFolder, brand);
        // A missing file is recorded and skipped, not an error.
        if (!QFileInfo::exists(path)) {
            result.missing << brand;
            continue;
        }
        PaletteReadResult read = ReadPaletteFile(path);
        if (!read.ok) {
            result.error = read.error;
            // A damaged file drops the colours of brands already read.
            result.colours.clear();
            return result;
        }
        result.used << brand;
        result.colours.insert(result.colours.end(), read.colours.begin(), read.colours.end());
    }
    // ok is also true when every ticked file was missing or no brand was given, with no colours.
    result.ok = true;
    return result;
}

} // namespace tegulor
