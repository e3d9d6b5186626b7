#pragma once
// The "Picture colors" chart (PictCols): every stud colour of the picture at
// the mosaic's grid size, placed by luma and colour difference like the
// brick-colour chart beside it, so the two can be compared at a glance.
#include <QImage>

namespace tegulor::ui {

inline constexpr int PictureChartSize = 100;

// The picture scaled (fastest sampling) to gridWidth x gridHeight; each of
// its pixels a 2 x 2 dot in its own colour on the light chart ground.
// An empty picture or grid gives the bare chart.
QImage DrawPictureChart(const QImage &picture, int gridWidth, int gridHeight);

} // namespace tegulor::ui
