/*
 * Checks the print layout helpers two ways: preview, outline and plan figures as plain numbers,
 * and a real print into an A4 PDF that poppler's pdfinfo and pdftoppm read back and render. The
 * picture is four coloured quarters, so the colour found at a point of a rendered sheet shows
 * which part of the picture landed there. PlanPrint is expected to order tiles column by column,
 * and the printed sheets are compared in that same order.
 */
#include "output/print/printlayout.h"
#include "support/testhome.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ScopedHome;

namespace {

// 200 x 100: red, green on top; blue, yellow below.
QImage quarters()
{
    // Each quarter is 100 x 50 pixels, so the picture's centre lines fall at x = 100 and y = 50.
    QImage picture(200, 100, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 100, 50, Qt::red);
    painter.fillRect(100, 0, 100, 50, Qt::green);
    painter.fillRect(0, 50, 100, 50, Qt::blue);
    painter.fillRect(100, 50, 100, 50, Qt::yellow);
    return picture;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Returns an empty string when the tool fails or runs past two minutes, so pdfinfo checks fail
    // and no sheets are found.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Prints into an A4 PDF at 300 dpi, landscape, and renders every sheet.
QList<QImage> printAndRender(const ScopedHome &home, const QImage &picture, const PrintChoice &choice,
                             QString *info)
{
    const QString pdf = home.file(QStringLiteral("print.pdf"));
    {
        // The writer lives only inside this block, so the PDF is finished before the tools read
        // it; zero margins leave the whole A4 page to PrintPicture.
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         choice.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        EXPECT_TRUE(PrintPicture(picture, choice, writer));
    }
    *info = run(QStringLiteral("pdfinfo"), {pdf});
    const QString prefix = home.file(QStringLiteral("sheet"));
    // At 20 dpi a landscape A4 sheet is about 234 x 165 pixels, enough to sample colours.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), pdf, prefix});
    QList<QImage> sheets;
    const QStringList files = QDir(home.path()).entryList({QStringLiteral("sheet*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        sheets << QImage(home.file(file));
    return sheets;
}

// The colour at a fraction of the sheet, as one of the quarter colours or white.
char colourAt(const QImage &sheet, double fx, double fy)
{
    // The fraction maps onto the last pixel index, so 1.0 stays inside the sheet; each channel may
    // differ by up to 39 from a pure colour.
    const QColor c = sheet.pixelColor(int(fx * (sheet.width() - 1)), int(fy * (sheet.height() - 1)));
    const auto near = [&](int r, int g, int b) {
        return std::abs(c.red() - r) < 40 && std::abs(c.green() - g) < 40 && std::abs(c.blue() - b) < 40;
    };
    if (near(255, 255, 255))
        return 'w';
    if (near(255, 0, 0))
        return 'r';
    if (near(0, 255, 0))
        return 'g';
    if (near(0, 0, 255))
        return 'b';
    if (near(255, 255, 0))
        return 'y';
    return '?';
}

} // namespace

TEST(PrintLayout, PreviewGeometry)
{
    // A 960 x 720 picture: the bar runs 3..27; at 14 the label reads 52%.
    const double s0 = PrintPreviewScale(960);
    // 260 / 960 is 0.27083, and at position 14 of a bar that ends at 27 the label shows 14 / 27 =
    // 0.518, rounded to 52%.
    EXPECT_NEAR(s0, 0.2708, 1e-4);
    EXPECT_EQ(PrintScaleBarMinimum(s0), 3);
    EXPECT_EQ(PrintScaleBarMaximum(s0), 27);
    EXPECT_EQ(PrintScaleLabel(14, s0), QStringLiteral("52%"));
    EXPECT_EQ(PrintScaleLabel(27, s0), QStringLiteral("100%"));

    const struct {
        bool metric;
        int margin;
        QSize landscape;
    } papers[] = {{true, 50, {260, 184}}, {false, 42, {260, 201}}};
    for (const auto &p : papers) {
        const double r = PrintPageRatio(p.metric);
        EXPECT_EQ(PrintPreviewMargin(r), p.margin);
        EXPECT_EQ(PrintPreviewRect(true, r, p.margin), QRect(QPoint(12, p.margin), p.landscape));
        EXPECT_EQ(PrintPreviewRect(false, r, p.margin), QRect(QPoint(p.margin, 12), p.landscape.transposed()));
    }
}

TEST(PrintLayout, OutlinesCarryTheSheetDivisions)
{
    const PrintOutline one = PrintPageOutline(true, 50, 1);
    EXPECT_EQ(one.frameFrom, QPoint(4, 42));
    EXPECT_EQ(one.frameTo, QPoint(270, 232));
    EXPECT_TRUE(one.marks.isEmpty());

    const PrintOutline three = PrintPageOutline(true, 50, 3);
    ASSERT_EQ(three.marks.size(), 8); // two divisions, four marks each
    EXPECT_EQ(three.marks[0], QLine(91, 38, 91, 42));     // Round(262 / 3) + 4
    EXPECT_EQ(three.marks[2], QLine(0, 105, 4, 105));     // Round(190 / 3) + 42
    EXPECT_EQ(three.marks[4], QLine(179, 38, 179, 42));   // Round(524 / 3) + 4
    const PrintOutline portrait = PrintPageOutline(false, 50, 3);
    EXPECT_EQ(portrait.frameFrom, QPoint(42, 4));
    EXPECT_EQ(portrait.marks[0], QLine(38, 91, 41, 91));
}

TEST(PrintLayout, PlanCentresScalesAndTilesColumnByColumn)
{
    // A picture wider than tall gets landscape by default.
    PrintChoice choice = DefaultPrintChoice(QSize(200, 100));
    EXPECT_TRUE(choice.landscape);
    choice.sheets = 3;
    // 3508 x 2480 is A4 landscape at 300 dpi. The page image keeps the picture's width at the
    // page's shape: 200 * 2480 / 3508 = 141.4 gives 141, and (141 - 100) / 2 = 20.5 gives the
    // offset 21. Tiles are 200 / 3 = 66.7, rounded to 67, by 141 / 3 = 47.
    const PrintPlan plan = PlanPrint(QSize(200, 100), QSize(3508, 2480), choice);
    EXPECT_EQ(plan.pageImage, QSize(200, 141));
    EXPECT_EQ(plan.offset, QPoint(0, 21));
    EXPECT_EQ(plan.tile, QSize(67, 47));
    ASSERT_EQ(plan.tiles.size(), 9);
    EXPECT_EQ(plan.tiles[0], QRect(0, 0, 67, 47));
    EXPECT_EQ(plan.tiles[1], QRect(0, 47, 67, 47)); // down the first column first
    // The middle column takes the rounding remainder: 133 - 67 = 66 wide, so the last column,
    // 133..200, is again 67.
    EXPECT_EQ(plan.tiles[3], QRect(67, 0, 66, 47));
    EXPECT_EQ(plan.tiles[8], QRect(133, 94, 67, 47));

    // Printed at half size and not centred: the picture still moves by
    // the (1 - k) offsets.
    PrintChoice half = WithPrintPercent(DefaultPrintChoice(QSize(200, 100)), 50);
    half.centre = false;
    const PrintPlan small = PlanPrint(QSize(200, 100), QSize(3508, 2480), half);
    EXPECT_EQ(small.drawn, QSize(100, 50));
    // With k = 0.5 the offset is (1 - 0.5) times the 200 x 100 picture, (50, 25).
    EXPECT_EQ(small.offset, QPoint(50, 25));
}

// One sheet: the whole page, the picture centred between white bands.
TEST(PrintLayout, PrintsOneSheet)
{
    ScopedHome home;
    QString info;
    const QList<QImage> sheets = printAndRender(home, quarters(), DefaultPrintChoice(QSize(200, 100)), &info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << qPrintable(info);
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts (A4)"))) << qPrintable(info);
    ASSERT_EQ(sheets.size(), 1);
    const QImage &s = sheets[0];
    // Picture rows 21..121 of a 141-row page are sheet fractions 0.15 to 0.86, so 0.05 and 0.95
    // fall in the white bands.
    EXPECT_EQ(colourAt(s, 0.5, 0.05), 'w');
    EXPECT_EQ(colourAt(s, 0.25, 0.3), 'r');
    EXPECT_EQ(colourAt(s, 0.75, 0.3), 'g');
    EXPECT_EQ(colourAt(s, 0.25, 0.7), 'b');
    EXPECT_EQ(colourAt(s, 0.75, 0.7), 'y');
    EXPECT_EQ(colourAt(s, 0.5, 0.95), 'w');
}

// Three by three: nine sheets, column by column, each tile at the top-left
// of its sheet and filling it.
TEST(PrintLayout, PrintsThreeByThreeSheetsColumnByColumn)
{
    ScopedHome home;
    PrintChoice choice = DefaultPrintChoice(QSize(200, 100));
    choice.sheets = 3;
    QString info;
    const QList<QImage> sheets = printAndRender(home, quarters(), choice, &info);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+9\\n")))) << qPrintable(info);
    ASSERT_EQ(sheets.size(), 9);
    // Page image rows: white 0..21, picture 21..121 (top half red/green to
    // 71), white to 141; tiles of 47 rows and 67 columns.
    const struct {
        int sheet;
        double fx, fy;
        char colour;
    } samples[] = {
        {0, 0.5, 0.2, 'w'}, {0, 0.5, 0.8, 'r'},  // column 1, row 1
        {1, 0.5, 0.2, 'r'}, {1, 0.5, 0.8, 'b'},  // column 1, row 2
        {2, 0.5, 0.2, 'b'}, {2, 0.5, 0.8, 'w'},  // column 1, row 3
        {3, 0.2, 0.8, 'r'}, {3, 0.8, 0.8, 'g'},  // column 2, row 1
        {7, 0.2, 0.8, 'y'}, {8, 0.5, 0.2, 'y'},  // column 3
    };
    // Each sheet shows one tile scaled to fill it; sheet 3 spans page columns 67..133, so fx 0.2
    // lands near column 80 (red) and 0.8 near 120 (green), either side of x = 100.
    for (const auto &sample : samples)
        EXPECT_EQ(colourAt(sheets[sample.sheet], sample.fx, sample.fy), sample.colour)
            << "sheet " << sample.sheet + 1 << " at " << sample.fx << ", " << sample.fy;
}
