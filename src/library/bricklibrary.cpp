/*
 * Maintains the in-memory colour/brick table: the colour, shape and entry arrays, plus the side
 * tables derived from them. resize sizes all three arrays together and wipes the picture files and
 * the size lookup, so buildShapeBySize and buildEntryTexts must run again after it. Picture file
 * names live in a hash keyed by colour and brick size. permuteColours reorders the colours, the
 * entries and that hash in one step, so all three stay indexed alike.
 */
#include "library/bricklibrary.h"

#include <algorithm>

namespace tegulor {

void LibraryColour::setRgb(int r, int g, int b)
{
    // The substitution happens before Colour32 is built, so both forms of the colour read 1, 1, 1.
    if (r == 0 && g == 0 && b == 0)
        r = g = b = 1;
    Red = static_cast<std::uint16_t>(r);
    Green = static_cast<std::uint16_t>(g);
    Blue = static_cast<std::uint16_t>(b);
    Colour32 = qRgba(r, g, b, 255);
}

void BrickLibrary::clear()
{
    *this = BrickLibrary();
}

void BrickLibrary::resize(int shapeCount, int colourCount)
{
    // Negative counts become 0, and the entry count is multiplied in size_t, so large counts don't
    // wrap in int.
    ShapeCount = std::max(0, shapeCount);
    ColourCount = std::max(0, colourCount);
    colours.assign(static_cast<size_t>(ColourCount), LibraryColour());
    shapes.assign(static_cast<size_t>(ShapeCount), BrickShape());
    entries.assign(static_cast<size_t>(ShapeCount) * static_cast<size_t>(ColourCount), BrickColourEntry());
    m_pictureFiles.clear();
    for (auto &row : ShapeBySize)
        row.fill(0);
}

QString BrickLibrary::pictureFile(int colour, int width, int height) const
{
    // Sides are limited to 0..63 because pictureKey keeps only six bits of each side. A side of 64
    // would mask to 0 and collide with size 0.
    if (width < 0 || height < 0 || width >= MaxSide || height >= MaxSide)
        return {};
    return m_pictureFiles.value(pictureKey(colour, width, height));
}

void BrickLibrary::setPictureFile(int colour, int width, int height, const QString &file)
{
    if (colour < 0 || width < 0 || height < 0 || width >= MaxSide || height >= MaxSide)
        return;
    // An empty file name removes the key, so the hash only ever holds named pictures.
    if (file.isEmpty())
        m_pictureFiles.remove(pictureKey(colour, width, height));
    else
        m_pictureFiles.insert(pictureKey(colour, width, height), file);
}

void BrickLibrary::buildEntryTexts()
{
    for (auto &e : entries) {
        // Only Available == 1 counts as offered; any other value clears both texts.
        if (e.Available == 1) {
            e.CostText = QString::number(e.Cost);
            e.AmountText = QString::number(e.Amount);
        } else {
            e.CostText.clear();
            e.AmountText.clear();
        }
    }
}

void BrickLibrary::buildShapeBySize()
{
    for (auto &row : ShapeBySize)
        row.fill(0);
    for (int s = 0; s < ShapeCount; ++s) {
        // Keying by shorter side, then longer side, puts 2 x 4 and 4 x 2 in the same cell [2][4].
        // A later shape of the same size overwrites an earlier one.
        const int a = std::min(shapes[s].Width, shapes[s].Height);
        const int b = std::max(shapes[s].Width, shapes[s].Height);
        if (a >= 0 && b < ShapeBySizeSpan)
            ShapeBySize[a][b] = s;
    }
}

int BrickLibrary::shapeFor(int a, int b) const
{
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    // Sizes outside the table return 0, the same value an unfilled cell holds.
    if (lo < 0 || hi >= ShapeBySizeSpan)
        return 0;
    return ShapeBySize[lo][hi];
}

bool BrickLibrary::permuteColours(const std::vector<int> &order)
{
    if (order.size() != static_cast<size_t>(ColourCount))
        return false;
    std::vector<int> newIndex(order.size(), -1);
    // The whole check runs before any table is touched, so a duplicate or out-of-range index
    // leaves the library unchanged. newIndex inverts order: order {2, 0, 1} gives newIndex {1, 2,
    // 0}.
    for (size_t k = 0; k < order.size(); ++k) {
        const int old = order[k];
        if (old < 0 || old >= ColourCount || newIndex[static_cast<size_t>(old)] != -1)
            return false;
        newIndex[static_cast<size_t>(old)] = static_cast<int>(k);
    }

    std::vector<LibraryColour> newColours(colours.size());
    for (size_t k = 0; k < order.size(); ++k)
        newColours[k] = std::move(colours[static_cast<size_t>(order[k])]);
    colours = std::move(newColours);

    std::vector<BrickColourEntry> newEntries(entries.size());
    // Within each shape's block of entries, new slot k takes the entry of old colour order[k].
    for (int s = 0; s < ShapeCount; ++s)
        for (int k = 0; k < ColourCount; ++k)
            newEntries[index(s, k)] = std::move(entries[index(s, order[static_cast<size_t>(k)])]);
    entries = std::move(newEntries);

    QHash<quint32, QString> newPictures;
    for (auto it = m_pictureFiles.cbegin(); it != m_pictureFiles.cend(); ++it) {
        // The key holds the colour from bit 12 up and the width and height in the low 12 bits;
        // colour 2 at 4 x 3 is 8451. Only the colour part is rewritten, through newIndex.
        const int old = static_cast<int>(it.key() >> 12);
        if (old >= ColourCount)
            continue; // a picture of a colour the table no longer has
        const quint32 sizeBits = it.key() & 0xFFF;
        newPictures.insert((static_cast<quint32>(newIndex[static_cast<size_t>(old)]) << 12) | sizeBits,
                           it.value());
    }
    m_pictureFiles = std::move(newPictures);
    return true;
}

LibraryKind BrickLibrary::kind() const
{
    // Ministeck is tested first, and any name other than Lego gives Unknown. Beads outrank Duplo,
    // and Duplo needs both IsDuplo and IsTwoPlus; anything else is Lego. Pegboard is never
    // returned here.
    if (KindName == QLatin1String("Ministeck"))
        return LibraryKind::Ministeck;
    if (KindName != QLatin1String("Lego"))
        return LibraryKind::Unknown;
    if (IsBeads)
        return LibraryKind::Beads;
    if (IsDuplo && IsTwoPlus)
        return LibraryKind::Duplo;
    return LibraryKind::Lego;
}

} // namespace tegulor
