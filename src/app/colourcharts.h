#pragma once
// The small charts of the enabled colours: each colour a dot placed by its
// luma and colour difference, on a light grid. LibCols is 100 x 100 (after
// every run, table load and colour pick), StdCols 260 x 100 (tables built
// from a paint standard).
#include <QImage>
#include <QString>

namespace tegulor {

class BrickLibrary;
struct InterfaceTexts;

inline constexpr int LibColsWidth = 100;
inline constexpr int StdColsWidth = 260;
inline constexpr int ColourChartHeight = 100;

// Centre of a colour's dot in a chart of the given width and height.
QPoint ColourChartDot(QRgb colour, int width, int height);

// The chart of the ticked colours: RGB(240, 240, 240) inside a border of
// RGB(150, 150, 150), grid lines of RGB(200, 200, 200) at every quarter, a
// disc of radius 3 per colour in table order.
QImage DrawColourChart(const BrickLibrary &library, int width, int height);

// Colours ticked in the colour list.
int EnabledColourCount(const BrickLibrary &library);

// The Threshold panel text: "<text 336>: <Round(colours x megabytes / 10)>%".
QString ThresholdText(const InterfaceTexts &texts, int enabledColours, double renderMegabytes);

} // namespace tegulor
