/*
 * Turns mouse positions over the builder view into the labels shown beside it, and builds the
 * texts and spots of the brick editor and its colour picker. BuilderReadoutAt maps a view pixel to
 * a picture point with BuilderPicturePoint, then to studs and to centimetres or inches, and reads
 * the grid only when the point lies on it. The picker functions share PickerSpot lists:
 * PickerPlotSpots or PickerGridSpots lay them out, DrawPicker paints them and PickerColourAt
 * hit-tests them, so the same list must go to both for clicks to match the picture. No function
 * here changes its inputs.
 */
#include "app/builderreadout.h"

#include "app/builderedit.h"
#include "app/colourcharts.h"
#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

#include <QPainter>
#include <cmath>

namespace tegulor {

namespace {

// An index out of range, including -1 for no colour, gives an empty name, so the labels still
// format.
QString colourName(const BrickLibrary &library, int colour)
{
    if (colour < 0 || colour >= library.ColourCount)
        return {};
    return library.colours[static_cast<size_t>(colour)].Name;
}

} // namespace

QPointF BuilderPicturePoint(int x, int y, const ViewPlacement &view)
{
    // A zoom of 0 or below counts as 100%. Example: view x 50, scroll 10 and offset 20 at 200%
    // give picture x (50 + 10 - 20) / 2 = 20.
    const double z = view.ZoomPercent > 0 ? view.ZoomPercent / 100.0 : 1.0;
    return {(x + view.ScrollX - view.OffsetX) / z, (y + view.ScrollY - view.OffsetY) / z};
}

QString BrickSizeText(const InterfaceTexts &texts, const BuilderCell &cell)
{
    // An L piece reads as 2 x 2 with text 124 in place of text 262, whatever its stored extents.
    if (cell.isL())
        return Format("%s: 2 x 2 %s", {texts.it(261), texts.it(124)});
    return Format("%s: %d x %d %s", {texts.it(261), cell.ExtentX, cell.ExtentY, texts.it(262)});
}

BuilderReadout BuilderReadoutAt(int x, int y, const BuilderViewGeometry &g, const BuilderGrid &grid,
                                const BrickLibrary &library, const InterfaceTexts &texts)
{
    BuilderReadout out;
    // Pixel sizes are held at 1 or more, so the divisions below never divide by zero.
    const int bsp = std::max(1, g.StudPixels);
    const int brp = std::max(1, g.RowPixels);
    const QPointF at = BuilderPicturePoint(x, y, g.View);
    // Points left of or above the picture count as 0 for the measured position. Example: picture x
    // 30 with 12-pixel studs and a 0.8 cm pitch gives 2.5 columns and 2.0 cm.
    const double columns = std::max(0.0, at.x() / bsp);
    const double rows = std::max(0.0, at.y() / brp);
    const double u = columns * g.PitchCm;
    const double v = rows * g.RowHeightCm;
    // Inches are the centimetre values divided by 2.54.
    if (g.Metric)
        out.PositionLbl = Format("%s: %3.1f x %3.1f cm", {texts.it(272), u, v});
    else
        out.PositionLbl = Format("%s: %3.1f x %3.1f inch", {texts.it(272), u / 2.54, v / 2.54});

    // The stud counted from 1: the first stud reads 1 from its first pixel on.
    const int column = static_cast<int>(std::floor(columns));
    const int row = static_cast<int>(std::floor(rows));
    out.StudLbl = Format("%s: %d x %d", {texts.it(264), std::max(1, column + 1), std::max(1, row + 1)});
    // The stud label is set even outside the grid; the other labels stay empty and Inside stays
    // false unless the point, before the clamp, lies inside both the geometry's size and the grid.
    if (at.x() < 0 || at.y() < 0 || column >= g.GridWidth || row >= g.GridHeight
        || !grid.contains(column, row))
        return out;
    out.Inside = true;
    out.Stud = QPoint(column, row);
    const BuilderCell &cell = grid.at(column, row);
    // PosLbl names the anchor of the brick covering the stud, 1-based, and is set even for an
    // empty stud.
    out.PosLbl = Format("%s: %d x %d", {texts.it(260), cell.AnchorX + 1, cell.AnchorY + 1});
    // An uncovered stud leaves the size and brick labels empty.
    if (!cell.covered())
        return out;
    out.SizeLbl = BrickSizeText(texts, cell);
    const QString name = colourName(library, cell.ColourIndex);
    if (cell.isL())
        out.BrickLbl = Format("%s: %s at %d x %d (2x2  %s)",
                              {texts.it(263), name, cell.AnchorX + 1, cell.AnchorY + 1, texts.it(124)});
    else
        out.BrickLbl = Format("%s: %s at %d x %d (%d x %d %s)", {texts.it(263), name, cell.AnchorX + 1,
                                                                 cell.AnchorY + 1, cell.ExtentX, cell.ExtentY,
                                                                 texts.it(262)});
    return out;
}

QPoint BuilderLabelPosition(int x, int y, int textLength, int pictureWidth)
{
    // Example: the mouse at (300, 30) in a 400-wide picture with a 10-character text gives top 35,
    // since 30 <= 40, and left 300 - 70 = 230, since 900 > 800.
    const int top = y <= 40 ? y + 5 : y - 40;
    const int left = 3 * x > 2 * pictureWidth ? x - textLength * 7 : x + 5;
    return {left, top};
}

EditBrickTexts EditBrickTextsFor(const BrickLibrary &library, const InterfaceTexts &texts,
                                 const BrickSelection &selection)
{
    EditBrickTexts out;
    // With no colour (OldColour -1) the label ends in an empty name after the separator.
    out.ColorLbl = texts.it(283) + QStringLiteral(": ") + colourName(library, selection.OldColour);
    out.StudEditLbl = BrickSizeText(texts, selection.Brick);
    out.BrickPosLbl = Format("%s: %d x %d", {texts.it(260), selection.Anchor.x() + 1, selection.Anchor.y() + 1});
    return out;
}

PickerTexts PickerTextsFor(const BrickLibrary &library, const EntryMatrix &placed, const InterfaceTexts &texts,
                           const QString &currencyCode, int shape, int colour)
{
    PickerTexts out;
    // Without a valid colour every label stays empty; without a valid shape only the colour name
    // is set.
    if (colour < 0 || colour >= library.ColourCount)
        return out;
    out.BrickNewLbl = Format("%s: %s", {texts.it(284), colourName(library, colour)});
    if (shape < 0 || shape >= library.ShapeCount)
        return out;
    const BrickColourEntry &entry = library.entry(shape, colour);
    // Placed counts outside the matrix read as 0.
    const int used = shape < placed.shapes() && colour < placed.colours() ? placed.at(shape, colour) : 0;
    out.UsedLbl = entry.Amount > 0 ? Format("%d / %d", {used, entry.Amount}) : Format("%d", {used});
    out.AvailLbl = texts.it(entry.Available ? 288 : 289);
    // A Unity of 0 or below is taken as 1. Example: a cost of 250 with Unity 100 shows "2.50"
    // followed by the currency code.
    const int unity = library.Unity > 0 ? library.Unity : 1;
    out.CostLbl = Format("%4.2f %s", {static_cast<double>(entry.Cost) / unity, currencyCode});
    return out;
}

std::vector<PickerSpot> PickerPlotSpots(const BrickLibrary &library)
{
    std::vector<PickerSpot> spots;
    for (int c = 0; c < library.ColourCount; ++c) {
        const LibraryColour &colour = library.colours[static_cast<size_t>(c)];
        if (!colour.Ticked)
            continue;
        // Placed as in the colour charts, both axes scaled to the picker.
        const double r = qRed(colour.Colour32), g = qGreen(colour.Colour32), b = qBlue(colour.Colour32);
        // The vertical place uses the chart formula with the picker's own height where
        // ColourChartDot uses 100, so only x is taken from that function.
        const double y = (0.299 * r + 0.587 * g + 0.114 * b) / 255;
        const double cr = (0.5 * r - 0.418688 * g - 0.081312 * b) / 255;
        const QPoint centre(ColourChartDot(colour.Colour32, PickerSize, PickerSize).x(),
                            PickerSize - Round((2 * y * cr * 1.2 + 0.5) * PickerSize));
        // The hit area is the 17-pixel square around the centre, which holds the radius-8 disc
        // that DrawPicker paints.
        spots.push_back(PickerSpot{c, QRect(centre.x() - 8, centre.y() - 8, 17, 17), true});
    }
    return spots;
}

std::vector<PickerSpot> PickerGridSpots(const BrickLibrary &library)
{
    std::vector<int> colours;
    for (int c = 0; c < library.ColourCount; ++c)
        if (library.colours[static_cast<size_t>(c)].Ticked)
            colours.push_back(c);
    std::vector<PickerSpot> spots;
    if (colours.empty())
        return spots; // nothing to lay out, and no cell size to work out
    // n is the side of the smallest square grid that holds every colour. Example: 9 colours give n
    // = 3 and cells of (246 - 12) / 3 = 78 pixels with 4-pixel gaps, so the last column ends at
    // pixel 244.
    const int n = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(colours.size()))));
    const int cell = std::max(1, Round((246.0 - 4.0 * n) / n));
    // Colours fill the grid row by row in table order, starting 2 pixels from the edge.
    for (size_t i = 0; i < colours.size(); ++i) {
        const int col = static_cast<int>(i) % n;
        const int row = static_cast<int>(i) / n;
        spots.push_back(PickerSpot{colours[i], QRect(2 + col * (cell + 4), 2 + row * (cell + 4), cell, cell), false});
    }
    return spots;
}

int PickerColourAt(const std::vector<PickerSpot> &spots, QPoint point)
{
    // Searching from the back follows the drawing order, in which later spots paint over earlier
    // ones.
    for (auto it = spots.rbegin(); it != spots.rend(); ++it) {
        if (!it->Area.contains(point))
            continue;
        if (it->Disc) {
            const QPoint d = point - it->Area.center();
            // A disc takes only points within 8 pixels of its centre (squared distance 64), so the
            // corners of its square miss.
            if (d.x() * d.x() + d.y() * d.y() > 64)
                continue;
        }
        return it->Colour;
    }
    return -1;
}

QImage DrawPicker(const BrickLibrary &library, const std::vector<PickerSpot> &spots)
{
    QImage picture(PickerSize, PickerSize, QImage::Format_RGB32);
    picture.fill(qRgb(240, 240, 240));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PickerSpot &spot : spots) {
        // spot.Colour must be a valid index into the table's colours; spots built from the same
        // library meet this.
        const QColor colour = QColor::fromRgb(library.colours[static_cast<size_t>(spot.Colour)].Colour32);
        painter.setPen(QColor(120, 120, 120));
        painter.setBrush(colour);
        // Discs are drawn with radius 8 around the area's centre; squares shrink by one pixel so
        // the outline stays inside the area.
        if (spot.Disc)
            painter.drawEllipse(spot.Area.center(), 8, 8);
        else
            painter.drawRect(spot.Area.adjusted(0, 0, -1, -1));
    }
    return picture;
}

} // namespace tegulor
