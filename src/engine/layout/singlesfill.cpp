/*
 * Finishes a layout with 1x1 bricks. FillSingles walks one colour's row runs in the StudIndex and
 * claims each stud that colour still owns, marking it Taken so later sweeps skip it.
 * CorrectUncovered looks at the studs CoverageMap shows as opaque black and gives each a 1x1 in
 * the nearest colour still available, then paints that colour into the map. Both functions update
 * BrickPlacement, PlacedCount and TotalCost as they lay.
 */
#include "engine/layout/singlesfill.h"

#include "core/rounding.h"
#include "core/shellsortpairs.h"
#include "engine/layout/brickfitter.h"

#include <cstdlib>

namespace tegulor {

int FillSingles(LayoutContext &ctx, StudIndex &work, int colour, int shape)
{
    MosaicState &state = ctx.state;
    const BrickColourEntry &entry = ctx.library.entry(shape, colour);
    int laid = 0;
    for (const StudRun &run : work.rowRuns(colour)) {
        int *row = work.ownerRow(run.row);
        for (int x = run.start; x < run.end; ++x) {
            // Runs were built before any brick was laid, so studs already Taken by a larger brick
            // are skipped here.
            if (row[x] != colour)
                continue;
            // Stops for good at the first refusal and returns the number laid so far.
            if (!AmountAllows(ctx.library, state, shape, colour))
                return laid;
            row[x] = StudIndex::Taken;
            state.BrickPlacement.at(x, run.row) = PlacementCell{colour, 1, 1};
            state.TotalCost += static_cast<float>(entry.Cost);
            state.PlacedCount.at(shape, colour) += 1;
            ++laid;
        }
    }
    return laid;
}

bool CorrectUncovered(LayoutContext &ctx, const StudIndex &work)
{
    MosaicState &state = ctx.state;
    const BrickLibrary &library = ctx.library;
    // When the table has several 1x1 shapes, the last one is used.
    int single = -1;
    for (int s = 0; s < library.ShapeCount; ++s) {
        if (library.shapes[s].Width == 1 && library.shapes[s].Height == 1)
            single = s;
    }
    const int n = library.ColourCount;
    if (single < 0 || n <= 0)
        return true;

    QImage &coverage = state.CoverageMap;
    // Clipped to both sizes, so only studs present in both the index and the map are visited.
    const int w = std::min(work.width(), coverage.width());
    const int h = std::min(work.height(), coverage.height());
    std::vector<int> distances(n + 1);
    std::vector<int> numbers(n + 1);
    for (int y = 0; y < h; ++y) {
        if (!ctx.progress.active())
            return false;
        auto *line = reinterpret_cast<QRgb *>(coverage.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Only opaque black coverage pixels mark studs to be filled.
            if (line[x] != 0xFF000000u)
                continue;
            double sumR = 0, sumG = 0, sumB = 0;
            int count = 0;
            // The neighbourhood is clipped at the picture's edges: a corner stud averages 4 studs
            // and an edge stud 6.
            for (int ny = std::max(0, y - 1); ny <= std::min(work.height() - 1, y + 1); ++ny) {
                for (int nx = std::max(0, x - 1); nx <= std::min(work.width() - 1, x + 1); ++nx) {
                    const QRgb p = work.pixel(nx, ny);
                    sumR += qRed(p);
                    sumG += qGreen(p);
                    sumB += qBlue(p);
                    ++count;
                }
            }
            const double meanR = sumR / count, meanG = sumG / count, meanB = sumB / count;
            for (int c = 0; c < n; ++c) {
                const BrickColourEntry &e = library.entry(single, c);
                // An Amount of 0 sets no limit; a positive Amount is used up once PlacedCount
                // reaches it.
                const bool usedUp = e.Amount > 0 && state.PlacedCount.at(single, c) >= e.Amount;
                const LibraryColour &col = library.colours[c];
                // Colours that are not offered or are used up get 1000, above any real distance,
                // which is at most 3 x 255 = 765.
                distances[c + 1] = (e.Available == 0 || usedUp)
                    ? 1000
                    : Round(std::abs(meanR - col.Red) + std::abs(meanG - col.Green) + std::abs(meanB - col.Blue));
                // numbers holds c + 1, so numbers[1] - 1 below gives back the colour index.
                numbers[c + 1] = c + 1;
            }
            ShellSortPairs(distances, numbers, n);
            const int c = numbers[1] - 1;
            state.BrickPlacement.at(x, y) = PlacementCell{c, 1, 1};
            state.TotalCost += static_cast<float>(library.entry(single, c).Cost);
            state.PlacedCount.at(single, c) += 1;
            line[x] = library.colours[c].Colour32;
        }
    }
    return true;
}

} // namespace tegulor
