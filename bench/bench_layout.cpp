// Lays out a 1296 x 1296 stud mosaic with a 40-colour table of 10 shapes and
// prints the time of the layout for a smooth picture (large areas of one
// colour, like a drawing) and a noisy one (a dithered photograph, the hard
// case for the sweeps), wall-clock and processor time.
// Usage: bench_layout [grid] [colours]
#include "core/interfacetexts.h"
#include "core/progress.h"
#include "engine/layout/layoutdispatcher.h"
#include "engine/mosaicoperations.h"
#include "engine/layout/placementcheck.h"
#include "library/bricklibrary.h"
#include "benchpicture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <random>

using namespace tegulor;

namespace {

// Builds a table of `colours` colours over ten shapes, all active. Each shape and colour entry is
// available in nine of ten draws, and its cost is area * 10 * (1 - 0.02 * area) plus 0 to 4,
// truncated: a 2 x 6 shape (area 12) gives 120 * 0.76 = 91.2, so 91 to 95.
BrickLibrary makeTable(int colours)
{
    const int sizes[10][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}, {2, 2}, {2, 3}, {2, 4}, {2, 6}};
    BrickLibrary library;
    library.resize(10, colours);
    library.KindName = QStringLiteral("Lego");
    std::mt19937 rng(7);
    for (int s = 0; s < 10; ++s) {
        library.shapes[s].Width = sizes[s][0];
        library.shapes[s].Height = sizes[s][1];
        library.shapes[s].Active = true;
    }
    for (int c = 0; c < colours; ++c) {
        // Each channel is 20 plus a remainder below 230, so it stays within 20..249; colour 5
        // gives (55, 45, 165).
        library.colours[c].setRgb(20 + (c * 53) % 230, 20 + (c * 97) % 230, 20 + (c * 29) % 230);
        library.colours[c].Active = library.colours[c].Ticked = true;
        for (int s = 0; s < 10; ++s) {
            const int area = sizes[s][0] * sizes[s][1];
            BrickColourEntry &e = library.entry(s, c);
            // One generator with a fixed seed feeds both draws in turn, so a given colour count
            // always yields the same table.
            e.Available = std::uniform_int_distribution<int>(0, 9)(rng) < 9 ? 1 : 0;
            e.Cost = static_cast<int>(area * 10 * (1.0 - 0.02 * area) + std::uniform_int_distribution<int>(0, 4)(rng));
        }
    }
    // Runs only once every shape has its Width and Height set.
    library.buildShapeBySize();
    return library;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int grid = argc > 1 ? std::atoi(argv[1]) : 1296;
    const int colours = argc > 2 ? std::atoi(argv[2]) : 40;
    const BrickLibrary table = makeTable(colours);
    std::printf("layout of %d x %d studs, %d colours, 10 shapes\n", grid, grid, colours);
    int failures = 0;
    // Two passes: noise 0.0 is the smooth picture and 0.3 the noisy one, as the printed label
    // shows.
    for (const double noise : {0.0, 0.3}) {
        // A fresh copy per pass, so both layouts start from the same table.
        BrickLibrary library = table;
        MosaicState state;
        state.GridWidth = state.GridHeight = grid;
        state.StudPicture = MakeBenchPicture(library, grid, noise);
        ClearExclusions(state, library);
        Progress progress;
        LayoutContext ctx(library, state, progress);
        QElapsedTimer timer;
        timer.start();
        // std::clock counts the process's processor time, printed beside the wall time.
        const std::clock_t cpuStart = std::clock();
        const LayoutResult result = RunLayout(ctx);
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const QStringList problems = CheckPlacement(state, library);
        int bricks = 0;
        // The brick count is the sum of every entry of PlacedCount.
        for (const int n : state.PlacedCount.values())
            bricks += n;
        std::printf("  %-6s picture: %.3f s (cpu %.3f s), %d bricks, cost %.0f, %s\n", noise > 0 ? "noisy" : "smooth",
                    seconds, cpuSeconds, bricks, static_cast<double>(state.TotalCost),
                    result.outcome == LayoutOutcome::Done && problems.isEmpty() ? "valid" : "INVALID");
        // Only placement problems set the exit code; an outcome other than Done prints INVALID but
        // is not counted here.
        failures += problems.isEmpty() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
