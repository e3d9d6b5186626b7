/*
 * Picks readable text colours and swatch fills for the blueprint's coloured boxes.
 */
#include "output/pdf/pdfcolours.h"

#include <algorithm>

namespace tegulor {

QColor TextColourOn(QRgb fill)
{
    // Example: grey (128, 128, 128) gives 256, so black text; (127, 127, 127) gives 254, so white;
    // pure red gives 255, so white.
    const int maxC = std::max({qRed(fill), qGreen(fill), qBlue(fill)});
    const int minC = std::min({qRed(fill), qGreen(fill), qBlue(fill)});
    // (max + min) / 2 / 255 > 0.5, in whole numbers.
    return maxC + minC > 255 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor SwatchFill(QRgb colour)
{
    return QColor(std::min(qRed(colour), 250), std::min(qGreen(colour), 250), std::min(qBlue(colour), 250));
}

} // namespace tegulor
