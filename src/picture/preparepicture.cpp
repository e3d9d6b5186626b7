/*
 * Turns the loaded source into the grid-sized opaque picture and the matching transparency mask.
 * PreparePicture records the crop rectangle in LastCrop, and PrepareTransparencyMask reuses it.
 * Calling them in that order keeps the mask aligned with the studs.
 */
#include "picture/preparepicture.h"

#include "core/options.h"
#include "core/progress.h"
#include "picture/autocrop.h"
#include "picture/imaging.h"
#include "picture/resampling.h"
#include "picture/sourcecolours.h"
#include "picture/sourcepicture.h"
#include "picture/workpicture.h"

namespace tegulor {

QImage PreparePicture(SourcePicture &source, const Options &options, int gridWidth, int gridHeight,
                      Progress &progress, bool beadTable)
{
    if (!source.isLoaded() || gridWidth < 1 || gridHeight < 1)
        return {};
    UpdateSourceColours(source, options);
    QImage work = MakeWorkPicture(source, options);
    // With CBSideways set, LastCrop is cleared so the mask is not cut by a rectangle from an
    // earlier run.
    if (!options.CBSideways)
        work = AutoCropSelection(source, options, work, beadTable);
    else
        source.LastCrop = QRect();
    if (work.isNull())
        return {};
    const QImage studs = ResampleByMethod(work, gridWidth, gridHeight,
                                          ResizeMethodFromIndex(options.ResizeBox), progress);
    if (studs.isNull())
        return {};
    // Set only once resampling has succeeded.
    source.PreparedPictureValid = true;
    return MakeOpaque(studs);
}

QImage PrepareTransparencyMask(const SourcePicture &source, const Options &options, int gridWidth,
                               int gridHeight, Progress &progress)
{
    if (source.WithAlpha.isNull() || gridWidth < 1 || gridHeight < 1)
        return {};
    QImage mask = AlphaAsGrey(source.WithAlpha);
    if (!source.LastCrop.isNull()) {
        const QRect r = source.LastCrop;
        // QRect's right() and bottom() are inclusive, hence the +1 on each.
        mask = CropPicture(mask, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }
    if (mask.isNull())
        return {};
    return ResampleByMethod(mask, gridWidth, gridHeight, ResizeMethodFromIndex(options.ResizeBox),
                            progress);
}

} // namespace tegulor
