#include "picture/loadpicture.h"

#include "core/options.h"
#include "core/rounding.h"
#include "picture/imaging.h"
#include "picture/resamplefilters.h"
#include "picture/sourcepicture.h"
#include "picture/studgridsizing.h"

#include <QFileInfo>
#include <algorithm>

namespace tegulor {

QImage LimitPictureSize(const QImage &loaded, const QImage &working)
{
    if (std::max(loaded.width(), loaded.height()) < PictureSideLimit || working.isNull())
        return working;
    const int height = std::max(
        1, Round(static_cast<double>(working.height()) / working.width() * LimitedPictureWidth));
    return Resample(working, LimitedPictureWidth, height, ResampleFilter::Nearest);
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
    QImage working = ctx.options.CBVer ? RotateQuarterCounterClockwise(read.image) : read.image;
    working = LimitPictureSize(read.image, working);
    if (working.isNull()
        || static_cast<qint64>(working.width()) * working.height() > pixelBudget) {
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
