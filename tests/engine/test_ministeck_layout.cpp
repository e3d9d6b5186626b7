// The Ministeck layout: invariants over random tables, pictures, options and
// seeds (every stud covered exactly once by a piece of its own colour, L
// pieces well formed, counts and cost agreeing with the pieces), a plain
// transcription of the procedure (picture and mask really turned, the joins
// scanning the whole grid) that the fast layout must match piece for piece,
// the fixed examples, and the tables that offer no placeable piece.
#include "test_layout_support.h"

#include "core/options.h"
#include "engine/layout/ministecklayout.h"
#include "engine/parts/partslist.h"
#include "engine/render/ministeckdrawing.h"
#include "engine/render/shades.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Shape indices in the order ministeckTable lists them. The L-shape has the same 2×2 sides as the
// square and is told apart only by LShapeIndex.
constexpr int S1x1 = 0, S1x2 = 1, S1x3 = 2, S2x2 = 3, SL = 4;

// The shapes of a Ministeck table: 1x1, 1x2, 1x3, 2x2 and the L-shape.
BrickLibrary ministeckTable(int colours)
{
    // The L-shape entry is renamed and its index set before buildShapeBySize, so the size index is
    // built from the final table.
    BrickLibrary library = makeTable({{1, 1, 75}, {1, 2, 120}, {1, 3, 170}, {2, 2, 220}, {2, 2, 170}}, colours);
    library.KindName = QStringLiteral("Ministeck");
    library.shapes[SL].Id = QStringLiteral("L-shape");
    library.LShapeIndex = SL;
    library.buildShapeBySize();
    return library;
}

// Fills the grid with bands of colour that change every 4 columns and every 3 rows. With chance
// noise, a stud is redrawn uniformly, possibly to its own colour.
MosaicState randomField(const BrickLibrary &library, int w, int h, std::mt19937 &rng, double noise)
{
    std::vector<std::string> rows(h, std::string(w, 'A'));
    std::uniform_real_distribution<double> unit(0, 1);
    const int colours = library.ColourCount;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int c = (x / 4 + y / 3) % colours;
            if (unit(rng) < noise)
                c = static_cast<int>(unit(rng) * colours) % colours;
            rows[y][x] = static_cast<char>('A' + c);
        }
    return makeField(library, rows);
}

// Studs of each colour in the stud picture, as the layout itself receives them.
std::vector<int> counts(const MosaicState &state, const BrickLibrary &library)
{
    Progress progress;
    return StudColourCounts(state.StudPicture, library, progress);
}

// The last shape of those sides that is not the L-shape (a 2x2 square and
// the L-shape share their sides).
int rectShape(const BrickLibrary &library, int w, int h)
{
    // Searching from the end makes the last matching shape win. This matters when a table holds
    // two shapes with the same sides, as in the case without the L-shape.
    for (int s = library.ShapeCount - 1; s >= 0; --s) {
        const BrickShape &shape = library.shapes[s];
        if (s != library.LShapeIndex && std::min(shape.Width, shape.Height) == std::min(w, h)
            && std::max(shape.Width, shape.Height) == std::max(w, h))
            return s;
    }
    return -1;
}

// Checks every invariant of a finished Ministeck placement; returns the
// first fault found, empty when none.
std::string checkPlacement(const MosaicState &state, const BrickLibrary &library)
{
    const int W = state.GridWidth, H = state.GridHeight;
    const auto &p = state.BrickPlacement;
    Grid<int> cover(W, H, 0);
    EntryMatrix pieces;
    pieces.resize(library.ShapeCount, library.ColourCount);
    long long cost = 0;
    auto studColour = [&](int x, int y) {
        for (int c = 0; c < library.ColourCount; ++c)
            if (library.colours[c].Colour32 == (state.StudPicture.pixel(x, y) | 0xFF000000u))
                return c;
        return -1;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const PlacementCell &cell = p.at(x, y);
            const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
            if (cell.isAnchor()) {
                const int shape = rectShape(library, cell.ExtentX, cell.ExtentY);
                // Checked before any covered stud is read, so a piece that runs off the grid never
                // indexes outside it.
                if (x + cell.ExtentX > W || y + cell.ExtentY > H || shape < 0)
                    return "piece outside the grid or of no shape" + at;
                for (int j = y; j < y + cell.ExtentY; ++j)
                    for (int i = x; i < x + cell.ExtentX; ++i) {
                        ++cover.at(i, j);
                        if (studColour(i, j) != cell.ColourIndex)
                            return "piece on a stud of another colour" + at;
                        // Every cell under a piece other than its anchor must be the default cell.
                        if ((i != x || j != y) && !(p.at(i, j) == PlacementCell{}))
                            return "covered stud not zero" + at;
                    }
                pieces.at(shape, cell.ColourIndex) += 1;
                cost += library.entry(shape, cell.ColourIndex).Cost;
            } else if (MinisteckL::isCorner(cell)) {
                // A corner keeps its orientation in ExtentY, and the arm offsets follow from it.
                const auto arms = MinisteckL::ArmOffsets(cell.ExtentY);
                ++cover.at(x, y);
                for (const QPoint &o : arms) {
                    const QPoint a = QPoint(x, y) + o;
                    if (!p.contains(a.x(), a.y()))
                        return "L arm outside the grid" + at;
                    const PlacementCell &arm = p.at(a.x(), a.y());
                    // Each arm keeps in ExtentY the code of its offset from the corner, and must
                    // have the corner's colour.
                    if (!MinisteckL::isArm(arm) || arm.ExtentY != MinisteckL::ArmCode(o)
                        || arm.ColourIndex != cell.ColourIndex)
                        return "L arm malformed" + at;
                    ++cover.at(a.x(), a.y());
                }
                if (studColour(x, y) != cell.ColourIndex)
                    return "L on a stud of another colour" + at;
                pieces.at(library.LShapeIndex, cell.ColourIndex) += 1;
                cost += library.entry(library.LShapeIndex, cell.ColourIndex).Cost;
            } else if (MinisteckL::isArm(cell)) {
                // An arm only needs its corner present. Its cover was counted when the corner was
                // reached.
                const QPoint corner = QPoint(x, y) + MinisteckL::CornerFromArm(cell.ExtentY);
                if (!p.contains(corner.x(), corner.y()) || !MinisteckL::isCorner(p.at(corner.x(), corner.y())))
                    return "L arm without its corner" + at;
            } else if (cell.ColourIndex == -1) {
                ++cover.at(x, y);
            } else if (!(cell == PlacementCell{})) {
                return "stray cell" + at;
            }
        }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (cover.at(x, y) != 1)
                return "stud " + std::to_string(x) + "," + std::to_string(y) + " covered "
                       + std::to_string(cover.at(x, y)) + " times";
    // Pieces of one size may be counted under any shape of that size (bars
    // thrown lying or standing are the same shape).
    for (int c = 0; c < library.ColourCount; ++c) {
        std::map<std::pair<int, int>, int> bySize, counted;
        for (int s = 0; s < library.ShapeCount; ++s) {
            const auto &shape = library.shapes[s];
            // The L gets its own key, so its count never mixes with the 2×2 squares of the same
            // sides.
            const auto key = s == library.LShapeIndex ? std::pair{-1, -1}
                                                     : std::pair{std::min(shape.Width, shape.Height),
                                                                 std::max(shape.Width, shape.Height)};
            bySize[key] += pieces.at(s, c);
            counted[key] += state.PlacedCount.at(s, c);
            if (state.PlacedCount.at(s, c) < 0)
                return "negative count";
        }
        if (bySize != counted)
            return "counts disagree with the pieces in colour " + std::to_string(c);
    }
    if (cost != state.TotalCost.units())
        return "TotalCost " + std::to_string(state.TotalCost.units()) + " but pieces cost " + std::to_string(cost);
    return {};
}

// The layout step as a run calls it: settings in, outcome back through the
// context.
MinisteckOutcome lay(MosaicState &state, BrickLibrary &library, MinisteckSettings settings, Progress &progress)
{
    // LayMinisteck's return value must equal the finished flag it writes into the run's outcome.
    LayoutContext ctx(library, state, progress);
    MinisteckRun run{settings, {}};
    ctx.Ministeck = &run;
    EXPECT_EQ(LayMinisteck(ctx), run.outcome.finished);
    return run.outcome;
}

// A plain transcription: picture and mask really turned for passes 1 and 3,
// every shape picked among all and picked again when unusable (drawing the
// same random numbers as the layout, which picks among the usable ones), the
// joins scanning the whole grid after each colour.
struct Reference {
    BrickLibrary &lib;
    MosaicState &state;
    // Seeded like the layout, so both consume the same stream of random numbers in the same order.
    MinisteckRandom random;
    int W, H;

    // (x, y) of a w×h grid goes to row x, column h-1-y of an h-wide grid. With w=3, h=2, the
    // top-left cell lands at the top-right.
    static std::vector<int> turn(const std::vector<int> &g, int w, int h) // clockwise
    {
        std::vector<int> out(g.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[x * h + (h - 1 - y)] = g[y * w + x];
        return out;
    }
    // The inverse of turn, given the turned grid's sides. Turned (x, y) returns to row w-1-x,
    // column y of the original h-wide grid.
    static std::vector<int> turnBack(const std::vector<int> &g, int w, int h) // w, h of the turned
    {
        std::vector<int> out(g.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[(w - 1 - x) * h + y] = g[y * w + x];
        return out;
    }

    // Which of the usable shapes runs past the end of a row with r studs left
    // when shapes are picked uniformly one after the other.
    static std::vector<double> rowEndChances(const BrickLibrary &lib, const std::vector<int> &usable, int r)
    {
        // p[left][j] is the chance that shape j is the one reaching or passing the row's end with
        // left studs to go. With lengths {1,2} and r=2: p[1] = {½,½}, then p[2] = {¼,¼} + {0,½} =
        // {¼,¾}.
        const size_t n = usable.size();
        std::vector<std::vector<double>> p(r + 1, std::vector<double>(n, 0.0));
        for (int left = 1; left <= r; ++left)
            for (size_t j = 0; j < n; ++j) {
                const int len = lib.shapes[usable[j]].Height;
                if (len >= left)
                    p[left][j] += 1.0 / n;
                else
                    for (size_t k = 0; k < n; ++k)
                        p[left][k] += p[left - len][k] / n;
            }
        return p[r];
    }

    // How far past a stud r studs ahead the picks first reach or pass it.
    static std::vector<double> landingChances(const BrickLibrary &lib, const std::vector<int> &usable, int r)
    {
        // p[left][o] is the chance that the picks end o studs past a stud left ahead. Lengths
        // {1,2} and r=1 give {½,½}. Offsets run up to the longest length minus 1.
        const size_t n = usable.size();
        int longest = 1;
        for (int s : usable)
            longest = std::max(longest, lib.shapes[s].Height);
        std::vector<std::vector<double>> p(r + 1, std::vector<double>(longest, 0.0));
        for (int left = 1; left <= r; ++left)
            for (size_t j = 0; j < n; ++j) {
                const int len = lib.shapes[usable[j]].Height;
                if (len >= left)
                    p[left][len - left] += 1.0 / n;
                else
                    for (int o = 0; o < longest; ++o)
                        p[left][o] += p[left - len][o] / n;
            }
        return p[r];
    }

    // Exactly one random.unit() per call, scaled by the total weight. The last index also takes
    // any u that reaches the top of the cumulative sums.
    int drawPiece(const std::vector<double> &chances)
    {
        std::vector<double> cumulative(chances.size());
        double sum = 0;
        for (size_t k = 0; k < chances.size(); ++k)
            cumulative[k] = sum += chances[k];
        const double u = random.unit() * cumulative.back();
        for (size_t k = 0; k + 1 < cumulative.size(); ++k)
            if (u < cumulative[k])
                return static_cast<int>(k);
        return static_cast<int>(cumulative.size()) - 1;
    }

    void randomPieces(std::vector<int> &pic, std::vector<int> &mask, int colour, int single)
    {
        // Usable shapes are those offered in the colour, excluding the L and excluding every 1×1
        // other than single. Narrow shapes are one stud wide, the only ones allowed on a pass's
        // last row.
        std::vector<int> usable, narrow;
        for (int s = 0; s < lib.ShapeCount; ++s) {
            if (s == lib.LShapeIndex || lib.entry(s, colour).Available != 1)
                continue;
            if (lib.shapes[s].Width == 1 && lib.shapes[s].Height == 1 && s != single)
                continue;
            usable.push_back(s);
            if (lib.shapes[s].Width == 1)
                narrow.push_back(s);
        }
        if (usable.empty())
            return;
        // Passes 1 and 3 run on the turned picture. Each pass also starts its rows at column p, so
        // the four passes begin at columns 0 to 3.
        for (int p = 0; p < 4; ++p) {
            const bool turned = p % 2 == 1;
            int pw = W, ph = H;
            if (turned) {
                pic = turn(pic, W, H);
                mask = turn(mask, W, H);
                std::swap(pw, ph);
            }
            for (int d = 0; d < ph;) {
                const bool last = d == ph - 1;
                // On the last row without a narrow shape nothing can be drawn, and the pass ends
                // with no random numbers used.
                if (last && narrow.empty())
                    break;
                // Rows advance by the width of the last shape drawn in the row, which is 1 when
                // none was drawn.
                int a = 1;
                for (int f = p; f < pw;) {
                    int next = f;
                    while (next < pw && (pic[d * pw + next] != colour || mask[d * pw + next]))
                        ++next;
                    if (next == pw) {
                        // No free stud of the colour left in the row: the piece
                        // that runs past its end is drawn at once.
                        if (!last)
                            a = lib.shapes[usable[drawPiece(rowEndChances(lib, usable, pw - f))]].Width;
                        break;
                    }
                    if (next > f && !last) {
                        // Picks before the next free stud of the colour place
                        // nothing: land where they first reach or pass it.
                        f = next + drawPiece(landingChances(lib, usable, next - f));
                        continue;
                    }
                    // On the last row each stud is picked one by one from the narrow list. Wider
                    // shapes could not fit below anyway.
                    const auto &list = last ? narrow : usable;
                    const int s = list[random.below(static_cast<int>(list.size()))];
                    a = lib.shapes[s].Width;
                    const int len = lib.shapes[s].Height;
                    // A piece is laid only when it stays inside the grid and every stud under it
                    // is free and of this colour. Otherwise the pick places nothing, but f still
                    // moves on by its length.
                    if (f + len <= pw && d + a <= ph) {
                        bool ok = true;
                        for (int r = d; r < d + a && ok; ++r)
                            for (int k = f; k < f + len && ok; ++k)
                                ok = pic[r * pw + k] == colour && mask[r * pw + k] == 0;
                        if (ok) {
                            for (int r = d; r < d + a; ++r)
                                for (int k = f; k < f + len; ++k)
                                    mask[r * pw + k] = 1;
                            // Turned (f, d) maps back to column d. The piece spans turned columns
                            // f..f+len-1, i.e. original rows H-f-len..H-1-f. So the anchor is (d,
                            // H-f-len) with extents a across and len down.
                            if (turned)
                                state.BrickPlacement.at(d, H - f - len) = PlacementCell{colour, a, len};
                            else
                                state.BrickPlacement.at(f, d) = PlacementCell{colour, len, a};
                            state.TotalCost += lib.entry(s, colour).Cost;
                            state.PlacedCount.at(s, colour) += 1;
                        }
                    }
                    f += len;
                }
                d += a;
            }
            if (turned) {
                pic = turnBack(pic, H, W);
                mask = turnBack(mask, H, W);
            }
        }
    }

    void run(const MinisteckSettings &o)
    {
        // Starts from an empty placement, zero counts and zero cost, whatever the state held
        // before.
        state.BrickPlacement.resize(W, H, PlacementCell{});
        state.PlacedCount.resize(lib.ShapeCount, lib.ColourCount);
        state.TotalCost = 0;
        const int single = S1x1, bar = S1x2, L = lib.LShapeIndex;
        std::vector<int> pic(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                for (int c = 0; c < lib.ColourCount; ++c)
                    if (lib.colours[c].Colour32 == (state.StudPicture.pixel(x, y) | 0xFF000000u)) {
                        // A stud matching no table colour keeps index 0.
                        pic[y * W + x] = c;
                        break;
                    }
        // True for a 1×1 piece of colour c.
        auto one = [&](int x, int y, int c) {
            const auto &cell = state.BrickPlacement.at(x, y);
            return cell.ColourIndex == c && cell.ExtentX == 1 && cell.ExtentY == 1;
        };
        const auto studs = counts(state, lib);
        for (int c = 0; c < lib.ColourCount; ++c) {
            if (studs[c] == 0)
                continue;
            std::vector<int> mask(W * H, 0);
            randomPieces(pic, mask, c, single);
            if (o.CBMiniOpt || o.CBMini1x1)
                randomPieces(pic, mask, c, single);
            // Every free stud left over becomes a 1×1 piece, even when the 1×1 is not offered in
            // the colour. The joins then work on these singles.
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (pic[y * W + x] == c && !mask[y * W + x]) {
                        mask[y * W + x] = 1;
                        state.BrickPlacement.at(x, y) = PlacementCell{c, 1, 1};
                        state.TotalCost += lib.entry(single, c).Cost;
                        state.PlacedCount.at(single, c) += 1;
                    }
            if (o.CBMiniLshap)
                for (int x = 1; x <= W - 2; ++x)
                    for (int y = 1; y <= H - 2; ++y) {
                        const int k = state.BrickPlacement.at(x, y).ColourIndex;
                        if (k < 0 || lib.entry(L, k).Available != 1 || !one(x, y, k))
                            continue;
                        // The first orientation from 1 to 4 whose two arms are singles of the same
                        // colour wins. The corner gets ExtentX -2 and the orientation; the arms
                        // get -2 and their offset code.
                        for (int orient = 1; orient <= 4; ++orient) {
                            const auto arms = MinisteckL::ArmOffsets(orient);
                            const QPoint a(x + arms[0].x(), y + arms[0].y()), b(x + arms[1].x(), y + arms[1].y());
                            if (!one(a.x(), a.y(), k) || !one(b.x(), b.y(), k))
                                continue;
                            state.BrickPlacement.at(x, y) = PlacementCell{k, -2, orient};
                            state.BrickPlacement.at(a.x(), a.y()) = PlacementCell{k, -2, MinisteckL::ArmCode(arms[0])};
                            state.BrickPlacement.at(b.x(), b.y()) = PlacementCell{k, -2, MinisteckL::ArmCode(arms[1])};
                            // Three singles become one L in both the counts and the cost.
                            state.PlacedCount.at(single, k) -= 3;
                            state.PlacedCount.at(L, k) += 1;
                            state.TotalCost -= 3 * lib.entry(single, k).Cost;
                            state.TotalCost += lib.entry(L, k).Cost;
                            break;
                        }
                    }
            auto bars = [&](bool across) {
                // Loops start at 1, so studs in row 0 or column 0 are never the first stud of a
                // bar. The joins are also gated on the L-shape being offered in the colour.
                for (int x = 1; x <= (across ? W - 2 : W - 1); ++x)
                    for (int y = 1; y <= (across ? H - 1 : H - 2); ++y) {
                        const int k = state.BrickPlacement.at(x, y).ColourIndex;
                        const int x2 = across ? x + 1 : x, y2 = across ? y : y + 1;
                        if (k < 0 || lib.entry(L, k).Available != 1 || !one(x, y, k) || !one(x2, y2, k))
                            continue;
                        state.BrickPlacement.at(x2, y2) = PlacementCell{};
                        // A bar along the row is anchored at its left stud with extents 2×1, a bar
                        // down at its top stud with 1×2. Both are counted under the 1×2 shape, and
                        // the second stud becomes a default cell.
                        state.BrickPlacement.at(x, y) = PlacementCell{k, across ? 2 : 1, across ? 1 : 2};
                        state.PlacedCount.at(single, k) -= 2;
                        state.PlacedCount.at(bar, k) += 1;
                        state.TotalCost -= 2 * lib.entry(single, k).Cost;
                        state.TotalCost += lib.entry(bar, k).Cost;
                    }
            };
            if (o.CBMiniOpt || o.CBMini1x1)
                bars(true);
            if (o.CBMiniOpt)
                bars(false);
        }
    }
};

struct Options3 {
    bool one, opt, lshape;
};
// Each flag is both on and off in some set, and the trials cycle through the four sets.
const Options3 AllOptions[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, false}};

TEST(MinisteckLayout, RandomRunsKeepEveryInvariantAndMatchTheTranscription)
{
    std::mt19937 rng(20261215);
    int runs = 0, lPieces = 0, bars = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const int colours = 1 + static_cast<int>(rng() % 5);
        // Each trial draws 1 to 5 colours, a grid up to 23×19 and noise of 0, ¼ or ½. About a
        // fifth of all entries are withdrawn.
        BrickLibrary library = ministeckTable(colours);
        // Some entries not offered, the L-shape among them.
        for (int s = 0; s < library.ShapeCount; ++s)
            for (int c = 0; c < colours; ++c)
                if (rng() % 5 == 0)
                    library.entry(s, c).Available = 0;
        const int w = 1 + static_cast<int>(rng() % 23);
        const int h = 1 + static_cast<int>(rng() % 19);
        MosaicState state = randomField(library, w, h, rng, (rng() % 3) * 0.25);
        const Options3 o = AllOptions[trial % 4];
        MinisteckSettings settings;
        settings.CBMini1x1 = o.one;
        settings.CBMiniOpt = o.opt;
        settings.CBMiniLshap = o.lshape;
        settings.Seed = rng();
        Progress progress;
        const MinisteckOutcome outcome = lay(state, library, settings, progress);
        SCOPED_TRACE("trial " + std::to_string(trial) + " grid " + std::to_string(w) + "x" + std::to_string(h));
        ASSERT_TRUE(outcome.finished);
        // The outcome reports back the seed it was given.
        EXPECT_EQ(outcome.seed, *settings.Seed);
        ASSERT_EQ(checkPlacement(state, library), "");
        // The run's parts list counts the same pieces, L-shapes at 3 studs.
        const PartsList parts = PartsList::fromPlacement(state, library, PartsCounting::MinisteckPieces);
        for (int s = 0; s < library.ShapeCount; ++s)
            for (int c = 0; c < colours; ++c)
                ASSERT_EQ(parts.count(s, c), state.PlacedCount.at(s, c)) << s << "," << c;
        // The parts list counts an L as 3 studs, so the studs add up to the whole grid.
        EXPECT_EQ(parts.totalStuds(), static_cast<long long>(w) * h);

        MosaicState again = state;
        // A copy of the finished state is enough, since the reference resets the placement itself.
        // Same seed, so every piece must match the fast layout exactly.
        Reference ref{library, again, MinisteckRandom(*settings.Seed), w, h};
        ref.run(settings);
        ASSERT_EQ(anchors(again), anchors(state));
        ASSERT_TRUE(again.BrickPlacement == state.BrickPlacement);
        ASSERT_EQ(again.PlacedCount.values(), state.PlacedCount.values());
        ASSERT_EQ(again.TotalCost.units(), state.TotalCost.units());
        for (int c = 0; c < colours; ++c) {
            lPieces += state.PlacedCount.at(SL, c);
            bars += state.PlacedCount.at(S1x2, c);
        }
        ++runs;
    }
    EXPECT_EQ(runs, 60);
    // Both totals above zero show that the random fixtures did reach the L and bar joins.
    EXPECT_GT(lPieces, 0); // the fixtures really exercise the joins
    EXPECT_GT(bars, 0);
}

TEST(MinisteckLayout, RowEndChancesAreThoseOfPickingPieceByPiece)
{
    // The piece that runs past a row's end and the place where the picks pass
    // a stud ahead, drawn at once, must come up as often as when the shapes
    // are picked one after the other.
    BrickLibrary library = ministeckTable(1);
    // Lengths along a row are the shapes' Heights: 1, 2, 3 and 2.
    const std::vector<int> usable = {S1x1, S1x2, S1x3, S2x2};
    std::mt19937 rng(1);
    for (const int r : {1, 2, 3, 7, 40}) {
        const std::vector<double> chances = Reference::rowEndChances(library, usable, r);
        std::vector<int> seen(usable.size(), 0);
        // 200000 trials keep the sampling error well inside the 0.005 tolerance.
        constexpr int trials = 200000;
        for (int t = 0; t < trials; ++t) {
            int left = r;
            size_t k = 0;
            while (left > 0) {
                k = rng() % usable.size();
                left -= library.shapes[usable[k]].Height;
            }
            ++seen[k];
        }
        for (size_t k = 0; k < usable.size(); ++k)
            EXPECT_NEAR(double(seen[k]) / trials, chances[k], 0.005) << "r " << r << " piece " << k;
        // Where the picks first reach or pass a stud r studs ahead.
        const std::vector<double> landing = Reference::landingChances(library, usable, r);
        std::vector<int> landed(landing.size(), 0);
        for (int t = 0; t < trials; ++t) {
            int left = r;
            while (left > 0)
                left -= library.shapes[usable[rng() % usable.size()]].Height;
            // After the loop left is 0 or negative, and -left is the overshoot, below the longest
            // length.
            ++landed[-left];
        }
        for (size_t o = 0; o < landing.size(); ++o)
            EXPECT_NEAR(double(landed[o]) / trials, landing[o], 0.005) << "r " << r << " beyond " << o;
    }
}

TEST(MinisteckLayout, SameSeedSameLayoutOtherSeedOtherLayout)
{
    BrickLibrary library = ministeckTable(3);
    std::mt19937 rng(5);
    // A 40×30 field with 10 % noise is large enough for two seeds to differ somewhere.
    const MosaicState field = randomField(library, 40, 30, rng, 0.1);
    MinisteckSettings settings;
    settings.CBMiniOpt = settings.CBMiniLshap = true;
    auto run = [&](std::uint64_t seed) {
        MosaicState state = field;
        settings.Seed = seed;
        Progress progress;
        lay(state, library, settings, progress);
        return state.BrickPlacement;
    };
    EXPECT_TRUE(run(42) == run(42));
    EXPECT_FALSE(run(42) == run(43));
}

TEST(MinisteckLayout, OneStudHighPictureGetsOnlyPiecesOneStudHigh)
{
    BrickLibrary library = ministeckTable(2);
    // A single row: rows on the straight passes, and on the turned passes a one-stud-wide picture.
    MosaicState state = makeField(library, {"AAAAAAAAAABBBBBBBBBBBBAAAAAAAAAAAAAAAAAAAAAAA"});
    MinisteckSettings settings;
    settings.CBMiniOpt = true;
    settings.Seed = 7;
    Progress progress;
    ASSERT_TRUE(lay(state, library, settings, progress).finished);
    EXPECT_EQ(checkPlacement(state, library), "");
    int long_ = 0;
    for (int x = 0; x < state.GridWidth; ++x) {
        const PlacementCell &cell = state.BrickPlacement.at(x, 0);
        if (cell.isAnchor()) {
            EXPECT_EQ(cell.ExtentY, 1) << x;
            long_ += cell.ExtentX > 1;
        }
    }
    EXPECT_GT(long_, 0); // the passes along the row did lay bars
    // A one-stud-wide picture: the turned passes have a single row.
    MosaicState column = makeField(library, {"A", "A", "A", "B", "B", "B", "B", "A", "A", "A", "A"});
    ASSERT_TRUE(lay(column, library, settings, progress).finished);
    EXPECT_EQ(checkPlacement(column, library), "");
}

TEST(MinisteckLayout, LJoinOfTheSixBySixExample)
{
    // Colour B's only studs are (2, 2), (3, 2) and (2, 1); only its 1x1 is
    // offered besides the L-shape, so they become 1x1 pieces and then one L
    // of orientation 1 (arms right and up) with its corner at (2, 2).
    BrickLibrary library = ministeckTable(2);
    for (int s : {S1x2, S1x3, S2x2})
        library.entry(s, 1).Available = 0;
    MosaicState state = makeField(library, {"AAAAAA", "AABAAA", "AABBAA", "AAAAAA", "AAAAAA", "AAAAAA"});
    MinisteckSettings settings;
    settings.CBMiniLshap = true;
    settings.Seed = 1;
    // Giving drawing settings makes the layout also draw RenderedMosaic. At 10 pixels a stud, the
    // 6×6 grid gives 60×60 and stud (2,2) spans pixels 20..29.
    settings.Drawing = RenderSettings::from(library, state, Options{}, ComputeShades(library, 5, 8));
    settings.Drawing->StudPixels = 10;
    Progress progress;
    ASSERT_TRUE(lay(state, library, settings, progress).finished);
    const auto &p = state.BrickPlacement;
    EXPECT_EQ(p.at(2, 2), (PlacementCell{1, -2, 1}));
    // Arm codes 8 and 5 are those of the right and upper offsets in orientation 1.
    EXPECT_EQ(p.at(3, 2), (PlacementCell{1, -2, 8}));
    EXPECT_EQ(p.at(2, 1), (PlacementCell{1, -2, 5}));
    EXPECT_EQ(state.PlacedCount.at(SL, 1), 1);
    EXPECT_EQ(state.PlacedCount.at(S1x1, 1), 0);
    EXPECT_EQ(checkPlacement(state, library), "");

    // The L is drawn as one piece: no gap between its studs, the gap and the
    // dark edge along its outer lower and right sides, light along the top.
    const QImage &img = state.RenderedMosaic;
    ASSERT_EQ(img.size(), QSize(60, 60));
    const RenderSettings &d = *settings.Drawing;
    const QRgb colour = d.colours[1], dark = d.shades[1][0], light = d.shades[1][1];
    const QRgb white = qRgb(255, 255, 255);
    // Pixel column 29 is the corner's last column. It shows the piece's colour rather than a gap
    // because the right arm continues the L.
    EXPECT_EQ(img.pixel(29, 25), colour);  // corner's right side, inside the L
    EXPECT_EQ(img.pixel(25, 28), dark);     // corner's lower edge
    EXPECT_EQ(img.pixel(25, 29), white);    // and the gap below it
    EXPECT_EQ(img.pixel(25, 20), colour);   // between the upper arm and the corner
    EXPECT_EQ(img.pixel(25, 19), colour);
    EXPECT_EQ(img.pixel(39, 25), white);    // right arm's gap
    EXPECT_EQ(img.pixel(38, 25), dark);
    EXPECT_EQ(img.pixel(35, 20), light);    // right arm's top
    EXPECT_EQ(img.pixel(25, 10), light);    // upper arm's top
    EXPECT_EQ(img.pixel(20, 15), light);    // upper arm's left side
    EXPECT_EQ(img.pixel(29, 15), white);    // upper arm's right gap
}

TEST(MinisteckLayout, BarJoinsKeepToTheirRowsAndColumns)
{
    // Only 1x1 pieces can be thrown in colour B, so every B stud starts as a
    // 1x1; the joins make bars, but not on row 0 or column 0.
    BrickLibrary library = ministeckTable(2);
    for (int s : {S1x2, S1x3, S2x2})
        library.entry(s, 1).Available = 0;
    MosaicState state = makeField(library, {"BBAAAA", "ABBAAA", "AAAAAA", "AAAABA", "AAAABA", "AAAAAA"});
    MinisteckSettings settings;
    settings.CBMiniOpt = true;
    settings.Seed = 3;
    Progress progress;
    ASSERT_TRUE(lay(state, library, settings, progress).finished);
    const auto &p = state.BrickPlacement;
    // Row 0 cannot start a bar, so (0,0) and (1,0) stay singles.
    EXPECT_EQ(p.at(0, 0), (PlacementCell{1, 1, 1}));
    EXPECT_EQ(p.at(1, 0), (PlacementCell{1, 1, 1}));
    // (1,1) and (2,1) join along the row: anchor at (1,1), extents 2×1, and (2,1) cleared.
    EXPECT_EQ(p.at(1, 1), (PlacementCell{1, 2, 1}));
    EXPECT_EQ(p.at(2, 1), (PlacementCell{}));
    // (4,3) and (4,4) join down the column as a 1×2 anchored at the top.
    EXPECT_EQ(p.at(4, 3), (PlacementCell{1, 1, 2}));
    EXPECT_EQ(state.PlacedCount.at(S1x2, 1), 2);
    EXPECT_EQ(state.PlacedCount.at(S1x1, 1), 2);
    EXPECT_EQ(checkPlacement(state, library), "");
    // Without the L-shape in colour B the joins leave the pieces alone.
    library.entry(SL, 1).Available = 0;
    MosaicState plain = makeField(library, {"BBAAAA", "ABBAAA", "AAAAAA", "AAAABA", "AAAABA", "AAAAAA"});
    ASSERT_TRUE(lay(plain, library, settings, progress).finished);
    // With the L withdrawn in colour B, all six B studs stay 1×1.
    EXPECT_EQ(plain.PlacedCount.at(S1x1, 1), 6);
}

TEST(MinisteckLayout, TablesWithoutUsablePiecesEndAndCoverWhatTheyCan)
{
    std::mt19937 rng(9);
    struct Case {
        const char *name;
        std::vector<int> offered; // shapes offered in every colour
        bool withL;
        bool withSingle;
    };
    // Tables that leave the random passes with nothing usable: only the L or only squares, no L in
    // the table at all, or no 1×1 shape in the table.
    const Case cases[] = {
        {"only the L-shape", {SL}, true, true},
        {"only 2x2 squares", {S2x2}, true, true},
        {"no L-shape in the table", {S1x1, S1x2, S1x3, S2x2}, false, true},
        {"no 1x1 in the table", {S1x2, S2x2}, true, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        BrickLibrary library = ministeckTable(3);
        for (int s = 0; s < library.ShapeCount; ++s)
            for (int c = 0; c < 3; ++c)
                library.entry(s, c).Available =
                    std::find(k.offered.begin(), k.offered.end(), s) != k.offered.end() ? 1 : 0;
        if (!k.withL) {
            // Without an L the table has a 1×4 in its place, and LShapeIndex -1 switches the L
            // joins off.
            library.LShapeIndex = -1;
            library.shapes[SL] = BrickShape{QStringLiteral("1 x 4"), 1, 4, true};
        }
        if (!k.withSingle) {
            library.shapes[S1x1].Width = 1;
            // Turning the 1×1 into a 1×4 leaves the table with no 1×1 shape, so leftover studs
            // cannot be filled.
            library.shapes[S1x1].Height = 4;
        }
        library.buildShapeBySize();
        MosaicState state = randomField(library, 17, 13, rng, 0.3);
        MinisteckSettings settings;
        settings.CBMiniOpt = settings.CBMiniLshap = true;
        settings.Seed = 11;
        Progress progress;
        const MinisteckOutcome outcome = lay(state, library, settings, progress);
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(checkPlacement(state, library), "");
        int empty = 0;
        for (const PlacementCell &cell : state.BrickPlacement.cells())
            empty += cell.ColourIndex == -1;
        // Every uncovered stud is a cell of colour -1, and the outcome counts exactly those.
        EXPECT_EQ(empty, outcome.uncoveredStuds);
        if (k.withSingle)
            EXPECT_EQ(outcome.uncoveredStuds, 0);
        else
            EXPECT_GT(outcome.uncoveredStuds, 0);
    }
}

TEST(MinisteckLayout, TransparentStudsStayEmpty)
{
    BrickLibrary library = ministeckTable(2);
    MosaicState state = makeField(library, {"AAAAA", "ABBBA", "ABBBA", "AAAAA"});
    QImage mask(5, 4, QImage::Format_ARGB32);
    mask.fill(qRgb(255, 255, 255));
    // Black mask pixels mark transparent studs. These must stay {-1, 0, 0}, whatever their colour
    // in the picture.
    mask.setPixel(2, 1, qRgb(0, 0, 0));
    mask.setPixel(0, 3, qRgb(0, 0, 0));
    MinisteckSettings settings;
    settings.Seed = 2;
    Progress progress;
    LayoutContext ctx(library, state, progress);
    ctx.TransparencyMask = &mask;
    ASSERT_TRUE(LayMinisteck(ctx, settings, counts(state, library)).finished);
    EXPECT_EQ(state.BrickPlacement.at(2, 1), (PlacementCell{-1, 0, 0}));
    EXPECT_EQ(state.BrickPlacement.at(0, 3), (PlacementCell{-1, 0, 0}));
    EXPECT_EQ(checkPlacement(state, library), "");
}

TEST(MinisteckLayout, DrawsEveryStudInItsColourAndGivesLShapesStuds)
{
    BrickLibrary library = ministeckTable(4);
    std::mt19937 rng(17);
    MosaicState state = randomField(library, 30, 20, rng, 0.4);
    MinisteckSettings settings;
    settings.CBMiniOpt = settings.CBMiniLshap = true;
    settings.Seed = 99;
    settings.Drawing = RenderSettings::from(library, state, Options{}, ComputeShades(library, 5, 8));
    // At 12 pixels a stud the 30×20 grid draws as 360×240. Pixel 5 of each stud lies in its
    // middle.
    settings.Drawing->StudPixels = 12;
    Progress progress;
    LayoutContext ctx(library, state, progress);
    int studViewL = -1;
    // Runs when studs are drawn. At that moment the placement must hold no L cells, so studs are
    // drawn while the L's three studs are still single pieces.
    ctx.hooks.drawStuds = [&] {
        studViewL = 0;
        for (const PlacementCell &cell : state.BrickPlacement.cells())
            studViewL += MinisteckL::isLCell(cell);
    };
    ASSERT_TRUE(LayMinisteck(ctx, settings, counts(state, library)).finished);
    EXPECT_EQ(studViewL, 0); // the stud pass saw the L cells as one-stud pieces
    int lCells = 0;
    for (const PlacementCell &cell : state.BrickPlacement.cells())
        lCells += MinisteckL::isLCell(cell);
    EXPECT_GT(lCells, 0); // and the placement kept them
    // Every stud's middle shows its colour, in the drawing made while laying
    // and in the placement drawn anew.
    auto studsShowTheirColours = [&](const QImage &img) {
        ASSERT_EQ(img.size(), QSize(360, 240));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(img.pixel(x * 12 + 5, y * 12 + 5), state.StudPicture.pixel(x, y)) << x << "," << y;
    };
    studsShowTheirColours(state.RenderedMosaic);
    MosaicState redrawn = state;
    // Drawing the finished placement anew must also show every stud's colour, L cells included.
    ASSERT_TRUE(DrawMinisteckFlat(*settings.Drawing, redrawn, progress));
    studsShowTheirColours(redrawn.RenderedMosaic);
}

TEST(MinisteckLayout, CancelStopsAfterTheColour)
{
    BrickLibrary library = ministeckTable(4);
    std::mt19937 rng(3);
    MosaicState state = randomField(library, 30, 20, rng, 0.2);
    MinisteckSettings settings;
    settings.Seed = 5;
    // The large step limit alone would never cancel; the explicit cancel before the call stops the
    // run.
    CancelAfter progress(1000000);
    LayoutContext ctx(library, state, progress);
    const auto studs = counts(state, library);
    progress.cancel();
    EXPECT_FALSE(LayMinisteck(ctx, settings, studs).finished);
    // A limit of one step cancels during the first step, so the run still reports itself
    // unfinished.
    CancelAfter second(1);
    LayoutContext ctx2(library, state, second);
    // The first step of the layout is the stud index's reading, per row.
    EXPECT_FALSE(LayMinisteck(ctx2, settings, studs).finished);
}

} // namespace
