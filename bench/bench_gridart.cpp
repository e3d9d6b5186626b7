// Gridart on the largest canvas, 1296 x 1296: type 1 at depth 7 with the
// pre-merge and type 2 at pen 1, grid size 2. Prints the time to generate
// (divide or lay the cells, colour, draw), to colour again and to draw, each
// against 100 ms, and edits and undos against 16 ms (an edit
// redraws only the areas it touches).
// Usage: bench_gridart [runs]
#include "modes/gridartpainting.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace tegulor;

namespace {

// The best of `runs` timings in milliseconds.
double best(int runs, const std::function<void()> &work)
{
    double fastest = 1e9;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    }
    return fastest;
}

void report(const char *what, double ms, double target)
{
    std::printf("  %-34s %8.2f ms  (target %3.0f ms: %s)\n", what, ms, target, ms < target ? "met" : "MISSED");
}

void run(const char *name, const GridartSettings &settings, int runs)
{
    GridartPainting p(7);
    p.setSettings(settings);
    p.setCanvasSize(1296, 1296);
    std::printf("%s\n", name);
    report("generate, colour and draw", best(runs, [&] { p.generate(); }), 100);
    std::printf("  %-34s %8d\n", "areas", p.usedAreaCount());
    report("colour again and draw", best(runs, [&] { p.colourAgain(); }), 100);
    report("draw from the table", best(runs, [&] { p.redraw(); }), 100);

    // Edits at points spread over the canvas; the slowest one counts.
    std::vector<double> editMs, undoMs;
    GridartRandom r(3);
    for (int i = 0; i < 200; ++i) {
        const int x = r.below(1296), y = r.below(1296);
        QElapsedTimer t;
        t.start();
        bool done = false;
        switch (i % 3) {
        case 0:
            done = p.recolourAt(x, y, 1 + r.below(5));
            break;
        case 1:
            done = p.cutAt(x, y, r.chance(), false);
            break;
        default:
            done = p.mergeAt(x, y, x + 40, y);
        }
        const double ms = t.nsecsElapsed() / 1e6;
        if (!done)
            continue;
        editMs.push_back(ms);
        t.restart();
        p.undo();
        undoMs.push_back(t.nsecsElapsed() / 1e6);
    }
    // On a busy machine single timings jump; the 95th percentile shows the
    // work, the maximum what a user may meet.
    for (auto *list : {&editMs, &undoMs})
        std::sort(list->begin(), list->end());
    auto percentile = [](const std::vector<double> &v) { return v.empty() ? 0.0 : v[v.size() * 95 / 100]; };
    report("edit, 95th percentile", percentile(editMs), 16);
    report("edit, slowest", editMs.empty() ? 0.0 : editMs.back(), 16);
    report("undo, 95th percentile", percentile(undoMs), 16);
    report("undo, slowest", undoMs.empty() ? 0.0 : undoMs.back(), 16);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    GridartSettings type1;
    type1.Type = 1;
    type1.IterBar = 7;
    type1.CBMerge = true;
    type1.GridSize = 2;
    type1.WidthBar = 4;
    type1.MinBar = 1;
    run("type 1, depth 7, pre-merge, grid size 2, pen 4", type1, runs);

    GridartSettings type2;
    type2.Type = 2;
    type2.WidthBar = 1;
    type2.GridSize = 2;
    run("type 2, pen 1, grid size 2", type2, runs);
    return 0;
}
