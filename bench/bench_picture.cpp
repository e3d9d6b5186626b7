// Times the picture preparation of a big mosaic: a 1296 x 1296 picture cut
// and resampled to 1296 x 1296 studs (and to 200 x 150) by each method, and
// the 1296-pixel size limit of a 6000 x 4000 picture.
// Usage: bench_picture [grid]
#include "core/options.h"
#include "core/progress.h"
#include "picture/loadpicture.h"
#include "picture/preparepicture.h"
#include "picture/resampling.h"
#include "picture/sourcepicture.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace tegulor;

namespace {

// Fills a w x h picture with random opaque colours from a fixed seed, so every run resamples the
// same pixels. The top byte is forced to 0xFF and the low 24 bits are random.
QImage noisePicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    std::mt19937 random(11);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int grid = argc > 1 ? std::atoi(argv[1]) : 1296;

    SourcePicture source;
    // The source stays 1296 x 1296 whatever the grid argument is; only the target sizes follow it.
    source.Working = noisePicture(1296, 1296);
    source.Width = source.Height = 1296;
    Options options;
    options.HorSize = grid;
    options.VerSize = grid;

    // Methods 0 to 3 index ResizeMethodNames, and each one is timed at the full grid and at 200 x
    // 150, which gives eight timing lines.
    for (int method = 0; method < 4; ++method) {
        for (const QSize target : {QSize(grid, grid), QSize(200, 150)}) {
            options.ResizeBox = method;
            // The options carry the same target size that is passed to PreparePicture, so the two
            // agree.
            options.HorSize = target.width();
            options.VerSize = target.height();
            Progress progress;
            QElapsedTimer timer;
            timer.start();
            const QImage studs = PreparePicture(source, options, target.width(), target.height(), progress);
            std::printf("%-26s %4d x %-4d %8.1f ms\n", qPrintable(ResizeMethodNames().at(method)),
                        studs.width(), studs.height(), timer.nsecsElapsed() / 1e6);
        }
    }

    const QImage big = noisePicture(6000, 4000);
    QElapsedTimer timer;
    timer.start();
    // The same picture is passed as both arguments, and the printed size shows what the limit made
    // of 6000 x 4000.
    const QImage limited = LimitPictureSize(big, big);
    std::printf("size limit 6000 x 4000 -> %d x %d %8.1f ms\n", limited.width(), limited.height(),
                timer.nsecsElapsed() / 1e6);
    return 0;
}
