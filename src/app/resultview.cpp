#include "app/resultview.h"

#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "library/bricklibrary.h"

#include <algorithm>

namespace tegulor {

namespace {

// Steps p from the first stud edge in whole view pixels until it reaches
// target; the stud is the one that edge closes. A step is at least one pixel
// so that a tiny zoom cannot stall the loop.
int stepToStud(int target, double z, double studSize)
{
    if (target < 0)
        return -1; // left of or above the picture
    const int step = std::max(1, Round(z * studSize));
    int p = std::max(1, Round(studSize * z));
    while (p < target)
        p += step;
    return Round(p / z / studSize) - 1;
}

} // namespace

int FitZoom(QSize view, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0 || view.width() <= 0 || view.height() <= 0)
        return 100;
    return Round(std::min(double(view.height()) / picture.height(), double(view.width()) / picture.width())
                 * 100);
}

std::optional<QPoint> StudUnderMouse(int x, int y, const ViewPlacement &view, int studPixels,
                                     float rowHeightFactor, int gridWidth, int gridHeight)
{
    const double z = view.ZoomPercent / 100;
    if (z <= 0 || studPixels <= 0 || rowHeightFactor <= 0)
        return std::nullopt;
    const int column = stepToStud(x + view.ScrollX - view.OffsetX, z, studPixels);
    const int row = stepToStud(y + view.ScrollY - view.OffsetY, z,
                               studPixels * static_cast<double>(rowHeightFactor));
    if (column < 0 || row < 0 || column >= gridWidth || row >= gridHeight)
        return std::nullopt;
    return QPoint(column, row);
}

std::optional<QString> FollowMeText(const BrickLibrary &library, const InterfaceTexts &texts,
                                    const FollowMeCell &cell)
{
    if (cell.ColourIndex < 0 || cell.ColourIndex >= static_cast<int>(library.colours.size()))
        return std::nullopt;
    const QString &name = library.colours[cell.ColourIndex].Name;
    if (cell.ExtentX <= 0)
        return Format("%s at %d x %d (2x2  %s)", {name, cell.AnchorX + 1, cell.AnchorY + 1, texts.it(124)});
    return Format("%s at %d x %d (%d x %d %s)",
                  {name, cell.AnchorX + 1, cell.AnchorY + 1, cell.ExtentX, cell.ExtentY, texts.it(262)});
}

QPoint FollowMeLabelPosition(int x, int y, int textLength, int pictureWidth)
{
    const int top = y <= 60 ? y + 20 : y - 60;
    const int left = x <= 0.4 * pictureWidth ? x + 10 : x - textLength * 8;
    return QPoint(left, top);
}

} // namespace tegulor
