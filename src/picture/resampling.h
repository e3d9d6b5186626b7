#pragma once
// Resampling to the stud grid by the user's method (`ResizeBox`):
//   0 "Smooth (linear)"          -> filter FastLinear (9)
//   1 "Sharp (nearest neighbor)" -> filter None (0)
//   2 "Balanced (bicubic)"       -> filter Bicubic (11)
//   3 "Smart (preserve edges)"   -> SmartResample
// An index outside 0..3 counts as 0.
#include <QImage>
#include <QStringList>

namespace tegulor {

class Progress;

enum class ResizeMethod { Smooth = 0, Sharp = 1, Balanced = 2, Smart = 3 };

// The `ResizeBox` index as a method (out of range: Smooth).
ResizeMethod ResizeMethodFromIndex(int resizeBox);

// The English items of `ResizeBox`, in index order (the language file
// replaces them at run time).
QStringList ResizeMethodNames();

// The hidden `FBox` list: the image library's filter names in number order,
// 0 "rfNone" .. 13 "rfProjectWB".
QStringList ResampleFilterNames();

// The picture resampled to width x height by the method; Format_ARGB32 with
// the alpha the filter gives. Steps `progress` once per target row; null
// when cancelled.
QImage ResampleByMethod(const QImage &source, int width, int height, ResizeMethod method,
                        Progress &progress);

} // namespace tegulor
