#pragma once
// The painting as a BMP file, written atomically: a failed write leaves an
// older file of the same name whole.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace tegulor {

// The BMP file bytes of the image; empty when it cannot be encoded.
QByteArray GridartBitmapBytes(const QImage &image);
bool SaveGridartBitmap(const QString &path, const QImage &image, QString *error = nullptr);

} // namespace tegulor
