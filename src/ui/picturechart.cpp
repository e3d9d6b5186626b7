/*
 * Draws the square picture-colour chart. A grey one-pixel border surrounds a light ground with
 * grid lines at the quarters. On top goes one dot per stud of the picture, resampled to the mosaic
 * grid, at the place ColourChartDot gives its colour.
 */
#include "ui/picturechart.h"

#include "core/rounding.h"
#include "app/colourcharts.h"
#include "engine/render/rasterhelpers.h"

namespace tegulor::ui {

QImage DrawPictureChart(const QImage &picture, int gridWidth, int gridHeight)
{
    const int size = PictureChartSize;
    QImage chart(size, size, QImage::Format_ARGB32);
    chart.fill(qRgb(150, 150, 150));
    FillRectPixels(chart, 1, 1, size - 1, size - 1, qRgb(240, 240, 240));
    const QRgb gridLine = qRgb(200, 200, 200);
    for (int i = 1; i < 4; ++i) {
        // Quarter positions: for size 100 they are 25, 50 and 75.
        const int at = Round(size * i / 4.0);
        FillRectPixels(chart, at, 1, at + 1, size - 1, gridLine);
        FillRectPixels(chart, 1, at, size - 1, at + 1, gridLine);
    }
    if (picture.isNull() || gridWidth < 1 || gridHeight < 1)
        return chart;
    const QImage studs = picture.convertToFormat(QImage::Format_RGB32)
                             .scaled(gridWidth, gridHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int y = 0; y < studs.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(studs.constScanLine(y));
        for (int x = 0; x < studs.width(); ++x) {
            const QRgb colour = line[x] | 0xff000000u;
            const QPoint dot = ColourChartDot(colour, size, size);
            // Each dot starts one pixel before its chart point. Later studs paint over earlier
            // ones where dots overlap, so the last stud of a colour region wins.
            FillRectPixels(chart, dot.x() - 1, dot.y() - 1, dot.x() + 1, dot.y() + 1, colour);
        }
    }
    return chart;
}

} // namespace tegulor::ui
