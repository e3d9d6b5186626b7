#include "picture/loadpicture.h"

#include "core/options.h"
#include "core/rounding.h"
#include "picture/imaging.h"
#include "picture/resamplefilters.h"
#include "picture/sourcecolours.h"
#include "picture/sourcepicture.h"
#include "picture/studgridsizing.h"

#include <QFileInfo>
#include <algorithm>

namespace tegulor {

QSize LimitedPictureSize(QSize loaded, QSize working)
{
    if (std::max(loaded.width(), loaded.height()) < PictureSideLimit || working.isEmpty())
        return working;
    const double height = static_cast<double>(working.height()) / working.width() * LimitedPictureWidth;
    return QSize(LimitedPictureWidth, std::max(1, Round(std::min(height, 2.0e9))));
}

QImage LimitPictureSize(const QImage &loaded, const QImage &working)
{
    const QSize size = LimitedPictureSize(loaded.size(), working.size());
    if (size == working.size())
        return working;
    return Resample(working, size.width(), size.height(), ResampleFilter::Nearest);
}

LoadPictureResult LoadPicture(SizingContext &ctx, const QString &file, bool fromGooBrush,
                              qint64 pixelBudget)
{
    LoadPictureResult result;
    PictureReadResult read = ReadPictureFile(file, pixelBudget);
    if (!read.ok()) {
        result.status = read.status;
        result.error = read.error;
        return result;
    }

    // Everything is built aside first, so that a failure below still leaves
    // the previous picture whole.
    // A very wide picture turned on end can grow past the budget when it is
    // widened to 1296 pixels: that is checked before anything is allocated.
    const QSize turned = ctx.options.CBVer ? read.image.size().transposed() : read.image.size();
    const QSize limited = LimitedPictureSize(read.image.size(), turned);
    QImage working;
    if (static_cast<qint64>(limited.width()) * limited.height() <= pixelBudget) {
        working = ctx.options.CBVer ? RotateQuarterCounterClockwise(read.image) : read.image;
        working = LimitPictureSize(read.image, working);
    }
    if (working.isNull()) {
        result.status = PictureReadStatus::TooLarge;
        result.error = QStringLiteral("The picture \"%1\" cannot be opened: it is too large to work with.")
                           .arg(QFileInfo(file).fileName());
        return result;
    }

    SourcePicture &source = ctx.source;
    source.File = file;
    if (!fromGooBrush)
        source.ProjectPictureFile = file;
    source.Loaded = read.image;
    source.Working = working;
    source.Width = working.width();
    source.Height = working.height();
    source.HasTransparency = read.hasAlpha;
    // A picture without alpha leaves nothing to honour; the chroma key
    // builds WithAlpha afresh when it is switched on.
    source.WithAlpha = read.hasAlpha ? working.copy() : QImage();
    source.Clean = working.copy();
    source.FilterLayer = QImage(); // the colour filters lay it again over the new picture
    source.PreparedPictureValid = false;
    UpdateSourceColours(source, ctx.options); // the colour controls keep their values across loads

    if (!ctx.sizing.SizeUpdateLock) {
        Options &o = ctx.options;
        const int across = Round(o.HorSize);
        const int down = Round(static_cast<double>(source.Height) / source.Width * across
                               / static_cast<double>(ctx.RowHeightFactor));
        ctx.GridWidth = across;
        ctx.GridHeight = down;
        o.VerSize = std::clamp<double>(down, ctx.sizing.VerSizeLimits.Min, ctx.sizing.VerSizeLimits.Max);
        o.CBAutoSize = true;
    }

    result.status = PictureReadStatus::Ok;
    return result;
}

} // namespace tegulor
