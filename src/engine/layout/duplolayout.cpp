#include "engine/layout/duplolayout.h"

#include "core/errorlog.h"
#include "core/rounding.h"
#include "engine/mosaicoperations.h"

#include <QDir>

namespace tegulor {

void HalveForDuplo(BrickLibrary &library)
{
    for (BrickShape &shape : library.shapes) {
        if (shape.Height == 3)
            shape.Height = DuploLengthThreeMark;
        shape.Width /= 2;
        shape.Height /= 2;
    }
    library.buildShapeBySize();
}

DuploGrid HalvedDuploGrid(int gridWidth, int gridHeight, int sourceWidth, int sourceHeight,
                          float rowHeightFactor)
{
    DuploGrid g;
    g.width = Round(gridWidth / 2.0);
    double proportion = 0.0;
    if (sourceWidth > 0 && sourceHeight > 0)
        proportion = static_cast<double>(sourceHeight) / sourceWidth;
    else if (gridWidth > 0)
        proportion = static_cast<double>(gridHeight) / gridWidth;
    const double factor = rowHeightFactor > 0 ? rowHeightFactor : 1.0;
    g.height = Round(proportion * g.width / factor);
    if (g.height % 2 != 0) {
        g.height += 1;
        g.heightRaised = true;
    }
    return g;
}

DuploGrid HalveDuploGrid(MosaicState &state, Options &options, int sourceWidth, int sourceHeight)
{
    const DuploGrid g = HalvedDuploGrid(state.GridWidth, state.GridHeight, sourceWidth, sourceHeight,
                                        state.RowHeightFactor);
    state.GridWidth = g.width;
    state.GridHeight = g.height;
    options.HorSize = g.width;
    if (g.heightRaised) {
        options.CBAutoSize = false;
        options.VerSize = g.height;
    }
    return g;
}

bool SaveDuploViews(const QImage &resultView, const QString &folder)
{
    if (resultView.isNull())
        return false;
    const QDir dir(folder);
    bool ok = true;
    for (const char *name : {"img-r-0.jpg", "img-r-1.jpg"})
        ok = resultView.save(dir.filePath(QString::fromLatin1(name)), "JPG") && ok;
    return ok;
}

bool AutoSaveDuploResult(const std::function<bool()> &save)
{
    bool ok = false;
    try {
        ok = save && save();
    } catch (...) {
        ok = false;
    }
    if (!ok)
        WriteLog(LogCode::E017);
    return ok;
}

} // namespace tegulor
