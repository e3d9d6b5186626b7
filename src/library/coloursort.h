#pragma once
// The colour orders of the colour list (SortColourBox): "Original", "Hue",
// "Windows RGB", "Perceptive", "Luminance" and "Alphabetical".
//
// Keys (HSL: the standard hue, saturation and lightness in 0..1 with a full
// turn of hue = 1; Y = (0.299 R + 0.587 G + 0.114 B) / 255,
// Cb = (-0.168736 R - 0.331264 G + 0.5 B) / 255,
// Cr = (0.5 R - 0.418688 G - 0.081312 B) / 255; bucket(x) = Round(100 x)
// div 10, cutting toward zero):
//   Hue:         bucket(H) x 10 + Round(8 L + 4 S)
//   Windows RGB: R x 65536 + G x 256 + B
//   Perceptive:  bucket(Cr) x 10 + Round(-10 Y)
//   Luminance:   bucket(L) x 10 + Round(7 H)
// These four are ordered by ShellSortPairs (ascending; equal keys keep the
// order it leaves). Alphabetical sorts the texts Format("%s%3.3d", name,
// index) with the locale's case-insensitive comparison and reads the order
// back from the last three characters, so colours of the same name keep
// their index order; it supports at most 1000 colours.
//
// The whole command (reload the table from its file, permute, write and load
// the temporary "<name> (Sorted).xml", set DataFile back) needs the program's
// state and lives in app/tableloading.h (SortColours).
#include "library/bricklibrary.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace tegulor {

enum class ColourSort { Original = 0, Hue, WindowsRgb, Perceptive, Luminance, Alphabetical };

// The names as the list shows them, in item order.
const QStringList &ColourSortNames();
// The sort of a name (exact), or of a SortColourBox item index.
std::optional<ColourSort> ColourSortFromName(const QString &name);
std::optional<ColourSort> ColourSortFromIndex(int index);
QString ColourSortName(ColourSort sort);

// Alphabetical sorting supports at most this many colours.
inline constexpr int MaxAlphabeticalColours = 1000;

struct Hsl {
    double H = 0; // 0..1
    double S = 0;
    double L = 0;
};
Hsl RgbToHsl(int red, int green, int blue);

// bucket(x): Round(100 x) div 10.
int SortBucket(double x);

// The integer key of one of the four keyed sorts (0 for the others).
int ColourSortKey(ColourSort sort, int red, int green, int blue);

// The new order: element k is the index of the colour that goes to position
// k. Original gives 0..n-1. No value for Alphabetical with more than
// MaxAlphabeticalColours colours.
std::optional<std::vector<int>> ColourSortOrder(ColourSort sort, const BrickLibrary &library);

} // namespace tegulor
