/*
 * Draws the PDF blueprint for square-plus-round plate combinations in a fixed order: cover,
 * summary, one or two pages per section, then the parts page and the legend pages. ComboPages
 * carries the shared drawing context and the part pictures, and gives every page the same credit
 * footer. Plate lines flow in columns and spill onto continuation pages. The same geometry helpers
 * that place them are used again by ComboBlueprintPageCount to predict the page total. Any change
 * to the layout in the drawing functions must also be made in that count, or the total will be
 * wrong.
 */
#include "output/pdf/comboblueprint.h"

#include "bricklink/comboimages.h"
#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/comboplates.h"
#include "output/pdf/brickblueprint.h"
#include "output/pdf/brickblueprintcontext.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdfcolours.h"
#include "output/pdf/pdffooter.h"
#include "output/pdf/pdflegend.h"
#include "output/pdf/pdfsections.h"
#include "output/pdf/pdfsummary.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tegulor {

namespace {

constexpr double Origin = 40;
constexpr int LineHeight = 18;

// Plate lines go in columns of ColumnWidth units, LineHeight apart, from the
// page's top `top` down to 60 units above its foot; lines that do not fit
// continue on pages of their own, whose lines start at ContinuedTop.
constexpr double ColumnWidth = 240;
constexpr double ContinuedTop = 70;

int plateColumns(int PW)
{
    // For example, PW 800 gives (800-60)/240 = 3 columns. A narrow page still gets one column.
    return std::max(1, int((PW - 60) / ColumnWidth));
}

int plateRows(int PH, double top)
{
    // For example, PH 1100 with top 70 gives (1100-60-70)/18 = 53 rows. The result is never less
    // than 1, so the page-count division cannot be by zero.
    return std::max(1, int((PH - 60 - top) / LineHeight));
}

// The pages that `lines` plate lines need beyond the one they start on.
int extraPlatePages(int lines, double top, int PW, int PH)
{
    const int first = plateColumns(PW) * plateRows(PH, top);
    const int later = plateColumns(PW) * plateRows(PH, ContinuedTop);
    // This is a ceiling division over the continuation pages. For example, with first=100 and
    // later=150, 260 lines need (160+149)/150 = 2 extra pages.
    return lines <= first ? 0 : (lines - first + later - 1) / later;
}

struct ComboPages {
    BrickBlueprintContext bp;
    // This is held by reference, so the pictures must outlive the ComboPages that uses them.
    const ComboPartPictures &pictures;

    void footer() { DrawFooter(bp.canvas, 30, bp.PH - 35, 9, CreditFooter(bp.canvas.pageNumber(), bp.project)); }
};

// The page map's cell on the summary page.
int summaryMapCell(const SectionGrid &grid, int PW)
{
    // The cell width is capped at 40, then scaled by 72/96. For example, PW 800 and 4 sections
    // across give (720/4 = 180, capped to 40), which becomes 30.
    return Round(std::min(double(PW - 80) / grid.across(), 40.0) * 72 / 96);
}

// Where the summary's plate lines start: below the page map.
double summaryLinesTop(const SectionGrid &grid, int PW)
{
    // 30 + 11*25 is the page map's top in drawSummary. The lines start 10 units below the map's
    // height of down() cells.
    return 30 + 11 * 25 + grid.down() * summaryMapCell(grid, PW) + 10;
}

// A section's plate lines: below the drawing (type 2, when there is room),
// else on the next page; whether they get that page of their own.
double sectionLinesTop(const SectionGrid &grid, const PdfBlueprintOptions &options, int PW, int PH, bool *ownPage)
{
    // The drawing ends N*S below Origin, and a 20-unit gap follows.
    const double below = Origin + grid.studsPerPage() * grid.studCell(PW, PH) + 20;
    *ownPage = options.Type != 2 || below > PH - 120;
    // Lines on their own page start at 50. Otherwise they follow the drawing on the same page.
    return *ownPage ? 50 : below;
}

QString plateText(const PlateLine &line)
{
    return Format("%d x %s %s (%d)", {line.Count, line.PartId, line.Colour.Name, line.Colour.Number});
}

QRgb plateColour(const BrickLinkColour &c)
{
    return ColourFromHex(c.Hex, c.Red, c.Green, c.Blue);
}

// The plate lines from `top` in columns, on further pages (headed `heading`)
// when they do not fit.
void drawPlateLines(ComboPages &p, const std::vector<PlateLine> &lines, double top, const QString &heading)
{
    PdfCanvas &canvas = p.bp.canvas;
    const int columns = plateColumns(p.bp.PW);
    // The row count is recomputed for each page, because continuation pages start at ContinuedTop
    // instead of `top`.
    int rows = plateRows(p.bp.PH, top);
    std::size_t i = 0;
    while (i < lines.size()) {
        // Each column is filled top to bottom before the next one starts. `i` advances only when a
        // line is drawn.
        for (int col = 0; col < columns && i < lines.size(); ++col) {
            for (int row = 0; row < rows && i < lines.size(); ++row, ++i) {
                const double x = 40 + col * ColumnWidth;
                const double y = top + row * LineHeight;
                canvas.rectangle(x, y, x + 14, y + 14, QColor(160, 160, 160), SwatchFill(plateColour(lines[i].Colour)));
                canvas.setTextColour(Qt::black);
                canvas.text(x + 20, y, plateText(lines[i]));
            }
        }
        // Lines that are left over close the current page with its footer and open a continuation
        // page under the same heading.
        if (i < lines.size()) {
            p.footer();
            canvas.newPage();
            canvas.setFont(QStringLiteral("Calibri"), 14);
            canvas.text(Origin, 12, heading);
            // The 14-point heading font is switched back to the 10-point line font before the
            // remaining lines are drawn.
            canvas.setFont(QStringLiteral("Calibri Light"), 10);
            top = ContinuedTop;
            rows = plateRows(p.bp.PH, top);
        }
    }
}

void drawSummary(ComboPages &p)
{
    BrickBlueprintContext &bp = p.bp;
    const MosaicResult &r = bp.result;
    // A unity of zero or less is treated as 1, so the cost division cannot be by zero.
    const int unity = std::max(1, r.Parts.unity());
    const QString title = Format("Combo Project Summary \"%s\"", {bp.project});
    DrawSummaryHead(bp, 50, 300, 30, 25, 20, title,
                    Format("%3.0f %s", {double(r.Parts.totalCostUnits()) / unity, r.CurrencyCode}));
    // The map's top here must match the value used by summaryLinesTop, or the plate lines would
    // overlap the map.
    DrawPageMap(bp, 50, 30 + 11 * 25, summaryMapCell(bp.grid, bp.PW));
    bp.canvas.setFont(QStringLiteral("Calibri Light"), 10);
    drawPlateLines(p, ComboPlateLines(r), summaryLinesTop(bp.grid, bp.PW), title);
    p.footer();
}

void drawStuds(ComboPages &p, const PdfSection &section, int S)
{
    BrickBlueprintContext &bp = p.bp;
    PdfCanvas &canvas = bp.canvas;
    const MosaicResult &r = bp.result;
    canvas.setFont(QStringLiteral("Calibri"), bp.grid.sectionFontSize());
    const double x0 = (section.i - 1) * bp.grid.studsPerPage();
    const double y0 = (section.k - 1) * bp.grid.studsPerPage();
    for (int y = section.studs.top(); y <= section.studs.bottom(); ++y) {
        for (int x = section.studs.left(); x <= section.studs.right(); ++x) {
            const PlacementCell &cell = r.Placement.at(x, y);
            // Combination pages index r.Combos by colour, so the bound is checked against Combos
            // rather than Colours.
            if (!cell.isAnchor() || cell.ColourIndex < 0 || cell.ColourIndex >= int(r.Combos.size()))
                continue;
            const ComboSplit &combo = r.Combos[size_t(cell.ColourIndex)];
            const QRgb round = plateColour(combo.Round);
            const double left = Origin + (x - x0) * S;
            const double top = Origin + (y - y0) * S;
            // The square plate fills the stud's extent with a light grey outline. A disc of the
            // round plate's colour, inset by 15% and 70% of S wide, is drawn on top of it.
            canvas.rectangle(left, top, left + cell.ExtentX * S + 1, top + cell.ExtentY * S + 1,
                             QColor(200, 200, 200), QColor(plateColour(combo.Square)));
            QPainter &painter = canvas.painter();
            // The painter's pen and brush are saved and restored around the ellipse, so the disc's
            // pen and brush do not carry into later canvas calls.
            painter.save();
            painter.setPen(QPen(QColor(120, 120, 120), 0.5));
            painter.setBrush(QColor(round));
            painter.drawEllipse(QRectF(left + S * 0.15, top + S * 0.15, S * 0.7, S * 0.7));
            painter.restore();
            const QString number = QString::number(bp.numberOf[size_t(cell.ColourIndex)]);
            const QSizeF size = canvas.textSize(number);
            // The number sits on the disc, so its text colour is chosen against the round plate's
            // colour.
            canvas.setTextColour(TextColourOn(round));
            canvas.text(left + Round((S - size.width()) / 2), top + Round((S - size.height()) / 2), number);
        }
    }
}

bool drawSections(ComboPages &p)
{
    BrickBlueprintContext &bp = p.bp;
    PdfCanvas &canvas = bp.canvas;
    const int S = bp.grid.studCell(bp.PW, bp.PH);
    const std::vector<PdfSection> sections = bp.grid.sections();
    int done = 0;
    for (const PdfSection &section : sections) {
        canvas.newPage();
        canvas.setTextColour(Qt::black);
        canvas.setFont(QStringLiteral("Calibri"), 14);
        const QString title = Format("Combo Project \"%s\"  %s", {bp.project, Format("%d,%d", {section.i, section.k})});
        canvas.text(Origin, 12, title);
        drawStuds(p, section, S);
        bool ownPage = false;
        const double top = sectionLinesTop(bp.grid, bp.options, bp.PW, bp.PH, &ownPage);
        // A separate lines page first closes the drawing page with its footer and repeats the
        // title at the top of the new page.
        if (ownPage) {
            p.footer();
            canvas.newPage();
            canvas.setFont(QStringLiteral("Calibri"), 14);
            canvas.text(Origin, 12, title);
        }
        canvas.setFont(QStringLiteral("Calibri Light"), 10);
        drawPlateLines(p, ComboPlateLines(bp.result, section.studs), top, title);
        p.footer();
        ++done;
        if (bp.options.Progress && !bp.options.Progress(done, int(sections.size())))
            return false;
    }
    return true;
}

void drawPart(ComboPages &p, double x, const QString &heading, const QImage &picture,
              const std::vector<PlateLine> &lines)
{
    PdfCanvas &canvas = p.bp.canvas;
    canvas.setTextColour(Qt::black);
    canvas.setFont(QStringLiteral("Calibri"), 18);
    canvas.text(x, 50, heading);
    if (!picture.isNull())
        canvas.image(x, 85, 80, 80 * double(picture.height()) / std::max(1, picture.width()), picture);
    canvas.setFont(QStringLiteral("Calibri Light"), 10);
    // The parts' totals; the full lists stand on the summary page.
    int row = 0;
    for (const PlateLine &line : lines) {
        const double y = 180 + row * LineHeight;
        // Lines that would pass PH-70 are dropped here, because the summary page already holds the
        // full lists.
        if (y > p.bp.PH - 70)
            break;
        canvas.rectangle(x, y, x + 14, y + 14, QColor(160, 160, 160), SwatchFill(plateColour(line.Colour)));
        canvas.setTextColour(Qt::black);
        canvas.text(x + 20, y, Format("%s (%d): %d", {line.Colour.Name, line.Colour.Number, line.Count}));
        ++row;
    }
}

void drawLegend(ComboPages &p)
{
    BrickBlueprintContext &bp = p.bp;
    PdfCanvas &canvas = bp.canvas;
    std::vector<PlateLine> squares;
    std::vector<PlateLine> rounds;
    for (const PlateLine &line : ComboPlateLines(bp.result))
        (line.PartId == QLatin1String(SquarePlatePart) ? squares : rounds).push_back(line);
    canvas.newPage();
    drawPart(p, 50, QStringLiteral("Square 3024"), p.pictures.Square, squares);
    drawPart(p, bp.PW / 2.0, QStringLiteral("Round 4073"), p.pictures.Round, rounds);
    p.footer();

    std::vector<LegendRow> rows;
    for (int colour : bp.ticked) {
        // Each ticked colour indexes both Combos and Colours, so it has to be valid in both.
        const ComboSplit &combo = bp.result.Combos[size_t(colour)];
        rows.push_back({bp.result.Colours[size_t(colour)].Colour32,
                        Format("%d = 3024 %s + 4073 %s", {bp.numberOf[size_t(colour)], combo.Square.Name,
                                                          combo.Round.Name})});
    }
    const LegendLook look;
    // Legend rows are split into pages of LegendRowsPerPage, and each page starts fresh.
    const int pages = LegendPageCount(int(rows.size()), LegendRowsPerPage);
    for (int page = 0; page < pages; ++page) {
        canvas.newPage();
        canvas.setFont(QStringLiteral("Calibri"), 11);
        DrawLegendRows(canvas, rows, page * LegendRowsPerPage, LegendRowsPerPage, look);
        canvas.setTextColour(Qt::black);
        canvas.setFont(QStringLiteral("Calibri"), 22);
        // The title is drawn after the rows, so the rows' fonts and colours do not affect it.
        canvas.text(50, 50, QStringLiteral("Tegulor plate combinations"));
        p.footer();
    }
}

} // namespace

ComboPartPictures LoadComboPartPictures(const QString &catalogueFolder)
{
    ComboPartPictures pictures;
    const auto catalogued = [&](const char *part) {
        const QString path = QDir(catalogueFolder).filePath(QLatin1String(part) + QStringLiteral(".jpg"));
        // An empty folder or a missing file gives a null image, and that picture falls back to the
        // master.
        return catalogueFolder.isEmpty() || !QFileInfo::exists(path) ? QImage() : QImage(path);
    };
    pictures.Square = catalogued(SquarePlatePart);
    pictures.Round = catalogued(RoundPlatePart);
    if (pictures.Square.isNull() || pictures.Round.isNull()) {
        const ComboMasters masters = LoadComboMasters(ComboImagesFolder());
        // An opaque grey with 200 in each of the red, green and blue channels.
        constexpr QRgb Grey = 0xFFC8C8C8;
        // Only a picture that is still missing is replaced. A catalogue picture that was found is
        // kept.
        if (pictures.Square.isNull() && !masters.Square.isNull())
            pictures.Square = TintMaster(masters.Square, Grey);
        if (pictures.Round.isNull() && !masters.RoundSolid.isNull())
            pictures.Round = TintMaster(masters.RoundSolid, Grey);
    }
    return pictures;
}

bool DrawComboBlueprint(PdfCanvas &canvas, const MosaicResult &result, const InterfaceTexts &texts,
                        const PdfBlueprintOptions &options)
{
    const ComboPartPictures pictures = LoadComboPartPictures(options.CatalogueFolder);
    // ComboPages keeps a reference to the local `pictures`, which lives until this function
    // returns.
    ComboPages p{BrickBlueprintContext(canvas, result, texts, options), pictures};
    DrawBlueprintCover(p.bp, Format("Combo Project \"%s\"", {p.bp.project}));
    drawSummary(p);
    // On cancel, the legend is not drawn and the caller gets false.
    if (!drawSections(p))
        return false;
    drawLegend(p);
    return true;
}

int ComboBlueprintPageCount(const MosaicResult &result, const PdfBlueprintOptions &options)
{
    const int PW = options.Paper.widthUnits(BrickBlueprintResolution);
    const int PH = options.Paper.heightUnits(BrickBlueprintResolution);
    const SectionGrid grid(result.GridWidth, result.GridHeight, options.StudsPerPage);
    // The cover, then the summary.
    int pages = 2 + extraPlatePages(int(ComboPlateLines(result).size()), summaryLinesTop(grid, PW), PW, PH);
    for (const PdfSection &section : grid.sections()) {
        bool ownPage = false;
        const double top = sectionLinesTop(grid, options, PW, PH, &ownPage);
        // Each section adds its drawing page, plus a separate lines page when ownPage is set, plus
        // its overflow pages. This mirrors drawSections.
        pages += (ownPage ? 2 : 1)
                 + extraPlatePages(int(ComboPlateLines(result, section.studs).size()), top, PW, PH);
    }
    // The +1 is the parts page. The legend page count comes from TickedColours(result), while
    // drawLegend builds its rows from bp.ticked, so both must give the same count for the total to
    // hold.
    return pages + 1 + LegendPageCount(int(TickedColours(result).size()), LegendRowsPerPage);
}

} // namespace tegulor
