/*
 * Each function converts its input to Format_ARGB32 with ToArgb32 and returns a new image built
 * from it: a fresh allocation handed to NewLargePicture, a quarter turn, a clipped copy, forced
 * opacity, or the alpha channel shown as grey.
 */
#include "picture/imaging.h"

#include "picture/largepicture.h"

namespace tegulor {

QImage ToArgb32(const QImage &image)
{
    // A null image, or one already in ARGB32, is returned as is and shares its data.
    if (image.isNull() || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage NewPicture(int width, int height, QImage::Format format)
{
    return NewLargePicture(QSize(width, height), format);
}

QImage RotateQuarterCounterClockwise(const QImage &input)
{
    const QImage image = ToArgb32(input);
    if (image.isNull())
        return {};
    const int w = image.width();
    const int h = image.height();
    QImage turned(h, w, QImage::Format_ARGB32);
    if (turned.isNull())
        return {};
    // Output row ny reads source column w - 1 - ny; for w = 3, h = 2, row 0 takes column 2 of
    // source rows 0 and 1.
    for (int ny = 0; ny < w; ++ny) {
        auto *out = reinterpret_cast<QRgb *>(turned.scanLine(ny));
        const int sx = w - 1 - ny;
        for (int nx = 0; nx < h; ++nx)
            out[nx] = reinterpret_cast<const QRgb *>(image.constScanLine(nx))[sx];
    }
    return turned;
}

QImage CropPicture(const QImage &input, int x1, int y1, int x2, int y2)
{
    const QImage image = ToArgb32(input);
    // QRect corners are inclusive, hence x2 - 1 and y2 - 1; x2 <= x1 gives an empty rectangle and
    // a null result.
    const QRect wanted = QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)).intersected(image.rect());
    if (wanted.isEmpty())
        return {};
    return image.copy(wanted);
}

QImage MakeOpaque(const QImage &input)
{
    QImage image = ToArgb32(input).copy();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    return image;
}

QImage AlphaAsGrey(const QImage &input)
{
    const QImage image = ToArgb32(input);
    QImage grey(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(in[x]);
            // qRgb sets alpha to 255, so the grey picture is opaque.
            out[x] = qRgb(a, a, a);
        }
    }
    return grey;
}

} // namespace tegulor
