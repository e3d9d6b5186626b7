/*
 * Draws the flat mosaic picture. DrawFlat sizes it with RenderedMosaicSize and refuses pictures
 * over RenderPixelBudget. It starts from white, or, for beads showing the original, from a blurred
 * and stretched copy of the source. ForEachAnchorByRow then calls DrawBrick for each anchor.
 * DrawBrick stretches the row position by the row height factor and uses the raster helpers to
 * draw either an ellipse bead, with an optional hole, or a bevelled rectangle.
 */
#include "engine/render/flatdrawing.h"

#include "core/progress.h"
#include "core/rounding.h"
#include "engine/mosaicstate.h"
#include "picture/largepicture.h"
#include "engine/render/rasterhelpers.h"

#include <algorithm>
#include <vector>

namespace tegulor {

namespace {

// A box blur of the given radius, horizontal then vertical, on a 32-bit
// picture (edges repeat their last pixel).
QImage boxBlur(const QImage &source, int radius)
{
    QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    const int w = picture.width();
    const int h = picture.height();
    // An empty picture or a radius of 0 comes back converted to ARGB32 but not blurred.
    if (w == 0 || h == 0 || radius <= 0)
        return picture;
    // span is the window size; radius 2 averages 5 pixels.
    const int span = 2 * radius + 1;
    std::vector<QRgb> buffer;
    auto blurLine = [&](auto get, auto set, int n) {
        // The line is copied before any writing, because set writes into the same row or column.
        // Without the copy, later pixels would average neighbours that are already blurred.
        buffer.resize(n);
        for (int i = 0; i < n; ++i)
            buffer[i] = get(i);
        for (int i = 0; i < n; ++i) {
            int r = 0, g = 0, b = 0;
            for (int k = -radius; k <= radius; ++k) {
                // Clamping repeats the edge pixel. The result is built with qRgb, so alpha becomes
                // opaque.
                const QRgb p = buffer[std::clamp(i + k, 0, n - 1)];
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
            }
            set(i, qRgb(Round(double(r) / span), Round(double(g) / span), Round(double(b) / span)));
        }
    };
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        blurLine([&](int i) { return line[i]; }, [&](int i, QRgb v) { line[i] = v; }, w);
    }
    // The vertical pass reads the rows already blurred horizontally, so the two passes together
    // give a 2D box blur.
    for (int x = 0; x < w; ++x) {
        blurLine([&](int i) { return reinterpret_cast<const QRgb *>(picture.constScanLine(i))[x]; },
                 [&](int i, QRgb v) { reinterpret_cast<QRgb *>(picture.scanLine(i))[x] = v; }, h);
    }
    return picture;
}

// The source picture shown under a bead mosaic: padded with white, blurred,
// cropped back and stretched to the drawing's size.
QImage softenedBackground(const QImage &original, QSize size)
{
    constexpr int pad = 4;
    // With white padding, the blur near the edges pulls toward white rather than repeating the
    // edge pixels.
    QImage padded(original.width() + 2 * pad, original.height() + 2 * pad, QImage::Format_ARGB32);
    padded.fill(qRgb(255, 255, 255));
    const QImage source = original.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y)
        std::copy_n(reinterpret_cast<const QRgb *>(source.constScanLine(y)), source.width(),
                    reinterpret_cast<QRgb *>(padded.scanLine(y + pad)) + pad);
    // Cropping at the pad offset brings the blurred picture back to the original size before it is
    // scaled.
    const QImage blurred = boxBlur(padded, 2).copy(pad, pad, original.width(), original.height());
    return blurred.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QSize RenderedMosaicSize(int studPixels, float rowHeightFactor, int gridWidth, int gridHeight)
{
    // For example, StudPixels 20 and factor 1.2 give extra = 4, so each row is 24 pixels high and
    // the picture is 20·W by 24·H.
    const int extra = Round(studPixels * (static_cast<double>(rowHeightFactor) - 1));
    return QSize(studPixels * gridWidth, Round(double(extra + studPixels) * gridHeight));
}

void DrawBrick(const RenderSettings &s, int x, int y, int w, QImage &picture, int c, int h)
{
    // Nothing is drawn while suppressed, for a colour outside the table, or when StudPixels is not
    // positive.
    if (s.Suppressed || c < 0 || c >= static_cast<int>(s.colours.size()) || s.StudPixels <= 0)
        return;
    const QRgb colour = s.colours[c];
    // A colour without shades uses its own colour for both bevels.
    const QRgb dark = c < static_cast<int>(s.shades.size()) ? s.shades[c][0] : colour;
    const QRgb light = c < static_cast<int>(s.shades.size()) ? s.shades[c][1] : colour;

    const int sp = s.StudPixels;
    const int e = s.rowExtra();
    // For example, with sp 20 and e 4, y = 60 (row 3) gives top = 60 / 20 × 24 = 72.
    const int top = Round(double(y) / sp * (sp + e));
    // A DUPLO brick spans two stretched rows, so it gets the extra twice.
    const int height = s.Duplo ? h + 2 * e : h + e;

    if (s.Beads) {
        FillEllipsePixels(picture, x, top, x + w, top + height, colour);
        EllipseOutlinePixels(picture, x, top, x + w, top + height, dark);
        if (s.CBAsBead) {
            // The hole is inset by a quarter of the bead's height on every side.
            const int m = Round(height / 4.0);
            const QRgb hole = s.CB3D ? dark : qRgb(255, 255, 255);
            FillEllipsePixels(picture, x + m, top + m, x + w - m, top + height - m, hole);
            EllipseOutlinePixels(picture, x + m, top + m, x + w - m, top + height - m, dark);
        }
        return;
    }

    // The right and bottom edges are pulled in by the pen width. For Ministeck this leaves a
    // 2-pixel gap between pieces.
    const int p = s.Ministeck ? 2 : 1; // pen width: Ministeck pieces keep a gap
    const int t = s.Ministeck ? 1 : 0;
    const int right = x + w - p;
    const int bottom = top + height - p;
    FillRectPixels(picture, x, top, right, bottom, colour);
    // Light bevel: up the left side and along the top.
    DrawLinePixels(picture, x, top + height - 2, x, top - t, light);
    DrawLinePixels(picture, x, top - t, right, top, light);
    // Other bricks carry the light top edge across the pen gap to x + w.
    if (!s.Ministeck)
        DrawLinePixels(picture, right, top, x + w, top, light);
    // Dark bevel: along the bottom and up the right side.
    DrawLinePixels(picture, x, bottom, right, bottom, dark);
    // The dark right edge runs from bottom to top; the left and top sides are lit.
    DrawLinePixels(picture, right, bottom, right, top, dark);
}

bool DrawFlat(const RenderSettings &s, MosaicState &state, Progress &progress, const QImage *original)
{
    const int w = state.GridWidth;
    const int h = state.GridHeight;
    const QSize size = RenderedMosaicSize(s.StudPixels, s.RowHeightFactor, w, h);
    // The size is checked before any allocation. A zero size or one over the budget leaves
    // RenderedMosaic null and returns false.
    if (size.width() <= 0 || size.height() <= 0
        || qint64(size.width()) * size.height() > RenderPixelBudget) {
        state.RenderedMosaic = QImage();
        return false;
    }
    if (s.Beads && s.CBShowOrig && original && !original->isNull()) {
        state.RenderedMosaic = softenedBackground(*original, size);
    } else {
        state.RenderedMosaic = NewLargePicture(size);
        // If the large picture could not be made, the drawing stops with false.
        if (state.RenderedMosaic.isNull())
            return false;
        state.RenderedMosaic.fill(qRgb(255, 255, 255));
    }

    const int sp = s.StudPixels;
    // Grid coordinates and extents are scaled by StudPixels here, and DrawBrick does the row
    // stretching. The result is that of ForEachAnchorByRow.
    return ForEachAnchorByRow(state, progress, [&](int x, int y, const PlacementCell &cell) {
        DrawBrick(s, x * sp, y * sp, cell.ExtentX * sp, state.RenderedMosaic, cell.ColourIndex, cell.ExtentY * sp);
    });
}

} // namespace tegulor
