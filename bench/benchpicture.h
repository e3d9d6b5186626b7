#pragma once
// The stud picture the layout benchmarks share: smooth colour regions of the
// table's colours, with a share `noise` of studs changed to a neighbouring
// colour (0: large regions, 0.3: many small ones). Fixed seed: every run and
// every benchmark lays out the same picture.
#include "library/bricklibrary.h"

#include <QImage>
#include <cmath>
#include <random>

namespace tegulor {

inline QImage MakeBenchPicture(const BrickLibrary &library, int grid, double noise)
{
    QImage picture(grid, grid, QImage::Format_ARGB32);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int colours = library.ColourCount;
    for (int y = 0; y < grid; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < grid; ++x) {
            const double v = std::sin(x / 53.0) + std::cos(y / 37.0) + std::sin((x + y) / 91.0);
            int c = static_cast<int>((v + 3.0) / 6.0 * colours) % colours;
            if (unit(rng) < noise)
                c = (c + 1 + static_cast<int>(unit(rng) * 3)) % colours;
            line[x] = library.colours[c].Colour32;
        }
    }
    return picture;
}

} // namespace tegulor
