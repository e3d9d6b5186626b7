/*
 * Builds the shared parts of the blueprints' cover and summary pages on the blueprint context's
 * canvas: captions from the language texts, a downscaled cover picture, the summary head with its
 * key-figure rows, the page map and the colour legend rows. DrawSummaryHead starts a new page, so
 * the page map and legend drawn after it land on that page.
 */
#include "output/pdf/pdfsummary.h"

#include "core/interfacetexts.h"
#include "core/rounding.h"
#include "core/textformat.h"
#include "engine/mosaicresult.h"
#include "output/pdf/brickblueprintcontext.h"
#include "output/pdf/pdfcanvas.h"

namespace tegulor {

QString BlueprintCaption(const InterfaceTexts &texts, int n)
{
    QString text = texts.it(n);
    // Every '&' is dropped, not just the first; surrounding blanks go after.
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

QImage BlueprintCoverPicture(const MosaicResult &r, int width, int height)
{
    // The rendered picture is preferred; the stud picture is used only when no rendered one
    // exists.
    QImage picture = r.Pictures.Rendered.isNull() ? r.Pictures.Stud : r.Pictures.Rendered;
    // The picture is scaled only when it exceeds twice the box in either direction, and then to
    // exactly 2 width x 2 height, ignoring its aspect ratio.
    if (!picture.isNull() && (picture.width() > 2 * width || picture.height() > 2 * height))
        picture = picture.scaled(2 * width, 2 * height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture.convertToFormat(QImage::Format_RGB32);
}

void DrawSummaryHead(BrickBlueprintContext &bp, double left, double valueX, double top, double pitch,
                     double titleSize, const QString &title, const QString &cost)
{
    PdfCanvas &canvas = bp.canvas;
    const MosaicResult &r = bp.result;
    const InterfaceTexts &t = bp.texts;
    canvas.newPage();
    canvas.setTextColour(Qt::black);
    canvas.setFont(QStringLiteral("Calibri"), titleSize);
    canvas.text(left, top, title);
    canvas.setFont(QStringLiteral("Calibri Light"), 13);
    const auto row = [&](int n, const QString &label, const QString &value) {
        canvas.text(left, top + pitch * n, label);
        // A row with an empty value prints only its label, as the page map heading at row 10 does.
        if (!value.isEmpty())
            canvas.text(valueX, top + pitch * n, value);
    };
    const QString sizeLabel = t.it(119);
    const QString pages = Format("%d x %d", {bp.grid.across(), bp.grid.down()});
    row(3, QStringLiteral("Date:"), bp.date);
    row(4, BlueprintCaption(t, 129) + QLatin1Char(':'), cost);
    // When the size panel text already begins with the label, the label and the two characters
    // after it are cut: if the label were "Size", "Size: 10 x 20" would become "10 x 20".
    row(5, sizeLabel + QLatin1Char(':'),
        bp.options.SizePanel.startsWith(sizeLabel) ? bp.options.SizePanel.mid(sizeLabel.size() + 2)
                                                   : bp.options.SizePanel);
    row(6, BlueprintCaption(t, 33) + QLatin1Char(':'), Format("%d x %d %s", {r.GridWidth, r.GridHeight, t.it(262)}));
    row(7, BlueprintCaption(t, 217) + QLatin1Char(':'),
        Format("%s (%d %s)", {pages, bp.grid.studsPerPage(), t.it(262)}));
    row(8, BlueprintCaption(t, 306) + QLatin1Char(':'), QString::number(bp.ticked.size()));
    row(10, BlueprintCaption(t, 385) + QLatin1Char(':'), QString());
}

void DrawPageMap(BrickBlueprintContext &bp, double left, double Y0, int J)
{
    PdfCanvas &canvas = bp.canvas;
    const double N = bp.grid.studsPerPage();
    // The grey area is sized from the real grid, not whole sections: a grid 50 studs wide with N
    // 16 and J 40 gives Round(125) = 125 units, inside the 160 units that the four cells span.
    canvas.rectangle(left, Y0, left + Round(bp.result.GridWidth / N * J), Y0 + Round(bp.result.GridHeight / N * J),
                     Qt::white, QColor(222, 222, 222));
    canvas.setTextColour(Qt::black);
    for (int k = 1; k <= bp.grid.down(); ++k) {
        for (int i = 1; i <= bp.grid.across(); ++i) {
            canvas.rectangle(left + (i - 1) * J, Y0 + (k - 1) * J, left + i * J, Y0 + k * J, Qt::black, std::nullopt);
            // Cell labels sit 4 units inside each cell's top-left corner.
            canvas.text(left + 4 + (i - 1) * J, Y0 + (k - 1) * J + 4, Format("%d,%d", {i, k}));
        }
    }
}

std::vector<LegendRow> ColourLegendRows(const BrickBlueprintContext &bp)
{
    const QString colourWord = bp.texts.it(263).toLower();
    std::vector<LegendRow> rows;
    // Rows follow the order of the ticked list, and numberOf and Colours are both indexed by the
    // colour's table position.
    for (int colour : bp.ticked) {
        const LibraryColour &c = bp.result.Colours[size_t(colour)];
        rows.push_back({c.Colour32, Format("%d = %s (%s %d)", {bp.numberOf[size_t(colour)], c.Name, colourWord,
                                                                 c.Number})});
    }
    return rows;
}

} // namespace tegulor
