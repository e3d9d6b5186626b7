#include "output/pdf/comboblueprint.h"

#include "bricklink/comboimages.h"
#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/comboplates.h"
#include "output/pdf/brickblueprint.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdfcolours.h"
#include "output/pdf/pdffooter.h"
#include "output/pdf/pdflegend.h"
#include "output/pdf/pdfsections.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tegulor {

namespace {

constexpr double Origin = 40;
constexpr int LineHeight = 18;

QString caption(const InterfaceTexts &texts, int n)
{
    QString text = texts.it(n);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

struct ComboPages {
    PdfCanvas &canvas;
    const MosaicResult &result;
    const InterfaceTexts &texts;
    const PdfBlueprintOptions &options;
    const ComboPartPictures &pictures;
    SectionGrid grid;
    QString project;
    QString date;
    std::vector<int> numberOf; // per table colour: its number on the pages, 0 when unused
    std::vector<int> used;     // used colours, table order
    int PW;
    int PH;

    void footer() { DrawFooter(canvas, 30, PH - 35, 9, CreditFooter(canvas.pageNumber(), project)); }
};

QString plateText(const PlateLine &line)
{
    return Format("%d x %s %s (%d)", {line.Count, line.PartId, line.Colour.Name, line.Colour.Number});
}

// Plate lines in columns of `rows` lines from (x, top), `width` apart; new
// pages (with `heading`) when the columns run out.
void drawPlateLines(ComboPages &p, const std::vector<PlateLine> &lines, double top, const QString &heading)
{
    PdfCanvas &canvas = p.canvas;
    constexpr double ColumnWidth = 240;
    const int columns = std::max(1, int((p.PW - 60) / ColumnWidth));
    int rows = std::max(1, int((p.PH - 60 - top) / LineHeight));
    std::size_t i = 0;
    while (i < lines.size()) {
        for (int col = 0; col < columns && i < lines.size(); ++col) {
            for (int row = 0; row < rows && i < lines.size(); ++row, ++i) {
                const double x = 40 + col * ColumnWidth;
                const double y = top + row * LineHeight;
                const QRgb c = ColourFromHex(lines[i].Colour.Hex, lines[i].Colour.Red, lines[i].Colour.Green,
                                             lines[i].Colour.Blue);
                canvas.rectangle(x, y, x + 14, y + 14, QColor(160, 160, 160), SwatchFill(c));
                canvas.setTextColour(Qt::black);
                canvas.text(x + 20, y, plateText(lines[i]));
            }
        }
        if (i < lines.size()) {
            p.footer();
            canvas.newPage();
            canvas.setFont(QStringLiteral("Calibri"), 16);
            canvas.text(40, 30, heading);
            canvas.setFont(QStringLiteral("Calibri Light"), 10);
            top = 70;
            rows = std::max(1, int((p.PH - 60 - top) / LineHeight));
        }
    }
}

void drawSummary(ComboPages &p)
{
    PdfCanvas &canvas = p.canvas;
    const MosaicResult &r = p.result;
    const InterfaceTexts &t = p.texts;
    constexpr int T = 30;
    constexpr int L = 25;
    canvas.setTextColour(Qt::black);
    canvas.setFont(QStringLiteral("Calibri"), 20);
    canvas.text(50, T, Format("Combo Project Summary \"%s\"", {p.project}));
    canvas.setFont(QStringLiteral("Calibri Light"), 13);
    const auto row = [&](int n, const QString &label, const QString &value) {
        canvas.text(50, T + L * n, label);
        canvas.text(300, T + L * n, value);
    };
    const int unity = std::max(1, r.Parts.unity());
    row(2, QStringLiteral("Date:"), p.date);
    row(3, caption(t, 129) + QLatin1Char(':'),
        Format("%3.0f %s", {double(r.Parts.totalCostUnits()) / unity, r.CurrencyCode}));
    row(4, caption(t, 33) + QLatin1Char(':'), Format("%d x %d %s", {r.GridWidth, r.GridHeight, t.it(262)}));
    row(5, caption(t, 217) + QLatin1Char(':'),
        Format("%s (%d %s)", {Format("%d x %d", {p.grid.across(), p.grid.down()}), p.grid.studsPerPage(),
                              t.it(262)}));
    row(6, QStringLiteral("Combinations:"), QString::number(p.used.size()));
    const int J = Round(std::min(double(p.PW - 80) / p.grid.across(), 40.0) * 72 / 96);
    DrawPageMap(canvas, p.grid, r.GridWidth, r.GridHeight, T + 8 * L, J);
    canvas.setFont(QStringLiteral("Calibri Light"), 10);
    drawPlateLines(p, ComboPlateLines(r), T + 9 * L + p.grid.down() * J,
                   Format("Combo Project Summary \"%s\"", {p.project}));
    p.footer();
}

void drawStuds(ComboPages &p, const PdfSection &section, int S)
{
    PdfCanvas &canvas = p.canvas;
    const MosaicResult &r = p.result;
    canvas.setFont(QStringLiteral("Calibri"), p.grid.sectionFontSize());
    const double x0 = (section.i - 1) * p.grid.studsPerPage();
    const double y0 = (section.k - 1) * p.grid.studsPerPage();
    for (int y = section.studs.top(); y <= section.studs.bottom(); ++y) {
        for (int x = section.studs.left(); x <= section.studs.right(); ++x) {
            const PlacementCell &cell = r.Placement.at(x, y);
            if (!cell.isAnchor() || cell.ColourIndex < 0 || cell.ColourIndex >= int(r.Combos.size()))
                continue;
            const ComboSplit &combo = r.Combos[size_t(cell.ColourIndex)];
            const QRgb square = ColourFromHex(combo.Square.Hex, combo.Square.Red, combo.Square.Green, combo.Square.Blue);
            const QRgb round = ColourFromHex(combo.Round.Hex, combo.Round.Red, combo.Round.Green, combo.Round.Blue);
            const double left = Origin + (x - x0) * S;
            const double top = Origin + (y - y0) * S;
            canvas.rectangle(left, top, left + cell.ExtentX * S + 1, top + cell.ExtentY * S + 1,
                             QColor(200, 200, 200), QColor(square));
            QPainter &painter = canvas.painter();
            painter.save();
            painter.setPen(QPen(QColor(120, 120, 120), 0.5));
            painter.setBrush(QColor(round));
            painter.drawEllipse(QRectF(left + S * 0.15, top + S * 0.15, S * 0.7, S * 0.7));
            painter.restore();
            const QString number = QString::number(p.numberOf[size_t(cell.ColourIndex)]);
            const QSizeF size = canvas.textSize(number);
            canvas.setTextColour(TextColourOn(round));
            canvas.text(left + Round((S - size.width()) / 2), top + Round((S - size.height()) / 2), number);
        }
    }
}

bool drawSections(ComboPages &p)
{
    PdfCanvas &canvas = p.canvas;
    const int S = p.grid.studCell(p.PW, p.PH);
    const std::vector<PdfSection> sections = p.grid.sections();
    int done = 0;
    for (const PdfSection &section : sections) {
        canvas.newPage();
        canvas.setTextColour(Qt::black);
        canvas.setFont(QStringLiteral("Calibri"), 14);
        const QString title = Format("Combo Project \"%s\"  %s", {p.project, Format("%d,%d", {section.i, section.k})});
        canvas.text(Origin, 12, title);
        drawStuds(p, section, S);
        double top = Origin + p.grid.studsPerPage() * S + 20;
        if (p.options.Type != 2 || top > p.PH - 120) {
            p.footer();
            canvas.newPage();
            canvas.setFont(QStringLiteral("Calibri"), 14);
            canvas.text(Origin, 12, title);
            top = 50;
        }
        canvas.setFont(QStringLiteral("Calibri Light"), 10);
        drawPlateLines(p, ComboPlateLines(p.result, section.studs), top, title);
        p.footer();
        ++done;
        if (p.options.Progress && !p.options.Progress(done, int(sections.size())))
            return false;
    }
    return true;
}

void drawPart(ComboPages &p, double x, const QString &heading, const QImage &picture, const std::vector<PlateLine> &lines)
{
    PdfCanvas &canvas = p.canvas;
    canvas.setTextColour(Qt::black);
    canvas.setFont(QStringLiteral("Calibri"), 18);
    canvas.text(x, 50, heading);
    if (!picture.isNull())
        canvas.image(x, 85, 80, 80 * double(picture.height()) / std::max(1, picture.width()), picture);
    canvas.setFont(QStringLiteral("Calibri Light"), 10);
    int row = 0;
    for (const PlateLine &line : lines) {
        const double y = 180 + row * LineHeight;
        if (y > p.PH - 70)
            break;
        const QRgb c = ColourFromHex(line.Colour.Hex, line.Colour.Red, line.Colour.Green, line.Colour.Blue);
        canvas.rectangle(x, y, x + 14, y + 14, QColor(160, 160, 160), SwatchFill(c));
        canvas.setTextColour(Qt::black);
        canvas.text(x + 20, y, Format("%s (%d): %d", {line.Colour.Name, line.Colour.Number, line.Count}));
        ++row;
    }
}

void drawLegend(ComboPages &p)
{
    PdfCanvas &canvas = p.canvas;
    const std::vector<PlateLine> lines = ComboPlateLines(p.result);
    std::vector<PlateLine> squares;
    std::vector<PlateLine> rounds;
    for (const PlateLine &line : lines)
        (line.PartId == QLatin1String(SquarePlatePart) ? squares : rounds).push_back(line);
    canvas.newPage();
    drawPart(p, 50, QStringLiteral("Square 3024"), p.pictures.Square, squares);
    drawPart(p, p.PW / 2.0, QStringLiteral("Round 4073"), p.pictures.Round, rounds);
    p.footer();

    std::vector<LegendRow> rows;
    for (int colour : p.used) {
        const ComboSplit &combo = p.result.Combos[size_t(colour)];
        rows.push_back({p.result.Colours[size_t(colour)].Colour32,
                        Format("%d = 3024 %s + 4073 %s", {p.numberOf[size_t(colour)], combo.Square.Name,
                                                          combo.Round.Name})});
    }
    const LegendLook look;
    const int pages = LegendPageCount(int(rows.size()), LegendRowsPerPage);
    for (int page = 0; page < pages; ++page) {
        canvas.newPage();
        canvas.setFont(QStringLiteral("Calibri"), 11);
        DrawLegendRows(canvas, rows, page * LegendRowsPerPage, LegendRowsPerPage, look);
        canvas.setTextColour(Qt::black);
        canvas.setFont(QStringLiteral("Calibri"), 22);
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
        return catalogueFolder.isEmpty() || !QFileInfo::exists(path) ? QImage() : QImage(path);
    };
    pictures.Square = catalogued(SquarePlatePart);
    pictures.Round = catalogued(RoundPlatePart);
    if (pictures.Square.isNull() || pictures.Round.isNull()) {
        const ComboMasters masters = LoadComboMasters(ComboImagesFolder());
        constexpr QRgb Grey = 0xFFC8C8C8;
        if (pictures.Square.isNull() && !masters.Square.isNull())
            pictures.Square = TintMaster(masters.Square, Grey);
        if (pictures.Round.isNull() && !masters.RoundSolid.isNull())
            pictures.Round = TintMaster(masters.RoundSolid, Grey);
    }
    return pictures;
}

bool DrawComboBlueprint(PdfCanvas &canvas, const MosaicResult &result, const InterfaceTexts &texts,
                        const PdfBlueprintOptions &options, const ComboPartPictures &pictures)
{
    ComboPages p{canvas,
                 result,
                 texts,
                 options,
                 pictures,
                 SectionGrid(result.GridWidth, result.GridHeight, options.StudsPerPage),
                 QFileInfo(result.PicturePath).completeBaseName(),
                 BlueprintDate(options.Now),
                 std::vector<int>(result.Colours.size(), 0),
                 {},
                 canvas.width(),
                 canvas.height()};
    const std::vector<long long> counts = OneByOneCounts(result);
    for (std::size_t c = 0; c < counts.size(); ++c)
        if (counts[c] > 0) {
            p.used.push_back(int(c));
            p.numberOf[c] = int(p.used.size());
        }
    drawSummary(p);
    if (!drawSections(p))
        return false;
    drawLegend(p);
    return true;
}

} // namespace tegulor
