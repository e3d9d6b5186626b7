#pragma once
// The amount and cost overview of a brick mosaic as plain data: one column
// per used shape plus a totals column, one row per used colour plus a totals
// row, with the texts, colours and pixel positions the window shows. The
// desktop window only draws this model. Positions of headers, cells and
// bands are in the scrolling table area; column headers sit in the 100-pixel
// header strip.
#include <QRect>
#include <QRgb>
#include <QString>
#include <vector>

namespace tegulor {

class BrickLibrary;
struct InterfaceTexts;
class PartsList;

enum class CostOverviewMode { Amount, Cost };

struct OverviewColumnHeader {
    QRect Rect;   // 15 x 84 at (200 + 40 column, 16)
    QString Text; // drawn reading upwards, "Verdana" 7 point at (6, 0) of the unturned 84 x 15 picture
    int ShapeIndex = -1; // -1 for the totals column
};

struct OverviewRowHeader {
    QRect Rect; // 140 x 16 at (30, 16 + 20 row)
    QString Text; // "  <colour name>"
    QRgb Background = 0;
    QRgb TextColour = 0; // black on light colours (HSL lightness > 0.5), else white
    int ColourIndex = -1;
};

struct OverviewCell {
    QPoint Position;
    QString Text;
    int ShapeIndex = -1;  // -1 in the totals column
    int ColourIndex = -1; // -1 in the totals row
};

struct CostOverviewModel {
    static constexpr int HeaderStripHeight = 100;
    static constexpr int BottomStripHeight = 16;
    static constexpr int RightMargin = 8;
    static constexpr int ScrollSmallStep = 20; // the large step is one page

    QString Title;
    int ClientWidth = 0;
    int ClientHeight = 0;
    QSize TableSize; // the scrolling table area
    std::vector<int> Shapes;  // used shapes, table order
    std::vector<int> Colours; // used colours, table order
    std::vector<OverviewColumnHeader> ColumnHeaders; // used shapes, then "Totals/colour"
    std::vector<OverviewRowHeader> RowHeaders;
    std::vector<OverviewCell> Cells;        // row by row, Shapes.size() per row
    std::vector<OverviewCell> ColourTotals; // the last column, one per colour row
    std::vector<OverviewCell> ShapeTotals;  // the totals row, one per shape
    QPoint TotalsLabelPosition;
    QString TotalsLabel;
    std::vector<QRect> GuideBands; // raised bevels: vertical bands, then horizontal ones
};

// "  %d" up to 9, " %d" for 10..99, "%d" from 100 on.
QString OverviewAmountText(int count);
// A total rounded to a whole number, its blanks chosen from the value before
// rounding (9.6 gives "  10").
QString OverviewTotalText(double value);

// Builds the overview from the run's parts list (the library gives the names
// and the overview's sizes). mainClientHeight bounds the window's height;
// guides draws the bands of CBGuides.
CostOverviewModel CreateLegoCostForm(const BrickLibrary &library, const PartsList &parts,
                                     const InterfaceTexts &texts, CostOverviewMode mode,
                                     int mainClientHeight, bool guides);

} // namespace tegulor
