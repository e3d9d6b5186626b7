#pragma once
// The colour/brick table in memory. Colours and shapes are addressed by their
// position in the table file; every per-colour, per-shape and per-entry table
// below is indexed by those positions (entries shape first, then colour) and
// is rebuilt as a whole by every load, sort or rebuild.
//
// Contract: colours.size() == ColourCount, shapes.size() == ShapeCount,
// entries.size() == ShapeCount * ColourCount after resize(); entry texts
// agree with Available after buildEntryTexts().
#include <QHash>
#include <QRgb>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace tegulor {

// The kind of a table as the program treats it. Lego, Duplo and Beads are
// brick tables (KindName "Lego"); Pegboard tables have no reader yet; Unknown
// is a kind name the program has no use for. What each kind does in a run is
// one row of the kind table (engine/layout/kindtable.h).
enum class LibraryKind { Lego, Duplo, Ministeck, Beads, Pegboard, Unknown };

// Lego, Duplo and Beads: tables of bricks laid on studs.
inline bool IsBrickKind(LibraryKind kind)
{
    return kind == LibraryKind::Lego || kind == LibraryKind::Duplo || kind == LibraryKind::Beads;
}

struct LibraryColour {
    int Number = 0;
    QString Name;
    std::uint16_t Red = 0;
    std::uint16_t Green = 0;
    std::uint16_t Blue = 0;
    QRgb Colour32 = 0xFF000000; // the colour with alpha 255
    bool Active = false;        // the colour is part of the table as loaded
    bool Ticked = false;        // its tick in the colour list: enabled for matching

    // Sets Red/Green/Blue and Colour32; 0, 0, 0 becomes 1, 1, 1 because pure
    // black is never a table colour.
    void setRgb(int r, int g, int b);
};

struct BrickShape {
    QString Id;      // part number, "L-shape", or "%d x %d"
    int Width = 0;   // studs, 1..64
    int Height = 0;  // studs, 1..64
    bool Active = false;
};

struct BrickColourEntry {
    int Available = 0; // 1 when offered in the colour
    int Cost = 0;      // 1/Unity currency units
    int Amount = 0;
    QString CostText;   // empty exactly when not offered
    QString AmountText; // empty exactly when not offered
};

class BrickLibrary {
public:
    static constexpr int MaxSide = 64;
    static constexpr int ShapeBySizeSpan = 65;
    // Tables with more shape-colour entries than this are refused by the
    // check and the reader (a hostile file must not exhaust memory).
    static constexpr qint64 MaxEntries = qint64(4) * 1024 * 1024;

    int ColourCount = 0;
    int ShapeCount = 0;
    int Unity = 100;
    QString KindName;           // "Lego" or "Ministeck" (beads are "Lego" + IsBeads)
    bool IsBeads = false;
    bool IsDuplo = false;
    bool IsPlates = false;
    bool IsOnePlus = false;
    bool IsTwoPlus = false;
    QString PictureFolder;
    bool UsesBrickLink = false;
    QString CatalogueVersion = QStringLiteral("unknown");
    bool HasCombos = false;
    QString CorrectionName = QStringLiteral("Corrected 1x1 bricks");
    int LargestSide = 0;
    int LShapeIndex = -1;
    bool AllPicturesPresent = false;

    std::vector<LibraryColour> colours;
    std::vector<BrickShape> shapes;
    std::vector<BrickColourEntry> entries; // [shape * ColourCount + colour]
    std::array<std::array<int, ShapeBySizeSpan>, ShapeBySizeSpan> ShapeBySize{}; // [shorter][longer]

    // Empties every table (counts 0) and resets the derived values.
    void clear();
    // Sizes every table for the given counts; new entries are not offered.
    void resize(int shapeCount, int colourCount);

    BrickColourEntry &entry(int shape, int colour) { return entries[index(shape, colour)]; }
    const BrickColourEntry &entry(int shape, int colour) const { return entries[index(shape, colour)]; }

    // PictureFiles[colour][width][height]; empty when none.
    QString pictureFile(int colour, int width, int height) const;
    void setPictureFile(int colour, int width, int height, const QString &file);
    void clearPictureFiles() { m_pictureFiles.clear(); }

    // CostText/AmountText from Cost/Amount for offered entries, empty otherwise.
    void buildEntryTexts();
    // ShapeBySize from the shapes in index order (the later shape of a size wins).
    void buildShapeBySize();
    // The shape index for a brick of extents a x b in either orientation
    // (0 when no shape has that size, as the table reads).
    int shapeFor(int a, int b) const;

    // Reorders every per-colour table: colour k becomes the old colour
    // order[k] (the colours, every shape's entries and the picture files).
    // `order` must be a permutation of 0..ColourCount-1; otherwise nothing
    // changes and false is returned.
    bool permuteColours(const std::vector<int> &order);

    // The kind as the program treats it.
    LibraryKind kind() const;

private:
    size_t index(int shape, int colour) const
    {
        return static_cast<size_t>(shape) * static_cast<size_t>(ColourCount) + static_cast<size_t>(colour);
    }
    static quint32 pictureKey(int colour, int width, int height)
    {
        return (static_cast<quint32>(colour) << 12) | (static_cast<quint32>(width & 63) << 6)
               | static_cast<quint32>(height & 63);
    }
    QHash<quint32, QString> m_pictureFiles;
};

} // namespace tegulor
