/*
 * Encodes a painting as BMP bytes in a memory buffer and passes them to WriteFileAtomically, so an
 * image that cannot be encoded never reaches the file.
 */
#include "modes/gridartbitmap.h"

#include "core/atomicfile.h"

#include <QBuffer>
#include <QImageWriter>

namespace tegulor {

QByteArray GridartBitmapBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    if (image.isNull() || !writer.write(image))
        return QByteArray();
    return bytes;
}

bool SaveGridartBitmap(const QString &path, const QImage &image, QString *error)
{
    const QByteArray bytes = GridartBitmapBytes(image);
    // Nothing is written when encoding fails, so any file already at path stays as it was.
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("the painting cannot be encoded as BMP");
        return false;
    }
    return WriteFileAtomically(path, bytes, error);
}

} // namespace tegulor
