#pragma once
// The amount and cost window of a Ministeck mosaic as plain data: every
// shape and every colour of the table (not only the used ones), a picture of
// each piece with its size above it, one cell per shape and colour, totals
// per colour in a last column and per shape in a last row. The desktop
// window only draws this model.
#include "app/costoverview.h"

#include <QRect>
#include <QRgb>
#include <QString>
#include <vector>

namespace tegulor {

class BrickLibrary;
class EntryMatrix;
struct InterfaceTexts;

struct MinisteckPiecePicture {
    QString File;  // shipped file "ministeck/Mini<w>x<l>.png" or "ministeck/MiniL.png"
    QRect Rect;    // 10 pixels per stud, bottom at 76
    QString Label; // "<w> x <l>", or text 124 for the L-shape
    QPoint LabelPosition;
    int ShapeIndex = -1;
};

struct MinisteckOverviewModel {
    QString Title;
    int ClientWidth = 0;  // 42 x shapes + 256
    int ClientHeight = 0; // 20 x colours + 130
    std::vector<MinisteckPiecePicture> Pieces;
    std::vector<OverviewRowHeader> RowHeaders; // every colour, at (30, 85 + 20 colour)
    std::vector<OverviewCell> Cells;           // colour by colour, every shape
    std::vector<OverviewCell> ColourTotals;    // left 200 + 42 x shapes
    std::vector<OverviewCell> ShapeTotals;     // top 97 + 20 x colours
    QPoint TotalsLabelPosition;
    QString TotalsLabel;
};

// ShowMinisteckOverview's window: counts from the layout's PlacedCount
// (which counts L-shaped pieces, unlike the extents of the placement).
MinisteckOverviewModel CreateMinisteckOverview(const BrickLibrary &library, const EntryMatrix &placedCount,
                                               const InterfaceTexts &texts, CostOverviewMode mode);

} // namespace tegulor
