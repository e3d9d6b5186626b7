#include "output/pdf/brickblueprint.h"

#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/pdf/brickblueprintcontext.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdffooter.h"
#include "output/pdf/pdflegend.h"

#include <algorithm>

namespace tegulor {

namespace {

// A caption from the language file without a menu accelerator or the
// blanks around it.
QString caption(const InterfaceTexts &texts, int n)
{
    QString text = texts.it(n);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

QImage coverPicture(const MosaicResult &r, int width, int height)
{
    QImage picture = r.Pictures.Rendered.isNull() ? r.Pictures.Stud : r.Pictures.Rendered;
    // Twice the box's units keep the studs sharp in print without carrying
    // the full result image into the file.
    if (!picture.isNull() && (picture.width() > 2 * width || picture.height() > 2 * height))
        picture = picture.scaled(2 * width, 2 * height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture.convertToFormat(QImage::Format_RGB32);
}

void drawCover(BrickBlueprintContext &bp)
{
    PdfCanvas &canvas = bp.canvas;
    const int W = std::max(1, bp.result.GridWidth);
    const int H = std::max(1, bp.result.GridHeight);
    canvas.setFont(QStringLiteral("Calibri"), 20);
    canvas.text(50, 90, Format("Project \"%s\"", {bp.project}));
    const int maxW = bp.PW - 160;
    const int maxH = bp.PH - 250;
    int boxW = maxW;
    int boxH = maxH;
    if (double(maxW) / maxH >= double(W) / H)
        boxW = Round(double(W) / H * maxH);
    else
        boxH = Round(double(H) / W * maxW);
    const QImage picture = coverPicture(bp.result, boxW, boxH);
    if (!picture.isNull())
        canvas.image(50, 140, boxW, boxH, picture);
    canvas.setFont(QStringLiteral("Calibri Light"), 13);
    canvas.text(50, boxH + 150, QStringLiteral("Date: ") + bp.date);
}

void drawSummary(BrickBlueprintContext &bp)
{
    PdfCanvas &canvas = bp.canvas;
    const MosaicResult &r = bp.result;
    const InterfaceTexts &t = bp.texts;
    constexpr int T = 30;
    constexpr int L = 25;
    canvas.newPage();
    canvas.setTextColour(Qt::black);
    canvas.setFont(QStringLiteral("Calibri"), 20);
    canvas.text(50, T, Format("Project Summary \"%s\"", {bp.project}));
    canvas.setFont(QStringLiteral("Calibri Light"), 13);
    const auto row = [&](int n, const QString &label, const QString &value) {
        canvas.text(50, T + L * n, label);
        if (!value.isEmpty())
            canvas.text(300, T + L * n, value);
    };
    const int unity = std::max(1, r.Parts.unity());
    const QString sizeLabel = t.it(119);
    const QString pages = Format("%d x %d", {bp.grid.across(), bp.grid.down()});
    row(3, QStringLiteral("Date:"), bp.date);
    row(4, caption(t, 129) + QLatin1Char(':'),
        Format("%d %s", {Round(double(r.Parts.totalCostUnits()) / unity), r.CurrencyCode}));
    row(5, sizeLabel + QLatin1Char(':'),
        bp.options.SizePanel.startsWith(sizeLabel) ? bp.options.SizePanel.mid(sizeLabel.size() + 2)
                                                   : bp.options.SizePanel);
    row(6, caption(t, 33) + QLatin1Char(':'), Format("%d x %d %s", {r.GridWidth, r.GridHeight, t.it(262)}));
    row(7, caption(t, 217) + QLatin1Char(':'),
        Format("%s (%d %s)", {pages, bp.grid.studsPerPage(), t.it(262)}));
    row(8, caption(t, 306) + QLatin1Char(':'), QString::number(bp.ticked.size()));
    row(10, caption(t, 385) + QLatin1Char(':'), QString());

    const int J = Round(std::min(double(bp.PW - 80) / bp.grid.across(), 40.0) * 72 / 96);
    DrawPageMap(canvas, bp.grid, bp.result.GridWidth, bp.result.GridHeight, T + 11 * L, J);

    const int D = bp.grid.down();
    const int heading = r.Kind == LibraryKind::Duplo ? 386 : r.Kind == LibraryKind::Beads ? 387 : 232;
    canvas.setFont(QStringLiteral("Calibri Light"), 13);
    canvas.setTextColour(Qt::black);
    canvas.text(50, T + 12 * L + D * J, caption(t, heading) + QLatin1Char(':'));
    DrawPartsTable(canvas, bp.tableOf(bp.whole), SummaryTableLook(32, T + 14 * L + D * J + 10, bp.PW));
    DrawFooter(canvas, 30, bp.PH - 35, 10, PageFooter(canvas.pageNumber(), bp.project));
}

void drawLegend(BrickBlueprintContext &bp)
{
    PdfCanvas &canvas = bp.canvas;
    const MosaicResult &r = bp.result;
    const QString colourWord = bp.texts.it(263).toLower();
    std::vector<LegendRow> rows;
    for (int colour : bp.ticked) {
        const LibraryColour &c = r.Colours[size_t(colour)];
        rows.push_back({c.Colour32, Format("%d = %s (%s %d)", {bp.numberOf[size_t(colour)], c.Name, colourWord,
                                                                 c.Number})});
    }
    std::vector<BrickSize> sizes = bp.whole.sizes();
    std::sort(sizes.begin(), sizes.end(), [](const BrickSize &a, const BrickSize &b) {
        return a.longer != b.longer ? a.longer < b.longer : a.shorter < b.shorter;
    });
    const LegendLook look;
    const int pages = LegendPageCount(int(rows.size()), LegendRowsPerPage);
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

void DrawPageMap(PdfCanvas &canvas, const SectionGrid &grid, int width, int height, double Y0, int J)
{
    const double N = grid.studsPerPage();
    canvas.rectangle(50, Y0, 50 + Round(width / N * J), Y0 + Round(height / N * J), Qt::white,
                     QColor(222, 222, 222));
    canvas.setTextColour(Qt::black);
    for (int k = 1; k <= grid.down(); ++k) {
        for (int i = 1; i <= grid.across(); ++i) {
            canvas.rectangle(50 + (i - 1) * J, Y0 + (k - 1) * J, 50 + i * J, Y0 + k * J, Qt::black, std::nullopt);
            canvas.text(54 + (i - 1) * J, Y0 + (k - 1) * J + 4, Format("%d,%d", {i, k}));
        }
    }
}

int BrickBlueprintPageCount(const MosaicResult &result, const PdfBlueprintOptions &options)
{
    const SectionGrid grid(result.GridWidth, result.GridHeight, options.StudsPerPage);
    const int ticked = int(TickedColours(result).size());
    const int perSection = options.Type == 2 ? 1 : 2;
    return 2 + grid.across() * grid.down() * perSection + LegendPageCount(ticked, LegendRowsPerPage);
}

bool DrawBrickBlueprint(PdfCanvas &canvas, const MosaicResult &result, const InterfaceTexts &texts,
                        const PdfBlueprintOptions &options)
{
    BrickBlueprintContext bp(canvas, result, texts, options);
    drawCover(bp);
    drawSummary(bp);
    if (!DrawBrickSections(bp))
        return false;
    drawLegend(bp);
    return true;
}

} // namespace tegulor
