// The Ministeck layout of a 1296 x 1296 stud mosaic against the brick layout
// of the same picture and table size (26 colours; 1x1, 1x2, 1x3, 2x2 and the
// L-shape, laid by the brick fitter as one more 2x2), for a smooth picture
// (large areas of one colour) and a noisy one (a dithered photograph), every
// option on. Pieces are not drawn, so both time the layout alone.
// Prints wall-clock and processor time (best of three) and the ratio
// Ministeck / brick of the processor times.
// Usage: bench_ministeck [grid] [colours]
#include "core/progress.h"
#include "engine/layout/brickfitter.h"
#include "engine/layout/ministecklayout.h"
#include "engine/layout/studindex.h"
#include "engine/mosaicoperations.h"
#include "library/bricklibrary.h"
#include "benchpicture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

using namespace tegulor;

namespace {

BrickLibrary makeTable(int colours)
{
    const int sizes[5][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 2}};
    const int costs[5] = {75, 120, 170, 220, 170};
    BrickLibrary library;
    library.resize(5, colours);
    library.KindName = QStringLiteral("Ministeck");
    std::mt19937 rng(7);
    for (int s = 0; s < 5; ++s) {
        library.shapes[s].Width = sizes[s][0];
        library.shapes[s].Height = sizes[s][1];
        library.shapes[s].Active = true;
    }
    library.shapes[4].Id = QStringLiteral("L-shape");
    library.LShapeIndex = 4;
    for (int c = 0; c < colours; ++c) {
        library.colours[c].setRgb(20 + (c * 53) % 230, 20 + (c * 97) % 230, 20 + (c * 29) % 230);
        library.colours[c].Active = library.colours[c].Ticked = true;
        for (int s = 0; s < 5; ++s) {
            BrickColourEntry &e = library.entry(s, c);
            e.Available = s == 0 || std::uniform_int_distribution<int>(0, 9)(rng) < 9 ? 1 : 0;
            e.Cost = costs[s];
        }
    }
    library.buildShapeBySize();
    return library;
}

struct Timing {
    double wall = 0;
    double cpu = 0;
    long long pieces = 0;
};

Timing timed(const BrickLibrary &table, const QImage &picture, int grid,
             const std::function<void(LayoutContext &, const std::vector<int> &)> &layout)
{
    BrickLibrary library = table;
    MosaicState state;
    state.GridWidth = state.GridHeight = grid;
    state.StudPicture = picture;
    ClearExclusions(state, library);
    Progress progress;
    LayoutContext ctx(library, state, progress);
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    // The stud count per colour is part of both runs, as in the layout step.
    const std::vector<int> counts = StudColourCounts(state.StudPicture, library, progress);
    layout(ctx, counts);
    Timing t;
    t.wall = timer.nsecsElapsed() / 1e9;
    t.cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    for (const int n : state.PlacedCount.values())
        t.pieces += n;
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int grid = argc > 1 ? std::atoi(argv[1]) : 1296;
    const int colours = argc > 2 ? std::atoi(argv[2]) : 26;
    const BrickLibrary table = makeTable(colours);
    std::printf("layout of %d x %d studs, %d colours, 5 shapes\n", grid, grid, colours);
    for (const double noise : {0.0, 0.3}) {
        const QImage picture = MakeBenchPicture(table, grid, noise);
        // The best of three runs each, as the machine may be busy.
        Timing bricks, mini;
        for (int run = 0; run < 3; ++run) {
            const Timing b = timed(table, picture, grid, [](LayoutContext &ctx, const std::vector<int> &counts) {
                FitBricks(ctx, counts);
            });
            const Timing m = timed(table, picture, grid, [run](LayoutContext &ctx, const std::vector<int> &counts) {
                MinisteckSettings settings;
                settings.CBMiniOpt = settings.CBMini1x1 = settings.CBMiniLshap = true;
                settings.Seed = 1 + run;
                LayMinisteck(ctx, settings, counts);
            });
            if (run == 0 || b.cpu < bricks.cpu)
                bricks = b;
            if (run == 0 || m.cpu < mini.cpu)
                mini = m;
        }
        std::printf("  %-6s picture: bricks %.3f s (cpu %.3f s, %lld parts), Ministeck %.3f s (cpu %.3f s, "
                    "%lld pieces), ratio %.2f\n",
                    noise > 0 ? "noisy" : "smooth", bricks.wall, bricks.cpu, bricks.pieces, mini.wall, mini.cpu,
                    mini.pieces, mini.cpu / bricks.cpu);
    }
    return 0;
}
