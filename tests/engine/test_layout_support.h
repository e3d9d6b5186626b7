#pragma once
// Small fields and tables for the brick layout tests. A field is written as
// rows of letters: 'A' is colour 0, 'B' colour 1, ...; '.' is a stud whose
// pixel matches no colour (opaque black).
#include "core/progress.h"
#include "engine/layout/layoutcontext.h"
#include "engine/mosaicoperations.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"
#include "support/cancelafter.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

namespace tegulor::test {

struct ShapeDef {
    int width;
    int height;
    int cost; // the same in every colour; entries can be changed afterwards
};

inline BrickLibrary makeTable(const std::vector<ShapeDef> &shapes, int colours)
{
    BrickLibrary library;
    library.resize(static_cast<int>(shapes.size()), colours);
    library.KindName = QStringLiteral("Lego");
    for (size_t s = 0; s < shapes.size(); ++s) {
        library.shapes[s].Width = shapes[s].width;
        library.shapes[s].Height = shapes[s].height;
        library.shapes[s].Active = true;
    }
    for (int c = 0; c < colours; ++c) {
        library.colours[c].setRgb(40 + 50 * (c % 4), 30 + 40 * ((c / 4) % 5), 20 + 11 * (c / 20));
        library.colours[c].Active = true;
        library.colours[c].Ticked = true;
        for (size_t s = 0; s < shapes.size(); ++s) {
            library.entry(static_cast<int>(s), c).Available = 1;
            library.entry(static_cast<int>(s), c).Cost = shapes[s].cost;
        }
    }
    library.buildShapeBySize();
    return library;
}

// The stud picture of the field; the grid takes its size.
inline MosaicState makeField(const BrickLibrary &library, const std::vector<std::string> &rows)
{
    MosaicState state;
    state.GridHeight = static_cast<int>(rows.size());
    state.GridWidth = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    state.StudPicture = QImage(state.GridWidth, state.GridHeight, QImage::Format_ARGB32);
    for (int y = 0; y < state.GridHeight; ++y) {
        for (int x = 0; x < state.GridWidth; ++x) {
            const char ch = rows[y][x];
            state.StudPicture.setPixel(x, y, ch == '.' ? 0xFF000000u : library.colours[ch - 'A'].Colour32);
        }
    }
    ClearExclusions(state, library);
    return state;
}

// Every anchor as "x,y:C wxh" in row order, C the colour letter ('-' for
// transparent studs, listed as "x,y:-").
inline QStringList anchors(const MosaicState &state)
{
    QStringList out;
    const auto &p = state.BrickPlacement;
    for (int y = 0; y < p.height(); ++y) {
        for (int x = 0; x < p.width(); ++x) {
            const PlacementCell &c = p.at(x, y);
            if (c.ColourIndex == -1)
                out << QStringLiteral("%1,%2:-").arg(x).arg(y);
            else if (c.isAnchor())
                out << QStringLiteral("%1,%2:%3 %4x%5").arg(x).arg(y).arg(QChar(u'A' + c.ColourIndex)).arg(c.ExtentX).arg(c.ExtentY);
        }
    }
    return out;
}

inline QStringList split(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
}


} // namespace tegulor::test
