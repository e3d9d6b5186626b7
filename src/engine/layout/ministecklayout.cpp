/*
 * Lays Ministeck pieces one colour at a time. prepare zeroes the placement, then reads the stud
 * picture into a StudIndex and into a copy of its marks turned a quarter. For each colour, the
 * random passes throw uniformly picked pieces along the rows, FillMinisteckSingles gives every
 * stud still free a 1x1 piece, and the joins merge those 1x1 pieces into L-shapes and 1x2 bars.
 * take keeps the index marks and the turned copy in step; once a piece covers a stud, its mark no
 * longer equals the colour, and that is how fits and the passes tell free studs apart. The 1x1
 * pieces of the current colour collect in m_singles until another colour begins, so the joins must
 * follow the passes and the fill of the same colour. Cost, PlacedCount and the drawing are updated
 * at every placement and again at every join.
 */
#include "engine/layout/ministecklayout.h"

#include "engine/layout/ministeckrestore.h"

#include "core/options.h"
#include "engine/render/flatdrawing.h"
#include "engine/render/ministeckdrawing.h"

#include <algorithm>
#include <utility>

namespace tegulor {

namespace {

// The last shape of the table with sides a and b (either orientation) that
// is not the L-shape, or -1.
int lastRectShape(const BrickLibrary &library, int a, int b)
{
    // Scanning from the end makes the highest matching index win when several shapes share these
    // sides; the L-shape is skipped even if its sides match.
    for (int s = library.ShapeCount - 1; s >= 0; --s) {
        const BrickShape &shape = library.shapes[s];
        if (s == library.LShapeIndex)
            continue;
        if ((shape.Width == a && shape.Height == b) || (shape.Width == b && shape.Height == a))
            return s;
    }
    return -1;
}

// A cell counts as a 1x1 piece only while it is a 1 by 1 anchor of this colour; cells changed by a
// join get other extents and stop matching.
bool isSingle(const PlacementCell &cell, int colour)
{
    return cell.ColourIndex == colour && cell.ExtentX == 1 && cell.ExtentY == 1;
}

} // namespace

MinisteckLayout::MinisteckLayout(LayoutContext &ctx, const MinisteckSettings &settings, MinisteckRandom &random)
    : m_ctx(ctx), m_settings(settings), m_random(random)
{
}

bool MinisteckLayout::prepare()
{
    MosaicState &state = m_ctx.state;
    const BrickLibrary &library = m_ctx.library;
    m_width = state.GridWidth;
    m_height = state.GridHeight;
    state.TotalCost = 0;
    // Every cell first goes back to a default PlacementCell; PlacedCount is sized shapes by
    // colours for the per-shape tallies.
    state.BrickPlacement.resize(m_width, m_height, PlacementCell{});
    state.PlacedCount.resize(library.ShapeCount, library.ColourCount);
    // Both stay -1 when the table has no such shape; the candidate filter, the fill and the joins
    // each check for that.
    m_single = lastRectShape(library, 1, 1);
    m_bar = lastRectShape(library, 1, 2);
    m_singles.clear();
    m_singlesColour = -1;

    m_drawing = false;
    if (m_settings.Drawing) {
        m_draw = *m_settings.Drawing;
        m_draw.RowHeightFactor = 1.0f; // Ministeck boards have square studs
        m_draw.Ministeck = true;
        const QSize size = RenderedMosaicSize(m_draw.StudPixels, 1.0f, m_width, m_height);
        // Cleared first, so a too large or failed image leaves RenderedMosaic null and m_drawing
        // false; pieces are still laid, but nothing is drawn and the stud pass is skipped.
        state.RenderedMosaic = QImage();
        if (size.width() > 0 && size.height() > 0
            && qint64(size.width()) * size.height() <= RenderPixelBudget) {
            state.RenderedMosaic = QImage(size, QImage::Format_ARGB32);
            if (!state.RenderedMosaic.isNull()) {
                state.RenderedMosaic.fill(qRgb(255, 255, 255));
                // A Suppressed drawing still gets its white image, but no piece is drawn into it.
                m_drawing = !m_draw.Suppressed;
            }
        }
    }

    // An empty grid returns success before the index is built.
    if (m_width <= 0 || m_height <= 0)
        return true;
    if (!m_index.build(state.StudPicture, library, m_ctx.progress))
        return false;
    // A stud whose mask pixel has RGB 0 is marked NoColour, so no pass or fill takes it for its
    // colour, and its cell gets -1, 0, 0; studs beyond the mask's size keep what was read.
    if (const QImage *mask = m_ctx.TransparencyMask) {
        for (int y = 0; y < m_height && y < mask->height(); ++y) {
            int *owner = m_index.ownerRow(y);
            for (int x = 0; x < m_width && x < mask->width(); ++x) {
                if ((mask->pixel(x, y) & 0xFFFFFFu) == 0) {
                    owner[x] = StudIndex::NoColour;
                    state.BrickPlacement.at(x, y) = PlacementCell{-1, 0, 0};
                }
            }
        }
    }
    // Filled after the mask, so transparent studs are left out of the turned passes too. Example
    // with H = 4: stud (2, 1) goes to turned row 2, column 4 - 1 - 1 = 2, which is index 2 * 4 + 2
    // = 10.
    m_turned.assign(static_cast<size_t>(m_width) * m_height, StudIndex::NoColour);
    for (int y = 0; y < m_height; ++y) {
        const int *owner = m_index.ownerRow(y);
        for (int x = 0; x < m_width; ++x)
            m_turned[static_cast<size_t>(x) * m_height + (m_height - 1 - y)] = owner[x];
    }
    return true;
}

// m_singles is emptied only when another colour begins, so RandomPieces, the fill and the joins
// called for one colour in a row share every single the joins need.
void MinisteckLayout::beginColour(int colour)
{
    if (colour == m_singlesColour)
        return;
    m_singlesColour = colour;
    m_singles.clear();
    m_singlesSorted = true;
}

// Marks a covered stud in both the index and the turned copy with the mapping prepare uses, so
// later passes in either direction no longer see it as free.
void MinisteckLayout::take(int x, int y)
{
    m_index.ownerRow(y)[x] = StudIndex::Taken;
    m_turned[static_cast<size_t>(x) * m_height + (m_height - 1 - y)] = StudIndex::Taken;
}

// Converts stud coordinates to pixels at StudPixels per stud; does nothing while no image is being
// drawn.
void MinisteckLayout::drawRect(int x, int y, int w, int h, int colour)
{
    if (!m_drawing)
        return;
    const int sp = m_draw.StudPixels;
    DrawBrick(m_draw, x * sp, y * sp, w * sp, m_ctx.state.RenderedMosaic, colour, h * sp);
}

void MinisteckLayout::RandomPieces(int colour)
{
    beginColour(colour);
    const BrickLibrary &library = m_ctx.library;
    // Picking among all shapes and picking again while the shape is the
    // L-shape or not offered in the colour is the same as picking uniformly
    // among the offered ones. Of the 1x1 shapes only the one the joins and
    // the counts use takes part.
    m_candidates.clear();
    m_lastRowPieces.clear();
    for (int s = 0; s < library.ShapeCount; ++s) {
        const BrickShape &shape = library.shapes[s];
        if (s == library.LShapeIndex || library.entry(s, colour).Available != 1)
            continue;
        if (shape.Width < 1 || shape.Height < 1)
            continue;
        if (shape.Width == 1 && shape.Height == 1 && s != m_single)
            continue;
        // width is the shape's Width and length its Height: in an unturned pass, length runs along
        // x and width down the rows, as place shows.
        m_candidates.push_back({s, shape.Width, shape.Height});
        // In a pass's last row only pieces one stud wide can be picked, since a wider one would
        // reach past the grid.
        if (shape.Width == 1)
            m_lastRowPieces.push_back(m_candidates.back());
    }
    if (m_candidates.empty())
        return; // nothing to throw: the singles pass covers the colour
    // The chance tables depend on the candidate list, so they are rebuilt on every call; the odd
    // passes run on the turned picture.
    prepareRowEnds(colour);
    for (int p = 0; p < 4; ++p)
        pass(colour, p, p % 2 == 1);
}

// True when the piece stays within the pass's rows and every stud it covers still holds colour;
// the caller has already checked f + length against the row. A taken or transparent stud never
// equals the colour, so it fails.
bool MinisteckLayout::fits(int colour, bool turned, int f, int d, int width, int length)
{
    const int rows = turned ? m_width : m_height;
    if (d + width > rows)
        return false;
    const int stride = turned ? m_height : m_width;
    const int *base = turned ? m_turned.data() : m_index.ownerRow(0);
    for (int r = 0; r < width; ++r) {
        const int *row = base + static_cast<size_t>(d + r) * stride;
        for (int k = f; k < f + length; ++k)
            if (row[k] != colour)
                return false;
    }
    return true;
}

void MinisteckLayout::prepareRowEnds(int colour)
{
    // start[r] becomes the index of the first run in row r or later, so row r's runs are
    // [start[r], start[r + 1]) as long as the list is ordered by row. Example: runs in rows 0, 0,
    // 2 with 3 rows give 0, 2, 2, 3, and row 1 is empty.
    const auto runStarts = [](const std::vector<StudRun> &runs, int rows) {
        std::vector<int> start(rows + 1, static_cast<int>(runs.size()));
        for (int i = static_cast<int>(runs.size()) - 1; i >= 0; --i)
            start[runs[i].row] = i;
        for (int r = rows - 1; r >= 0; --r)
            start[r] = std::min(start[r], start[r + 1]);
        return start;
    };
    m_rowRunStart = runStarts(m_index.rowRuns(colour), m_height);
    m_turnedRunStart = runStarts(m_index.turnedRuns(colour), m_width);

    const int n = static_cast<int>(m_candidates.size());
    // longest bounds the studs left in any row of either direction and is the largest first index
    // of both tables.
    const int longest = std::max(m_width, m_height);
    m_longest = 1;
    for (const Candidate &c : m_candidates)
        m_longest = std::max(m_longest, c.length);

    // end(r, k): the chance that candidate k is the piece that runs past the
    // row's end with r studs left: picked now with a length of at least r,
    // or picked after a shorter piece j with r - length(j) studs left.
    // land(r, o): the chance that the picks first reach or pass a stud r
    // studs ahead o studs beyond it, by the same reasoning.
    const size_t size = static_cast<size_t>(longest + 1) * n;
    const size_t jumpSize = static_cast<size_t>(longest + 1) * m_longest;
    std::vector<double> end(size, 0.0);
    std::vector<double> land(jumpSize, 0.0);
    m_rowEnd.assign(size, 0.0);
    m_jump.assign(jumpSize, 0.0);
    // Example with lengths 1 and 2 (n = 2): r = 1 gives land 0.5, 0.5. For r = 2, the length-1
    // pick adds half of row 1 and the length-2 pick lands exactly, so land becomes 0.75, 0.25 and
    // the m_jump row is 0.75, 1.0.
    for (int r = 1; r <= longest; ++r) {
        double *endRow = end.data() + static_cast<size_t>(r) * n;
        double *landRow = land.data() + static_cast<size_t>(r) * m_longest;
        for (int j = 0; j < n; ++j) {
            const int length = m_candidates[j].length;
            if (length >= r) {
                endRow[j] += 1.0 / n;
                // length - r stays below m_longest because r is at least 1, so the offset fits in
                // a table row.
                landRow[length - r] += 1.0 / n;
                continue;
            }
            // Rows below r are already complete here, since r - length is smaller than r.
            const double *endRest = end.data() + static_cast<size_t>(r - length) * n;
            for (int k = 0; k < n; ++k)
                endRow[k] += endRest[k] / n;
            const double *landRest = land.data() + static_cast<size_t>(r - length) * m_longest;
            for (int o = 0; o < m_longest; ++o)
                landRow[o] += landRest[o] / n;
        }
        // Each row holds probabilities that add up to 1; they are stored as running sums for
        // sampling.
        double sum = 0;
        for (int k = 0; k < n; ++k)
            m_rowEnd[static_cast<size_t>(r) * n + k] = sum += endRow[k];
        sum = 0;
        for (int o = 0; o < m_longest; ++o)
            m_jump[static_cast<size_t>(r) * m_longest + o] = sum += landRow[o];
    }
}

// distance lies between 1 and the longest row. u is scaled by the row's total to absorb rounding,
// and the first offset whose running sum exceeds u is returned, with the last offset as the
// fallback. With row 2 of the example, u < 0.75 lands on the stud itself, otherwise one stud past
// it.
int MinisteckLayout::overshoot(int distance)
{
    const double *cumulative = m_jump.data() + static_cast<size_t>(distance) * m_longest;
    const double u = m_random.unit() * cumulative[m_longest - 1];
    for (int o = 0; o < m_longest - 1; ++o)
        if (u < cumulative[o])
            return o;
    return m_longest - 1;
}

// Samples, in the same way, the candidate whose pick runs past the row's end with remaining studs
// left.
int MinisteckLayout::rowEndPiece(int remaining)
{
    const int n = static_cast<int>(m_candidates.size());
    const double *cumulative = m_rowEnd.data() + static_cast<size_t>(remaining) * n;
    const double u = m_random.unit() * cumulative[n - 1];
    for (int k = 0; k < n - 1; ++k)
        if (u < cumulative[k])
            return k;
    return n - 1;
}

void MinisteckLayout::pass(int colour, int p, bool turned)
{
    const int along = turned ? m_height : m_width; // the pass picture's width
    const int rows = turned ? m_width : m_height;  // and height
    const int stride = turned ? m_height : m_width;
    const int *marks = turned ? m_turned.data() : m_index.ownerRow(0);
    const std::vector<StudRun> &runs = turned ? m_index.turnedRuns(colour) : m_index.rowRuns(colour);
    const std::vector<int> &runStart = turned ? m_turnedRunStart : m_rowRunStart;
    const int count = static_cast<int>(m_candidates.size());
    const int lastCount = static_cast<int>(m_lastRowPieces.size());
    // d advances by the width of the row's last pick, not always by one.
    for (int d = 0; d < rows;) {
        const bool lastRow = d == rows - 1;
        if (lastRow && lastCount == 0)
            return; // no piece one stud wide is offered: the last row stays for the singles
        const int *row = marks + static_cast<size_t>(d) * stride;
        // run only moves forward within a row, which works because f only grows.
        int run = runStart[d];
        const int runEnd = runStart[d + 1];
        // The first pick starts at p, so the four passes are shifted 0 to 3 studs against each
        // other.
        int f = p;
        int step = 1;
        while (f < along) {
            // The next free stud of the colour at f or after: a pick that
            // starts anywhere else places nothing.
            int next = along;
            for (; run < runEnd; ++run) {
                for (int k = std::max(f, runs[run].start); k < runs[run].end; ++k)
                    if (row[k] == colour) {
                        next = k;
                        break;
                    }
                if (next < along)
                    break;
            }
            if (next == along) {
                // The rest of the row's picks only decide the step, drawn at once.
                if (!lastRow)
                    step = m_candidates[rowEndPiece(along - f)].width;
                break;
            }
            // m_jump is built over all candidates, so only rows that pick among all of them can
            // jump; the last row picks among the one-wide pieces only. Example with lengths 1 and
            // 2: a stud 2 ahead puts f on it with chance 0.75, and one stud beyond it with 0.25.
            if (next > f) {
                // Go to where the picks first reach or pass that stud (in the
                // last row, whose picks are one stud wide, pick by pick).
                if (lastRow)
                    f += m_lastRowPieces[m_random.below(lastCount)].length;
                else
                    f = next + overshoot(next - f);
                // step is not set here; the loop goes on until a real pick or the row's end sets
                // it.
                continue;
            }
            const Candidate &piece = lastRow ? m_lastRowPieces[m_random.below(lastCount)]
                                             : m_candidates[m_random.below(count)];
            // A pick that is too long or meets a stud not of the colour places nothing, but it
            // still advances f and sets step.
            if (f + piece.length <= along && fits(colour, turned, f, d, piece.width, piece.length))
                place(colour, piece, turned, f, d);
            f += piece.length;
            step = piece.width;
        }
        d += step;
    }
}

void MinisteckLayout::place(int colour, const Candidate &piece, bool turned, int f, int d)
{
    MosaicState &state = m_ctx.state;
    int x, y, w, h;
    if (turned) {
        x = d;
        // Turned column f maps to y = H - 1 - f, so the piece's columns f to f + length - 1 run
        // upwards. Example: H = 10, f = 2, length 3 covers y 5 to 7.
        y = m_height - f - piece.length;
        w = piece.width;
        h = piece.length;
    } else {
        x = f;
        y = d;
        w = piece.length;
        h = piece.width;
    }
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            take(i, j);
    // Only the top-left anchor records the piece; the other studs are marked taken, but their
    // placement cells are not written.
    state.BrickPlacement.at(x, y) = PlacementCell{colour, w, h};
    state.TotalCost += m_ctx.library.entry(piece.shape, colour).Cost;
    state.PlacedCount.at(piece.shape, colour) += 1;
    // 1x1 pieces placed by the passes also join the singles list, so the joins can merge them.
    if (w == 1 && h == 1) {
        m_singles.push_back(QPoint(x, y));
        m_singlesSorted = false;
    }
    drawRect(x, y, w, h, colour);
}

int MinisteckLayout::FillMinisteckSingles(int colour)
{
    beginColour(colour);
    MosaicState &state = m_ctx.state;
    // Cost is 0 when the table has no 1x1 shape; in that case every stud below goes uncovered.
    const int cost = m_single >= 0 ? m_ctx.library.entry(m_single, colour).Cost : 0;
    int uncovered = 0;
    if (m_width <= 0 || m_height <= 0)
        return 0;
    // Studs are found through the row runs and checked against their mark, so studs taken by the
    // passes or made transparent are skipped.
    for (const StudRun &run : m_index.rowRuns(colour)) {
        const int *owner = m_index.ownerRow(run.row);
        for (int x = run.start; x < run.end; ++x) {
            if (owner[x] != colour)
                continue;
            // The stud is taken even when it stays uncovered, so no later step sees it as free.
            take(x, run.row);
            if (m_single < 0) {
                // The table has no 1x1 piece: the stud stays empty.
                state.BrickPlacement.at(x, run.row) = PlacementCell{-1, 0, 0};
                ++uncovered;
                continue;
            }
            state.BrickPlacement.at(x, run.row) = PlacementCell{colour, 1, 1};
            state.TotalCost += cost;
            state.PlacedCount.at(m_single, colour) += 1;
            m_singles.push_back(QPoint(x, run.row));
            m_singlesSorted = false;
            drawRect(x, run.row, 1, 1, colour);
        }
    }
    return uncovered;
}

void MinisteckLayout::sortSingles()
{
    if (m_singlesSorted)
        return;
    // The joins scan column by column (x outer, y inner): a stable counting
    // sort by row, then by column.
    const auto byKey = [this](int buckets, auto key) {
        // start[b + 1] counts the keys equal to b, the prefix sums turn start[b] into the first
        // slot for key b, and points are placed in their current order, which keeps the sort
        // stable.
        std::vector<int> start(buckets + 1, 0);
        for (const QPoint &p : m_singles)
            ++start[key(p) + 1];
        for (int b = 0; b < buckets; ++b)
            start[b + 1] += start[b];
        std::vector<QPoint> sorted(m_singles.size());
        for (const QPoint &p : m_singles)
            sorted[start[key(p)]++] = p;
        m_singles.swap(sorted);
    };
    // Sorting by y and then stably by x gives x order, with y order within a column: (2,1), (1,3),
    // (1,0) becomes (1,0), (1,3), (2,1).
    byKey(m_height, [](QPoint p) { return p.y(); });
    byKey(m_width, [](QPoint p) { return p.x(); });
    m_singlesSorted = true;
}

void MinisteckLayout::JoinLShapes(int colour)
{
    beginColour(colour);
    const BrickLibrary &library = m_ctx.library;
    const int lShape = library.LShapeIndex;
    // Nothing is joined when the table has no valid L-shape index or no 1x1 shape, or when the
    // L-shape is not offered in this colour.
    if (lShape < 0 || lShape >= library.ShapeCount || m_single < 0
        || library.entry(lShape, colour).Available != 1)
        return;
    sortSingles();
    MosaicState &state = m_ctx.state;
    Grid<PlacementCell> &placement = state.BrickPlacement;
    const int singleCost = library.entry(m_single, colour).Cost;
    const int lCost = library.entry(lShape, colour).Cost;
    for (const QPoint &corner : m_singles) {
        const int x = corner.x();
        const int y = corner.y();
        // The corner must lie inside the one-stud border so both arms, one stud away, stay in the
        // grid. The placement is read rather than m_singles because earlier joins may already have
        // used this stud.
        if (x < 1 || x > m_width - 2 || y < 1 || y > m_height - 2 || !isSingle(placement.at(x, y), colour))
            continue;
        // Orientations are tried 1 to 4, and the first whose two arms are still singles wins.
        for (int orientation = MinisteckL::RightUp; orientation <= MinisteckL::UpLeft; ++orientation) {
            const std::array<QPoint, 2> arms = MinisteckL::ArmOffsets(orientation);
            const QPoint a = corner + arms[0];
            const QPoint b = corner + arms[1];
            if (!isSingle(placement.at(a.x(), a.y()), colour) || !isSingle(placement.at(b.x(), b.y()), colour))
                continue;
            placement.at(x, y) = PlacementCell{colour, MinisteckL::Cell, orientation};
            placement.at(a.x(), a.y()) = PlacementCell{colour, MinisteckL::Cell, MinisteckL::ArmCode(arms[0])};
            placement.at(b.x(), b.y()) = PlacementCell{colour, MinisteckL::Cell, MinisteckL::ArmCode(arms[1])};
            // Three 1x1 pieces become one L, so the counts and the cost move from three singles to
            // one L-shape.
            state.PlacedCount.at(m_single, colour) -= 3;
            state.PlacedCount.at(lShape, colour) += 1;
            state.TotalCost -= 3 * singleCost;
            state.TotalCost += lCost;
            if (m_drawing)
                DrawLShape(m_draw, state.RenderedMosaic, x, y, orientation, colour);
            break;
        }
    }
}

bool MinisteckLayout::joinAllowed(int colour) const
{
    const BrickLibrary &library = m_ctx.library;
    // Without both a 1x2 and a 1x1 shape there is nothing to join into or to take the count from.
    if (m_bar < 0 || m_single < 0)
        return false;
    // The bar joins go by the L-shape's availability; a table without an
    // L-shape has only the 1x2's own to go by.
    const int lShape = library.LShapeIndex;
    if (lShape >= 0 && lShape < library.ShapeCount)
        return library.entry(lShape, colour).Available == 1;
    return library.entry(m_bar, colour).Available == 1;
}

void MinisteckLayout::joinBars(int colour, bool across)
{
    beginColour(colour);
    if (!joinAllowed(colour))
        return;
    sortSingles();
    MosaicState &state = m_ctx.state;
    Grid<PlacementCell> &placement = state.BrickPlacement;
    const int singleCost = m_ctx.library.entry(m_single, colour).Cost;
    const int barCost = m_ctx.library.entry(m_bar, colour).Cost;
    // These bounds keep q = p + step inside the grid: across, x stops at W-2 so q.x is at most
    // W-1; down, y stops at H-2. Both also leave out column 0 and row 0.
    const int maxX = across ? m_width - 2 : m_width - 1;
    const int maxY = across ? m_height - 1 : m_height - 2;
    const QPoint step = across ? QPoint(1, 0) : QPoint(0, 1);
    // p is the left or upper stud of a pair; a stud already used as a partner fails isSingle and
    // is skipped.
    for (const QPoint &p : m_singles) {
        if (p.x() < 1 || p.x() > maxX || p.y() < 1 || p.y() > maxY)
            continue;
        const QPoint q = p + step;
        if (!isSingle(placement.at(p.x(), p.y()), colour) || !isSingle(placement.at(q.x(), q.y()), colour))
            continue;
        const int w = across ? 2 : 1;
        const int h = across ? 1 : 2;
        // The partner cell gets 0, 0, 0, which no longer matches isSingle, so it cannot join
        // again; p becomes the bar's anchor with extent w by h.
        placement.at(q.x(), q.y()) = PlacementCell{0, 0, 0};
        placement.at(p.x(), p.y()) = PlacementCell{colour, w, h};
        state.PlacedCount.at(m_single, colour) -= 2;
        state.PlacedCount.at(m_bar, colour) += 1;
        state.TotalCost -= 2 * singleCost;
        state.TotalCost += barCost;
        drawRect(p.x(), p.y(), w, h, colour);
    }
}

void MinisteckLayout::JoinBarsAcross(int colour)
{
    joinBars(colour, true);
}

void MinisteckLayout::JoinBarsDown(int colour)
{
    joinBars(colour, false);
}

MinisteckOutcome LayMinisteck(LayoutContext &ctx, const MinisteckSettings &settings,
                              const std::vector<int> &studColourCounts)
{
    MinisteckOutcome outcome;
    // The seed actually used is returned even for a clock-seeded run, so that layout can be
    // repeated with it.
    MinisteckRandom random = settings.Seed ? MinisteckRandom(*settings.Seed) : MinisteckRandom::fromClock();
    outcome.seed = random.seed();
    MinisteckLayout layout(ctx, settings, random);
    // A cancel while reading returns the outcome with finished still false.
    if (!layout.prepare())
        return outcome;

    const BrickLibrary &library = ctx.library;
    // Either option gives each colour a second set of random passes and the horizontal bar join.
    const bool secondPass = settings.CBMiniOpt || settings.CBMini1x1;
    ctx.progress.start(std::max(1, library.ColourCount));
    for (int c = 0; c < library.ColourCount; ++c) {
        // A colour with no studs, or one beyond the counts list, is skipped but still advances the
        // progress.
        if (c < static_cast<int>(studColourCounts.size()) && studColourCounts[c] > 0) {
            // The order matters: the passes place the larger pieces, the fill covers what they
            // leave, and the joins work on this colour's singles list.
            layout.RandomPieces(c);
            if (secondPass)
                layout.RandomPieces(c);
            outcome.uncoveredStuds += layout.FillMinisteckSingles(c);
            if (settings.CBMiniLshap)
                layout.JoinLShapes(c);
            if (secondPass)
                layout.JoinBarsAcross(c);
            if (settings.CBMiniOpt)
                layout.JoinBarsDown(c);
        }
        ctx.progress.step();
        // A cancel stops after the current colour, and finished stays false.
        if (!ctx.progress.active()) {
            ctx.progress.finish();
            return outcome;
        }
    }
    ctx.progress.finish();

    // The stud pass reads anchors only; it sees every L cell as a one-stud
    // piece so that L-shaped pieces get their studs as well.
    if (settings.Drawing && ctx.hooks.drawStuds && !ctx.state.RenderedMosaic.isNull()) {
        Grid<PlacementCell> pieces = MinisteckStudView(ctx.state.BrickPlacement);
        // The swap lets the hook read the stud view through ctx.state while the real placement
        // waits in pieces; the second swap puts it back, so the stored placement keeps its L
        // cells.
        std::swap(pieces, ctx.state.BrickPlacement);
        ctx.hooks.drawStuds();
        std::swap(pieces, ctx.state.BrickPlacement);
    }
    // The tally is made from PlacedCount, which the joins have already moved from singles to
    // L-shapes and bars.
    outcome.tally = CountSetsAndStrips(library, ctx.state.PlacedCount, settings.SetPrice, settings.StripPrice);
    outcome.finished = ctx.progress.active();
    return outcome;
}

// Drawing is left empty, so settings made here lay pieces without drawing.
MinisteckSettings MinisteckSettingsFrom(const Options &options)
{
    MinisteckSettings settings;
    settings.CBMini1x1 = options.CBMini1x1;
    settings.CBMiniOpt = options.CBMiniOpt;
    settings.CBMiniLshap = options.CBMiniLshap;
    settings.SetPrice = options.SetPrice;
    settings.StripPrice = options.StripPrice;
    settings.Seed = options.RandomSeed;
    return settings;
}

bool LayMinisteck(LayoutContext &ctx)
{
    // A project being opened gets its own pieces back, not a new layout.
    if (ctx.SizeUpdateLock)
        return RestoreMinisteckPlacement(ctx);
    // A cancel while counting ends the step with false before any piece is laid.
    const std::vector<int> counts = StudColourCounts(ctx.state.StudPicture, ctx.library, ctx.progress);
    if (!ctx.progress.active())
        return false;
    // Without ctx.Ministeck the defaults apply, seeded from the clock with nothing drawn, and only
    // finished is kept from the outcome.
    if (!ctx.Ministeck) {
        const MinisteckSettings defaults;
        return LayMinisteck(ctx, defaults, counts).finished;
    }
    ctx.Ministeck->outcome = LayMinisteck(ctx, ctx.Ministeck->settings, counts);
    return ctx.Ministeck->outcome.finished;
}

} // namespace tegulor
