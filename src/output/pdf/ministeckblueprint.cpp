/*
 * Draws the Ministeck blueprint in a fixed order: cover, summary, one page per section, then
 * legend pages. MinisteckCounts adds L-shaped cells to BrickCounts' rectangular pieces. The counts
 * for the whole mosaic are made first, and they set the blueprint numbers, replacing those in the
 * context, so that colours used only in L pieces are numbered too. MinisteckFigures derives the
 * section geometry, font, footer, label and legend capacity from the paper size and studs per
 * page. The page count and the drawing both use it, so they agree.
 */
#include "output/pdf/ministeckblueprint.h"

#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/layout/ministeckpieces.h"
#include "engine/mosaicresult.h"
#include "output/pdf/brickblueprintcontext.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdfcolours.h"
#include "output/pdf/pdffooter.h"
#include "output/pdf/pdfrulers.h"
#include "output/pdf/pdfsummary.h"

#include <algorithm>

namespace tegulor {

namespace {

constexpr double Origin = 50;      // the section drawing's top-left corner
constexpr int LegendTop = 130;     // row 0 of the legend
constexpr int LegendPitch = 30;
// The ruler font is capped here because the numbers are drawn 2.5 font sizes above and left of the
// grid.
constexpr int MaxRulerFont = 16;   // keeps the ruler numbers (2.5 fonts above the grid) on the page

// The pieces of a region: rectangular ones by colour and size, L cells by
// colour, and the colours with any of them in table order.
struct MinisteckCounts {
    // Rectangular pieces are counted through their anchors. L cells are then counted one by one,
    // since they are not covered by the anchor count.
    MinisteckCounts(const MosaicResult &r, const QRect &region)
        : pieces(r.Placement, int(r.Colours.size()), region)
        , lCells(r.Colours.size(), 0)
    {
        const QRect area = region.intersected(QRect(0, 0, r.Placement.width(), r.Placement.height()));
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const PlacementCell &cell = r.Placement.at(x, y);
                if (MinisteckL::isLCell(cell) && cell.ColourIndex >= 0 && cell.ColourIndex < int(lCells.size()))
                    ++lCells[size_t(cell.ColourIndex)];
            }
        // The colour list is the union, in ascending index order, of colours with a rectangular
        // piece and colours with any L cell.
        std::vector<bool> has(lCells.size(), false);
        for (int colour : pieces.colours())
            has[size_t(colour)] = true;
        for (size_t colour = 0; colour < has.size(); ++colour)
            if (has[colour] || lCells[colour] > 0)
                colours.push_back(int(colour));
    }

    // The L pieces shown for a colour: a third of its L cells, rounded.
    int lPieces(int colour) const { return Round(lCells[size_t(colour)] / 3.0); }

    BrickCounts pieces;
    // This is indexed by colour index, sized to the colour table, and holds L cells, not L pieces.
    std::vector<int> lCells;
    // These are the ascending colour indices that get a table column and a blueprint number.
    std::vector<int> colours;
};

// The references must outlive this bundle. PWpt and PHpt are the paper's size in points, separate
// from the context's PW and PH.
struct MinisteckBlueprint {
    BrickBlueprintContext &bp;
    const MinisteckCounts &whole;
    MinisteckPageFigures fig;
    int PWpt = 0;
    int PHpt = 0;
};

// The table of a region: a column per colour with a piece there, the
// rectangular sizes as rows.
PartsTableData tableOf(const BrickBlueprintContext &bp, const MinisteckCounts &counts)
{
    PartsTableData data;
    for (const BrickSize &size : counts.pieces.sizes())
        data.sizeLabels.push_back(Format("%d x %d", {size.shorter, size.longer}));
    for (int colour : counts.colours) {
        PartsTableColumn column;
        column.number = bp.numberOf[size_t(colour)];
        column.colour = bp.result.Colours[size_t(colour)].Colour32;
        for (const BrickSize &size : counts.pieces.sizes())
            column.counts.push_back(counts.pieces.count(colour, size));
        data.columns.push_back(std::move(column));
    }
    return data;
}

// The "L-shape" row at y: its label at X0 and each column's L pieces.
void drawLShapeRow(PdfCanvas &canvas, const PartsTableLook &look, const MinisteckCounts &counts, double y)
{
    canvas.setTextColour(Qt::black);
    canvas.text(look.X0, y, QStringLiteral("L-shape"));
    for (size_t c = 0; c < counts.colours.size(); ++c) {
        const int pieces = counts.lPieces(counts.colours[c]);
        // The first two column widths are left for the row label. For example, with columnWidth
        // 26, colour c=0 is drawn at X0+52.
        const double x = look.X0 + double(c + 2) * look.columnWidth;
        canvas.text(x, y, pieces > 0 ? Format("%3d", {pieces}) : QStringLiteral("  -"));
    }
}

void drawFooter(MinisteckBlueprint &mb, double pointSize, const QString &text)
{
    DrawFooter(mb.bp.canvas, 30, mb.fig.footerY, pointSize, text);
}

void drawCover(MinisteckBlueprint &mb)
{
    BrickBlueprintContext &bp = mb.bp;
    PdfCanvas &canvas = bp.canvas;
    const int W = std::max(1, bp.result.GridWidth);
    const int H = std::max(1, bp.result.GridHeight);
    canvas.setTextColour(Qt::black);
    canvas.setFont(QStringLiteral("Calibri"), 26);
    canvas.text(80, 90, Format("Ministeck Project \"%s\"", {bp.project}));
    int boxW = mb.PHpt - 240;
    // The height follows the grid's aspect ratio. For example, a grid 100 wide and 50 high with
    // boxW 600 gives boxH 300.
    int boxH = Round(double(H) / W * boxW);
    // A tall grid is fitted into the page's height, keeping room for the date.
    const int maxH = bp.PH - 140 - 40;
    if (boxH > maxH) {
        boxH = maxH;
        // The width is recomputed to keep the aspect ratio. For example, maxH 800 with a grid 50
        // wide and 200 high gives boxW 200.
        boxW = Round(double(W) / H * maxH);
    }
    const QImage picture = BlueprintCoverPicture(bp.result, boxW, boxH);
    if (!picture.isNull())
        canvas.image(80, 140, boxW, boxH, picture);
    canvas.setFont(QStringLiteral("Calibri Light"), 13);
    canvas.text(80, 150 + boxH, QStringLiteral("Date: ") + bp.date);
}

void drawSummary(MinisteckBlueprint &mb)
{
    BrickBlueprintContext &bp = mb.bp;
    PdfCanvas &canvas = bp.canvas;
    const MosaicResult &r = bp.result;
    constexpr int T = 50;
    constexpr int L = 25;
    const int unity = std::max(1, r.Parts.unity());
    DrawSummaryHead(bp, 80, 300, T, L, 26, Format("Ministeck Project Summary \"%s\"", {bp.project}),
                    Format("%3.0f %s", {double(r.Parts.totalCostUnits()) / unity, r.CurrencyCode}));

    // The map cell width is the paper width in points, less 100, split across the sections and
    // capped at 40.
    const int J = Round(std::min(double(mb.PWpt - 100) / bp.grid.across(), 40.0));
    DrawPageMap(bp, 80, T + 11 * L, J);

    const int D = bp.grid.down();
    canvas.setFont(QStringLiteral("Calibri Light"), 13);
    canvas.setTextColour(Qt::black);
    // The caption sits one L below the map, which ends at T + 11*L + D*J.
    canvas.text(80, T + 12 * L + D * J, BlueprintCaption(bp.texts, 233) + QLatin1Char(':'));

    const MinisteckCounts &whole = mb.whole;
    PartsTableLook look = SummaryTableLook(80, T + 14 * L + D * J + 10, bp.PW);
    // For example, 20 colours on 595 points give 29.75, which rounds to 30. An empty colour list
    // is treated as one colour.
    look.columnWidth = Round(std::min(double(mb.PWpt) / std::max<size_t>(1, whole.colours.size()), 30.0));
    look.numberDx = 4;
    look.numberDy = 3;
    look.labelDx = 0;
    look.rowDy = -12;
    look.oneBand = true;
    const PartsTableData data = tableOf(bp, whole);
    DrawPartsTable(canvas, data, look);
    // The L-shape row stands where a fifth size row would, below all sizes.
    const int lRow = std::max(5, int(data.sizeLabels.size()) + 1);
    drawLShapeRow(canvas, look, whole, look.Q + 20 * lRow - 12);
    drawFooter(mb, 10, Format("Page %d", {canvas.pageNumber()}));
}

// The white outer edges of an L cell at (X, Y) by its code, each one unit
// wide as a raster line draws it (the last point left out).
void drawLEdges(PdfCanvas &canvas, double X, double Y, int S, int code)
{
    // This tests whether the cell's code is in the list given.
    const auto has = [code](std::initializer_list<int> codes) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    // The left edge is drawn for codes 1, 2, 5, 6 and 7. Each of the other three edges has its own
    // set below, so a code can draw from zero to four edges.
    if (has({1, 2, 5, 6, 7}))
        canvas.fillRect(X, Y, X + 1, Y + S, Qt::white);
    if (has({2, 3, 5, 7, 8}))
        canvas.fillRect(X + 1, Y, X + S + 1, Y + 1, Qt::white);
    if (has({3, 4, 5, 6, 8}))
        canvas.fillRect(X + S, Y + 1, X + S + 1, Y + S + 1, Qt::white);
    if (has({1, 4, 6, 7, 8}))
        canvas.fillRect(X + 1, Y + S, X + S + 1, Y + S + 1, Qt::white);
}

void drawPieces(MinisteckBlueprint &mb, const PdfSection &section)
{
    BrickBlueprintContext &bp = mb.bp;
    PdfCanvas &canvas = bp.canvas;
    const MosaicResult &r = bp.result;
    const int S = mb.fig.S;
    canvas.setFont(QStringLiteral("Calibri"), mb.fig.FS);
    const int x0 = (section.i - 1) * bp.grid.studsPerPage();
    const int y0 = (section.k - 1) * bp.grid.studsPerPage();
    const QRect &studs = section.studs;
    for (int y = studs.top(); y <= studs.bottom(); ++y) {
        for (int x = studs.left(); x <= studs.right(); ++x) {
            const PlacementCell &cell = r.Placement.at(x, y);
            // The colour index is checked before the cell type, so both kinds of cell can index
            // the colour and number tables.
            if (cell.ColourIndex < 0 || cell.ColourIndex >= int(r.Colours.size()))
                continue;
            const bool lCell = MinisteckL::isLCell(cell);
            // Cells that are neither the anchor of a rectangular piece nor an L cell are covered
            // by a piece drawn elsewhere.
            if (!cell.isAnchor() && !lCell)
                continue;
            const QColor fill = SwatchFill(r.Colours[size_t(cell.ColourIndex)].Colour32);
            const QString number = QString::number(bp.numberOf[size_t(cell.ColourIndex)]);
            const double X = Origin + (x - x0) * S;
            const double Y = Origin + (y - y0) * S;
            canvas.setTextColour(TextColourOn(fill.rgb()));
            if (!lCell) {
                // The rectangle runs two units past the piece's extent, with a white outline that
                // separates it from its neighbours.
                canvas.rectangle(X, Y, X + cell.ExtentX * S + 2, Y + cell.ExtentY * S + 2, Qt::white, fill);
                canvas.text(X + 3, Y + 2, number);
                continue;
            }
            // The L cell is filled one unit inside the cell, with its outline in its own colour.
            // White lines are drawn afterwards, only on the edges its code selects.
            canvas.rectangle(X + 1, Y + 1, X + S + 2, Y + S + 2, fill, fill);
            // Only the corner cell carries the number, so each L piece shows it once.
            if (MinisteckL::isCorner(cell))
                canvas.text(X + 3, Y + 2, number);
            // For L cells, ExtentY holds the edge code rather than a height.
            drawLEdges(canvas, X, Y, S, cell.ExtentY);
        }
    }
}

void drawSectionTable(MinisteckBlueprint &mb, const PdfSection &section)
{
    BrickBlueprintContext &bp = mb.bp;
    PdfCanvas &canvas = bp.canvas;
    const MinisteckCounts counts(bp.result, section.studs);
    PartsTableLook look = SectionTableLook(50, mb.fig.tableTop, bp.PW);
    look.columnWidth = 26;
    // A table with more colours than the page is wide narrows its columns.
    const int columns = int(counts.colours.size()) + 2;
    if (look.X0 + columns * look.columnWidth > bp.PW - 10)
        look.columnWidth = std::max(1, int((bp.PW - 10 - look.X0) / columns));
    look.swatchDrop = 0;
    look.numberDx = 4;
    look.numberDy = 4;
    look.countDx = 0;
    look.labelDx = 0;
    look.oneBand = true;
    const PartsTableData data = tableOf(bp, counts);
    DrawPartsTable(canvas, data, look);
    const double R = double(data.sizeLabels.size());
    // The L-shape row goes one row below the last size row, and the note goes one row below that.
    drawLShapeRow(canvas, look, counts, look.Q + 20 * R + 20);
    canvas.text(50, look.Q + 20 * R + 40, bp.texts.it(392));
}

bool drawSections(MinisteckBlueprint &mb)
{
    BrickBlueprintContext &bp = mb.bp;
    PdfCanvas &canvas = bp.canvas;
    const int N = bp.grid.studsPerPage();
    const int S = mb.fig.S;
    const int ruler = std::min(mb.fig.FS, MaxRulerFont);
    // For example, FS 20 gives a ruler font of 16 and a gap of 40.
    const int rulerGap = Round(2.5 * ruler);
    const std::vector<PdfSection> sections = bp.grid.sections();
    int done = 0;
    for (const PdfSection &section : sections) {
        canvas.newPage();
        drawPieces(mb, section);
        DrawRulerNumbers(
            canvas, N, ruler, [&](int n) { return QPointF(Origin + (n - 1) * S + 5, Origin - rulerGap); },
            [&](int n) { return QPointF(Origin - rulerGap, Origin + (n - 1) * S + 3); });
        canvas.setFont(QStringLiteral("Calibri"), 36);
        canvas.setTextColour(Qt::black);
        canvas.text(mb.fig.label.x(), mb.fig.label.y(), Format("%d,%d", {section.i, section.k}));
        drawSectionTable(mb, section);
        drawFooter(mb, 8, ProgramCredit() + Format("  -  Page %d", {canvas.pageNumber()}));
        ++done;
        if (bp.options.Progress && !bp.options.Progress(done, int(sections.size())))
            return false;
    }
    return true;
}

void drawLegend(MinisteckBlueprint &mb)
{
    BrickBlueprintContext &bp = mb.bp;
    PdfCanvas &canvas = bp.canvas;
    const std::vector<LegendRow> rows = ColourLegendRows(bp);
    LegendLook look;
    look.left = 50;
    look.top = LegendTop;
    look.pitch = LegendPitch;
    look.swatch = 30;
    look.textX = 92;
    look.textDy = 2;
    const QString title = Format("Tegulor %s & %s codes", {bp.texts.it(263).toLower(), bp.texts.it(388).toLower()});
    // The page count uses this same per-page capacity, so the two cannot disagree.
    const int perPage = mb.fig.legendRows;
    const int pages = LegendPageCount(int(rows.size()), perPage);
    for (int page = 0; page < pages; ++page) {
        canvas.newPage();
        canvas.setFont(QStringLiteral("Calibri"), 12);
        DrawLegendRows(canvas, rows, page * perPage, perPage, look);
        canvas.setFont(QStringLiteral("Calibri"), 24);
        canvas.setTextColour(Qt::black);
        // Below the page's top by the stud cell, but never into the first row.
        const double titleY = std::min(mb.fig.S + 27.0, LegendTop - canvas.textSize(title).height());
        canvas.text(50, titleY, title);
        drawFooter(mb, 10, Format("Page %d", {canvas.pageNumber()}));
    }
}

} // namespace

MinisteckPageFigures MinisteckFigures(const PdfPaper &paper, int studsPerPage)
{
    const int N = std::max(1, studsPerPage);
    MinisteckPageFigures f;
    // For example, 595 by 842 points at N 32 gives min(18.6, 26.3) * 1.1 = 20.45, which becomes S
    // 20.
    f.S = Round(std::min(double(paper.WidthPt) / N, double(paper.HeightPt) / N) * 1.1);
    // For example, N 32 gives 6.25, which becomes FS 6.
    f.FS = Round(200.0 / N);
    // Continuing the example, 842*1.3 - 6*1.4 = 1086.2, which becomes footerY 1086.
    f.footerY = Round(paper.HeightPt * 1.3 - f.FS * 1.4);
    f.label = QPoint(Round(paper.WidthPt * 1.2 - 10), Round(paper.HeightPt * 1.2 + 30));
    // Continuing the example, the table starts at 32*20 + 100 = 740.
    f.tableTop = N * f.S + 100;
    // Continuing the example, (1086-5-130)/30 gives 31 legend rows per page. The result is never
    // less than 1.
    f.legendRows = std::max(1, (f.footerY - 5 - LegendTop) / LegendPitch);
    return f;
}

int MinisteckBlueprintPageCount(const MosaicResult &result, const PdfBlueprintOptions &options)
{
    const SectionGrid grid(result.GridWidth, result.GridHeight, options.StudsPerPage);
    const int ticked = int(TickedColours(result).size());
    // The 2 covers the cover and the summary. Each section adds exactly one page, and the legend
    // pages come last.
    return 2 + grid.across() * grid.down()
           + LegendPageCount(ticked, MinisteckFigures(options.Paper, options.StudsPerPage).legendRows);
}

bool DrawMinisteckBlueprint(PdfCanvas &canvas, const MosaicResult &result, const InterfaceTexts &texts,
                            const PdfBlueprintOptions &options)
{
    BrickBlueprintContext bp(canvas, result, texts, options);
    // Every colour with a piece, L-shaped pieces included, gets a number.
    const MinisteckCounts whole(result, QRect(0, 0, result.GridWidth, result.GridHeight));
    // Colours without any piece are left at 0. Those with a piece are numbered 1, 2, and so on in
    // ascending colour order.
    std::fill(bp.numberOf.begin(), bp.numberOf.end(), 0);
    int number = 0;
    for (int colour : whole.colours)
        bp.numberOf[size_t(colour)] = ++number;
    MinisteckBlueprint mb{bp, whole, MinisteckFigures(options.Paper, options.StudsPerPage), options.Paper.WidthPt,
                          options.Paper.HeightPt};
    drawCover(mb);
    drawSummary(mb);
    if (!drawSections(mb))
        return false;
    drawLegend(mb);
    return true;
}

} // namespace tegulor
