/*
 * Prepares the DUPLO path by halving the shape sizes and the grid, and saves its result view.
 * HalveForDuplo and HalveDuploGrid must run before the layout; the save helpers act on the
 * finished view.
 */
#include "engine/layout/duplolayout.h"

#include "core/errorlog.h"
#include "core/rounding.h"
#include "engine/mosaicoperations.h"
#include "picture/studgridsizing.h"

#include <QDir>

namespace tegulor {

void HalveForDuplo(BrickLibrary &library)
{
    for (BrickShape &shape : library.shapes) {
        // Length 3 is replaced before halving because 3 / 2 would round down to 1 and let the
        // shape fit as a length-1 brick.
        if (shape.Height == 3)
            shape.Height = DuploLengthThreeMark;
        shape.Width /= 2;
        shape.Height /= 2;
    }
    // Rebuilt because the sizes it looks shapes up by have all changed.
    library.buildShapeBySize();
}

DuploGrid HalvedDuploGrid(int gridWidth, int gridHeight, int sourceWidth, int sourceHeight,
                          float rowHeightFactor)
{
    DuploGrid g;
    const QSize picture(sourceWidth, sourceHeight);
    // DuploLayoutSize also reports through g.heightRaised whether the height was raised.
    const QSize layout = DuploLayoutSize(gridWidth, gridHeight, picture, rowHeightFactor, &g.heightRaised);
    g.width = layout.width();
    g.height = layout.height();
    return g;
}

DuploGrid HalveDuploGrid(MosaicState &state, Options &options, int sourceWidth, int sourceHeight)
{
    const DuploGrid g = HalvedDuploGrid(state.GridWidth, state.GridHeight, sourceWidth, sourceHeight,
                                        state.RowHeightFactor);
    state.GridWidth = g.width;
    state.GridHeight = g.height;
    // Both sizes follow, so that the crop is taken at the halved grid's
    // proportion (a raised height also stops the automatic vertical size).
    options.HorSize = g.width;
    options.VerSize = g.height;
    if (g.heightRaised)
        options.CBAutoSize = false;
    return g;
}

bool SaveDuploViews(const QImage &resultView, const QString &folder)
{
    if (resultView.isNull())
        return false;
    const QDir dir(folder);
    bool ok = true;
    // Both files come from the same image; ok turns false if either save fails, and the second
    // save is still tried because the call comes before && ok.
    for (const char *name : {"img-r-0.jpg", "img-r-1.jpg"})
        ok = resultView.save(dir.filePath(QString::fromLatin1(name)), "JPG") && ok;
    return ok;
}

bool AutoSaveDuploResult(const std::function<bool()> &save)
{
    bool ok = false;
    try {
        // An empty function counts as a failure, as does an exception of any type.
        ok = save && save();
    } catch (...) {
        ok = false;
    }
    if (!ok)
        WriteLog(LogCode::E017);
    return ok;
}

} // namespace tegulor
