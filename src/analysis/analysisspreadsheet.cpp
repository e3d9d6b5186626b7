/*
 * Builds and saves the analysis workbook. usedColours takes the analysis' layer colours in order,
 * and that order numbers the colours 1..k on every sheet. The parts sheet lists each colour with
 * its fill, its RGB or library name, its pixel count and, in mode 0, its three matched table
 * colours. The grid sheets put each stud's number in a cell filled with its colour.
 * BuildAnalysisWorkbook sets a palette of these colours plus white and black before adding the
 * sheets. DumpAnalysisToSpreadSheet encodes the book as .xls, writes it atomically and logs E043
 * on any failure.
 */
#include "analysis/analysisspreadsheet.h"

#include "core/atomicfile.h"
#include "core/errorlog.h"
#include "core/interfacetexts.h"
#include "core/textformat.h"
#include "library/bricklibrary.h"
#include "output/spreadsheet/xlsencoder.h"

#include <algorithm>
#include <cmath>

namespace tegulor {

namespace {

// The colours named by the analysis, numbered 1.. in their order.
struct UsedColour {
    // Index into the analysis' ColourValue and Pixels arrays; it must lie within both.
    int m;          // colour index of the picture analysis
    QRgb rgb;
    long long pixels;
};

// Holds one entry per LayerColours entry, in the same order; that order gives the colour numbers
// used on all the sheets.
std::vector<UsedColour> usedColours(const PictureAnalysis &a)
{
    std::vector<UsedColour> used;
    for (int m : a.LayerColours)
        used.push_back({m, a.ColourValue[static_cast<size_t>(m)], a.Pixels[static_cast<size_t>(m)]});
    return used;
}

QString slotText(const BrickLibrary &library, int index)
{
    // A free match slot (-1) or any index outside the library gives empty text.
    if (index < 0 || index >= library.ColourCount)
        return QString();
    const LibraryColour &c = library.colours[static_cast<size_t>(index)];
    return Format("%d - %s", {c.Number, c.Name});
}

void buildPartsSheet(Workbook &book, const std::vector<UsedColour> &used, const PictureAnalysis &a,
                     const SourceAnalysis &analysis, const BrickLibrary &library, const InterfaceTexts &texts)
{
    Worksheet &sheet = book.addSheet(texts.it(123));
    const int k = static_cast<int>(used.size());
    // With 5 colours the last row is 19, so rows 0..19 receive the default styles.
    const int lastRow = 2 * k + 9; // row 2k + 10 counted from 1
    CellStyle base;
    base.fontSize = 8;
    CellStyle centred = base;
    centred.hAlign = CellHAlign::Centre;
    CellStyle left = base;
    left.hAlign = CellHAlign::Left;
    CellStyle right = base;
    right.hAlign = CellHAlign::Right;
    const int sBase = book.style(base), sCentred = book.style(centred), sLeft = book.style(left),
              sRight = book.style(right);
    // Columns 0, 1 and 3 are centred and column 2 is left-aligned; columns 4..7 take the plain
    // style.
    for (int row = 0; row <= lastRow; ++row)
        for (int col = 0; col <= 7; ++col)
            sheet.setStyle(row, col, col <= 3 ? (col == 2 ? sLeft : sCentred) : sBase);

    sheet.setText(0, 1, texts.it(123), sLeft);
    sheet.setText(0, 3, QStringLiteral("1 x 1"), sCentred);
    // The three match headings appear only in mode 0, the only mode in which match columns are
    // filled.
    if (a.Mode == 0)
        for (int s = 0; s < 3; ++s)
            sheet.setText(0, 4 + s, texts.it(471 + s), sBase);
    for (int i = 0; i < k; ++i) {
        const UsedColour &u = used[static_cast<size_t>(i)];
        // Colour i goes on row i+1, below the heading row.
        const int row = i + 1;
        sheet.setNumber(row, 0, i + 1, sCentred);
        CellStyle fill = centred;
        // Forces full alpha so the fill is opaque.
        fill.fill = u.rgb | 0xFF000000u;
        sheet.setStyle(row, 1, book.style(fill));
        // Mode 0 names a colour by its RGB values and mode 1 by its library name. An index beyond
        // the library leaves the name empty.
        if (a.Mode == 0)
            sheet.setText(row, 2, Format("RGB %d %d %d", {qRed(u.rgb), qGreen(u.rgb), qBlue(u.rgb)}), sLeft);
        else
            sheet.setText(row, 2, u.m < library.ColourCount ? library.colours[static_cast<size_t>(u.m)].Name : QString(),
                          sLeft);
        // A zero pixel count leaves the cell blank.
        if (u.pixels >= 1)
            sheet.setNumber(row, 3, static_cast<double>(u.pixels), sCentred);
        // Matches are looked up by the colour index m, not by the row. A slot of -1 prints empty
        // through slotText.
        if (a.Mode == 0 && static_cast<size_t>(u.m) < analysis.MatchedColour.size())
            for (int s = 0; s < 3; ++s)
                sheet.setText(row, 4 + s, slotText(library, analysis.MatchedColour[static_cast<size_t>(u.m)][static_cast<size_t>(s)]),
                              sBase);
    }
    // Cached as the formula's value, so the total shows before any recalculation.
    double total = 0;
    for (const UsedColour &u : used)
        total += static_cast<double>(u.pixels);
    sheet.setText(k + 2, 2, texts.it(126), sLeft);
    // The sum covers rows 1..k. With no colours, std::max keeps the range at row 1 rather than
    // letting it run backwards.
    sheet.setFormula(k + 2, 3, Format("SUM(%s:%s)", {CellReference(1, 3), CellReference(std::max(1, k), 3)}), total,
                     sCentred);
    sheet.setStyle(k + 2, 1, sCentred);
    // The total goes on row k+2 and the picture size on row k+3, which leaves row k+1 empty.
    const int w = analysis.Analysed.width(), h = analysis.Analysed.height();
    sheet.setText(k + 3, 1, Format("%d x %d", {w, h}), sCentred);
    for (int row = k + 3; row <= lastRow; ++row)
        sheet.setStyle(row, 2, sRight);
    sheet.setText(k + 3, 2, texts.it(125), sRight);
    sheet.setNumber(k + 3, 3, 1, sCentred);
    sheet.setColumnWidthChars(0, 3);
    sheet.setColumnWidthChars(1, 6);
    // Column 2 is widened once there are 100 or more colours.
    sheet.setColumnWidthChars(2, k >= 100 ? 24 : 18);
    sheet.setColumnWidthChars(3, 6);
    for (int col = 4; col <= 6; ++col)
        sheet.setColumnWidthChars(col, 24);
}

void buildGridSheets(Workbook &book, const std::vector<UsedColour> &used, const PictureAnalysis &a,
                     const InterfaceTexts &texts, const AnalysisSheetSettings &settings)
{
    const int w = a.BrickPlacement.width(), h = a.BrickPlacement.height();
    const int k = static_cast<int>(used.size());
    // Maps a colour index to its 1-based list number. Indices not in the list stay 0, and their
    // cells stay empty.
    std::vector<int> number(a.Pixels.size(), 0);
    for (int i = 0; i < k; ++i)
        number[static_cast<size_t>(used[static_cast<size_t>(i)].m)] = i + 1;
    // A grid up to 255 studs wide fits on one sheet; a wider one is split into sheets of 240
    // columns. A width of 500 gives three sheets of 240, 240 and 20. A width of 0 still gets one
    // sheet.
    const int perSheet = w <= 255 ? std::max(1, w) : 240;
    const int sheets = std::max(1, (w + perSheet - 1) / perSheet);
    // Each row is 12 points times the factor or its inverse, whichever is larger, so 0.5 and 2
    // both give 24 points. The factor is floored at 0.01 before it is inverted.
    const double rowPoints = 12.0 * std::max(settings.RowHeightFactor, 1.0f / std::max(settings.RowHeightFactor, 0.01f));
    CellStyle plain;
    // The font shrinks when there are 100 or more colours.
    plain.fontSize = k >= 100 ? 6 : 7;
    plain.hAlign = CellHAlign::Centre;
    plain.vAlign = CellVAlign::Centre;
    const int sPlain = book.style(plain);
    for (int s = 0; s < sheets; ++s) {
        // A single sheet keeps the plain title; split sheets get 1, 2, ... appended.
        Worksheet &sheet = book.addSheet(sheets == 1 ? texts.it(128) : Format("%s %d", {texts.it(128), s + 1}));
        // The last sheet takes only the columns that remain.
        const int first = s * perSheet, count = std::min(perSheet, w - first);
        for (int c = 0; c < count; ++c)
            sheet.setNumber(0, c + 1, first + c + 1, sPlain);
        for (int y = 0; y < h; ++y) {
            sheet.setNumber(y + 1, 0, y + 1, sPlain);
            sheet.setRowHeightPoints(y + 1, rowPoints);
            for (int c = 0; c < count; ++c) {
                const int m = a.BrickPlacement.at(first + c, y).ColourIndex;
                // Negative or out-of-range indices count as unused and are skipped.
                const int n = m >= 0 && static_cast<size_t>(m) < number.size() ? number[static_cast<size_t>(m)] : 0;
                if (n == 0)
                    continue;
                const QRgb rgb = used[static_cast<size_t>(n - 1)].rgb;
                CellStyle cell = plain;
                cell.fill = rgb | 0xFF000000u;
                cell.borderLeft = cell.borderRight = cell.borderTop = cell.borderBottom = true;
                cell.borderColour = settings.EdgeColour;
                // The lightness (max + min) / 2 picks the colour of the number. For (200,40,40) it
                // is 120, which gives black text; for (60,20,20) it is 40, which gives white text.
                const int lightness = (std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)})
                                       + std::min({qRed(rgb), qGreen(rgb), qBlue(rgb)})) / 2;
                cell.fontColour = lightness >= 80 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                // Each filled cell registers its own style with the book.
                sheet.setNumber(y + 1, c + 1, n, book.style(cell));
            }
        }
        sheet.setRowHeightPoints(0, rowPoints);
        // Column 0, which holds the row numbers, gets the same narrow width as the grid columns.
        for (int c = 0; c <= count; ++c)
            sheet.setColumnWidthChars(c, 1.8);
    }
}

} // namespace

Workbook BuildAnalysisWorkbook(const PictureAnalysis &pictureAnalysis, const SourceAnalysis &analysis,
                               const BrickLibrary &library, const InterfaceTexts &texts,
                               const AnalysisSheetSettings &settings)
{
    Workbook book;
    const std::vector<UsedColour> used = usedColours(pictureAnalysis);
    // The palette lists every used colour at full alpha, then white and black, and is set before
    // either sheet registers its styles.
    std::vector<QRgb> palette;
    for (const UsedColour &u : used)
        palette.push_back(u.rgb | 0xFF000000u);
    palette.push_back(qRgb(255, 255, 255));
    palette.push_back(qRgb(0, 0, 0));
    book.setPreferredPalette(palette);
    buildPartsSheet(book, used, pictureAnalysis, analysis, library, texts);
    buildGridSheets(book, used, pictureAnalysis, texts, settings);
    return book;
}

bool DumpAnalysisToSpreadSheet(const QString &resultName, const PictureAnalysis &pictureAnalysis,
                               const SourceAnalysis &analysis, const BrickLibrary &library,
                               const InterfaceTexts &texts, const AnalysisSheetSettings &settings, QString *error)
{
    QString reason;
    try {
        const QByteArray bytes = EncodeXls(BuildAnalysisWorkbook(pictureAnalysis, analysis, library, texts, settings));
        // An empty encoding counts as a failure as well as a failed write.
        if (!bytes.isEmpty() && WriteFileAtomically(resultName + QStringLiteral(".xls"), bytes, &reason))
            return true;
        // Supplies a reason when nothing was encoded or the write failed without giving one.
        if (reason.isEmpty())
            reason = QStringLiteral("the workbook could not be encoded");
    } catch (const std::exception &e) {
        // An exception from building or encoding becomes the reason instead of leaving the
        // function.
        reason = QString::fromUtf8(e.what());
    }
    // Every failure reaches this point, so it is logged once and the reason is passed out.
    WriteLog(LogCode::E043);
    if (error)
        *error = reason;
    return false;
}

} // namespace tegulor
