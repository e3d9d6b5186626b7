/*
 * Supplies the colour-list orderings: conversions between sort choices and their names or list
 * indices, an RGB to HSL conversion, and integer keys for the four keyed sorts. ColourSortOrder
 * turns a sort into a permutation in which element k is the old index of the colour placed at
 * position k. Alphabetical sorts name texts; the keyed sorts go through ShellSortPairs.
 */
#include "library/coloursort.h"

#include "core/rounding.h"
#include "core/shellsortpairs.h"
#include "core/textformat.h"

#include <QCollator>
#include <algorithm>
#include <numeric>

namespace tegulor {

const QStringList &ColourSortNames()
{
    // The list order matches the enum values, so an index casts directly to ColourSort.
    static const QStringList names = {QStringLiteral("Original"),   QStringLiteral("Hue"),
                                      QStringLiteral("Windows RGB"), QStringLiteral("Perceptive"),
                                      QStringLiteral("Luminance"),  QStringLiteral("Alphabetical")};
    return names;
}

std::optional<ColourSort> ColourSortFromIndex(int index)
{
    if (index < 0 || index >= ColourSortNames().size())
        return std::nullopt;
    return static_cast<ColourSort>(index);
}

std::optional<ColourSort> ColourSortFromName(const QString &name)
{
    // indexOf gives -1 for an unknown name, which ColourSortFromIndex rejects.
    return ColourSortFromIndex(static_cast<int>(ColourSortNames().indexOf(name)));
}

QString ColourSortName(ColourSort sort)
{
    // value() returns an empty string for a position outside the list.
    return ColourSortNames().value(static_cast<int>(sort));
}

Hsl RgbToHsl(int red, int green, int blue)
{
    const double r = red / 255.0;
    const double g = green / 255.0;
    const double b = blue / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    Hsl hsl;
    hsl.L = (max + min) / 2;
    // Greys, including black and white, keep H = S = 0.
    if (max == min)
        return hsl;
    const double d = max - min;
    hsl.S = hsl.L > 0.5 ? d / (2 - max - min) : d / (max + min);
    double h;
    // The +6 keeps hue non-negative when blue exceeds green in the red sector before dividing by
    // 6.
    if (max == r)
        h = (g - b) / d + (g < b ? 6 : 0);
    else if (max == g)
        h = (b - r) / d + 2;
    else
        h = (r - g) / d + 4;
    hsl.H = h / 6;
    return hsl;
}

int SortBucket(double x)
{
    // The integer division cuts toward zero: 0.47 gives 47 / 10 = 4, and -0.13 gives -13 / 10 =
    // -1.
    return Round(100 * x) / 10;
}

int ColourSortKey(ColourSort sort, int red, int green, int blue)
{
    switch (sort) {
    case ColourSort::Hue: {
        const Hsl hsl = RgbToHsl(red, green, blue);
        // Pure red (255, 0, 0) has H 0, L 0.5 and S 1, so the key is 0 * 10 + Round(4 + 4) = 8.
        return SortBucket(hsl.H) * 10 + Round(8 * hsl.L + 4 * hsl.S);
    }
    case ColourSort::WindowsRgb:
        return red * 65536 + green * 256 + blue;
    case ColourSort::Perceptive: {
        const double y = (0.299 * red + 0.587 * green + 0.114 * blue) / 255;
        const double cr = (0.5 * red - 0.418688 * green - 0.081312 * blue) / 255;
        // The negated lightness puts brighter colours first within a Cr bucket; white has Cr 0 and
        // Y 1, so its key is -10.
        return SortBucket(cr) * 10 + Round(-10 * y);
    }
    case ColourSort::Luminance: {
        const Hsl hsl = RgbToHsl(red, green, blue);
        // White has L 1 and H 0, so its key is 10 * 10 + 0 = 100.
        return SortBucket(hsl.L) * 10 + Round(7 * hsl.H);
    }
    case ColourSort::Original:
    case ColourSort::Alphabetical:
        break;
    }
    return 0;
}

std::optional<std::vector<int>> ColourSortOrder(ColourSort sort, const BrickLibrary &library)
{
    const int n = library.ColourCount;
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    switch (sort) {
    case ColourSort::Original:
        return order;
    case ColourSort::Alphabetical: {
        if (n > MaxAlphabeticalColours)
            return std::nullopt;
        QStringList texts;
        texts.reserve(n);
        for (int c = 0; c < n; ++c)
            texts << Format("%s%3.3d", {library.colours[static_cast<size_t>(c)].Name, c});
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(texts.begin(), texts.end(),
                         [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        for (int k = 0; k < n; ++k)
            order[static_cast<size_t>(k)] = texts[k].right(3).toInt();
        return order;
    }
    default:
        break;
    }
    // ShellSortPairs sorts positions 1..n.
    std::vector<int> keys(static_cast<size_t>(n) + 1, 0);
    // Slot 0 of both arrays stays unused because the sorter works on positions 1..n.
    std::vector<int> indices(static_cast<size_t>(n) + 1, 0);
    for (int c = 0; c < n; ++c) {
        const LibraryColour &colour = library.colours[static_cast<size_t>(c)];
        keys[static_cast<size_t>(c) + 1] = ColourSortKey(sort, colour.Red, colour.Green, colour.Blue);
        indices[static_cast<size_t>(c) + 1] = c;
    }
    ShellSortPairs(keys, indices, n);
    for (int k = 0; k < n; ++k)
        order[static_cast<size_t>(k)] = indices[static_cast<size_t>(k) + 1];
    return order;
}

} // namespace tegulor
