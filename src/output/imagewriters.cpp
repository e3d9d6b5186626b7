#include "output/imagewriters.h"

#include "engine/mosaicresult.h"
#include "engine/render/opaqueview.h"

#include <QImageWriter>
#include <algorithm>

namespace tegulor {

int PngQualityForLevel(int level)
{
    const int l = std::clamp(level, 0, 9);
    // Qt maps a quality q to the level (100 - q) * 9 / 91; this is its inverse.
    return 100 - (l * 91 + 8) / 9;
}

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
    QImageWriter writer(device, qtFormat());
    if (qstrcmp(qtFormat(), "jpeg") == 0)
        writer.setQuality(std::clamp(settings().JpegQuality, 1, 100));
    else if (qstrcmp(qtFormat(), "png") == 0)
        writer.setQuality(PngQualityForLevel(settings().PngLevel < 0 ? PngWriter::FastLevel
                                                                     : settings().PngLevel));
    if (!writer.write(OpaqueView(picture)))
        return fail(writer.errorString());
    return true;
}

} // namespace tegulor
