#pragma once
// Loading the source picture: reads the file, turns it a quarter turn when
// "Rotate source" (CBVer) is checked, limits it to 1296 pixels across, takes
// the working copies and, unless the size handlers are locked, sets the
// automatic vertical size.
//
// A file that cannot be read changes nothing at all: the previous picture,
// its file name and the sizes stay. The result carries the reason, for the
// caller to log or show.
//
// What the window does after a successful load (not here): the caption and
// hint (SourceCaption, SourceHint), the result name, the copies in the
// transparency views, the photo filter layer and the picture-colour chart,
// the source-analysis refresh.
#include "picture/imageio.h"

#include <QImage>
#include <QString>

namespace tegulor {

struct SizingContext;

// Pictures whose larger side reaches this many pixels are scaled to
// LimitedPictureWidth pixels across.
inline constexpr int PictureSideLimit = 1297;
inline constexpr int LimitedPictureWidth = 1296;

struct LoadPictureResult {
    PictureReadStatus status = PictureReadStatus::NotAPicture;
    QString error; // empty when the load succeeded

    bool ok() const { return status == PictureReadStatus::Ok; }
};

// The size limit: when the larger side of the loaded picture is 1297 pixels
// or more, the working picture (loaded, possibly turned) becomes 1296 pixels
// across and Round(height / width x 1296) down (at least 1), so a tall
// picture is widened to 1296; otherwise it keeps its size.
QSize LimitedPictureSize(QSize loaded, QSize working);

// The working picture resampled to LimitedPictureSize with nearest-neighbour
// sampling (returned unchanged when the limit does not apply).
QImage LimitPictureSize(const QImage &loaded, const QImage &working);

// Loads `file` into ctx.source (see above). fromGooBrush: the picture comes
// back from the goo brush, so ProjectPictureFile keeps naming the picture
// it was made from.
LoadPictureResult LoadPicture(SizingContext &ctx, const QString &file, bool fromGooBrush = false,
                              qint64 pixelBudget = PicturePixelBudget);

} // namespace tegulor
