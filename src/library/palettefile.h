#pragma once
// Paint standards and bead ranges as ".dat" palette files in the standards
// folder: two header lines that are not read, then one colour per line with
// comma-separated fields: field 0 (not read), the code, red, green and blue as
// whole numbers 0..255, and the name (the rest of the line up to a sixth
// comma; later fields are not read). Lines end in CR LF or LF; blank lines
// are skipped.
//
// Contract: ReadPaletteFile reads the whole file or nothing. A colour line
// with fewer than six fields, or a red, green or blue that is not a whole
// number 0..255, refuses the palette with a message naming the file and the
// line number (counted from 1, header lines included); the caller's palette
// then stays as it was. A file larger than MaxPaletteFileBytes is refused
// before it is read.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tegulor {

// One colour of a paint standard's palette, in palette file order.
struct StandardColour {
    QString Code;
    QString Name;
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};

using StandardPalette = std::vector<StandardColour>;

inline constexpr qint64 MaxPaletteFileBytes = 4 * 1024 * 1024;

struct PaletteReadResult {
    bool ok = false;
    QString error; // "<file>, line <n>: <reason>" when not ok
    StandardPalette colours;
};

PaletteReadResult ReadPaletteFile(const QString &path);
PaletteReadResult ReadPaletteText(const QByteArray &contents, const QString &fileName);

// The palette names of a standards folder (file names without ".dat"),
// sorted by name without regard to case.
QStringList ListPalettes(const QString &standardsFolder);
// standardsFolder + "/" + name + ".dat".
QString PaletteFilePath(const QString &standardsFolder, const QString &name);

// The line of the palette list: code, " - R", red, " G", green, " B", blue.
QString StandardListLine(const StandardColour &colour);
// The library colour name: "code - name", or the name alone when code and
// name are the same.
QString PaletteColourName(const StandardColour &colour);

// The bead brands of a bead colour set, in the order their files are joined.
inline const QStringList &BeadBrands()
{
    static const QStringList brands{QStringLiteral("Artkal"), QStringLiteral("Hama"),
                                    QStringLiteral("Perler"), QStringLiteral("Nabbi")};
    return brands;
}

struct BeadSetResult {
    bool ok = false;
    QString error;       // the first damaged brand file's message
    QStringList used;    // brands whose files were read
    QStringList missing; // ticked brands without a file (skipped)
    StandardPalette colours;
};

// The ticked brands' files joined in brand order (Artkal, Hama, Perler,
// Nabbi) whatever order `brands` lists them in; missing files are skipped.
// Brand names are matched without regard to case; an unknown name gives an
// error. A damaged file refuses the whole set.
BeadSetResult LoadBeadSet(const QString &standardsFolder, const QStringList &brands);

} // namespace tegulor
