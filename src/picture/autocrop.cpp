/*
 * Works out which rectangle of a picture has the mosaic's stud shape, and cuts it out when
 * automatic crop is on. A stored user selection is kept if its drawn stud ratio equals the
 * mosaic's and it still touches the picture. Otherwise the centred rectangle is used and stored
 * back into the selection. The rectangle actually cut is recorded in LastCrop.
 */
#include "picture/autocrop.h"

#include "core/options.h"
#include "core/rounding.h"
#include "picture/imaging.h"

namespace tegulor {

PictureSelection CentredSelection(int w, int h, int across, int down)
{
    PictureSelection s;
    // Any zero or negative size returns the whole picture, which also avoids dividing by zero
    // below.
    if (across <= 0 || down <= 0 || w <= 0 || h <= 0)
        return {0, 0, w, h};
    const double ratio = static_cast<double>(across) / down;
    // Example: a 400 x 300 picture for 32 x 16 studs has ratio 2 > 1.33, so y1 = Round((300 - 400
    // x 16 / 32) / 2) = 50 and y2 = 250, a 400 x 200 band.
    if (ratio > static_cast<double>(w) / h) {
        s.x1 = 0;
        s.y1 = Round((h - static_cast<double>(w) * down / across) / 2.0);
        s.x2 = w;
        s.y2 = Round(h - static_cast<double>(s.y1));
    } else {
        s.x1 = Round((w - static_cast<double>(h) * across / down) / 2.0);
        s.y1 = 0;
        s.x2 = Round(w - static_cast<double>(s.x1));
        s.y2 = h;
    }
    return s;
}

bool SelectionMatches(const SourcePicture &source, int across, int down)
{
    if (!source.Selection.present() || down == 0)
        return false;
    const qint64 drawnAcross = source.SelectionStuds.across;
    // Cross-multiplied in 64 bits: drawn 48 x 32 against 96 x 64 gives 48 x 64 = 3072 = 96 x 32.
    const qint64 drawnDown = source.SelectionStuds.down == 0 ? 1 : source.SelectionStuds.down;
    // drawnAcross / drawnDown == across / down, compared exactly.
    return drawnAcross * down == static_cast<qint64>(across) * drawnDown;
}

QImage AutoCropSelection(SourcePicture &source, const Options &options, const QImage &picture,
                         bool beadTable)
{
    QImage result = picture;
    // Cleared first so LastCrop stays null when nothing is cut.
    source.LastCrop = QRect();
    if (options.CBAutoCrop && !picture.isNull()) {
        const int across = Round(options.HorSize);
        const int down = Round(options.VerSize);
        const int w = source.Width;
        const int h = source.Height;
        PictureSelection rect;
        bool reuse = SelectionMatches(source, across, down);
        if (reuse) {
            rect = source.Selection;
            // Selections are half-open (x2, y2 exclusive) while QRect corners are inclusive, hence
            // the - 1.
            const QRect r = QRect(QPoint(rect.x1, rect.y1), QPoint(rect.x2 - 1, rect.y2 - 1));
            reuse = r.intersects(picture.rect());
        }
        if (!reuse) {
            rect = CentredSelection(w, h, across, down);
            source.Selection = rect;
        }
        source.LastCrop = QRect(QPoint(rect.x1, rect.y1), QPoint(rect.x2 - 1, rect.y2 - 1))
                              .intersected(picture.rect());
        result = CropPicture(picture, rect.x1, rect.y1, rect.x2, rect.y2);
    }
    // Done whether or not a crop happened, so a bead table always gets the current result.
    if (beadTable)
        source.CroppedOriginal = MakeOpaque(result);
    return result;
}

} // namespace tegulor
