// Source analysis speed: a photograph scaled to 4000 x 3000 pixels (smooth),
// its unique colours counted and then matched to a generated 150-colour
// table by all six engines (RGB, CIE Lab, Hunter Lab, XYZ, HSL, HSV), each
// painting its result picture. No reduction to a few colours first: every
// distinct colour of the photograph is matched.
//
// Usage: bench_analysis [--picture FILE] [--width W] [--height H]
//                       [--colours N] [--out DIR]
// With --out the scaled picture is written there as scaled.png, for the
// skimage baseline of analysis_vs_skimage.sh. Results are printed as
// "name = value" lines.
#include "analysis/colourspacetables.h"
#include "analysis/sourceanalysis.h"
#include "core/progress.h"
#include "library/bricklibrary.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <algorithm>

using namespace tegulor;

namespace {

// A table of n colours: a lattice of 6 x 5 x 5 levels over the RGB cube
// (150 colours), cut or repeated with an offset for other sizes.
BrickLibrary makeTable(int n)
{
    BrickLibrary library;
    library.resize(1, n);
    library.shapes[0].Width = library.shapes[0].Height = 1;
    for (int c = 0; c < n; ++c) {
        const int k = c % 150, round = c / 150;
        const int r = 1 + (k / 25) * 50 + round, g = 1 + ((k / 5) % 5) * 63 + round, b = 1 + (k % 5) * 63 + round;
        library.colours[static_cast<size_t>(c)].setRgb(std::min(r, 255), std::min(g, 255), std::min(b, 255));
        library.colours[static_cast<size_t>(c)].Name = QStringLiteral("Colour %1").arg(c);
        library.colours[static_cast<size_t>(c)].Active = true;
        library.colours[static_cast<size_t>(c)].Ticked = true;
    }
    return library;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QString picturePath = QStringLiteral(TEGULOR_BENCH_PICTURE);
    QString out;
    int width = 4000, height = 3000, colours = 150;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--picture"))
            picturePath = args[i + 1];
        else if (args[i] == QLatin1String("--width"))
            width = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--height"))
            height = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--colours"))
            colours = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
    }
    const QImage source(picturePath);
    if (source.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qUtf8Printable(picturePath));
        return 1;
    }
    const QImage scaled = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        if (!scaled.save(QDir(out).filePath(QStringLiteral("scaled.png")))) {
            std::fprintf(stderr, "cannot write scaled.png\n");
            return 1;
        }
    }
    const BrickLibrary library = makeTable(colours);
    Progress progress;

    QElapsedTimer total;
    total.start();
    QElapsedTimer timer;
    timer.start();
    SourceAnalysis base;
    base.Analysed = scaled;
    base.Unique = UniqueColours::count(scaled);
    const double countMs = timer.nsecsElapsed() / 1e6;
    std::printf("picture = %d x %d\n", width, height);
    std::printf("table_colours = %d\n", colours);
    std::printf("unique_colours = %d\n", base.uniqueCount());
    std::printf("unique_count_ms = %.1f\n", countMs);
    ColourSpaceTables tables = CreateCIEMatrices(library);
    long long checksum = 0;
    for (int e = 0; e < MatchEngineCount; ++e) {
        const auto engine = static_cast<MatchEngine>(e);
        // One analysis object for all engines: the unique colours (and every
        // pixel's colour position) are counted once and shared, as the window
        // does when only the engine changes.
        SourceAnalysis &analysis = base;
        timer.restart();
        AnalyzeColourMatches(analysis, library, tables, engine, progress);
        std::printf("engine_%s_ms = %.1f\n", qUtf8Printable(MatchEngineKey(engine)), timer.nsecsElapsed() / 1e6);
        checksum += analysis.MatchedColour.empty() ? 0 : analysis.MatchedColour.back()[0];
        checksum += analysis.Result.pixel(width / 2, height / 2) & 0xFF;
    }
    std::printf("total_ms = %.1f\n", total.nsecsElapsed() / 1e6);
    std::printf("checksum = %lld\n", checksum);
    return 0;
}
