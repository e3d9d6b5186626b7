/*
 * Draws the brick blueprint PDF in page order. DrawBrickBlueprint builds one BrickBlueprintContext
 * and hands it to the cover, the summary, the section pages and the legend, each drawing on the
 * shared canvas. BrickBlueprintPageCount predicts the page total from the same section grid and
 * ticked colours without drawing anything.
 */
#include "output/pdf/brickblueprint.h"

#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/pdf/brickblueprintcontext.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdffooter.h"
#include "output/pdf/pdflegend.h"
#include "output/pdf/pdfsummary.h"

#include <algorithm>

namespace tegulor {

namespace {

void drawCover(BrickBlueprintContext &bp)
{
    PdfCanvas &canvas = bp.canvas;
    // Grid sides below 1 are raised to 1 so the aspect ratios below never divide by zero.
    const int W = std::max(1, bp.result.GridWidth);
    const int H = std::max(1, bp.result.GridHeight);
    canvas.setFont(QStringLiteral("Calibri"), 20);
    canvas.text(50, 90, Format("Project \"%s\"", {bp.project}));
    const int maxW = bp.PW - 160;
    const int maxH = bp.PH - 250;
    int boxW = maxW;
    int boxH = maxH;
    // Fits the picture box to the grid's aspect within maxW x maxH. With a 600 x 800 box and a 200
    // x 100 grid, 0.75 < 2, so the width stays 600 and the height becomes 100 / 200 * 600 = 300.
    if (double(maxW) / maxH >= double(W) / H)
        boxW = Round(double(W) / H * maxH);
    else
        boxH = Round(double(H) / W * maxW);
    const QImage picture = BlueprintCoverPicture(bp.result, boxW, boxH);
    if (!picture.isNull())
        canvas.image(50, 140, boxW, boxH, picture);
    canvas.setFont(QStringLiteral("Calibri Light"), 13);
    // The picture's top is at 140, so the date sits 10 units below the bottom of the picture box.
    canvas.text(50, boxH + 150, QStringLiteral("Date: ") + bp.date);
}

void drawSummary(BrickBlueprintContext &bp)
{
    PdfCanvas &canvas = bp.canvas;
    const MosaicResult &r = bp.result;
    const InterfaceTexts &t = bp.texts;
    constexpr int T = 30;
    constexpr int L = 25;
    // unity is at least 1, so the cost division cannot be by zero. For example, 12345 units at
    // unity 100 round to 123.
    const int unity = std::max(1, r.Parts.unity());
    DrawSummaryHead(bp, 50, 300, T, L, 20, Format("Project Summary \"%s\"", {bp.project}),
                    Format("%d %s", {Round(double(r.Parts.totalCostUnits()) / unity), r.CurrencyCode}));

    // The map cell size is the page width less 80, split across the section columns, capped at 40,
    // then scaled by 72/96. A page 794 wide with 3 columns gives min(238, 40) = 40, and 40 * 0.75
    // = 30.
    const int J = Round(std::min(double(bp.PW - 80) / bp.grid.across(), 40.0) * 72 / 96);
    DrawPageMap(bp, 50, T + 11 * L, J);

    const int D = bp.grid.down();
    const int heading = r.Kind == LibraryKind::Duplo ? 386 : r.Kind == LibraryKind::Beads ? 387 : 232;
    canvas.setFont(QStringLiteral("Calibri Light"), 13);
    canvas.setTextColour(Qt::black);
    // The caption sits one row below the page map, which is D rows of J high; the parts table
    // starts two rows further down, plus 10.
    canvas.text(50, T + 12 * L + D * J, BlueprintCaption(t, heading) + QLatin1Char(':'));
    DrawPartsTable(canvas, bp.tableOf(bp.whole), SummaryTableLook(32, T + 14 * L + D * J + 10, bp.PW));
    DrawFooter(canvas, 30, bp.PH - 35, 10, PageFooter(canvas.pageNumber(), bp.project));
}

void drawLegend(BrickBlueprintContext &bp)
{
    PdfCanvas &canvas = bp.canvas;
    const QString colourWord = bp.texts.it(263).toLower();
    const std::vector<LegendRow> rows = ColourLegendRows(bp);
    std::vector<BrickSize> sizes = bp.whole.sizes();
    // Sizes are sorted by longer side, then by shorter side, so the size list reads 1 x 2, then 2
    // x 2, then 1 x 3.
    std::sort(sizes.begin(), sizes.end(), [](const BrickSize &a, const BrickSize &b) {
        return a.longer != b.longer ? a.longer < b.longer : a.shorter < b.shorter;
    });
    const LegendLook look;
    const int pages = LegendPageCount(int(rows.size()), LegendRowsPerPage);
    // Each legend page shows up to LegendRowsPerPage colour rows, starting at page *
    // LegendRowsPerPage, and repeats the full size list and the title on every page.
    for (int page = 0; page < pages; ++page) {
        canvas.newPage();
        canvas.setFont(QStringLiteral("Calibri"), 11);
        DrawLegendRows(canvas, rows, page * LegendRowsPerPage, LegendRowsPerPage, look);
        canvas.setTextColour(Qt::black);
        for (size_t s = 0; s < sizes.size(); ++s)
            canvas.text(477, look.top + look.pitch * double(s) + look.textDy,
                        Format("%d x %d = %s", {sizes[s].shorter, sizes[s].longer, bp.shapeIdFor(sizes[s])}));
        canvas.setFont(QStringLiteral("Calibri"), 22);
        canvas.text(50, 50, Format("Tegulor %s & %s codes", {colourWord, bp.texts.it(388).toLower()}));
        DrawFooter(canvas, 30, bp.PH - 35, 10, PageFooter(canvas.pageNumber(), bp.project));
    }
}

} // namespace

int BrickBlueprintPageCount(const MosaicResult &result, const PdfBlueprintOptions &options)
{
    const SectionGrid grid(result.GridWidth, result.GridHeight, options.StudsPerPage);
    const int ticked = int(TickedColours(result).size());
    // A grid of 3 x 2 sections with a type other than 2 gives 2 + 6 * 2 = 14 pages before the
    // legend pages.
    const int perSection = options.Type == 2 ? 1 : 2;
    return 2 + grid.across() * grid.down() * perSection + LegendPageCount(ticked, LegendRowsPerPage);
}

bool DrawBrickBlueprint(PdfCanvas &canvas, const MosaicResult &result, const InterfaceTexts &texts,
                        const PdfBlueprintOptions &options)
{
    BrickBlueprintContext bp(canvas, result, texts, options);
    drawCover(bp);
    drawSummary(bp);
    // A cancelled section stops the document before the legend is drawn.
    if (!DrawBrickSections(bp))
        return false;
    drawLegend(bp);
    return true;
}

} // namespace tegulor
