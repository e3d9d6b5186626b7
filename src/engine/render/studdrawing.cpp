/*
 * Runs the stud pass: a StudLayer the size of the drawing records which studs the placement
 * covers, is multiplied into the drawing for the raised look, and optionally saves its ground,
 * stud and builder pictures as BMP files. The builder's stud size is read and updated along the
 * way, and the layer is shared so that StudPassPictures can build its pictures later.
 */
#include "engine/render/studdrawing.h"

#include "core/errorlog.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "engine/mosaicstate.h"
#include "engine/render/opaqueview.h"
#include "engine/render/studpictures.h"

#include <QImageWriter>
#include <algorithm>
#include <new>
#include <vector>

namespace tegulor {

namespace {

// A failed write, or running out of memory while converting or encoding, returns false instead of
// throwing.
bool saveWork(const QImage &picture, const QString &path)
{
    try {
        QImageWriter writer(path, "bmp");
        return writer.write(OpaqueView(picture));
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// The multiply blend of the stud layer over the drawing, per channel
// Round(a x b / 255), through one table, one row at a time.
void multiplyInto(QImage &picture, const StudLayer &layer)
{
    // Built once on first use: entry a x 256 + b holds Round(a x b / 255), so a white stud pixel
    // leaves the drawing unchanged and a black one makes it black.
    static const std::vector<quint8> table = [] {
        std::vector<quint8> t(256 * 256);
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                t[a * 256 + b] = static_cast<quint8>((a * b + 127) / 255);
        return t;
    }();
    const quint8 *lut = table.data();
    const int width = std::min(picture.width(), layer.size().width());
    const int height = std::min(picture.height(), layer.size().height());
    // Sized to the layer's full width because row() fills all of it; the blend reads only the
    // columns both pictures share.
    std::vector<QRgb> studRow(layer.size().width());
    const QRgb *stud = studRow.data();
    uchar *bits = picture.bits();
    for (int y = 0; y < height; ++y) {
        layer.row(y, studRow.data());
        QRgb *line = reinterpret_cast<QRgb *>(bits + qsizetype(y) * picture.bytesPerLine());
        for (int x = 0; x < width; ++x) {
            const QRgb a = line[x];
            const QRgb b = stud[x];
            line[x] = qRgb(lut[qRed(a) << 8 | qRed(b)], lut[qGreen(a) << 8 | qGreen(b)],
                           lut[qBlue(a) << 8 | qBlue(b)]);
        }
    }
}

} // namespace

BuilderStudSize BuilderStudSize::forWindow(int studPixels, float rowHeightFactor)
{
    BuilderStudSize size;
    size.StudPixels = std::min(12, studPixels);
    size.RowPixels = Round(size.StudPixels * static_cast<double>(rowHeightFactor));
    return size;
}

QString StudPassFiles::checkerboard(const QString &folder) { return folder + QStringLiteral("/cstuds~.bmp"); }
QString StudPassFiles::studs(const QString &folder) { return folder + QStringLiteral("/studs~.bmp"); }
QString StudPassFiles::builder(const QString &folder) { return folder + QStringLiteral("/bstuds~.bmp"); }
QString StudPassFiles::wallBuilder(const QString &folder) { return folder + QStringLiteral("/sstuds~.bmp"); }

int CheckerSquarePixels(int studPixels)
{
    // SP 20 gives squares of 11 pixels.
    return Round(studPixels / 2.0 + 1);
}

bool DrawStuds(const RenderSettings &s, MosaicState &state, const StudPictures &pictures,
               const QString &tempFolder, BuilderStudSize &builder, Progress &progress,
               StudPassPictures *keep)
{
    const bool files = !tempFolder.isEmpty();
    QImage &mosaic = state.RenderedMosaic;
    const int sp = s.StudPixels;
    if (mosaic.isNull() || sp <= 0)
        return false;
    const int w = state.GridWidth;
    const int h = state.GridHeight;

    // Shared so that keep can hold the layer after this call returns.
    auto layer = std::make_shared<StudLayer>(s, pictures, w, h, mosaic.size());
    if (files && !saveWork(layer->ground(), StudPassFiles::checkerboard(tempFolder)))
        WriteLog(LogCode::E021);

    const int columns = std::min(w, state.BrickPlacement.width());
    const int rows = std::min(h, state.BrickPlacement.height());
    // Each anchor marks every stud of its extent, clipped to the grid, so a 2x1 brick at (3, 0)
    // covers studs (3, 0) and (4, 0).
    const bool finished = ForEachAnchorByRow(state, progress, [&](int x, int y, const PlacementCell &cell) {
        const int x1 = std::min(x + cell.ExtentX, columns);
        const int y1 = std::min(y + cell.ExtentY, rows);
        for (int sy = y; sy < y1; ++sy)
            for (int sx = x; sx < x1; ++sx)
                layer->cover(sx, sy);
    });
    // Nothing has been multiplied yet, so a cancelled pass leaves the drawing flat.
    if (!finished)
        return false;
    if (files && !saveWork(layer->picture(), StudPassFiles::studs(tempFolder)))
        WriteLog(LogCode::E022);

    if (s.CB3D && !s.CBSideways)
        multiplyInto(mosaic, *layer);

    QSize builderPicture = mosaic.size();
    // With SP 8 and a builder size of 12 the builder drops to 8 and uses the layer as it is; with
    // SP 20 it is set to 12 and the layer is resampled to W x 12 by RowPixels x H; equal sizes
    // change nothing.
    if (sp < builder.StudPixels) {
        builder.StudPixels = sp;
        builder.RowPixels = Round(sp * static_cast<double>(s.RowHeightFactor));
    } else if (builder.StudPixels < sp) {
        builder.StudPixels = 12;
        builder.RowPixels = Round(static_cast<double>(s.RowHeightFactor) * 12);
        builderPicture = QSize(w * 12, builder.RowPixels * h);
        layer->setBuilderSize(builderPicture);
    }
    // WallBuilder is cleared on every run and made only for sideways mosaics.
    if (keep) {
        keep->Layer = layer;
        keep->WallBuilder = QImage();
        if (s.CBSideways) {
            keep->WallBuilder = QImage(builderPicture, QImage::Format_ARGB32);
            keep->WallBuilder.fill(qRgb(255, 255, 255));
        }
    }
    if (!files)
        return true;
    // setBuilderSize must come before this so the file has the builder's size; both files are
    // written even if one fails, and a single E023 covers either failure.
    bool saved = saveWork(layer->builderPicture(), StudPassFiles::builder(tempFolder));
    // The white picture is a new one: the kept pictures stay as drawn.
    QImage white(builderPicture, QImage::Format_ARGB32);
    white.fill(qRgb(255, 255, 255));
    saved = saveWork(white, StudPassFiles::wallBuilder(tempFolder)) && saved;
    if (!saved)
        WriteLog(LogCode::E023);
    return true;
}

} // namespace tegulor
