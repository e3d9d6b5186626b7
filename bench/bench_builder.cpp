// The mosaic builder on a 300 x 300 stud mosaic of a generated 150-colour
// table: building the layers (open), one colour box, "All colors", one
// read-out under the mouse and the layered PSD, each against its target,
// and the memory the layers add.
// Usage: bench_builder [grid] [colours]
#include "app/builderreadout.h"
#include "core/interfacetexts.h"
#include "core/options.h"
#include "core/progress.h"
#include "engine/builder/mosaiclayers.h"
#include "engine/mosaicresult.h"
#include "engine/render/flatdrawing.h"
#include "engine/render/studdrawing.h"
#include "engine/render/studpictures.h"
#include "output/psd/builderpsdwriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <random>
#include <ctime>
#include <unistd.h>

using namespace tegulor;

namespace {

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Wall time and the process's processor time since the last lap. The
// machine may be busy with other work: the processor time is what the
// target is held against.
struct Lap {
    QElapsedTimer wall;
    double cpu0 = 0;
    static double cpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    void restart()
    {
        wall.restart();
        cpu0 = cpuMs();
    }
    double cpu() const { return cpuMs() - cpu0; }
    double ms() const { return wall.nsecsElapsed() / 1e6; }
};

void report(const char *what, const Lap &lap, double target, int repeats = 1)
{
    const double cpu = lap.cpu() / repeats;
    std::printf("%-22s %9.2f ms cpu (%9.2f ms wall)   target <= %6.0f ms   %s\n", what, cpu, lap.ms() / repeats,
                target, cpu <= target ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int grid = argc > 1 ? std::atoi(argv[1]) : 300;
    const int colours = argc > 2 ? std::atoi(argv[2]) : 150;

    // The generated table: colours spread over the RGB cube.
    BrickLibrary library;
    library.resize(1, colours);
    library.KindName = QStringLiteral("Lego");
    std::mt19937 random(11);
    for (int c = 0; c < colours; ++c) {
        library.colours[c].Name = QStringLiteral("Colour %1").arg(c + 1);
        library.colours[c].setRgb(static_cast<int>(random() % 256), static_cast<int>(random() % 256),
                                  static_cast<int>(random() % 256));
        library.colours[c].Active = library.colours[c].Ticked = true;
    }

    // A picture of soft colour fields matched to the nearest table colour,
    // laid with bricks of 1 to 4 studs along the rows where the colour holds.
    MosaicState state;
    state.GridWidth = grid;
    state.GridHeight = grid;
    state.StudPixels = 20;
    state.BrickPlacement.resize(grid, grid);
    Grid<int> matched(grid, grid);
    for (int y = 0; y < grid; ++y)
        for (int x = 0; x < grid; ++x) {
            const double fx = x / static_cast<double>(grid), fy = y / static_cast<double>(grid);
            // Soft fields with grain, so that nearly every colour is used.
            const auto grain = [&] { return static_cast<int>(random() % 121) - 60; };
            const int r = std::clamp(static_cast<int>(127.5 + 127.5 * std::sin(7.0 * fx + 3.0 * fy)) + grain(), 0, 255);
            const int g = std::clamp(static_cast<int>(127.5 + 127.5 * std::sin(5.0 * fy - 2.0 * fx + 1.0)) + grain(), 0, 255);
            const int b = std::clamp(static_cast<int>(127.5 + 127.5 * std::cos(4.0 * (fx + fy))) + grain(), 0, 255);
            int best = 0, bestDistance = 1 << 30;
            for (int c = 0; c < colours; ++c) {
                const LibraryColour &lc = library.colours[c];
                const int d = std::abs(lc.Red - r) + std::abs(lc.Green - g) + std::abs(lc.Blue - b);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = c;
                }
            }
            matched.at(x, y) = best;
        }
    state.ColourUsed.assign(static_cast<size_t>(colours), 0);
    for (int y = 0; y < grid; ++y)
        for (int x = 0; x < grid;) {
            int length = 1;
            while (length < 4 && x + length < grid && matched.at(x + length, y) == matched.at(x, y))
                ++length;
            state.BrickPlacement.at(x, y) = PlacementCell{matched.at(x, y), length, 1};
            state.ColourUsed[static_cast<size_t>(matched.at(x, y))] = 1;
            x += length;
        }
    int used = 0;
    for (int u : state.ColourUsed)
        used += u;

    // The run's drawing and its stud pass give the builder's stud picture.
    Options options;
    const ColourShades shades = ComputeShades(library, options.DepthSpin, options.ShadeEdit);
    const RenderSettings settings = RenderSettings::from(library, state, options, shades);
    Progress progress;
    BuilderStudSize builderSize = BuilderStudSize::forWindow(state.StudPixels, 1.0f);
    StudPassPictures kept;
    if (!DrawFlat(settings, state, progress)
        || !DrawStuds(settings, state, StudPictures::load(), QString(), builderSize, progress, &kept))
        return 1;
    MosaicResult result;
    result.valid = true;
    result.Kind = LibraryKind::Lego;
    result.GridWidth = grid;
    result.GridHeight = grid;
    result.StudPixels = state.StudPixels;
    result.Colours = library.colours;
    result.Placement = state.BrickPlacement;
    result.ColoursUsed = state.ColourUsed;
    result.Drawing = settings;
    // As after a run: the stud pass stays as its layer, and the builder
    // makes what it needs of it when it opens (timed with the opening).
    result.Pictures.StudPass = kept;
    state.RenderedMosaic = QImage();

    std::printf("grid %d x %d studs, %d colours in the table, %d used\n", grid, grid, colours, used);
    const double before = residentMegabytes();
    Lap timer;
    timer.restart();
    const BuilderGrid builderGrid = BuildBricks(result.Placement);
    BuilderLayers layers;
    if (!CreateBuilderLayers(layers, builderGrid, result.ColoursUsed, result, progress))
        return 1;
    report("open (layers built)", timer, 1500);
    const double added = residentMegabytes() - before;
    std::printf("layers %d x %d pixels, %zu layers\n", layers.pixelSize().width(), layers.pixelSize().height(),
                layers.layers().size());

    // One box: hide and show every colour in turn; the slowest counts.
    Lap slowest;
    double slowestCpu = -1;
    for (int i = 0; i < static_cast<int>(layers.layers().size()); ++i) {
        for (bool visible : {false, true}) {
            timer.restart();
            layers.setVisible(i, visible);
            if (timer.cpu() > slowestCpu) {
                slowestCpu = timer.cpu();
                slowest = timer;
            }
        }
    }
    report("one colour box (worst)", slowest, 50);

    timer.restart();
    layers.setAllVisible(false);
    report("All colors off", timer, 300);
    timer.restart();
    layers.setAllVisible(true);
    report("All colors on", timer, 300);

    InterfaceTexts texts;
    BuilderViewGeometry geometry;
    geometry.StudPixels = layers.studPixels();
    geometry.RowPixels = layers.rowPixels();
    geometry.GridWidth = grid;
    geometry.GridHeight = grid;
    geometry.View.ZoomPercent = 37;
    const int reads = 20000;
    timer.restart();
    int inside = 0;
    for (int i = 0; i < reads; ++i)
        inside += BuilderReadoutAt((i * 7) % 1300, (i * 13) % 1300, geometry, builderGrid, library, texts).Inside ? 1 : 0;
    report("read-out (mean)", timer, 2, reads);

    QTemporaryDir dir;
    BuilderPsdWriter writer;
    writer.setLayers(&layers);
    const QString psd = dir.filePath(QStringLiteral("BuilderLayers.psd"));
    timer.restart();
    if (!writer.writeFile(result, psd)) {
        std::fprintf(stderr, "PSD: %s\n", qUtf8Printable(writer.errorString()));
        return 1;
    }
    report("PSD written", timer, 10000);
    std::printf("PSD file %.1f MB\n", QFileInfo(psd).size() / (1024.0 * 1024.0));
    std::printf("memory added by the layers %.1f MB   target <= 150 MB   %s  (%d read-outs inside)\n", added,
                added <= 150 ? "ok" : "MISSED", inside);
    return 0;
}
