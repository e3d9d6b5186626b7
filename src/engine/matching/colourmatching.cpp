/*
 * Maps picture pixels to table colours. HueByte and HueFactor supply the optional hue term, and
 * NearestEnabledColour does a squared-RGB search for error diffusion. MatchColours runs a
 * ColourMatcher over every pixel, writing winner indices into MosaicGrid and winner RGB into the
 * picture; on request it also fills the second to fourth best pictures. ReduceToPosterColours
 * reads that grid afterwards to repaint pixels of rarely used colours. Both passes work row by
 * row, skip rows once Progress is inactive, and turn any exception into a failed outcome logged as
 * E035.
 */
#include "engine/matching/colourmatching.h"

#include "core/errorlog.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "core/shellsortpairs.h"
#include "engine/matching/colourmatcher.h"
#include "engine/matching/rgbcache.h"
#include "engine/matching/shellsortwinner.h"
#include "library/bricklibrary.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>

namespace tegulor {

namespace {

// Matching works on 32-bit pixels; other formats are converted in place.
void makeRgb32(QImage &picture)
{
    // ARGB32 is kept as it is; alpha is masked off when each pixel becomes a key.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
}

QImage blankLike(const QImage &picture)
{
    QImage image(picture.size(), QImage::Format_RGB32);
    // Opaque black, so any pixel a cancelled run never reaches stays black.
    image.fill(0xFF000000u);
    return image;
}

} // namespace

int HueByte(int r, int g, int b)
{
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    // Greys, including black and white, have no hue and give 0.
    if (mx == mn)
        return 0;
    const int d = mx - mn;
    // p / d is the hue in sixths: (G - B)/d for red, (R - G)/d + 4 for blue,
    // (B - R)/d + 2 for green; a negative hue wraps by one turn (6 sixths).
    int p;
    // Example: (255, 0, 128) takes the red branch with d = 255 and p = -128, which wraps to 1402.
    if (r == mx)
        p = g - b;
    else if (g != mx)
        p = (r - g) + 4 * d;
    else
        p = (b - r) + 2 * d;
    if (p < 0)
        p += 6 * d;
    // 255 x hue = 255 p / (6 d) = 85 p / (2 d), rounded half to even.
    const int num = 85 * p;
    const int den = 2 * d;
    // Continuing the example: num = 119170 and den = 510 give q = 233 with rem2 = 680 > 510, so
    // the result is 234.
    int q = num / den;
    const int rem2 = 2 * (num % den);
    if (rem2 > den || (rem2 == den && (q & 1)))
        ++q;
    return q;
}

int HueFactor(QRgb pixel, const LibraryColour &colour)
{
    const int h1 = HueByte(qRed(pixel), qGreen(pixel), qBlue(pixel));
    const int h2 = HueByte(colour.Red, colour.Green, colour.Blue);
    const int a = std::min(h1, h2);
    const int b = std::max(h1, h2);
    // Example: hue bytes 10 and 250 are 240 apart one way and 15 the other, so the factor is 15.
    return std::min(b - a, a - b + 255);
}

int HueFactor(QRgb pixel, const BrickLibrary &library, int colourNumber)
{
    if (colourNumber < 0 || colourNumber >= static_cast<int>(library.colours.size()))
        return 0;
    return HueFactor(pixel, library.colours[static_cast<size_t>(colourNumber)]);
}

QRgb NearestEnabledColour(const BrickLibrary &library, int r, int g, int b)
{
    const auto &colours = library.colours;
    // Only colours present both in ColourCount and in the list are searched.
    const int n = std::min(library.ColourCount, static_cast<int>(colours.size()));
    QRgb result = 0xFF000000u;
    if (n >= 2)
        result = qRgb(colours[1].Red, colours[1].Green, colours[1].Blue);
    else if (n == 1)
        result = qRgb(colours[0].Red, colours[0].Green, colours[0].Blue);
    // The largest real squared distance is 3 x 255 x 255 = 195075, so the first ticked colour
    // always replaces the start value.
    int best = 196608; // 3 x 256 x 256
    for (int c = 0; c < n; ++c) {
        const LibraryColour &colour = colours[static_cast<size_t>(c)];
        if (!colour.Ticked)
            continue;
        const int dr = r - colour.Red;
        const int dg = g - colour.Green;
        const int db = b - colour.Blue;
        const int d = dr * dr + dg * dg + db * db;
        // Strict less-than keeps the lowest index on ties.
        if (d < best) {
            best = d;
            result = qRgb(colour.Red, colour.Green, colour.Blue);
        }
    }
    return result;
}

MatchOutcome MatchColours(QImage &picture, const BrickLibrary &library, bool useHue,
                          MosaicState &state, Progress &progress, ComparisonPictures *comparison)
{
    MatchOutcome outcome;
    const int w = picture.width();
    const int h = picture.height();
    // The grid is sized and zeroed before any check, so a failed or cancelled run leaves 0 in
    // every unmatched cell.
    state.MosaicGrid.resize(std::max(0, w), std::max(0, h), 0);
    if (comparison) {
        comparison->Second = blankLike(picture);
        comparison->Third = blankLike(picture);
        comparison->Fourth = blankLike(picture);
    }
    progress.start(h, QStringLiteral("Matching colours"));
    try {
        if (picture.isNull())
            throw std::runtime_error("no picture to match");
        if (library.ColourCount < 1)
            throw std::runtime_error("the table has no colours");
        makeRgb32(picture);
        ColourMatcher matcher(library, useHue);
        std::array<int, 4> ranks{};
        // With no comparison pictures this cache is never used; it is only sized small.
        RgbCache<std::array<int, 4>> rankCache(comparison ? 1 << 14 : 64);
        for (int y = 0; y < h; ++y) {
            if (!progress.active()) {
                outcome.cancelled = true;
                // The loop keeps going without work, so progress.finish() still runs once at the
                // end.
                continue; // rows are skipped while the run is cancelled
            }
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            int *cells = state.MosaicGrid.row(y);
            // lastWinner = -1 forces a lookup at the first pixel of each row; after that, runs of
            // equal colours reuse the winner.
            QRgb lastKey = 0;
            int lastWinner = -1;
            for (int x = 0; x < w; ++x) {
                // Alpha is dropped so that pixels differing only in alpha share one match.
                const QRgb key = line[x] & 0xFFFFFFu;
                if (comparison) {
                    if (const auto *known = rankCache.find(key)) {
                        ranks = *known;
                    } else {
                        matcher.ranked(key, 4, ranks.data());
                        rankCache.insert(key, ranks);
                    }
                    // ranks[0] is sort position 1, the same index winner() would give, so the grid
                    // agrees with plain matching.
                    const int second = ranks[1], third = ranks[2], fourth = ranks[3];
                    reinterpret_cast<QRgb *>(comparison->Second.scanLine(y))[x] = matcher.colourPixel(second);
                    reinterpret_cast<QRgb *>(comparison->Third.scanLine(y))[x] = matcher.colourPixel(third);
                    reinterpret_cast<QRgb *>(comparison->Fourth.scanLine(y))[x] = matcher.colourPixel(fourth);
                    lastWinner = ranks[0];
                } else if (key != lastKey || lastWinner < 0) {
                    lastWinner = matcher.winner(key);
                }
                lastKey = key;
                cells[x] = lastWinner;
                line[x] = matcher.colourPixel(lastWinner);
            }
            progress.step();
        }
        // The count comes from whichever cache was filled, since only one of the two is used in a
        // run.
        outcome.distinctColours = static_cast<int>(comparison ? rankCache.size() : matcher.rememberedColours());
    } catch (...) {
        outcome.failed = true;
        WriteLog(LogCode::E035);
    }
    progress.finish();
    return outcome;
}

MatchOutcome ReduceToPosterColours(QImage &picture, const BrickLibrary &library, int posterEdit,
                                   const MosaicState &state, Progress &progress)
{
    MatchOutcome outcome;
    // A negative ColourCount counts as 0, which leads to the throw below.
    const int n = std::max(0, library.ColourCount);
    const Grid<int> &grid = state.MosaicGrid;
    // Only the area covered by both the picture and the grid is repainted.
    const int w = std::min(picture.width(), grid.width());
    const int h = std::min(picture.height(), grid.height());
    progress.start(h, QStringLiteral("Cartoon colours"));
    try {
        if (picture.isNull() || n < 1)
            throw std::runtime_error("nothing to reduce");
        makeRgb32(picture);
        // counts[c + 1]: studs of colour c.
        std::vector<int> counts(static_cast<size_t>(n) + 1, 0);
        // Out-of-range grid values are not counted.
        for (int v : grid.cells()) {
            if (v >= 0 && v < n)
                ++counts[static_cast<size_t>(v) + 1];
        }
        std::vector<int> work(counts);
        std::vector<int> order(static_cast<size_t>(n) + 1, 0);
        for (int p = 1; p <= n; ++p)
            order[static_cast<size_t>(p)] = p;
        // Ascending sort by count, so positions 1..k hold the least used colours. Each order entry
        // is c + 1 and so indexes counts directly.
        ShellSortPairs(work, order, n);
        // Example: n = 10 and posterEdit = 3 give k = 7, so the seven least used counts are
        // zeroed. A posterEdit above n makes k negative, and nothing is zeroed.
        const int k = n - Round(posterEdit);
        for (int p = 1; p <= k; ++p)
            counts[static_cast<size_t>(order[static_cast<size_t>(p)])] = 0;

        std::vector<int> red(static_cast<size_t>(n)), green(static_cast<size_t>(n)), blue(static_cast<size_t>(n));
        std::vector<unsigned char> kept(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            const LibraryColour colour = c < static_cast<int>(library.colours.size())
                                             ? library.colours[static_cast<size_t>(c)] : LibraryColour();
            red[static_cast<size_t>(c)] = colour.Red;
            green[static_cast<size_t>(c)] = colour.Green;
            blue[static_cast<size_t>(c)] = colour.Blue;
            // A colour among the top but never used has count 0 and is not kept either.
            kept[static_cast<size_t>(c)] = counts[static_cast<size_t>(c) + 1] >= 1 ? 1 : 0;
        }
        ShellSortWinner winner;
        RgbCache<int> cache(1024);
        std::vector<int> distances(static_cast<size_t>(n));
        for (int y = 0; y < h; ++y) {
            if (!progress.active()) {
                outcome.cancelled = true;
                continue;
            }
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            const int *cells = grid.row(y);
            for (int x = 0; x < w; ++x) {
                const int v = cells[x];
                // Pixels already of a kept colour keep their matched RGB.
                if (v >= 0 && v < n && kept[static_cast<size_t>(v)])
                    continue;
                const QRgb key = line[x] & 0xFFFFFFu;
                int best;
                if (const int *known = cache.find(key)) {
                    best = *known;
                } else {
                    const int r = qRed(key), g = qGreen(key), b = qBlue(key);
                    for (int c = 0; c < n; ++c) {
                        // Plain RGB distance to kept colours only; the hue term is not used here.
                        distances[static_cast<size_t>(c)] =
                            kept[static_cast<size_t>(c)]
                                ? std::abs(r - red[static_cast<size_t>(c)]) + std::abs(g - green[static_cast<size_t>(c)])
                                      + std::abs(b - blue[static_cast<size_t>(c)])
                                : ColourMatcher::UncheckedDistance;
                    }
                    // When no colour is kept, every distance is 100000 and the winner is whatever
                    // ShellSortWinner picks among equals.
                    best = winner.winner(distances.data(), n);
                    cache.insert(key, best);
                }
                // Only the picture changes; the grid keeps the original indices.
                line[x] = qRgb(red[static_cast<size_t>(best)], green[static_cast<size_t>(best)],
                               blue[static_cast<size_t>(best)]);
            }
            progress.step();
        }
    } catch (...) {
        outcome.failed = true;
        WriteLog(LogCode::E035);
    }
    progress.finish();
    return outcome;
}

} // namespace tegulor
