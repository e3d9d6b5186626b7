// The two workbook encoders, judged by the Python readers and LibreOffice:
// values, texts, formulas with their results, fills, borders, sizes, the
// 256-column limit of the legacy format and its palette.
#include "output/spreadsheet/formulatokens.h"
#include "output/spreadsheet/xlsencoder.h"
#include "output/spreadsheet/xlsxencoder.h"
#include "support/realreaders.h"
#include "support/testhome.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// A small parts-like sheet and a wide grid sheet.
Workbook sampleWorkbook()
{
    // Five preferred colours, the ones used by the styles below. The palette test shows that
    // preferred colours are placed first in the legacy palette.
    Workbook wb;
    wb.setPreferredPalette({0xFFC91A09, 0xFF0055BF, 0xFFFFFFFF, 0xFF000000, 0xFFD0D7E5});
    CellStyle centred;
    centred.fontSize = 8;
    centred.hAlign = CellHAlign::Centre;
    // wb.style returns an index for the style; cells and later setStyle calls refer to it.
    const int plain = wb.style(centred);
    CellStyle red = centred;
    red.fill = 0xFFC91A09;
    red.fontColour = 0xFFFFFFFF;
    // Red fill, white text, and left and top borders in a light colour; the readers report these
    // as fill "C91A09" and borders "LT".
    red.borderLeft = red.borderTop = true;
    red.borderColour = 0xFFD0D7E5;
    const int redCell = wb.style(red);
    CellStyle price = centred;
    price.numberFormat = QStringLiteral("0.00");
    const int priceCell = wb.style(price);

    Worksheet &parts = wb.addSheet(QStringLiteral("Parts list"));
    // Row and column are 0-based, so (0, 1) is B1. The text has a non-ASCII letter, which both
    // readers must return unchanged.
    parts.setText(0, 1, QStringLiteral("Parts list: Grün"), plain);
    parts.setNumber(1, 3, 4, plain);
    parts.setNumber(2, 3, 6, plain);
    // The formula carries its result, 10 = 4 + 6, which is what a reader that does not compute
    // formulas reports.
    parts.setFormula(3, 3, QStringLiteral("SUM(D2:D3)"), 10, plain);
    parts.setNumber(4, 3, 0.25, priceCell);
    // D6 = D5 * D4 = 0.25 x 10 = 2.5, in the price format, so LibreOffice shows it as 2.50.
    parts.setFormula(5, 3, QStringLiteral("D5*D4"), 2.5, priceCell);
    // Restyles B2, which holds no value, with the red style.
    parts.setStyle(1, 1, redCell);
    // Column index 2 gets a width of 18 characters and row index 1 a height of 24 points; the
    // reader reports them under the keys "2" and "1".
    parts.setColumnWidthChars(2, 18);
    parts.setRowHeightPoints(1, 24);

    Worksheet &grid = wb.addSheet(QStringLiteral("Grid"));
    // 300 numbered cells in row 0, more than the 256 columns the legacy format allows.
    for (int c = 0; c < 300; ++c)
        grid.setNumber(0, c, c + 1, redCell);
    grid.setColumnWidthPixels(0, 24);
    grid.setRowHeightPixels(0, 18);
    return wb;
}

} // namespace

TEST(SpreadsheetFormulas, TokenisesTheBlueprintFormulasAndRefusesOthers)
{
    // SUM over D2:D4: area token, then the variable-argument function 4.
    const auto sum = TokeniseFormula(QStringLiteral("=SUM(D2:D4)"));
    ASSERT_TRUE(sum.has_value());
    EXPECT_EQ(sum->toHex(), QByteArray("250100030003c003c0220104" "00"));
    // A formula without a leading "=" is also accepted. Two references plus the product operator
    // make 11 bytes, with the operator last.
    const auto product = TokeniseFormula(QStringLiteral("J6*J5"));
    ASSERT_TRUE(product.has_value());
    EXPECT_EQ(product->size(), 11); // two references and the product
    EXPECT_EQ(product->at(10), char(0x05));
    // Refused: an unfinished range, an unknown function, row 0, a range with three parts, a
    // trailing operator, and IW1, one past the last legacy column IV.
    for (const char *bad : {"SUM(D2:", "FOO(A1)", "A0", "D2:D4:D5", "1+", "IV1+IW1"})
        EXPECT_FALSE(TokeniseFormula(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(SpreadsheetEncoders, LegacyWorkbookReadsBackInXlrd)
{
    ScopedHome home;
    const Workbook wb = sampleWorkbook();
    const QString path = home.file(QStringLiteral("book.xls"));
    // EncodeXls returns bytes directly, while EncodeXlsx returns an optional with an error
    // message.
    ASSERT_TRUE(WriteAll(path, EncodeXls(wb)));
    QString error;
    const QJsonObject book = ReadWorkbook(path, &error);
    ASSERT_FALSE(book.isEmpty()) << qPrintable(error);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject parts = sheets[0].toObject();
    EXPECT_EQ(parts[QStringLiteral("name")].toString(), QStringLiteral("Parts list"));
    const QJsonObject cells = parts[QStringLiteral("cells")].toObject();
    EXPECT_EQ(cells[QStringLiteral("B1")].toObject()[QStringLiteral("value")].toString(),
              QStringLiteral("Parts list: Grün"));
    // xlrd reports the stored results, 10 and 2.5, for the two formulas.
    EXPECT_EQ(cells[QStringLiteral("D4")].toObject()[QStringLiteral("value")].toDouble(), 10.0);
    EXPECT_EQ(cells[QStringLiteral("D6")].toObject()[QStringLiteral("value")].toDouble(), 2.5);
    EXPECT_EQ(cells[QStringLiteral("D6")].toObject()[QStringLiteral("numfmt")].toString(), QStringLiteral("0.00"));
    const QJsonObject red = cells[QStringLiteral("B2")].toObject();
    EXPECT_EQ(red[QStringLiteral("fill")].toString(), QStringLiteral("C91A09"));
    EXPECT_EQ(red[QStringLiteral("borders")].toString(), QStringLiteral("LT"));
    EXPECT_EQ(red[QStringLiteral("size")].toDouble(), 8.0);
    EXPECT_EQ(parts[QStringLiteral("colwidths")].toObject()[QStringLiteral("2")].toDouble(), 18.0);
    EXPECT_EQ(parts[QStringLiteral("rowheights")].toObject()[QStringLiteral("1")].toDouble(), 24.0);
    // The legacy format ends at column IV: the cells past it are left out.
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("cols")].toInt(), 256);
}

TEST(SpreadsheetEncoders, OpenWorkbookReadsBackInOpenpyxl)
{
    ScopedHome home;
    const Workbook wb = sampleWorkbook();
    QString error;
    const auto bytes = EncodeXlsx(wb, &error);
    ASSERT_TRUE(bytes.has_value()) << qPrintable(error);
    const QString path = home.file(QStringLiteral("book.xlsx"));
    ASSERT_TRUE(WriteAll(path, *bytes));
    const QJsonObject book = ReadWorkbook(path, &error);
    ASSERT_FALSE(book.isEmpty()) << qPrintable(error);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject cells = sheets[0].toObject()[QStringLiteral("cells")].toObject();
    // openpyxl reports the formula text, with its "=", instead of a result.
    EXPECT_EQ(cells[QStringLiteral("D4")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("=SUM(D2:D3)"));
    EXPECT_EQ(cells[QStringLiteral("D6")].toObject()[QStringLiteral("value")].toString(), QStringLiteral("=D5*D4"));
    EXPECT_EQ(cells[QStringLiteral("B2")].toObject()[QStringLiteral("fill")].toString(), QStringLiteral("C91A09"));
    EXPECT_EQ(cells[QStringLiteral("B2")].toObject()[QStringLiteral("font")].toString(), QStringLiteral("Arial"));
    // The open format keeps all 300 grid columns.
    EXPECT_EQ(sheets[1].toObject()[QStringLiteral("cols")].toInt(), 300);
}

TEST(SpreadsheetEncoders, LibreOfficeEvaluatesTheFormulasOfBothFormats)
{
    ScopedHome home;
    const Workbook wb = sampleWorkbook();
    ASSERT_TRUE(WriteAll(home.file(QStringLiteral("book.xls")), EncodeXls(wb)));
    ASSERT_TRUE(WriteAll(home.file(QStringLiteral("book2.xlsx")), *EncodeXlsx(wb)));
    // LibreOffice computes the formulas in both files. rows[3] is row 4 and value(3) is column D,
    // so the expected values are 10 and 2.50.
    for (const QString &name : {QStringLiteral("book.xls"), QStringLiteral("book2.xlsx")}) {
        QString error;
        const QList<QStringList> rows = LibreOfficeCsv(home.file(name), home.path(), &error);
        ASSERT_GE(rows.size(), 6) << qPrintable(name) << ": " << qPrintable(error);
        EXPECT_EQ(rows[3].value(3), QStringLiteral("10")) << qPrintable(name);
        EXPECT_EQ(rows[5].value(3), QStringLiteral("2.50")) << qPrintable(name);
    }
}

TEST(SpreadsheetEncoders, LegacyPaletteTakesThePreferredColoursFirst)
{
    Workbook wb;
    wb.setPreferredPalette({0xFF123456, 0xFFFFFFFF});
    // The palette always has 56 entries. Preferred colours come first, with their alpha byte
    // removed.
    const std::vector<QRgb> palette = XlsPalette(wb);
    ASSERT_EQ(palette.size(), 56u);
    EXPECT_EQ(palette[0], 0x123456u);
    EXPECT_EQ(palette[1], 0xFFFFFFu);
}
