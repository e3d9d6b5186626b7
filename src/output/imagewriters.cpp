/*
 * Writes one picture to a device or a file in the subclass's format. PNG goes through EncodePng;
 * other formats go through QImageWriter on an opaque view of the picture.
 */
#include "output/imagewriters.h"

#include "engine/mosaicresult.h"
#include "engine/render/opaqueview.h"
#include "output/pngencoder.h"

#include <QImageWriter>
#include <algorithm>

namespace tegulor {

bool ImageWriter::write(const MosaicResult &result, QIODevice *device)
{
    return writeImage(result.Pictures.Rendered, device);
}

bool ImageWriter::writeImageFile(const QImage &picture, const QString &path)
{
    if (picture.isNull())
        return fail(QStringLiteral("no picture to write"));
    return commitFile(path, [&](QIODevice *device) { return writeImage(picture, device); });
}

bool ImageWriter::writeImage(const QImage &picture, QIODevice *device)
{
    if (picture.isNull())
        return fail(QStringLiteral("no picture to write"));
    if (qstrcmp(qtFormat(), "png") == 0) {
        QString error;
        // A negative PngLevel falls back to PngWriter::FastLevel; any other value is passed
        // through as it stands.
        if (!EncodePng(picture, device, settings().PngLevel < 0 ? PngWriter::FastLevel : settings().PngLevel,
                       &error))
            return fail(error);
        return true;
    }
    QImageWriter writer(device, qtFormat());
    if (qstrcmp(qtFormat(), "jpeg") == 0)
        writer.setQuality(std::clamp(settings().JpegQuality, 1, 100));
    if (!writer.write(OpaqueView(picture)))
        return fail(writer.errorString());
    return true;
}

} // namespace tegulor
