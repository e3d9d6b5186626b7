#pragma once
// What the result view needs of the core: the zoom that fits a picture into
// the view, the stud under the mouse and the follow-me text naming its brick.
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

namespace tegulor {

class BrickLibrary;
struct InterfaceTexts;

// Round(min(view height / picture height, view width / picture width) x 100);
// 100 for an empty picture or view.
int FitZoom(QSize view, QSize picture);

// Where the view shows the picture: zoom in percent, scroll position and the
// picture's offset inside the view.
struct ViewPlacement {
    double ZoomPercent = 100;
    int ScrollX = 0;
    int ScrollY = 0;
    int OffsetX = 0;
    int OffsetY = 0;
};

// The stud (column, row) under the mouse at (x, y) view pixels, stepping
// stud by stud at the view's zoom; no value outside the grid.
std::optional<QPoint> StudUnderMouse(int x, int y, const ViewPlacement &view, int studPixels,
                                     float rowHeightFactor, int gridWidth, int gridHeight);

// The brick covering a stud, as the builder grid holds it.
struct FollowMeCell {
    int ColourIndex = 0;
    int ExtentX = 0; // <= 0 for an L-shaped Ministeck piece
    int ExtentY = 0;
    int AnchorX = 0;
    int AnchorY = 0;
};

// "<colour> at <column> x <row> (<w> x <h> <text 262>)", or for an L piece
// "<colour> at <column> x <row> (2x2  <text 124>)", anchor 1-based. No value
// when the cell names no colour of the table (the label keeps its text).
std::optional<QString> FollowMeText(const BrickLibrary &library, const InterfaceTexts &texts,
                                    const FollowMeCell &cell);

// Top-left of the follow-me label: 20 pixels below the mouse when y <= 60,
// else 60 above; 10 right of it when x <= 0.4 x picture width, else ending at
// the mouse (left = x - text length x 8).
QPoint FollowMeLabelPosition(int x, int y, int textLength, int pictureWidth);

} // namespace tegulor
