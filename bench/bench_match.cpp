// Colour matching speed.
//
//  1. A 1296 x 1296 stud picture made from a photograph (resampled with the
//     program's "Smooth (linear)" method) matched in full colour against a
//     generated 150-colour table: the matcher as shipped (winner remembered
//     per distinct colour, found by the tie rule), the same with one literal
//     ShellSortPairs per distinct colour, and the whole file-to-file path
//     (read the prepared PNG, match, write the stud PNG), which is what the
//     ImageMagick baseline of match_vs_imagemagick.sh does.
//  2. The whole preparation and matching at 96 x 72 studs: load the picture,
//     crop, resample, match.
//
// Usage: bench_match [--picture FILE] [--grid N] [--colours N] [--repeat N]
//                    [--out DIR]
// With --out, prepared.png and palette.png (the table as a 150 x 1 picture)
// are written there for the ImageMagick baseline. Results are printed as
// "name = value" lines.
#include "core/options.h"
#include "core/progress.h"
#include "core/shellsortpairs.h"
#include "engine/matching/colourmatcher.h"
#include "engine/matching/colourmatching.h"
#include "engine/matching/preparedmatching.h"
#include "engine/matching/rgbcache.h"
#include "library/bricklibrary.h"
#include "picture/loadpicture.h"
#include "picture/preparepicture.h"
#include "picture/resampling.h"
#include "picture/sourcepicture.h"
#include "picture/studgridsizing.h"
#include "core/interfacetexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

using namespace tegulor;

namespace {

// A table of n distinct colours spread over the RGB cube (fixed seed).
BrickLibrary makeTable(int n)
{
    BrickLibrary library;
    library.resize(1, n);
    library.KindName = QStringLiteral("Lego");
    library.shapes[0].Width = library.shapes[0].Height = 1;
    std::mt19937 rng(150);
    std::set<QRgb> used;
    for (int c = 0; c < n; ++c) {
        QRgb rgb;
        do {
            rgb = qRgb(static_cast<int>(rng() % 256), static_cast<int>(rng() % 256), static_cast<int>(rng() % 256));
        } while (used.count(rgb) || rgb == qRgb(0, 0, 0));
        used.insert(rgb);
        library.colours[static_cast<size_t>(c)].setRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
        library.colours[static_cast<size_t>(c)].Active = true;
        library.colours[static_cast<size_t>(c)].Ticked = true;
    }
    library.buildShapeBySize();
    return library;
}

// Matching with one literal ShellSortPairs per distinct colour.
double literalPerColourMs(const QImage &prepared, const BrickLibrary &library)
{
    QElapsedTimer timer;
    timer.start();
    QImage picture = prepared.convertToFormat(QImage::Format_RGB32);
    ColourMatcher matcher(library, false);
    const int n = library.ColourCount;
    std::vector<int> values(static_cast<size_t>(n) + 1), indices(static_cast<size_t>(n) + 1);
    RgbCache<int> cache(1 << 16);
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            int w;
            if (const int *known = cache.find(line[x])) {
                w = *known;
            } else {
                matcher.distances(line[x], values.data() + 1);
                for (int p = 1; p <= n; ++p)
                    indices[static_cast<size_t>(p)] = p;
                ShellSortPairs(values, indices, n);
                w = indices[1] - 1;
                cache.insert(line[x], w);
            }
            line[x] = matcher.colourPixel(w);
        }
    }
    return timer.nsecsElapsed() / 1e6;
}

int distinct(const QImage &image)
{
    RgbCache<char> seen(1 << 16);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (!seen.find(line[x]))
                seen.insert(line[x], 1);
    }
    return static_cast<int>(seen.size());
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString pictureFile = QStringLiteral(TEGULOR_BENCH_PICTURE);
    int grid = 1296;
    int colours = 150;
    int repeat = 5;
    QString outDir;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--picture"))
            pictureFile = args[i + 1];
        else if (args[i] == QLatin1String("--grid"))
            grid = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--colours"))
            colours = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            repeat = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--out"))
            outDir = args[i + 1];
    }
    const QImage photo(pictureFile);
    if (photo.isNull()) {
        std::fprintf(stderr, "bench_match: cannot read %s\n", qUtf8Printable(pictureFile));
        return 1;
    }
    const BrickLibrary library = makeTable(colours);
    Progress progress;

    // ---- 1. the big stud picture
    QImage prepared = ResampleByMethod(photo, grid, grid, ResizeMethod::Smooth, progress)
                          .convertToFormat(QImage::Format_RGB32);
    std::printf("picture = %s (%d x %d)\n", qUtf8Printable(QFileInfo(pictureFile).fileName()), photo.width(),
                photo.height());
    std::printf("grid = %d x %d\n", grid, grid);
    std::printf("table_colours = %d\n", colours);
    std::printf("distinct_colours = %d\n", distinct(prepared));

    QTemporaryDir temp;
    const QString dir = outDir.isEmpty() ? temp.path() : outDir;
    QDir().mkpath(dir);
    const QString preparedFile = QDir(dir).filePath(QStringLiteral("prepared.png"));
    prepared.save(preparedFile, "PNG");
    QImage palette(colours, 1, QImage::Format_RGB32);
    for (int c = 0; c < colours; ++c) {
        const LibraryColour &col = library.colours[static_cast<size_t>(c)];
        palette.setPixel(c, 0, qRgb(col.Red, col.Green, col.Blue));
    }
    palette.save(QDir(dir).filePath(QStringLiteral("palette.png")), "PNG");

    double best = 1e30, first = 0;
    int used = 0;
    for (int r = 0; r < repeat; ++r) {
        QImage picture = prepared;
        MosaicState state;
        QElapsedTimer timer;
        timer.start();
        MatchColours(picture, library, false, state, progress);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (r == 0) {
            first = ms;
            used = distinct(picture);
        }
        best = std::min(best, ms);
    }
    std::printf("match_ms = %.1f\n", best);
    std::printf("match_first_ms = %.1f\n", first);
    std::printf("colours_used = %d\n", used);
    std::printf("match_literal_sort_per_colour_ms = %.1f\n", literalPerColourMs(prepared, library));

    double fileBest = 1e30;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        QImage picture(preparedFile);
        MosaicState state;
        MatchColours(picture, library, false, state, progress);
        picture.save(QDir(dir).filePath(QStringLiteral("tegulor_out.png")), "PNG");
        fileBest = std::min(fileBest, timer.nsecsElapsed() / 1e6);
    }
    std::printf("match_file_to_file_ms = %.1f\n", fileBest);

    // ---- 2. prepare and match at 96 x 72
    double wholeBest = 1e30;
    for (int r = 0; r < repeat; ++r) {
        Options options;
        options.HorSize = 96;
        options.VerSize = 72;
        StudGridSizing sizing;
        sizing.SizeUpdateLock = true; // the sizes are set here, not by the picture
        SourcePicture source;
        int w = 96, h = 72;
        float rowHeight = 1.0f;
        InterfaceTexts texts;
        const bool activated = true;
        SizingContext ctx{options, sizing, source, w, h, rowHeight, library, texts, activated};
        QElapsedTimer timer;
        timer.start();
        if (!LoadPicture(ctx, pictureFile).ok()) {
            std::fprintf(stderr, "bench_match: cannot load %s\n", qUtf8Printable(pictureFile));
            return 1;
        }
        QImage studs = PreparePicture(source, options, 96, 72, progress);
        MosaicState state;
        MatchPreparedPicture(studs, options, library, state, temp.path(), progress);
        wholeBest = std::min(wholeBest, timer.nsecsElapsed() / 1e6);
    }
    std::printf("prepare_and_match_96x72_ms = %.2f\n", wholeBest);
    return 0;
}
