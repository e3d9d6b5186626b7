#pragma once
// The builder window's read-outs: where the mouse is (centimetres or inches,
// stud), which brick lies there, where the follow-me label goes, and the
// texts of the brick editor and its colour picker. Pure functions of the
// builder grid, the table and the view's geometry, so the window only shows
// what they return.
#include "app/resultview.h"
#include "engine/builder/buildergrid.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

namespace tegulor {

class BrickLibrary;
class EntryMatrix;
struct InterfaceTexts;
struct BrickSelection;

// What the builder's view needs to turn mouse pixels into studs.
struct BuilderViewGeometry {
    ViewPlacement View;        // zoom, scroll and picture offset
    int StudPixels = 12;       // BuilderStudPixels
    int RowPixels = 12;        // BuilderRowPixels
    int GridWidth = 0;
    int GridHeight = 0;
    double PitchCm = 0.8;      // the size panel's stud pitch
    double RowHeightCm = 0.8;  // pitch x row height factor (the pitch for Ministeck)
    bool Metric = true;
};

struct BuilderReadout {
    QString PositionLbl;     // "<272>: u x v cm" (or inch)
    QString StudLbl;         // "<264>: column x row", 1-based, never 0
    bool Inside = false;     // the mouse is over a stud of the grid
    QPoint Stud;             // that stud, 0-based
    QString PosLbl;          // "<260>: anchor column x row" (inside only)
    QString SizeLbl;         // "<261>: w x h <262>" or "<261>: 2 x 2 <124>"
    QString BrickLbl;        // "<263>: colour at c x r (w x h <262>)" or the L form
};

// The picture pixel (fractional) under view pixel (x, y).
QPointF BuilderPicturePoint(int x, int y, const ViewPlacement &view);

// ViewerMouseMove's texts for the mouse at view pixel (x, y).
BuilderReadout BuilderReadoutAt(int x, int y, const BuilderViewGeometry &geometry, const BuilderGrid &grid,
                                const BrickLibrary &library, const InterfaceTexts &texts);

// "<261>: w x h <262>", or for an L piece "<261>: 2 x 2 <124>".
QString BrickSizeText(const InterfaceTexts &texts, const BuilderCell &cell);

// Top-left of the builder's follow-me label: 5 pixels below the mouse when
// y <= 40, else 40 above; 5 right of it, or ending at the mouse (left = x -
// text length x 7) when x is beyond two thirds of the picture width.
QPoint BuilderLabelPosition(int x, int y, int textLength, int pictureWidth);

// The brick editor's labels for the clicked brick.
struct EditBrickTexts {
    QString ColorLbl;    // "<283>: colour name"
    QString StudEditLbl; // the size, as SizeLbl
    QString BrickPosLbl; // "<260>: column x row" of the anchor, 1-based
};
EditBrickTexts EditBrickTextsFor(const BrickLibrary &library, const InterfaceTexts &texts,
                                 const BrickSelection &selection);

// The colour picker's labels for a hovered colour.
struct PickerTexts {
    QString BrickNewLbl; // "<284>: colour name"
    QString UsedLbl;     // "used / amount", or "used" when no amount is set
    QString AvailLbl;    // text 288 when the shape is offered in the colour, else 289
    QString CostLbl;     // "%4.2f <currency>" of the shape's cost / Unity
};
PickerTexts PickerTextsFor(const BrickLibrary &library, const EntryMatrix &placed, const InterfaceTexts &texts,
                           const QString &currencyCode, int shape, int colour);

// The colour picker (EditCols): the enabled (ticked) colours of the table,
// 250 x 250, either as a plot by luma and colour difference (discs of radius
// 8) or as a grid of squares. Each spot is the colour's disc or square.
inline constexpr int PickerSize = 250;
struct PickerSpot {
    int Colour = -1;
    QRect Area; // the square, or the disc's bounding square
    bool Disc = false;
};
std::vector<PickerSpot> PickerPlotSpots(const BrickLibrary &library);  // CreateEditYUV32
std::vector<PickerSpot> PickerGridSpots(const BrickLibrary &library);  // CreateEditXY
// The colour at a point of the picker, -1 for none (the topmost spot wins).
int PickerColourAt(const std::vector<PickerSpot> &spots, QPoint point);
QImage DrawPicker(const BrickLibrary &library, const std::vector<PickerSpot> &spots);

} // namespace tegulor
