/*
 * Writes the pegboard blueprint PDF. PegboardLayoutFor turns the paper, the board size and the
 * pegboard code into every position and size. PegboardLegend counts the beads of each colour to
 * fix the legend numbers. The writer then draws, on one canvas, the numbered beads, the beads at
 * scale and the legend pages, in that order. Sizes are in canvas units at R per inch, so fonts go
 * through setUnitFont, and the finished bytes are written to the device in one call.
 */
#include "output/pdf/pegboardblueprint.h"

#include "core/errorlog.h"
#include "core/rounding.h"
#include "core/shippeddata.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdfcolours.h"
#include "output/pdf/pdffooter.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace tegulor {

namespace {

// At R = 300 a board pixel spans 300 / 72 units, which is 1/72 inch; at a larger R the same count
// of units is smaller on paper.
constexpr double kR = 300.0 / 72.0; // canvas units per board pixel at scale (R = 300: one point)

struct CodeSizes {
    double page1; // k of P = Round(k x Q x 96 / 72)
    double page2; // k2 of P2 = r x k2 x 1.1
};

std::optional<CodeSizes> sizesFor(const QString &code)
{
    // Only the codes "1", "5" and "2" have bead sizes; any other code gives no layout.
    if (code == QLatin1String("1"))
        return CodeSizes{8, 10};
    if (code == QLatin1String("5"))
        return CodeSizes{5, 5};
    if (code == QLatin1String("2"))
        return CodeSizes{2.6, 2.6};
    return std::nullopt;
}

// Font sizes are canvas units; the canvas takes points.
void setUnitFont(PdfCanvas &canvas, const QString &family, double units)
{
    // At a canvas resolution of 300, 50 units become 50 x 72 / 300 = 12 points.
    canvas.setFont(family, units * 72.0 / canvas.resolution());
}

void footerAndCredit(PdfCanvas &canvas, const PegboardBlueprintLayout &l, const QString &project)
{
    setUnitFont(canvas, QStringLiteral("Tahoma"), l.Fb);
    canvas.setTextColour(Qt::black);
    // The footer sits 60 units from the left and three base font heights above the bottom edge.
    canvas.text(60, Round(l.PHu - 3 * l.Fb), PageFooter(canvas.pageNumber(), project));
    const QString credit = ProgramCredit();
    // The credit is centred by its measured width in the font just set, 30 units from the top.
    canvas.text(Round((l.PWu - canvas.textSize(credit).width()) / 2), 30, credit);
}

void disc(PdfCanvas &canvas, double x1, double y1, double x2, double y2, const QColor &colour)
{
    QPainter &painter = canvas.painter();
    // Pen and brush share the colour, so the disc has no separate outline.
    painter.setPen(QPen(colour, 1.0));
    painter.setBrush(colour);
    // The disc fills the box from (x1, y1) to (x2, y2), so its radius is half the box's width.
    painter.drawEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
}

} // namespace

std::optional<PegboardBlueprintLayout> PegboardLayoutFor(const PdfPaper &paper, int boardWidth, int boardHeight,
                                                         const QString &code)
{
    const std::optional<CodeSizes> sizes = sizesFor(code);
    // A board of width or height below 1 has no layout.
    if (!sizes || boardWidth < 1 || boardHeight < 1)
        return std::nullopt;
    PegboardBlueprintLayout l;
    // R is the smallest resolution at which the board at scale fits: Wp pixels of 300 / 72 units
    // each fit in (PWpt - 20) x R / 72 units when R >= 300 Wp / (PWpt - 20), and the same holds
    // for the height with 150 points held back. It never drops below 300.
    l.R = std::max({Round(300.0 * boardHeight / (paper.HeightPt - 150)),
                    Round(300.0 * boardWidth / (paper.WidthPt - 20)), 300});
    l.PWu = paper.WidthPt * double(l.R) / 72.0;
    l.PHu = paper.HeightPt * double(l.R) / 72.0;
    // R = 400 gives Fb = 50.
    l.Fb = Round(l.R / 8.0);
    // When the board at scale fills less than 90% of the page height less 150, the top margin
    // grows to 250.
    l.MT = boardHeight * kR / (l.PHu - 150) < 0.9 ? 250 : 150;
    // The bead pitch is the smaller of the width and height fits, so neither direction overflows.
    l.Q = std::min((l.PWu - 100) / boardWidth, (l.PHu - l.MT - 4.0 * l.Fb) / boardHeight);
    // Code "2" with Q = 3 gives P = Round(2.6 x 3 x 4 / 3) = Round(10.4) = 10.
    l.P = Round(sizes->page1 * l.Q * 96.0 / 72.0);
    l.P2 = kR * sizes->page2 * 1.1;
    // P = 10 gives a number font of Round(6.67) = 7 units.
    l.NumberFont = Round(l.P / 1.5);
    // The legend sizes scale with R: at R = 300, K = 70, Y0 = 350 and C = 1300.
    const double a = l.R / 300.0;
    l.K = Round(70 * a);
    l.Y0 = 7 * Round(50 * a);
    l.C = Round(1300 * a);
    // At least 3 rows per page, so each legend page holds at least 2 entries.
    l.LegendRowsPerPage = std::max(3, static_cast<int>((l.PHu - 4.0 * l.Fb - l.Y0) / l.K));
    return l;
}

std::vector<PegboardLegendEntry> PegboardLegend(const MosaicResult &result)
{
    std::vector<int> counts(result.Colours.size(), 0);
    const Grid<PlacementCell> &placement = result.Placement;
    for (int y = 0; y < placement.height(); ++y)
        for (int x = 0; x < placement.width(); ++x) {
            const PlacementCell &cell = placement.at(x, y);
            // Only anchor cells count, one bead each, and colour indices outside the table are
            // ignored.
            if (cell.isAnchor() && cell.ColourIndex >= 0 && cell.ColourIndex < static_cast<int>(counts.size()))
                ++counts[static_cast<size_t>(cell.ColourIndex)];
        }
    std::vector<PegboardLegendEntry> legend;
    // Colours without beads are dropped; the rest stay in table order, which gives the legend
    // numbers.
    for (size_t c = 0; c < counts.size(); ++c)
        if (counts[c] > 0)
            legend.push_back({static_cast<int>(c), counts[c], result.Colours[c].Name, result.Colours[c].Colour32});
    return legend;
}

bool PegboardBlueprintWriter::write(const MosaicResult &result, QIODevice *device)
{
    if (!result.valid || !result.isPegboard())
        return fail(QStringLiteral("the pegboard blueprint is made only for a mosaic laid on a pegboard"));
    const QImage &board = result.PegboardPicture;
    const std::optional<PegboardBlueprintLayout> layout =
        PegboardLayoutFor(m_paper, board.width(), board.height(), result.PegboardCode);
    if (!layout)
        return fail(QStringLiteral("the pegboard code \"%1\" has no bead size").arg(result.PegboardCode));
    const PegboardBlueprintLayout &l = *layout;
    const std::vector<PegboardLegendEntry> legend = PegboardLegend(result);
    std::vector<int> number(result.Colours.size(), 0);
    for (size_t n = 0; n < legend.size(); ++n)
        number[static_cast<size_t>(legend[n].Colour)] = static_cast<int>(n) + 1;
    const QString project = result.PegboardName;

    PdfDocumentInfo info;
    info.Title = QStringLiteral("Tegulor document");
    info.Subject = QStringLiteral("Tegulor PDF print");
    info.Keywords = QStringLiteral("Tegulor, Beads Shaped Build Blueprint");
    info.Author = ProgramCredit();
    info.Creator = QStringLiteral("Tegulor");
    info.CreationDate = QDateTime::currentDateTime();
    // The canvas is created at the layout's R, the resolution that setUnitFont converts from.
    PdfCanvas canvas(m_paper, l.R, info);
    if (!canvas.isValid())
        return fail(QStringLiteral("the PDF document could not be started"));
    canvas.painter().setRenderHint(QPainter::Antialiasing, true);

    const Grid<PlacementCell> &placement = result.Placement;
    // Beads are visited column by column, with the same anchor and index checks as the legend
    // count.
    auto forEachBead = [&](auto draw) {
        for (int x = 0; x < placement.width(); ++x)
            for (int y = 0; y < placement.height(); ++y) {
                const PlacementCell &cell = placement.at(x, y);
                if (cell.isAnchor() && cell.ColourIndex >= 0
                    && cell.ColourIndex < static_cast<int>(result.Colours.size()))
                    draw(x, y, cell.ColourIndex);
            }
    };

    // Page 1: numbered beads, the number centred on its bead.
    setUnitFont(canvas, QStringLiteral("Tahoma"), l.NumberFont);
    forEachBead([&](int x, int y, int c) {
        const QRgb rgb = result.Colours[static_cast<size_t>(c)].Colour32;
        const double cx = x * l.Q + 50;
        const double cy = y * l.Q + l.MT;
        // Each bead's disc is centred on (50 + x Q, MT + y Q), with its corners rounded before the
        // offsets are added.
        disc(canvas, Round(x * l.Q - l.P) + 50, Round(y * l.Q - l.P) + l.MT, Round(x * l.Q + l.P) + 50,
             Round(y * l.Q + l.P) + l.MT, SwatchFill(rgb));
        const QString text = QString::number(number[static_cast<size_t>(c)]);
        // The number's colour is chosen against the bead's colour so it stays readable.
        canvas.setTextColour(TextColourOn(rgb));
        const QSizeF size = canvas.textSize(text);
        // The text is placed at its top-left corner, so half its measured size is subtracted to
        // centre it.
        canvas.text(Round(cx - size.width() / 2), Round(cy - size.height() / 2), text);
    });
    footerAndCredit(canvas, l, project);

    // Page 2: the beads at scale.
    canvas.newPage();
    forEachBead([&](int x, int y, int c) {
        // At scale the beads have no 50-unit left offset; only the top margin is added.
        disc(canvas, Round(x * kR - l.P2), Round(y * kR - l.P2) + l.MT, Round(x * kR + l.P2),
             Round(y * kR + l.P2) + l.MT, SwatchFill(result.Colours[static_cast<size_t>(c)].Colour32));
    });
    const QImage pictogram = PrintCutPictogram();
    // A missing pictogram is skipped without failing.
    if (!pictogram.isNull())
        canvas.image(Round(l.PWu - pictogram.width() - 50), Round(l.PHu - pictogram.height() - 50),
                     pictogram.width(), pictogram.height(), pictogram);
    footerAndCredit(canvas, l, project);

    // Page 3 on: the legend.
    const int perPage = 2 * (l.LegendRowsPerPage - 2);
    const int total = static_cast<int>(legend.size());
    long long beads = 0;
    for (const PegboardLegendEntry &entry : legend)
        beads += entry.Count;
    const QString title = QStringLiteral("Tegulor ") + m_texts.it(263).toLower() + QStringLiteral(" codes");
    int first = 0;
    // The loop runs at least once, so an empty legend still gets one page, with its title and a
    // total of 0.
    do {
        canvas.newPage();
        // The last page takes only the entries that are left.
        const int onPage = std::min(perPage, total - first);
        setUnitFont(canvas, QStringLiteral("Tahoma"), 2 * l.Fb);
        canvas.setTextColour(Qt::black);
        canvas.text(200, l.K + Round(50 * (l.R / 300.0)), title);
        setUnitFont(canvas, QStringLiteral("Tahoma"), Round(0.8 * l.Fb));
        for (int i = 0; i < onPage; ++i) {
            const PegboardLegendEntry &entry = legend[static_cast<size_t>(first + i)];
            // Entries fill left then right: entry i goes to row i / 2 and column i % 2.
            const int e = i / 2;
            const int c = i % 2;
            const double left = 200 + c * l.C;
            const double top = l.Y0 + e * l.K;
            canvas.fillRect(left, top, left + l.K, top + l.K, QColor(entry.Rgb));
            canvas.text(left + l.K + 10, top + 4,
                        Format("%d = %s (%dx)", {first + i + 1, entry.Name, entry.Count}));
        }
        first += onPage;
        // Only the last legend page gets the total, a blank row below the last entry row: with 4
        // entries on the page it goes at row Round(2) + 1 = 3.
        if (first >= total)
            canvas.text(200 + l.K + 10, l.Y0 + (Round(onPage / 2.0) + 1) * l.K + 4,
                        Format("%s: %d", {m_texts.it(316), static_cast<int>(beads)}));
        setUnitFont(canvas, QStringLiteral("Tahoma"), l.Fb);
        // Legend pages get the footer but not the credit line.
        canvas.text(60, Round(l.PHu - 3 * l.Fb), PageFooter(canvas.pageNumber(), project));
    } while (first < total);

    const QByteArray pdf = canvas.finish();
    if (pdf.isEmpty())
        return fail(QStringLiteral("the PDF document could not be finished"));
    // A short write counts as a failure and reports the device's error.
    if (device->write(pdf) != pdf.size())
        return fail(device->errorString());
    return true;
}

QImage PrintCutPictogram()
{
    // The image is null when the shipped file cannot be loaded, and page 2 then leaves the
    // pictogram out.
    return QImage(ShippedFile(QStringLiteral("pictograms/printcut.png")));
}

bool WritePegboardBlueprint(const MosaicResult &result, const QString &path, const InterfaceTexts &texts,
                            const PdfPaper &paper, QString *error)
{
    PegboardBlueprintWriter writer;
    writer.setTexts(texts);
    writer.setPaper(paper);
    if (writer.writeFile(result, path))
        return true;
    // Every failure of writeFile is logged the same way; the reason goes to error only when a
    // pointer was given.
    WriteLog(LogCode::E038);
    if (error)
        *error = writer.errorString();
    return false;
}

} // namespace tegulor
