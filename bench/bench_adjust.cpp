// Times the colour adjustments, the photo filter and the chroma key on a
// 4000 x 3000 picture in memory (one thread), each the best of a few runs
// in CPU time of the thread, against its target. With --ppm FILE it also writes the picture as a PPM
// for the ImageMagick comparison (bench/adjust_vs_imagemagick.sh) and then
// times contrast and saturation together, the pair that comparison uses.
// Usage: bench_adjust [--ppm FILE] [--runs N]
#include "picture/chromakey.h"
#include "picture/colouradjustments.h"
#include "picture/photofilter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <time.h>

using namespace tegulor;

namespace {

// A photo-like picture: smooth gradients with noise and a flat background
// band that the key can take away.
QImage testPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    std::mt19937 random(5);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (y < h / 5) {
                line[x] = qRgb(20, 200, 40 + static_cast<int>(random() % 8));
                continue;
            }
            const int n = static_cast<int>(random() % 24);
            line[x] = qRgb((x * 255 / w + n) % 256, (y * 255 / h + n) % 256, ((x + y) * 255 / (w + h) + n) % 256);
        }
    }
    return image;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The best time of the runs: CPU time of this thread, which a busy machine
// does not inflate the way it inflates wall time (wall time is printed too).
double lastWallMs = 0;
double bestMs(int runs, const std::function<QImage()> &work)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadCpuMs();
        const QImage out = work();
        const double ms = threadCpuMs() - cpu;
        if (ms < best) {
            best = ms;
            lastWallMs = timer.nsecsElapsed() / 1e6;
        }
        if (out.isNull())
            std::fprintf(stderr, "empty result\n");
    }
    return best;
}

void report(const char *what, double ms, double target)
{
    std::printf("%-34s %8.1f ms cpu %8.1f ms wall  (target %4.0f ms) %s\n", what, ms, lastWallMs, target,
                ms <= target ? "ok" : "SLOW");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runsAt = static_cast<int>(args.indexOf(QStringLiteral("--runs")));
    const int runs = runsAt > 0 && runsAt + 1 < args.size() ? args[runsAt + 1].toInt() : 3;
    const int ppmAt = static_cast<int>(args.indexOf(QStringLiteral("--ppm")));

    const QImage picture = testPicture(4000, 3000);
    auto adjust = [&](ColourAdjustments a) { return [a, &picture] { return AdjustColours(picture, a); }; };

    if (ppmAt > 0 && ppmAt + 1 < args.size()) {
        if (!picture.convertToFormat(QImage::Format_RGB888).save(args[ppmAt + 1], "PPM")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args[ppmAt + 1]));
            return 1;
        }
        // The same work as "-level 10%,90% -modulate 100,60": a contrast and
        // a saturation step over the whole picture.
        const double ms = bestMs(runs, adjust({0, 0, 0, 13, -8}));
        std::printf("contrast+saturation %.1f ms\n", ms); // CPU time of the thread
        return 0;
    }

    std::printf("4000 x 3000 pixels, best of %d\n", runs);
    report("weights (+7, -3, +10)", bestMs(runs, adjust({7, -3, 10, 0, 0})), 100);
    report("contrast +12", bestMs(runs, adjust({0, 0, 0, 12, 0})), 100);
    report("saturation -9", bestMs(runs, adjust({0, 0, 0, 0, -9})), 100);
    report("weights + contrast + saturation", bestMs(runs, adjust({7, -3, 10, 12, -9})), 200);
    for (const auto effect : {BlendEffect::Multiply, BlendEffect::SoftLight, BlendEffect::Interpolation}) {
        const QByteArray name = BlendEffectNames().at(static_cast<int>(effect)).toUtf8() + " 50 %";
        report(name.constData(), bestMs(runs, [&] {
                   return ApplyPhotoFilter(picture, 0xFF8000, 50, static_cast<int>(effect));
               }), 100);
    }
    for (const auto effect : {BlendEffect::Hue, BlendEffect::Luminosity, BlendEffect::Saturation,
                              BlendEffect::Color, BlendEffect::Luminosity2, BlendEffect::StereoColorDubois}) {
        const QByteArray name = BlendEffectNames().at(static_cast<int>(effect)).toUtf8() + " 50 %";
        report(name.constData(), bestMs(runs, [&] {
                   return ApplyPhotoFilter(picture, 0xFF8000, 50, static_cast<int>(effect));
               }), 250);
    }
    // The per-pixel modes remember the result of each colour; a picture of
    // pure noise, where hardly any colour comes twice, is their worst case.
    QImage noise(4000, 3000, QImage::Format_ARGB32);
    std::mt19937 random(11);
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = 0xFF000000u | (random() & 0xFFFFFFu);
    }
    for (const auto effect : {BlendEffect::Hue, BlendEffect::Luminosity, BlendEffect::Saturation, BlendEffect::Color,
                              BlendEffect::Luminosity2, BlendEffect::StereoColorDubois, BlendEffect::StereoBW}) {
        const QByteArray name = BlendEffectNames().at(static_cast<int>(effect)).toUtf8() + " 50 %, noise";
        report(name.constData(), bestMs(runs, [&] {
                   return ApplyPhotoFilter(noise, 0xFF8000, 50, static_cast<int>(effect));
               }), 250);
    }
    const QPoint key(10, 10);
    report("key, tolerance 5, feather 5", bestMs(runs, [&] { return ChromaKey(picture, picture, key, 5, 5); }), 150);
    report("key mask only, feather 5", bestMs(runs, [&] {
               return ChromaKeyMask(picture, picture.pixel(key), 5, 5);
           }), 150);
    return 0;
}
