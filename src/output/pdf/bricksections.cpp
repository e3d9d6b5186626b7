// The section pages of the brick blueprint.
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/pdf/brickblueprintcontext.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdfcolours.h"
#include "output/pdf/pdffooter.h"
#include "output/pdf/pdfrulers.h"

namespace tegulor {

namespace {

// Every stud position on a section page is measured from this point.
constexpr double Origin = 35; // the drawing's top-left corner

// A brick's outline: white, or a light grey for bricks that are almost
// white themselves so their edges stay visible.
QColor brickPen(QRgb fill)
{
    // The grey pen is used only when all three channels are above 240. Any darker channel gives a
    // white outline.
    return qRed(fill) > 240 && qGreen(fill) > 240 && qBlue(fill) > 240 ? QColor(240, 240, 240)
                                                                        : QColor(Qt::white);
}

// Every brick whose top-left stud lies in the section, drawn whole, with its
// colour's blueprint number centred on that stud.
void drawBricks(BrickBlueprintContext &bp, const PdfSection &section, int S, int fontSize)
{
    PdfCanvas &canvas = bp.canvas;
    const MosaicResult &r = bp.result;
    canvas.setFont(QStringLiteral("Calibri"), fontSize);
    const QRect &studs = section.studs;
    // Sections are numbered from 1. For example, with 32 studs per page, section i=3 starts at
    // stud column 64, so stud x=70 is drawn at Origin + 6*S.
    const double x0 = (section.i - 1) * bp.grid.studsPerPage();
    const double y0 = (section.k - 1) * bp.grid.studsPerPage();
    for (int y = studs.top(); y <= studs.bottom(); ++y) {
        for (int x = studs.left(); x <= studs.right(); ++x) {
            const PlacementCell &cell = r.Placement.at(x, y);
            // Only anchor cells with a valid colour index are drawn. Each brick is drawn once, at
            // its full extent, from its anchor.
            if (!cell.isAnchor() || cell.ColourIndex < 0 || cell.ColourIndex >= int(r.Colours.size()))
                continue;
            const QRgb fill = r.Colours[size_t(cell.ColourIndex)].Colour32;
            const double left = Origin + (x - x0) * S;
            const double top = Origin + (y - y0) * S;
            // The far corner reaches one unit past the brick's last stud.
            canvas.rectangle(left, top, Origin + (x - x0 + cell.ExtentX) * S + 1,
                             Origin + (y - y0 + cell.ExtentY) * S + 1, brickPen(fill), QColor(fill));
            const QString number = QString::number(bp.numberOf[size_t(cell.ColourIndex)]);
            const QSizeF size = canvas.textSize(number);
            canvas.setTextColour(TextColourOn(fill));
            // The number is centred in the anchor's own stud cell, not in the middle of the whole
            // brick.
            canvas.text(left + Round((S - size.width()) / 2), top + Round((S - size.height()) / 2), number);
        }
    }
}

void drawLabel(BrickBlueprintContext &bp, const PdfSection &section)
{
    PdfCanvas &canvas = bp.canvas;
    canvas.setFont(QStringLiteral("Calibri"), 36);
    canvas.setTextColour(Qt::black);
    const QString label = Format("%d,%d", {section.i, section.k});
    const QSizeF size = canvas.textSize(label);
    // The "i,k" label sits in the page's bottom-right corner, 10 units in from both edges.
    canvas.text(bp.PW - 10 - size.width(), bp.PH - 10 - size.height(), label);
}

void drawFooter(BrickBlueprintContext &bp)
{
    DrawFooter(bp.canvas, 30, bp.PH - 35, 9, CreditFooter(bp.canvas.pageNumber(), bp.project));
}

} // namespace

bool DrawBrickSections(BrickBlueprintContext &bp)
{
    PdfCanvas &canvas = bp.canvas;
    const int N = bp.grid.studsPerPage();
    const int S = bp.grid.studCell(bp.PW, bp.PH);
    const int G = SectionGrid::rulerFontSize(S);
    const int FS = bp.grid.sectionFontSize();
    const std::vector<PdfSection> sections = bp.grid.sections();
    int done = 0;
    for (const PdfSection &section : sections) {
        canvas.newPage();
        drawBricks(bp, section, S, FS);
        // Column numbers sit 2*G above y=30 and row numbers 2*G left of x=30. Each is shifted G/4
        // into its stud cell.
        DrawRulerNumbers(
            canvas, N, G, [&](int n) { return QPointF(Round((n - 1) * S + G / 4.0) + Origin, 30 - 2 * G); },
            [&](int n) { return QPointF(30 - 2 * G, Round((n - 1) * S + G / 4.0) + Origin); });
        drawLabel(bp, section);
        // The parts table counts only the bricks anchored in this section's studs.
        const BrickCounts counts(bp.result.Placement, int(bp.result.Colours.size()), section.studs);
        double top = N * S + 80;
        // For type 2, the table follows the drawing on the same page at N*S+80. Otherwise the
        // drawing page gets its footer, and the table starts at 80 on a new page that repeats the
        // section label.
        if (bp.options.Type != 2) {
            drawFooter(bp);
            canvas.newPage();
            drawLabel(bp, section);
            top = 80;
        }
        DrawPartsTable(canvas, bp.tableOf(counts), SectionTableLook(30, top, bp.PW));
        drawFooter(bp);
        ++done;
        // When the callback returns false, drawing stops after the current section, and the pages
        // already made remain.
        if (bp.options.Progress && !bp.options.Progress(done, int(sections.size())))
            return false;
    }
    return true;
}

} // namespace tegulor
