/*
 * Places and paints the enabled colours as dots on small charts, and gives the count and text for
 * the threshold panel. ColourChartDot turns a colour into luma and two colour differences and maps
 * them to a point; DrawColourChart draws the grid and one dot per ticked colour at that point, and
 * the builder's picker plot reuses its x.
 */
#include "app/colourcharts.h"

#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/render/rasterhelpers.h"
#include "library/bricklibrary.h"

namespace tegulor {

QPoint ColourChartDot(QRgb colour, int width, int height)
{
    // x combines the blue difference with luma, shifted right by three quarters of the width; y
    // combines the red difference with luma. Example: black lands at x = Round(0.75 x width) and y
    // = height - 50.
    const double r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
    const double y = (0.299 * r + 0.587 * g + 0.114 * b) / 255;
    const double cb = (-0.168736 * r - 0.331264 * g + 0.5 * b) / 255;
    const double cr = (0.5 * r - 0.418688 * g - 0.081312 * b) / 255;
    // The vertical scale is fixed at 100 pixels: both charts are 100 high.
    return QPoint(Round((2 * cb * y * 1.2 + 0.75) * width), height - Round((2 * y * cr * 1.2 + 0.5) * 100));
}

QImage DrawColourChart(const BrickLibrary &library, int width, int height)
{
    QImage chart(width, height, QImage::Format_ARGB32);
    chart.fill(qRgb(150, 150, 150));
    FillRectPixels(chart, 1, 1, width - 1, height - 1, qRgb(240, 240, 240));
    const QRgb gridLine = qRgb(200, 200, 200);
    for (int q = 1; q < 4; ++q) {
        DrawLinePixels(chart, width * q / 4, 1, width * q / 4, height - 1, gridLine);
        DrawLinePixels(chart, 1, height * q / 4, width - 1, height * q / 4, gridLine);
    }
    for (const LibraryColour &c : library.colours) {
        if (!c.Ticked)
            continue;
        // The dot's colour is built from the Red, Green and Blue fields, not from Colour32.
        const QRgb colour = qRgb(c.Red, c.Green, c.Blue);
        const QPoint centre = ColourChartDot(colour, width, height);
        FillEllipsePixels(chart, centre.x() - 3, centre.y() - 3, centre.x() + 4, centre.y() + 4, colour);
    }
    return chart;
}

int EnabledColourCount(const BrickLibrary &library)
{
    int count = 0;
    for (const LibraryColour &c : library.colours)
        count += c.Ticked ? 1 : 0;
    return count;
}

QString ThresholdText(const InterfaceTexts &texts, int enabledColours, double renderMegabytes)
{
    // Example: 20 colours at 5 megabytes give Round(100 / 10) = 10, shown followed by "%".
    return Format("%s: %d", {texts.it(336), Round(enabledColours * renderMegabytes / 10)})
        + QLatin1Char('%');
}

} // namespace tegulor
