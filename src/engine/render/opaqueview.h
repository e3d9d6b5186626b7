#pragma once
// A 32-bit picture seen as opaque RGB32 without copying its pixels, so that
// writers store it as 24-bit colour. Valid while the source lives unchanged.
#include <QImage>

namespace tegulor {

inline QImage OpaqueView(const QImage &picture)
{
    if (picture.format() == QImage::Format_RGB32 || picture.isNull())
        return picture;
    if (picture.format() != QImage::Format_ARGB32)
        return picture.convertToFormat(QImage::Format_RGB32);
    return QImage(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                  QImage::Format_RGB32);
}

} // namespace tegulor
