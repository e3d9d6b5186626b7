#include "engine/render/studdrawing.h"

#include "core/errorlog.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "engine/mosaicstate.h"
#include "engine/render/opaqueview.h"
#include "engine/render/studpictures.h"

#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace tegulor {

namespace {

constexpr QRgb CheckerGrey = 0xFFE6E6E6; // RGB(230, 230, 230)

// Copies the tile with its top-left corner at (px, py), clipped. Takes raw
// rows: it runs once per stud, and scanLine() checks for sharing per call.
void blit(uchar *bits, qsizetype stride, QSize size, const QImage &tile, int px, int py)
{
    const int x0 = std::max(px, 0);
    const int x1 = std::min(px + tile.width(), size.width());
    if (x0 >= x1)
        return;
    const int y0 = std::max(py, 0);
    const int y1 = std::min(py + tile.height(), size.height());
    const uchar *tileBits = tile.constBits();
    const qsizetype tileStride = tile.bytesPerLine();
    for (int y = y0; y < y1; ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(tileBits + (y - py) * tileStride) + (x0 - px);
        QRgb *to = reinterpret_cast<QRgb *>(bits + y * stride) + x0;
        std::memcpy(to, from, sizeof(QRgb) * (x1 - x0));
    }
}

// Squares of side C at (s C, i C) for s = 0..2W, i = 0..2H, grey where s and
// i differ in parity. Two row patterns serve every row.
void drawCheckerboard(QImage &work, int studPixels, int gridWidth, int gridHeight)
{
    const int c = CheckerSquarePixels(studPixels);
    if (c <= 0)
        return;
    const int width = work.width();
    const int coveredWidth = std::min(width, (2 * gridWidth + 1) * c);
    const int coveredHeight = std::min(work.height(), (2 * gridHeight + 1) * c);
    std::array<std::vector<QRgb>, 2> patterns;
    for (int parity = 0; parity < 2; ++parity) {
        patterns[parity].assign(width, StudPictures::Ground);
        for (int x = 0; x < coveredWidth; ++x)
            if (((x / c) + parity) % 2 == 1)
                patterns[parity][x] = CheckerGrey;
    }
    uchar *bits = work.bits();
    for (int y = 0; y < coveredHeight; ++y)
        std::memcpy(bits + qsizetype(y) * work.bytesPerLine(), patterns[(y / c) % 2].data(), sizeof(QRgb) * width);
}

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
// Round(a x b / 255), through one table.
void multiplyInto(QImage &picture, const QImage &studs)
{
    static const std::vector<quint8> table = [] {
        std::vector<quint8> t(256 * 256);
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                t[a * 256 + b] = static_cast<quint8>((a * b + 127) / 255);
        return t;
    }();
    const quint8 *lut = table.data();
    const int width = std::min(picture.width(), studs.width());
    const int height = std::min(picture.height(), studs.height());
    uchar *bits = picture.bits();
    const uchar *studBits = studs.constBits();
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(bits + qsizetype(y) * picture.bytesPerLine());
        const QRgb *stud = reinterpret_cast<const QRgb *>(studBits + qsizetype(y) * studs.bytesPerLine());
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

    QImage work(mosaic.size(), QImage::Format_ARGB32);
    if (work.isNull())
        return false;
    work.fill(StudPictures::Ground);

    const QImage &stud = s.Beads ? pictures.Bead : (s.Duplo ? pictures.Dup : pictures.Nop);
    // Resampled once per pass; every stud is then a copy of this tile.
    const QImage tile = stud.scaled(sp, sp, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
    uchar *bits = work.bits();
    const qsizetype stride = work.bytesPerLine();
    const QSize size = work.size();
    if (s.Beads) {
        const QImage peg = pictures.Peg2.scaled(sp, sp, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= w; ++x)
                blit(bits, stride, size, peg, x * sp, y * sp);
    } else {
        drawCheckerboard(work, sp, w, h);
    }
    if (files && !saveWork(work, StudPassFiles::checkerboard(tempFolder)))
        WriteLog(LogCode::E021);

    const int columns = std::min(w, state.BrickPlacement.width());
    const int rows = std::min(h, state.BrickPlacement.height());
    const bool finished = ForEachAnchorByRow(state, progress, [&](int x, int y, const PlacementCell &cell) {
        const int x1 = std::min(x + cell.ExtentX, columns);
        const int y1 = std::min(y + cell.ExtentY, rows);
        for (int sy = y; sy < y1; ++sy)
            for (int sx = x; sx < x1; ++sx)
                blit(bits, stride, size, tile, sx * sp, sy * sp);
    });
    if (!finished)
        return false;
    if (files && !saveWork(work, StudPassFiles::studs(tempFolder)))
        WriteLog(LogCode::E022);
    if (keep)
        keep->Studs = work;

    if (s.CB3D && !s.CBSideways)
        multiplyInto(mosaic, work);

    if (sp < builder.StudPixels) {
        builder.StudPixels = sp;
        builder.RowPixels = Round(sp * static_cast<double>(s.RowHeightFactor));
    } else if (builder.StudPixels < sp) {
        builder.StudPixels = 12;
        builder.RowPixels = Round(static_cast<double>(s.RowHeightFactor) * 12);
        work = work.scaled(w * 12, builder.RowPixels * h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32);
    }
    if (keep) {
        keep->Builder = work;
        if (s.CBSideways) {
            keep->WallBuilder = QImage(work.size(), QImage::Format_ARGB32);
            keep->WallBuilder.fill(qRgb(255, 255, 255));
        }
    }
    if (!files)
        return true;
    bool saved = saveWork(work, StudPassFiles::builder(tempFolder));
    // The white picture is a new one: the kept pictures stay as drawn.
    QImage white(work.size(), QImage::Format_ARGB32);
    white.fill(qRgb(255, 255, 255));
    saved = saveWork(white, StudPassFiles::wallBuilder(tempFolder)) && saved;
    if (!saved)
        WriteLog(LogCode::E023);
    return true;
}

} // namespace tegulor
