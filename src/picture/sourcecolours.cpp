#include "picture/sourcecolours.h"

#include "core/options.h"
#include "picture/chromakey.h"
#include "picture/colouradjustments.h"
#include "picture/imaging.h"
#include "picture/sourcepicture.h"
#include "picture/workpicture.h"

namespace tegulor {

namespace {

// What Working and WithAlpha depend on; the photo filter is composed later
// and is not part of it.
QString colourStamp(const SourcePicture &source, const Options &o)
{
    const bool key = o.CBTrans && (KeyPointInside(source) || !KeyAreaInside(source).isEmpty());
    const QRect area = key ? KeyAreaInside(source) : QRect();
    return QStringLiteral("%1|%2,%3,%4,%5,%6|%7,%8,%9,%10,%11,%12,%13,%14,%15")
        .arg(source.Clean.cacheKey())
        .arg(o.RedSpin)
        .arg(o.GreenSpin)
        .arg(o.BlueSpin)
        .arg(o.ContrastBar)
        .arg(o.SatBar)
        .arg(key ? 1 : 0)
        .arg(key ? source.KeyPoint.x() : 0)
        .arg(key ? source.KeyPoint.y() : 0)
        .arg(key ? o.TolBar : 0)
        .arg(key ? o.FeathBar : 0)
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

// Working with the file's alpha and the area fully transparent.
QImage cutArea(const QImage &working, const QRect &area)
{
    QImage out = ToArgb32(working).copy();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            line[x] &= 0x00FFFFFFu;
    }
    return out;
}

} // namespace

bool KeyPointInside(const SourcePicture &source)
{
    return !source.Clean.isNull() && source.Clean.rect().contains(source.KeyPoint);
}

QRect KeyAreaInside(const SourcePicture &source)
{
    return source.Clean.isNull() ? QRect() : source.KeyArea.intersected(source.Clean.rect());
}

bool HasTransparentPixels(const QImage &input)
{
    const QImage picture = ToArgb32(input);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

bool UpdateSourceColours(SourcePicture &source, const Options &options)
{
    if (source.Clean.isNull())
        return false;
    const QString stamp = colourStamp(source, options);
    if (stamp == source.ColourStamp)
        return false;

    // Whether the last computation for this same picture applied the key.
    const QString cleanKey = QString::number(source.Clean.cacheKey());
    const bool wasKeyed = source.ColourStamp.section(QLatin1Char('|'), 0, 0) == cleanKey
                          && source.ColourStamp.section(QLatin1Char('|'), 2, 2).startsWith(QLatin1Char('1'));

    source.Working = AdjustColours(source.Clean, ColourAdjustments::from(options));
    const bool fileAlpha = HasTransparentPixels(source.Clean);
    const QRect area = KeyAreaInside(source);
    if (options.CBTrans && !area.isEmpty()) {
        // An area chosen in the preview replaces the key colour: inside it
        // everything goes, outside the adjusted picture stays as it is.
        source.WithAlpha = cutArea(source.Working, area);
        source.HasTransparency = true;
    } else if (options.CBTrans && KeyPointInside(source)) {
        source.WithAlpha =
            ChromaKey(source.Working, source.Clean, source.KeyPoint, options.TolBar, options.FeathBar);
        source.HasTransparency = true;
    } else if (wasKeyed) {
        // Unticking the key drops only the key: the file's own alpha stays.
        source.WithAlpha = fileAlpha ? source.Working : QImage();
        source.HasTransparency = fileAlpha;
    } else if (fileAlpha && !source.WithAlpha.isNull()) {
        source.WithAlpha = source.Working; // the file's alpha with the adjusted colours
    }
    source.PreparedPictureValid = false;
    source.ColourStamp = colourStamp(source, options); // Clean was not touched
    return true;
}

QImage PreparedSourcePicture(const SourcePicture &source, const Options &options)
{
    const QImage work = MakeWorkPicture(source, options);
    if (work.isNull())
        return {};
    if (!source.HasTransparency || source.WithAlpha.size() != work.size())
        return MakeOpaque(work);
    return ApplyAlphaMask(MakeOpaque(work), AlphaAsGrey(source.WithAlpha).convertToFormat(QImage::Format_Grayscale8));
}

} // namespace tegulor
