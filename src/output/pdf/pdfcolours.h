#pragma once
// Colour rules shared by the blueprint pages.
#include <QColor>
#include <QRgb>

namespace tegulor {

// Text on a colour is black when the colour's lightness ((max + min) / 2 of
// red, green and blue scaled to 0..1) is above 0.5, else white.
QColor TextColourOn(QRgb fill);
// A swatch fill: each component limited to 250, so white stays visible on
// white paper.
QColor SwatchFill(QRgb colour);
// The light grey of table lines.
inline QColor TableLineColour() { return QColor(220, 220, 220); }

} // namespace tegulor
