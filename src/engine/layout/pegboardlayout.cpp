/*
 * Lays one bead on each peg of a pegboard picture. For each peg it picks the ticked table colour
 * with the lowest score over the 5 x 5 block of the prepared picture around that peg.
 * PegBlockScore weights the three channel difference sums. MatchPegs writes the winner into
 * BrickPlacement, PlacedCount and TotalCost column by column and checks progress every fifth
 * column.
 */
#include "engine/layout/pegboardlayout.h"

#include "core/shellsortpairs.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace tegulor {

long long PegBlockScore(long long sumRed, long long sumGreen, long long sumBlue)
{
    std::array<long long, 4> t{0, sumRed, sumGreen, sumBlue};
    std::array<int, 4> k{0, 1, 2, 3};
    // Only indices 1 .. 3 are sorted; slot 0 of both arrays is padding.
    ShellSortPairs(t, k, 3);
    return 3 * t[static_cast<size_t>(k[1])] + 2 * t[static_cast<size_t>(k[2])] + t[static_cast<size_t>(k[3])];
}

LayoutOutcome MatchPegs(LayoutContext &ctx)
{
    MosaicState &state = ctx.state;
    const BrickLibrary &library = ctx.library;
    const QImage &pegboard = *ctx.PegboardPicture;
    // Both pictures are converted to 32-bit ARGB, so their scan lines can be read directly as QRgb
    // arrays.
    const QImage prepared = state.StudPicture.convertToFormat(QImage::Format_ARGB32);
    const QImage board = pegboard.convertToFormat(QImage::Format_ARGB32);
    const int width = board.width();
    const int height = board.height();
    // Every cell starts as transparent (-1, 0, 0), and only peg cells are overwritten. A cancel
    // therefore leaves every unvisited cell in this state.
    state.BrickPlacement.resize(width, height, PlacementCell{-1, 0, 0});
    state.PlacedCount.resize(library.ShapeCount, library.ColourCount);
    state.TotalCost = 0;
    const int colours = library.ColourCount;
    // Different sizes return Done with an empty placement, because the blocks index the prepared
    // picture at board coordinates.
    if (colours < 1 || library.ShapeCount < 1 || prepared.size() != board.size())
        return LayoutOutcome::Done;

    std::vector<long long> scores(static_cast<size_t>(colours) + 1);
    std::vector<int> order(static_cast<size_t>(colours) + 1);
    // One step per five columns of the x range; e.g. width 24 gives columns 2 .. 21, max(1, 24 /
    // 5) = 4 steps, taken at x = 6, 11, 16 and 21.
    ctx.progress.start(std::max(1, (width - 4 + 4) / 5));
    // The 2-pixel margin keeps every 5 x 5 block inside both pictures.
    for (int x = 2; x <= width - 3; ++x) {
        for (int y = 2; y <= height - 3; ++y) {
            if (!IsPegPixel(reinterpret_cast<const QRgb *>(board.constScanLine(y))[x]))
                continue;
            for (int c = 0; c < colours; ++c) {
                const LibraryColour &colour = library.colours[static_cast<size_t>(c)];
                // Unticked colours lose to any ticked one: a ticked score is at most 6 x 25 x 255
                // = 38250.
                long long score = 100000;
                if (colour.Ticked) {
                    long long sR = 0, sG = 0, sB = 0;
                    for (int by = y - 2; by <= y + 2; ++by) {
                        const QRgb *line = reinterpret_cast<const QRgb *>(prepared.constScanLine(by));
                        for (int bx = x - 2; bx <= x + 2; ++bx) {
                            sR += std::abs(qRed(line[bx]) - int(colour.Red));
                            sG += std::abs(qGreen(line[bx]) - int(colour.Green));
                            sB += std::abs(qBlue(line[bx]) - int(colour.Blue));
                        }
                    }
                    score = PegBlockScore(sR, sG, sB);
                }
                scores[static_cast<size_t>(c) + 1] = score;
                order[static_cast<size_t>(c) + 1] = c;
            }
            // Sorted over indices 1 .. colours, so order[1] holds the colour in first place.
            ShellSortPairs(scores, order, colours);
            const int winner = order[1];
            state.BrickPlacement.at(x, y) = PlacementCell{winner, 1, 1};
            // A bead is always counted and priced as shape 0, the table's first shape.
            state.PlacedCount.at(0, winner) += 1;
            state.TotalCost += library.entry(0, winner).Cost;
        }
        if ((x - 2) % 5 == 4) {
            ctx.progress.step();
            if (!ctx.progress.active())
                return LayoutOutcome::Cancelled;
        }
    }
    return ctx.progress.active() ? LayoutOutcome::Done : LayoutOutcome::Cancelled;
}

} // namespace tegulor
