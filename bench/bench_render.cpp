// Renders a 1296 x 1296 stud mosaic at 8 pixels per stud with studs and
// prints the time of each stage and the peak memory.
// Usage: bench_render [grid] [studPixels] [temporary folder]
#include "core/options.h"
#include "core/progress.h"
#include "engine/render/flatdrawing.h"
#include "engine/mosaicstate.h"
#include "engine/render/studdrawing.h"
#include "engine/render/studpictures.h"
#include "library/bricklibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

using namespace tegulor;

namespace {

// Reads the resident-memory high-water mark from the "VmHWM:" line of /proc/self/status, taking
// the first number after the label, which is in kilobytes. Returns -1 when the file cannot be
// opened or has no such line.
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int grid = argc > 1 ? std::atoi(argv[1]) : 1296;
    const int sp = argc > 2 ? std::atoi(argv[2]) : 8;

    BrickLibrary library;
    // One shape and 40 colours, whose channels are spread by the linear formulas below.
    library.resize(1, 40);
    library.KindName = QStringLiteral("Lego");
    for (int c = 0; c < 40; ++c)
        library.colours[c].setRgb(40 + 5 * c, 250 - 6 * c, (c * 37) % 256);

    MosaicState state;
    state.GridWidth = grid;
    state.GridHeight = grid;
    state.StudPixels = sp;
    state.BrickPlacement.resize(grid, grid);
    // Bricks of 1 to 4 studs along rows, random colours: a typical layout.
    std::mt19937 random(7);
    // Each row is cut into runs of 1 to 4 studs, clipped at the right edge by grid - x, so every
    // stud of a row is covered exactly once. Only the first cell of a run gets the PlacementCell
    // with colour, length and height 1. For example, at x = 1294 a drawn length of 4 becomes 2.
    for (int y = 0; y < grid; ++y)
        for (int x = 0; x < grid;) {
            const int length = std::min<int>(1 + random() % 4, grid - x);
            state.BrickPlacement[x][y] = PlacementCell{static_cast<int>(random() % 40), length, 1};
            x += length;
        }

    Options options;
    const RenderSettings settings =
        RenderSettings::from(library, state, options, ComputeShades(library, options.DepthSpin, options.ShadeEdit));
    QTemporaryDir temp;
    Progress progress;
    BuilderStudSize builder;

    QElapsedTimer timer;
    timer.start();
    if (!DrawFlat(settings, state, progress))
        return 1;
    // restart returns the flat drawing time and resets the timer, so the stud figure below covers
    // the stud pass alone, including the loading of the stud pictures.
    const qint64 flat = timer.restart();
    const StudPictures pictures = StudPictures::load();
    // A third argument sends the temporary files to a chosen folder instead of the QTemporaryDir,
    // which is removed when temp goes out of scope.
    const QString tempFolder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temp.path();
    if (!DrawStuds(settings, state, pictures, tempFolder, builder, progress))
        return 1;
    const qint64 studs = timer.elapsed();
    std::printf("grid %d x %d, %d px/stud, picture %d x %d\n", grid, grid, sp, state.RenderedMosaic.width(),
                state.RenderedMosaic.height());
    std::printf("flat drawing %lld ms, stud pass %lld ms (with the four temporary files), total %lld ms\n",
                static_cast<long long>(flat), static_cast<long long>(studs), static_cast<long long>(flat + studs));
    // The peak covers the whole process, including both passes and the loaded stud pictures.
    std::printf("peak memory %.0f MB\n", peakKilobytes() / 1024.0);
    return 0;
}
