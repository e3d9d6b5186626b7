/*
 * Cuts the number of colours a mosaic uses. Entries placed no more than the threshold times are
 * zeroed and excluded, and colours left with no bricks are unticked. Then the least used colours
 * are dropped in chunks, each round re-running the caller's layout and rematch steps, until the
 * used count reaches the limit. dropColour keeps totals, placed counts, exclusions and the
 * library's ticks in step.
 */
#include "engine/colourlimit.h"

#include "core/rounding.h"
#include "core/shellsortpairs.h"

#include <algorithm>
#include <vector>

namespace tegulor {

namespace {

void dropColour(int c, MosaicState &state, BrickLibrary &library, std::vector<int> &totals)
{
    totals[static_cast<size_t>(c)] = 0;
    library.colours[static_cast<size_t>(c)].Ticked = false;
    for (int s = 0; s < library.ShapeCount; ++s) {
        // The bounds checks let either matrix be smaller than the library's shape and colour
        // counts.
        if (s < state.PlacedCount.shapes() && c < state.PlacedCount.colours())
            state.PlacedCount.at(s, c) = 0;
        if (s < state.ExcludedEntry.shapes() && c < state.ExcludedEntry.colours())
            state.ExcludedEntry.at(s, c) = 1;
    }
}

} // namespace

ColourLimitResult LimitColours(MosaicState &state, BrickLibrary &library, const Options &options,
                               const ColourLimitSteps &steps, Progress &progress)
{
    ColourLimitResult result;
    const int threshold = Round(options.UsedLimit);
    const int colourCount = library.ColourCount;
    int limit = Round(options.ColLimit);
    // With neither a threshold nor a limit, nothing runs and ran stays false. Without CBLimit the
    // limit becomes the colour count, which used never exceeds, so only the threshold pass runs.
    if (threshold == 0 && !options.CBLimit)
        return result;
    if (!options.CBLimit)
        limit = colourCount;
    result.ran = true;

    if (state.ExcludedEntry.shapes() != library.ShapeCount
        || state.ExcludedEntry.colours() != colourCount)
        state.ExcludedEntry.resize(library.ShapeCount, colourCount);

    steps.layout();
    if (!progress.active())
        return result;

    const bool countsSized = state.PlacedCount.shapes() == library.ShapeCount
                             && state.PlacedCount.colours() == colourCount;
    std::vector<int> totals(static_cast<size_t>(colourCount), 0);
    if (countsSized) {
        for (int s = 0; s < library.ShapeCount; ++s) {
            for (int c = 0; c < colourCount; ++c) {
                // With threshold 3, an entry placed 3 times is zeroed and excluded, while one
                // placed 4 times stays. The totals add the counts after this zeroing.
                if (threshold > 0 && state.PlacedCount.at(s, c) <= threshold) {
                    state.PlacedCount.at(s, c) = 0;
                    state.ExcludedEntry.at(s, c) = 1;
                }
                totals[static_cast<size_t>(c)] += state.PlacedCount.at(s, c);
            }
        }
    }
    int used = 0;
    for (int c = 0; c < colourCount; ++c) {
        if (totals[static_cast<size_t>(c)] == 0)
            dropColour(c, state, library, totals);
        else
            ++used;
    }

    steps.rematch();
    result.usedColours = used;

    while (limit < used && progress.active()) {
        state.ColourLimitIterating = true;
        // Index 0 stays unused because the sort takes 1-based arrays. numbers holds c + 1 so each
        // colour travels with its total. The totals are those of the first layout, zeroed as
        // colours drop.
        std::vector<int> ranked(static_cast<size_t>(colourCount) + 1, 0);
        std::vector<int> numbers(static_cast<size_t>(colourCount) + 1, 0);
        for (int c = 0; c < colourCount; ++c) {
            ranked[static_cast<size_t>(c) + 1] = totals[static_cast<size_t>(c)];
            numbers[static_cast<size_t>(c) + 1] = c + 1;
        }
        ShellSortPairs(ranked, numbers, colourCount);
        int p = 1;
        while (p <= colourCount && ranked[static_cast<size_t>(p)] == 0)
            ++p;
        if (p > colourCount)
            break; // nothing left to drop
        // IterQuality 1 gives a divisor of 11 and IterQuality 10 gives 2. The numerator equals
        // used - limit. For example, 40 colours, limit 10, 30 used (p = 11) and quality 5 give
        // Round(20 / 7) = 3, so 4 colours drop and used falls to 26.
        const int divisor = 12 - std::clamp(options.IterQuality, 1, 10);
        const int chunk =
            std::max(0, Round(static_cast<double>(colourCount + 1 - limit - p) / divisor));
        for (int k = p; k <= std::min(p + chunk, colourCount); ++k)
            dropColour(numbers[static_cast<size_t>(k)] - 1, state, library, totals);
        steps.layout();
        steps.rematch();
        used -= chunk + 1;
        ++result.rounds;
    }
    state.ColourLimitIterating = false;
    result.usedColours = used;
    return result;
}

} // namespace tegulor
