// The goo brush on a 12-megapixel goo picture (4000 x 3000, height 3000):
// brush steps at size 300 spread over the picture, edges and corners
// included, against 16 ms for the median and the slowest step; the same
// steps on a 696 x 464 picture show that a step's cost follows the brush,
// not the picture. Starting the editing on a 12-megapixel source (at the
// view's height and at full height) against 1 s.
// Usage: bench_goo [steps]
#include "modes/gooeditor.h"

#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace tegulor;

namespace {

QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    quint32 s = 99;
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            row[x] = 0xFF000000 | (s >> 8);
        }
    }
    return image;
}

// The thread's processor time in milliseconds: on a machine shared with
// other work it leaves out the time spent waiting for a processor.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Timings {
    std::vector<double> wall;
    std::vector<double> cpu;
};

void report(const char *what, double ms, double target)
{
    std::printf("  %-40s %8.2f ms  (target %4.0f ms: %s)\n", what, ms, target, ms < target ? "met" : "MISSED");
}

// Brush steps (moves of 10 pixels and timer ticks) at `count` places.
Timings steps(GooEditor &editor, int count)
{
    const int w = editor.size().width(), h = editor.size().height();
    Timings ms;
    quint32 s = 7;
    for (int i = 0; i < count; ++i) {
        s = s * 1664525u + 1013904223u;
        // Every fourth place is an edge or a corner.
        QPoint at((s >> 8) % w, (s >> 16) % h);
        if (i % 4 == 0)
            at = QPoint((i / 4) % 2 ? w - 1 : 0, (i / 8) % 2 ? h - 1 : at.y());
        editor.press(at);
        for (int k = 1; k <= 3; ++k) {
            QElapsedTimer t;
            const double cpu = cpuMs();
            t.start();
            if (k == 3)
                editor.tick();
            else
                editor.move(at + QPoint(-10 * k, 5 * k));
            ms.wall.push_back(t.nsecsElapsed() / 1e6);
            ms.cpu.push_back(cpuMs() - cpu);
        }
        editor.release();
    }
    std::sort(ms.wall.begin(), ms.wall.end());
    std::sort(ms.cpu.begin(), ms.cpu.end());
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const QImage source = noise(4000, 3000);

    std::printf("Starting on a 4000 x 3000 source\n");
    for (int height : {GooDefaultHeight, 3000}) {
        GooEditor editor;
        QElapsedTimer t;
        const double cpu = cpuMs();
        t.start();
        editor.start(source, QSize(300, 200), height, 300);
        const double ms = t.nsecsElapsed() / 1e6;
        char what[80];
        std::snprintf(what, sizeof what, "start, goo picture %d x %d", editor.size().width(), editor.size().height());
        report(what, ms, 1000);
        report("  the same, processor time", cpuMs() - cpu, 1000);
    }

    for (QSize size : {QSize(4000, 3000), QSize(696, 464)}) {
        GooEditor editor;
        editor.start(source, size, size.height(), 300);
        const Timings ms = steps(editor, count);
        std::printf("Brush 300 on a %d x %d goo picture, %zu steps\n", size.width(), size.height(), ms.wall.size());
        report("median step", ms.wall[ms.wall.size() / 2], 16);
        report("slowest step", ms.wall.back(), 16);
        report("median step, processor time", ms.cpu[ms.cpu.size() / 2], 16);
        report("slowest step, processor time", ms.cpu.back(), 16);
    }
    return 0;
}
