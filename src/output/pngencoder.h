#pragma once
// A PNG encoder on libpng for large opaque pictures: 24-bit colour taken
// straight from the rows of a 32-bit picture (no converted copy), one row at
// a time, with a cheap row filter and the zlib level asked for.
#include <QImage>
#include <QString>

class QIODevice;

namespace tegulor
{

// Writes `picture` as an 8-bit RGB PNG (alpha dropped) to `device` at zlib
// level 0..9. RGB32 and ARGB32 pictures are read in place; other formats are
// converted to RGB32 first. False with the reason in *error when the device or libpng fails.
bool EncodePng(const QImage &picture, QIODevice *device, int level, QString *error);

} // namespace tegulor
