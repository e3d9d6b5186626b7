/*
 * Loads the four shipped stud pictures through readStud. Every failure falls back to a flat
 * ground-coloured tile, so load always returns four ARGB32 images and never fails.
 */
#include "engine/render/studpictures.h"

#include "core/shippeddata.h"

#include <QImageReader>

namespace tegulor {

namespace {

QImage readStud(const char *name)
{
    QImageReader reader(ShippedFile(QStringLiteral("studs/") + QLatin1String(name)));
    // The shipped pictures are tiny; anything large is not ours.
    const QSize size = reader.size();
    QImage picture;
    // The size comes from the image header, so an oversized or unreadable file is never decoded.
    if (size.isValid() && size.width() <= 1024 && size.height() <= 1024)
        picture = reader.read();
    if (picture.isNull()) {
        // The fallback is 60 pixels square and filled with Ground, so the stud pass leaves colours
        // unchanged where this tile is used.
        picture = QImage(60, 60, QImage::Format_ARGB32);
        picture.fill(StudPictures::Ground);
    }
    // Every picture, including the fallback, is converted, so callers can always read its pixels
    // as QRgb.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

StudPictures StudPictures::load()
{
    StudPictures pictures;
    pictures.Nop = readStud("nop.png");
    pictures.Dup = readStud("dup.png");
    pictures.Bead = readStud("bead.png");
    pictures.Peg2 = readStud("peg2.png");
    return pictures;
}

} // namespace tegulor
