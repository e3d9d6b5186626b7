/*
 * Builds and edits a Gridart painting: a table of rectangular areas, each with a colour number,
 * drawn into an RGB32 image. generate fills the table by recursive quarter splits into fixed slots
 * (type 1) or as a grid of random cells with some blocks merged (type 2); the colouring pass then
 * sorts the table largest first, walks the quotas and redraws. recolourAt, cutAt and mergeAt
 * change one or two slots, push their old contents on a bounded undo deque and repaint only those
 * areas, recording the touched rectangle in m_changed.
 */
#include "modes/gridartpainting.h"

#include "core/rounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace tegulor {

namespace {

// Every new area starts in the canvas colour until a colouring pass gives it its own.
GridartArea makeArea(int left, int top, int right, int bottom)
{
    GridartArea a;
    a.Left = left;
    a.Top = top;
    a.Right = right;
    a.Bottom = bottom;
    a.Colour = GridartColours::Canvas;
    return a;
}

// A child of zero width or height (a split that snapped onto a border)
// covers no pixel and must not stand in the table as an area.
bool hasPixels(const GridartArea &a)
{
    return !a.isEmpty() && a.Right > a.Left && a.Bottom > a.Top;
}

// The longer side over the shorter, so at least 1: a 90 x 20 area gives 4.5; a side of zero or
// less gives HUGE_VAL, which exceeds any limit.
double aspect(const GridartArea &a)
{
    const double w = a.width();
    const double h = a.height();
    if (w <= 0 || h <= 0)
        return HUGE_VAL;
    return std::max(w / h, h / w);
}

// The bounding rectangle of both; for the pairs divideSlot joins, which share a column or a row,
// this is exactly their union.
GridartArea spanning(const GridartArea &a, const GridartArea &b)
{
    return makeArea(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                    std::max(a.Bottom, b.Bottom));
}

} // namespace

GridartPainting::GridartPainting(std::uint64_t seed) : m_random(seed)
{
    resetImage();
    redraw();
}

void GridartPainting::setSettings(const GridartSettings &settings)
{
    // Only the settings change here; nothing is redrawn until a generate, colouring pass or
    // redraw.
    m_settings = settings;
    m_settings.clampToRanges();
}

void GridartPainting::setCanvasSize(int width, int height)
{
    m_width = GridartSettings::CanvasRange.clamp(width);
    m_height = GridartSettings::CanvasRange.clamp(height);
}

void GridartPainting::resetImage()
{
    // A new QImage is made only on a size change; its pixels stay unset until redraw fills the
    // whole canvas.
    if (m_image.width() != m_width || m_image.height() != m_height)
        m_image = QImage(m_width, m_height, QImage::Format_RGB32);
}

void GridartPainting::pushUndo(const GridartUndoEntry &entry)
{
    if (static_cast<int>(m_undo.size()) >= UndoLimit)
        m_undo.pop_front();
    m_undo.push_back(entry);
}

int GridartPainting::usedAreaCount() const
{
    return static_cast<int>(std::count_if(m_areas.begin(), m_areas.end(),
                                          [](const GridartArea &a) { return !a.isEmpty(); }));
}

std::vector<GridartArea> GridartPainting::sortedAreas() const
{
    std::vector<GridartArea> out;
    out.reserve(m_areas.size());
    for (const GridartArea &a : m_areas) {
        if (!a.isEmpty())
            out.push_back(a);
    }
    // Stable, so areas of equal size keep their table order.
    std::stable_sort(out.begin(), out.end(),
                     [](const GridartArea &a, const GridartArea &b) { return a.size() > b.size(); });
    return out;
}

void GridartPainting::sortBySize()
{
    m_areas = sortedAreas();
}

// --- Generation -------------------------------------------------------------

void GridartPainting::generate()
{
    // The type is remembered, so colourAgain colours the areas as this type even if the settings'
    // Type changes later.
    m_paintingType = m_settings.Type;
    clearUndo();
    resetImage();
    if (m_paintingType == 2)
        generateType2();
    else
        generateType1();
}

void GridartPainting::colourAgain()
{
    // Colouring sorts the table, which moves areas to other slots; undo entries name slots and
    // would then point at the wrong areas.
    clearUndo();
    resetImage();
    if (m_paintingType == 2)
        colourType2();
    else
        colourType1();
}

void GridartPainting::load(const GridartSettings &settings, int width, int height,
                           const std::vector<GridartArea> &areas)
{
    setSettings(settings);
    // With pre-merge off, a later colourAgain keeps the loaded areas as they are instead of
    // joining neighbours.
    m_settings.CBMerge = false;
    setCanvasSize(width, height);
    m_paintingType = m_settings.Type;
    m_areas = areas;
    clearUndo();
    resetImage();
    redraw();
}

int GridartPainting::splitOffset(int length, bool far) const
{
    // length / divisionFactor from the near end, or from the far end when far, rounded and snapped
    // down to the grid step: length 300, factor 3.5 and step 10 give 86 -> 80 near and 214 -> 210
    // far.
    const double x = length / m_settings.divisionFactor();
    const int offset = far ? Round(length - x) : Round(x);
    const int step = m_settings.gridStep();
    return offset / step * step;
}

void GridartPainting::generateType1()
{
    // Areas start S pixels in from every canvas edge, leaving room for the S rings drawFrame
    // draws.
    const int S = m_settings.halfPen();
    const GridartArea start = makeArea(S, S, m_width - S, m_height - S);
    int N = 0;
    // Slot j's four children go to 4j + 4 .. 4j + 7, so 4N + 4 slots hold the children of every
    // slot below N; IterBar 3 gives N = 1 + 16 = 17 and 72 slots.
    for (int k = 1; k <= m_settings.IterBar - 1; ++k)
        N += k * k * k * k;
    m_areas.assign(static_cast<size_t>(4 * N + 4), GridartArea());

    if (hasPixels(start)) {
        // The first division is always a vertical split; its two columns
        // split at heights chosen from opposite ends.
        const int X = start.Left + splitOffset(start.width(), m_random.chance());
        // One column splits near its top and the other near its bottom; r chooses which.
        const int r = m_random.below(100);
        const int yLeft = start.Top + splitOffset(start.height(), r < 50);
        const int yRight = start.Top + splitOffset(start.height(), r >= 50);
        const GridartArea first[4] = {makeArea(start.Left, start.Top, X, yLeft),
                                      makeArea(start.Left, yLeft, X, start.Bottom),
                                      makeArea(X, start.Top, start.Right, yRight),
                                      makeArea(X, yRight, start.Right, start.Bottom)};
        for (int i = 0; i < 4; ++i) {
            if (hasPixels(first[i]))
                m_areas[static_cast<size_t>(i)] = first[i];
        }

        // MinBar 5 on a 500 x 400 canvas gives 2000 pixels; an area must be larger than smallest
        // and at least shortest pixels each way to be divided.
        const double smallest = m_settings.MinBar / 500.0 * m_width * m_height;
        const int shortest = Round(m_settings.divisionFactor() * m_settings.gridStep());
        // Children land in higher slots than their parent, so areas made in this loop are reached
        // later and may be divided again while their slot is below N.
        for (int j = 0; j < N; ++j) {
            const GridartArea &a = m_areas[static_cast<size_t>(j)];
            if (a.isEmpty())
                continue;
            const int w = a.width();
            const int h = a.height();
            if (double(w) * h > smallest && w >= shortest && h >= shortest)
                divideSlot(j, 4 * j + 4);
        }
    }
    colourType1();
}

void GridartPainting::divideSlot(int slot, int firstChild)
{
    const GridartArea a = m_areas[static_cast<size_t>(slot)];
    const int w = a.width();
    const int h = a.height();
    GridartArea c[4];
    // Wider areas get a vertical first cut, taller or square ones a horizontal one; the two cross
    // cuts come from opposite ends (k and !k).
    if (h < w) {
        const int X = a.Left + splitOffset(w, m_random.chance());
        const bool k = m_random.chance();
        const int yLeft = a.Top + splitOffset(h, k);
        const int yRight = a.Top + splitOffset(h, !k);
        c[0] = makeArea(a.Left, a.Top, X, yLeft);
        c[1] = makeArea(a.Left, yLeft, X, a.Bottom);
        c[2] = makeArea(X, a.Top, a.Right, yRight);
        c[3] = makeArea(X, yRight, a.Right, a.Bottom);
    } else {
        const int Y = a.Top + splitOffset(h, m_random.chance());
        const bool k = m_random.chance();
        const int xUpper = a.Left + splitOffset(w, k);
        const int xLower = a.Left + splitOffset(w, !k);
        c[0] = makeArea(a.Left, a.Top, xUpper, Y);
        c[1] = makeArea(xUpper, a.Top, a.Right, Y);
        c[2] = makeArea(a.Left, Y, xLower, a.Bottom);
        c[3] = makeArea(xLower, Y, a.Right, a.Bottom);
    }
    // Too slender children are joined back in pairs (1 with 2, 3 with 4);
    // 2 and 3 never join.
    const double limit = m_settings.MaxCellBar / 10.0;
    // MaxCellBar 30 gives a limit of 3, so a 90 x 20 child (4.5) is joined with its partner.
    for (int pair = 0; pair < 4; pair += 2) {
        if (aspect(c[pair]) > limit || aspect(c[pair + 1]) > limit) {
            c[pair] = spanning(c[pair], c[pair + 1]);
            c[pair + 1].clear();
        }
    }
    // The parent's slot is emptied, so only undivided areas stay in the table.
    m_areas[static_cast<size_t>(slot)].clear();
    for (int i = 0; i < 4; ++i) {
        if (hasPixels(c[i]))
            m_areas[static_cast<size_t>(firstChild + i)] = c[i];
    }
}

void GridartPainting::preMerge()
{
    // Empty slots never merge, so they can go first (the order stays).
    std::erase_if(m_areas, [](const GridartArea &a) { return a.isEmpty(); });
    // Cleared areas stay in the vector, so n and the indices hold through the loop; the sortBySize
    // that follows drops them.
    const size_t n = m_areas.size();
    for (size_t i = 0; i < n; ++i) {
        GridartArea &a = m_areas[i];
        if (a.isEmpty())
            continue;
        for (size_t k = i + 1; k < n; ++k) {
            GridartArea &b = m_areas[k];
            if (b.isEmpty())
                continue;
            // Only b directly below a with the same columns, or directly right of it with the same
            // rows, is absorbed; a keeps growing, so it can take a whole run of later areas in one
            // pass.
            if (a.Left == b.Left && a.Right == b.Right && a.Bottom == b.Top) {
                a.Bottom = b.Bottom;
                b.clear();
            } else if (a.Top == b.Top && a.Bottom == b.Bottom && a.Right == b.Left) {
                a.Right = b.Right;
                b.clear();
            }
        }
    }
}

// In table order, red, blue, yellow and white each take areas while their running sum is below
// their quota, so the last one may overshoot: with 100000 canvas pixels and red at 20, areas of
// 15000 and 8000 are both red and the next starts blue. A quota of 0 is skipped at once.
std::vector<int> GridartPainting::quotaWalk(bool blackUntilQuota) const
{
    const double canvas = double(m_width) * m_height;
    auto quota = [&](int c) { return m_settings.Quotas[static_cast<size_t>(c - 1)] / 100.0 * canvas; };
    // With quotas that cover the canvas black takes every area left over;
    // with less, black stops at its own quota and the rest shows the canvas.
    const bool blackTakesRest = !blackUntilQuota || m_settings.quotaSum() >= 100;
    std::vector<int> colours(m_areas.size(), GridartColours::Canvas);
    double sum = 0;
    int c = 1;
    for (size_t i = 0; i < m_areas.size(); ++i) {
        const double size = static_cast<double>(m_areas[i].size());
        while (c <= 4 && sum >= quota(c)) {
            sum = 0;
            ++c;
        }
        if (c <= 4) {
            colours[i] = c;
            sum += size;
        } else if (blackTakesRest || sum < quota(5)) {
            colours[i] = 5;
            sum += size;
        }
    }
    return colours;
}

void GridartPainting::colourType1()
{
    if (m_settings.CBMerge)
        preMerge();
    // Sorting first gives colours to the largest areas first and lines colours[i] up with
    // m_areas[i].
    sortBySize();
    const std::vector<int> colours = quotaWalk(true);
    for (size_t i = 0; i < m_areas.size(); ++i)
        m_areas[i].Colour = colours[i];
    redraw();
}

// Returns 0, rising interior borders, then length; each interior border is a multiple of 4 and at
// least 4 past the one before. With P = 2 and r = 3 from x = 0, (0 + 4 + 15) / 4 * 4 = 16.
std::vector<int> GridartPainting::borders(int length)
{
    const int P = m_settings.penWidth();
    std::vector<int> out{0};
    int x = 0;
    // No new border is placed once 2P pixels or fewer remain past x.
    while (x < length - 2 * P) {
        const int r = m_random.below(2 * m_settings.GridSize);
        // A border never repeats (a cell of no width) and never reaches the
        // far side, which is always the last border.
        const int next = std::max((x + 2 * P + 5 * r) / 4 * 4, x + 4);
        if (next >= length)
            break;
        out.push_back(next);
        x = next;
    }
    out.push_back(length);
    return out;
}

void GridartPainting::generateType2()
{
    m_areas.clear();
    const std::vector<int> xs = borders(m_width);
    const std::vector<int> ys = borders(m_height);
    // Fewer than three borders means a single cell across or down; the table stays empty and only
    // the canvas colour, frame and edge rule are drawn.
    if (xs.size() < 3 || ys.size() < 3) {
        redraw();
        return;
    }
    const int columns = static_cast<int>(xs.size()) - 1;
    const int rows = static_cast<int>(ys.size()) - 1;
    m_areas.reserve(static_cast<size_t>(columns) * rows);
    // Cells go column by column, so cell (i, j) is slot i * rows + j, as the cell lambda reads it.
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j)
            m_areas.push_back(makeArea(xs[i], ys[j], xs[i + 1], ys[j + 1]));
    }
    auto cell = [&](int i, int j) -> GridartArea & { return m_areas[static_cast<size_t>(i * rows + j)]; };

    // Blocks are merged only with more than four columns and more than four rows.
    if (xs.size() > 5 && ys.size() > 5) {
        const int cells = columns * rows;
        std::vector<char> merged(static_cast<size_t>(cells), 0);
        // Merging stops once merged blocks cover more than MaxCellBar percent of the canvas, or
        // after cells / 2 tries; a try overlapping an earlier block is skipped.
        const double limit = m_settings.MaxCellBar / 100.0 * m_width * m_height;
        double mergedTotal = 0;
        for (int attempt = 0; attempt < cells / 2; ++attempt) {
            const int bw = 2 + m_random.below(2);
            const int bh = 2 + m_random.below(2);
            // The block never includes the last column or row of cells.
            const int i0 = m_random.below(columns - bw);
            const int j0 = m_random.below(rows - bh);
            bool free = true;
            for (int i = i0; i < i0 + bw && free; ++i) {
                for (int j = j0; j < j0 + bh; ++j)
                    free = free && !merged[static_cast<size_t>(i * rows + j)];
            }
            if (!free)
                continue;
            // The block's first cell grows over the whole block; the other cells are emptied and
            // later dropped by sortBySize.
            GridartArea &first = cell(i0, j0);
            first.Right = std::min(xs[i0 + bw], m_width - 1);
            first.Bottom = std::min(ys[j0 + bh], m_height - 1);
            for (int i = i0; i < i0 + bw; ++i) {
                for (int j = j0; j < j0 + bh; ++j) {
                    merged[static_cast<size_t>(i * rows + j)] = 1;
                    if (i != i0 || j != j0)
                        cell(i, j).clear();
                }
            }
            mergedTotal += static_cast<double>(first.size());
            if (mergedTotal > limit)
                break;
        }
    }
    colourType2();
}

void GridartPainting::colourType2()
{
    sortBySize();
    const std::vector<int> candidates = quotaWalk(false);
    const size_t n = m_areas.size();
    std::vector<int> ticket(n);
    // Areas are visited in the order of random tickets; stable_sort keeps slot order among equal
    // tickets.
    for (size_t i = 0; i < n; ++i)
        ticket[i] = m_random.below(100);
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ticket[a] < ticket[b]; });
    // Areas take their walked colour until the painted total reaches MinBar / 25 of the canvas
    // (MinBar 5 gives 20 %); the area that crosses it is still painted, and every later one shows
    // the canvas colour.
    const double limit = m_settings.MinBar / 25.0 * m_width * m_height;
    double painted = 0;
    for (size_t i : order) {
        if (painted < limit) {
            m_areas[i].Colour = candidates[i];
            painted += static_cast<double>(m_areas[i].size());
        } else {
            m_areas[i].Colour = GridartColours::Canvas;
        }
    }
    redraw();
}

// --- Drawing ----------------------------------------------------------------

void GridartPainting::fillRect(int left, int top, int right, int bottom, QRgb colour)
{
    // Fills columns left .. right - 1 and rows top .. bottom - 1, clipped to the canvas; an empty
    // clipped box paints nothing.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_width);
    bottom = std::min(bottom, m_height);
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        std::fill(line + left, line + right, colour);
    }
}

void GridartPainting::outline(int left, int top, int right, int bottom, QRgb colour)
{
    // Unlike fillRect, right and bottom are inclusive: the one-pixel ring runs from (left, top) to
    // (right, bottom).
    if (left > right || top > bottom)
        return;
    fillRect(left, top, right + 1, top + 1, colour);
    fillRect(left, bottom, right + 1, bottom + 1, colour);
    fillRect(left, top, left + 1, bottom + 1, colour);
    fillRect(right, top, right + 1, bottom + 1, colour);
}

void GridartPainting::fillArea(const GridartArea &a)
{
    fillRect(a.Left, a.Top, a.Right, a.Bottom, m_settings.Colours.colour(a.Colour));
}

void GridartPainting::fillInside(const GridartArea &a)
{
    // For S > 0 the inside begins S in from the right and bottom and S, plus one for an odd pen,
    // in from the left and top, which is exactly what outlineArea leaves unpainted.
    const int P = m_settings.penWidth();
    const int S = m_settings.halfPen();
    const QRgb colour = m_settings.Colours.colour(a.Colour);
    if (S == 0) {
        fillRect(a.Left + P, a.Top + P, a.Right, a.Bottom, colour);
    } else {
        const int p = P % 2;
        fillRect(a.Left + S + p, a.Top + S + p, a.Right - S, a.Bottom - S, colour);
    }
}

void GridartPainting::outlineArea(const GridartArea &a)
{
    const int P = m_settings.penWidth();
    const int S = m_settings.halfPen();
    const QRgb line = m_settings.Colours.colour(GridartColours::Line);
    if (S == 0) {
        outline(a.Left, a.Top, a.Right, a.Bottom, line);
        return;
    }
    // S passes inwards from the area's own edges: two neighbours make 2 S
    // pixels of line, and an odd pen adds one more line inside the area.
    for (int i = 0; i < S; ++i)
        outline(a.Left + i, a.Top + i, a.Right - 1 - i, a.Bottom - 1 - i, line);
    // With S = 2 and an odd pen, the top and left get 3 line pixels and the right and bottom 2, so
    // two neighbours share 5.
    if (P % 2 == 1) {
        if (a.Top + S < a.Bottom)
            fillRect(a.Left, a.Top + S, a.Right, a.Top + S + 1, line);
        if (a.Left + S < a.Right)
            fillRect(a.Left + S, a.Top, a.Left + S + 1, a.Bottom, line);
    }
}

void GridartPainting::drawFrame()
{
    const int S = m_settings.halfPen();
    const QRgb line = m_settings.Colours.colour(GridartColours::Line);
    // With S zero the ring's bottom and right lie at m_height and m_width, which fillRect clips,
    // so only the top row and left column are drawn.
    if (S == 0) {
        outline(0, 0, m_width, m_height, line);
        return;
    }
    for (int i = 0; i < S; ++i)
        outline(i, i, m_width - 1 - i, m_height - 1 - i, line);
}

void GridartPainting::drawLines()
{
    drawFrame();
    for (const GridartArea &a : m_areas) {
        if (!a.isEmpty())
            outlineArea(a);
    }
}

void GridartPainting::applyEdgeRule()
{
    if (m_settings.CBEdge)
        return;
    // The band of P + 1 pixels along each side takes the colour of the
    // pixel just inside it; on a canvas too small for that the band shrinks
    // so both sides still read from inside.
    const int P = m_settings.penWidth();
    // P = 3 on a width of 100 gives bandX 4: columns 0..3 copy column 4 and 96..99 copy column 95;
    // a width of 5 gives bandX 2, and columns 0, 1, 3 and 4 all copy column 2.
    const int bandX = std::min(P + 1, (m_width - 1) / 2);
    const int bandY = std::min(P + 1, (m_height - 1) / 2);
    // Format_RGB32 rows hold 4 bytes per pixel; rows are copied before columns, so each corner
    // takes the pixel at its inner corner of the bands.
    const qsizetype rowBytes = qsizetype(m_width) * 4;
    for (int y = 0; y < bandY; ++y) {
        std::memcpy(m_image.scanLine(y), m_image.constScanLine(bandY), size_t(rowBytes));
        std::memcpy(m_image.scanLine(m_height - 1 - y), m_image.constScanLine(m_height - 1 - bandY),
                    size_t(rowBytes));
    }
    for (int y = 0; y < m_height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        std::fill(line, line + bandX, line[bandX]);
        std::fill(line + m_width - bandX, line + m_width, line[m_width - 1 - bandX]);
    }
}

void GridartPainting::redraw()
{
    resetImage();
    // Canvas colour, area fills, lines over them, and the edge rule last, since it copies pixels
    // the lines have drawn.
    m_image.fill(m_settings.Colours.colour(GridartColours::Canvas));
    for (const GridartArea &a : m_areas) {
        if (!a.isEmpty())
            fillArea(a);
    }
    drawLines();
    applyEdgeRule();
    m_changed = QRect(0, 0, m_width, m_height);
}

void GridartPainting::redrawAreas(const GridartArea &a, const GridartArea *b)
{
    // An area's inside and its outline together cover all its pixels, so
    // refilling both gives what a full redraw gives there.
    QRect changed;
    // Each rectangle is taken one pixel wider and taller, since with S zero the outline reaches
    // Right and Bottom.
    for (const GridartArea *area : {&a, b}) {
        if (!area || area->isEmpty())
            continue;
        fillInside(*area);
        outlineArea(*area);
        changed |= QRect(area->Left, area->Top, area->width() + 1, area->height() + 1);
    }
    drawFrame();
    applyEdgeRule();
    // The edge rule copies pixels up to P + 1 in from the edge outwards, so the changed rectangle
    // grows by that band and is clipped to the canvas.
    const int band = m_settings.CBEdge ? 0 : m_settings.penWidth() + 1;
    m_changed = changed.adjusted(-band, -band, band, band) & QRect(0, 0, m_width, m_height);
}

// --- Edits ------------------------------------------------------------------

int GridartPainting::areaAt(int x, int y) const
{
    // The first slot whose area strictly contains the point, or -1; a point on any border value
    // finds no area.
    for (size_t i = 0; i < m_areas.size(); ++i) {
        if (m_areas[i].strictlyContains(x, y))
            return static_cast<int>(i);
    }
    return -1;
}

bool GridartPainting::recolourAt(int x, int y, int colour)
{
    // Any colour 1..Count is accepted, line and canvas included; the entry names slot i twice with
    // its old area.
    const int i = areaAt(x, y);
    if (i < 0 || colour < 1 || colour > GridartColours::Count)
        return false;
    GridartArea &a = m_areas[static_cast<size_t>(i)];
    pushUndo({i, i, a, a});
    a.Colour = colour;
    redrawAreas(a, nullptr);
    return true;
}

bool GridartPainting::cutAt(int x, int y, bool vertical, bool toGrid)
{
    // Snapping rounds down to a multiple of the grid step and may land on a border, where areaAt
    // finds nothing and the cut changes nothing.
    if (toGrid) {
        const int step = m_settings.gridStep();
        x = x / step * step;
        y = y / step * step;
    }
    const int i = areaAt(x, y);
    // Every area holds at least one pixel, so a table as long as the canvas
    // has pixels cannot take another.
    if (i < 0 || std::int64_t(m_areas.size()) >= std::int64_t(m_width) * m_height)
        return false;
    const GridartArea before = m_areas[static_cast<size_t>(i)];
    GridartArea cut = before;
    GridartArea copy = before;
    // Both parts keep the colour: a vertical cut at x = 40 of 0..100 leaves 0..40 in the old slot
    // and appends 40..100. The point is strictly inside, so both parts have pixels.
    if (vertical) {
        cut.Right = x;
        copy.Left = x;
    } else {
        cut.Bottom = y;
        copy.Top = y;
    }
    const int copySlot = static_cast<int>(m_areas.size());
    // The appended slot is recorded as empty, which lets undo tell a cut from a merge and remove
    // the slot.
    pushUndo({i, copySlot, before, GridartArea()});
    m_areas[static_cast<size_t>(i)] = cut;
    m_areas.push_back(copy);
    redrawAreas(cut, &copy);
    return true;
}

bool GridartPainting::mergeAt(int pressX, int pressY, int releaseX, int releaseY)
{
    const int ia = areaAt(pressX, pressY);
    const int ib = areaAt(releaseX, releaseY);
    if (ia < 0 || ib < 0 || ia == ib)
        return false;
    GridartArea &a = m_areas[static_cast<size_t>(ia)];
    GridartArea &b = m_areas[static_cast<size_t>(ib)];
    if (a.Colour == 0)
        return false;
    const GridartArea beforeA = a;
    const GridartArea beforeB = b;
    const bool sameColumns = a.Left == b.Left && a.Right == b.Right;
    const bool sameRows = a.Top == b.Top && a.Bottom == b.Bottom;
    // Example: a at 0..50 x 0..30 and b at 0..50 x 30..80 share columns with a.Bottom == b.Top, so
    // a becomes 0..50 x 0..80 and keeps its colour.
    if (sameColumns && a.Bottom == b.Top)
        a.Bottom = b.Bottom;
    else if (sameColumns && a.Top == b.Bottom)
        a.Top = b.Top;
    else if (sameRows && a.Right == b.Left)
        a.Right = b.Right;
    else if (sameRows && a.Left == b.Right)
        a.Left = b.Left;
    else
        return false; // they touch along part of a side at most
    pushUndo({ia, ib, beforeA, beforeB});
    // b's slot is emptied, not removed, so the slot numbers in older undo entries stay right.
    b.clear();
    redrawAreas(a, nullptr);
    return true;
}

bool GridartPainting::undo()
{
    if (m_undo.empty())
        return false;
    const GridartUndoEntry e = m_undo.back();
    m_undo.pop_back();
    const auto count = static_cast<int>(m_areas.size());
    if (e.First < 0 || e.First >= count || e.Second < 0 || e.Second >= count)
        return false;
    m_areas[static_cast<size_t>(e.First)] = e.FirstBefore;
    const GridartArea *second = nullptr;
    if (e.Second != e.First) {
        m_areas[static_cast<size_t>(e.Second)] = e.SecondBefore;
        second = &m_areas[static_cast<size_t>(e.Second)];
    }
    // Copies are taken before pop_back destroys the slot second points at; after a cut the
    // restored second is empty and redrawAreas skips it, while the restored first repaints both
    // parts.
    const GridartArea first = e.FirstBefore;
    const GridartArea secondCopy = second ? *second : GridartArea();
    // The slot a cut added goes again, so the table is the one before the cut.
    if (e.SecondBefore.isEmpty() && e.Second == count - 1 && e.Second != e.First)
        m_areas.pop_back();
    redrawAreas(first, second ? &secondCopy : nullptr);
    return true;
}

} // namespace tegulor
