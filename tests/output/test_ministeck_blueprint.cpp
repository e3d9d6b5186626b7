// The Ministeck PDF blueprint of small hand-made Ministeck placements, judged
// by poppler's tools: the measures per paper and studs per page, the pages
// and their texts, the section table's place and the drawing of an L piece
// cut by a section border (rendered and sampled), and failed writes.
#include "core/errorlog.h"
#include "core/interfacetexts.h"
#include "engine/layout/ministeckpieces.h"
#include "engine/mosaicresult.h"
#include "output/pdf/ministeckblueprint.h"
#include "output/pdf/pdfblueprintwriter.h"
#include "output/pdf/pdfcolours.h"
#include "support/blueprinttexts.h"
#include "support/pdfreaders.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

struct Rect {
    int x, y, ex, ey, colour;
};
struct LPiece {
    int x, y, orientation, colour; // the corner's stud
};

// A W x H Ministeck placement: the given pieces, every other stud a 1 x 1
// piece of colour `fill`.
MosaicResult ministeck(int width, int height, const std::vector<QRgb> &rgb, const std::vector<Rect> &rects,
                       const std::vector<LPiece> &ls, int fill)
{
    MosaicResult r;
    r.valid = true;
    r.Kind = LibraryKind::Ministeck;
    r.PicturePath = QStringLiteral("/pictures/harbour.png");
    r.GridWidth = width;
    r.GridHeight = height;
    r.CurrencyCode = QStringLiteral("EUR");
    r.Colours.resize(rgb.size());
    for (size_t c = 0; c < rgb.size(); ++c) {
        r.Colours[c].Number = int(c) + 1;
        r.Colours[c].Name = QStringLiteral("Colour %1").arg(c + 1);
        r.Colours[c].setRgb(qRed(rgb[c]), qGreen(rgb[c]), qBlue(rgb[c]));
    }
    r.Shapes = {{QStringLiteral("1x1"), 1, 1, true}, {QStringLiteral("1x2"), 1, 2, true},
                {QStringLiteral("2x2"), 2, 2, true}, {QStringLiteral("L-shape"), 2, 2, true}};
    r.Placement.resize(width, height);
    Grid<int> covered(width, height, 0);
    for (const Rect &p : rects) {
        r.Placement.at(p.x, p.y) = {p.colour, p.ex, p.ey};
        for (int dx = 0; dx < p.ex; ++dx)
            for (int dy = 0; dy < p.ey; ++dy)
                covered.at(p.x + dx, p.y + dy) = 1;
    }
    for (const LPiece &l : ls) {
        r.Placement.at(l.x, l.y) = {l.colour, MinisteckL::Cell, l.orientation};
        covered.at(l.x, l.y) = 1;
        for (const QPoint &arm : MinisteckL::ArmOffsets(l.orientation)) {
            r.Placement.at(l.x + arm.x(), l.y + arm.y()) = {l.colour, MinisteckL::Cell, MinisteckL::ArmCode(arm)};
            covered.at(l.x + arm.x(), l.y + arm.y()) = 1;
        }
    }
    r.ColoursUsed.assign(rgb.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!covered.at(x, y))
                r.Placement.at(x, y) = {fill, 1, 1};
            r.ColoursUsed[size_t(r.Placement.at(x, y).ColourIndex)] = 1;
        }
    return r;
}

PdfBlueprintOptions withPages(int n, PdfPaper paper = PdfPaper::a4())
{
    PdfBlueprintOptions o;
    o.StudsPerPage = n;
    o.Paper = paper;
    o.SizePanel = QStringLiteral("Size: 51.2 x 38.4 cm (2.03 MB)");
    o.Now = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    return o;
}

QString write(const ScopedHome &home, const MosaicResult &result, const PdfBlueprintOptions &options)
{
    const QString path = home.file(QStringLiteral("harbour.pdf"));
    QString error;
    EXPECT_TRUE(WritePdfBlueprint(result, path, BlueprintTexts(), options, &error)) << qPrintable(error);
    return path;
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 30;
}

const QRgb Red = qRgb(200, 0, 0);
const QRgb Blue = qRgb(0, 0, 200);
const QRgb Green = qRgb(0, 150, 0);
const QRgb White = qRgb(255, 255, 255);

} // namespace

TEST(MinisteckBlueprint, MeasuresFollowPaperAndStudsPerPage)
{
    struct Case {
        PdfPaper paper;
        int n, S, FS, footerY, tableTop;
        QPoint label;
    };
    const Case cases[] = {{PdfPaper::a4(), 32, 20, 6, 1086, 740, QPoint(704, 1040)},
                          {PdfPaper::letter(), 32, 21, 6, 1021, 772, QPoint(724, 980)},
                          {PdfPaper::a4(), 8, 82, 25, 1060, 756, QPoint(704, 1040)},
                          {PdfPaper::a4(), 69, 9, 3, 1090, 721, QPoint(704, 1040)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        const MinisteckPageFigures f = MinisteckFigures(c.paper, c.n);
        EXPECT_EQ(f.S, c.S);
        EXPECT_EQ(f.FS, c.FS);
        EXPECT_EQ(f.footerY, c.footerY);
        EXPECT_EQ(f.tableTop, c.tableTop);
        EXPECT_EQ(f.label, c.label);
        // The legend's rows end above the footer.
        EXPECT_LE(130 + 30 * f.legendRows, f.footerY);
    }
}

TEST(MinisteckBlueprint, PagesTextsAndTheSectionTableOnA4)
{
    ScopedHome home;
    // Colour 1: 1 x 1 and 1 x 2 pieces; colour 2: two L pieces; colour 3 is
    // laid only in an L piece and still gets a number and a column.
    const MosaicResult r = ministeck(64, 48, {Red, Blue, Green},
                                     {{0, 0, 2, 1, 0}, {40, 40, 1, 2, 0}},
                                     {{5, 5, 2, 1}, {10, 5, 3, 1}, {20, 20, 1, 2}}, 0);
    const PdfBlueprintOptions options = withPages(32);
    const QString pdf = write(home, r, options);
    ASSERT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")).toInt(), 2 + 4 + 1);
    EXPECT_EQ(PdfBlueprintPageCount(r, options), 7);
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Keywords")), QStringLiteral("Tegulor, LEGO Build Blueprint"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Title")), QStringLiteral("Tegulor document"));
    const QString fonts = PdfFonts(pdf);
    EXPECT_TRUE(fonts.contains(QStringLiteral("Carlito"))) << qPrintable(fonts);
    for (const QString &row : fonts.split(QLatin1Char('\n')).mid(2))
        if (!row.trimmed().isEmpty()) {
            EXPECT_TRUE(row.contains(QStringLiteral(" yes yes "))) << "not embedded as a subset: " << qPrintable(row);
        }

    const QString cover = PdfText(pdf, 1, 1);
    EXPECT_TRUE(cover.contains(QStringLiteral("Ministeck Project \"harbour\""))) << qPrintable(cover);
    EXPECT_TRUE(cover.contains(QStringLiteral("Date: 5 March 2026")));
    const QString summary = PdfText(pdf, 2, 2).simplified();
    for (const char *line : {"Ministeck Project Summary \"harbour\"", "64 x 48 studs", "2 x 2 (32 studs)",
                             "Ministeck cost:", "Page map:", "L-shape", "Page 2"})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(summary);
    const QString packed = QString(summary).remove(QLatin1Char(' '));
    EXPECT_TRUE(packed.contains(QStringLiteral("1x1")));
    EXPECT_TRUE(packed.contains(QStringLiteral("1x2")));
    // L pieces per colour: none of colour 1, two of colour 2, one of colour 3.
    EXPECT_TRUE(summary.contains(QStringLiteral("L-shape - 2 1"))) << qPrintable(summary);

    const QString section = PdfText(pdf, 3, 3).simplified();
    for (const char *line : {"1,1", "L-shape", "Every L-shape counts as 3 studs.", "Made with Tegulor", "- Page 3"})
        EXPECT_TRUE(section.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(section);
    EXPECT_TRUE(section.contains(QStringLiteral("L-shape - 2 1")));
    EXPECT_TRUE(PdfText(pdf, 6, 6).contains(QStringLiteral("2,2")));

    const QString legend = PdfText(pdf, 7, 7);
    for (const char *line : {"Tegulor colour & part codes", "1 = Colour 1 (colour 1)", "2 = Colour 2 (colour 2)",
                             "3 = Colour 3 (colour 3)", "Page 7"})
        EXPECT_TRUE(legend.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(legend);
    EXPECT_FALSE(legend.contains(QStringLiteral("1 x 1 =")));

    // Section (1,1): the drawing starts at (50, 50) with the 1 x 2 piece;
    // the table's first swatch (colour 1) ends at y = 740, 52 units right
    // of its origin at x = 50; the second swatch follows 26 units on.
    const QImage page = RenderPdfPage(pdf, 3, 96);
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(near(page.pixel(50 + 20, 50 + 10), Red));
    EXPECT_TRUE(near(page.pixel(50 + 30, 50 + 30), Red)) << "1 x 1 below";
    EXPECT_TRUE(near(page.pixel(50 + 52 + 20, 740 - 4), Red));
    EXPECT_TRUE(near(page.pixel(50 + 78 + 20, 740 - 4), Blue));
    EXPECT_TRUE(near(page.pixel(50 + 52 + 13, 740 + 4), White));
    EXPECT_TRUE(near(page.pixel(50 + 52 + 13, 740 - 30), White));
}

TEST(MinisteckBlueprint, StudCellAndTableFollowThePaperOnRenderedPages)
{
    // N = 32: a red stud in the section's last row and column, blue around
    // it; the stud cell is 20 units on A4 and 21 on Letter, and the table's
    // first swatch (red, the first colour) ends N S + 100 units down.
    const MosaicResult r = ministeck(32, 32, {Red, Blue}, {{31, 31, 1, 1, 0}}, {}, 1);
    for (const PdfPaper &paper : {PdfPaper::a4(), PdfPaper::letter()}) {
        SCOPED_TRACE(paper.name().toStdString());
        ScopedHome home;
        const QString pdf = write(home, r, withPages(32, paper));
        const QImage page = RenderPdfPage(pdf, 3, 96);
        ASSERT_FALSE(page.isNull());
        const int S = paper.kind == PdfPaper::Kind::A4 ? 20 : 21;
        const int last = 50 + 31 * S + S / 2;
        EXPECT_TRUE(near(page.pixel(last, last), Red));
        EXPECT_TRUE(near(page.pixel(last - S, last), Blue));
        EXPECT_TRUE(near(page.pixel(last, last - S), Blue));
        const int table = 32 * S + 100;
        EXPECT_TRUE(near(page.pixel(50 + 52 + 20, table - 4), Red));
        EXPECT_TRUE(near(page.pixel(50 + 52 + 20, table + 4), White));
    }
}

TEST(MinisteckBlueprint, LPieceCutByASectionBorderShowsOnBothPages)
{
    ScopedHome home;
    // N = 8: the L piece of orientation 1 with its corner at stud (3, 8) has
    // its right arm at (4, 8) in section (1,2) and its upper arm at (3, 7) in
    // section (1,1). Every other stud is a blue 1 x 1 piece.
    const MosaicResult r = ministeck(8, 16, {Red, Blue}, {}, {{3, 8, MinisteckL::RightUp, 0}}, 1);
    const QString pdf = write(home, r, withPages(8));
    ASSERT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")).toInt(), 2 + 2 + 1);
    const int S = MinisteckFigures(PdfPaper::a4(), 8).S; // 82 units, one pixel each at 96 dpi
    const QImage upper = RenderPdfPage(pdf, 3, 96);
    const QImage lower = RenderPdfPage(pdf, 4, 96);
    ASSERT_FALSE(upper.isNull());
    ASSERT_FALSE(lower.isNull());
    const QRgb fill = SwatchFill(Red).rgb();
    // The number box at the cell's top-left: only the corner writes in it.
    const auto numberInk = [&](const QImage &image, int X, int Y) {
        int ink = 0;
        for (int y = Y + 4; y < Y + 36; ++y)
            for (int x = X + 4; x < X + 30; ++x)
                ink += near(image.pixel(x, y), fill) ? 0 : 1;
        return ink;
    };

    // Section (1,1): the upper arm alone, in the last row, white on its left
    // and top edges (where the blue pieces before it would show), its number
    // box empty.
    const int X = 50 + 3 * S;
    const int armY = 50 + 7 * S;
    EXPECT_TRUE(near(upper.pixel(X + S / 2, armY + S / 2), fill));
    EXPECT_TRUE(near(upper.pixel(X, armY + S / 2), White));
    EXPECT_TRUE(near(upper.pixel(X + S / 2, armY), White));
    EXPECT_TRUE(near(upper.pixel(X - 2, armY + S / 2), Blue)) << "the neighbour left of the arm";
    EXPECT_EQ(numberInk(upper, X, armY), 0);
    EXPECT_TRUE(near(upper.pixel(X + S / 2, 50 + S / 2), Blue)) << "row 0 is a blue piece";

    // Section (1,2): the corner in row 0 with its number and a white left
    // edge, joined to its right arm without a line between them; the arm's
    // right edge is white.
    const int Y = 50;
    EXPECT_TRUE(near(lower.pixel(X + S / 2, Y + S / 2), fill));
    EXPECT_TRUE(near(lower.pixel(X, Y + S / 2), White));
    EXPECT_TRUE(near(lower.pixel(X - 2, Y + S / 2), Blue));
    EXPECT_GT(numberInk(lower, X, Y), 10);
    EXPECT_TRUE(near(lower.pixel(X + S, Y + S / 2), fill)) << "corner and arm are one piece";
    EXPECT_TRUE(near(lower.pixel(X + S + S / 2, Y + S / 2), fill));
    EXPECT_EQ(numberInk(lower, X + S, Y), 0);
    EXPECT_TRUE(near(lower.pixel(X + 2 * S, Y + S / 2), White));
    EXPECT_TRUE(near(lower.pixel(X + S / 2, Y + S + S / 2), Blue)) << "below the corner";
}

TEST(MinisteckBlueprint, FailedWritesLogTheirCodeAndKeepTheOldFile)
{
    ScopedHome home;
    const MosaicResult mini = ministeck(16, 8, {Red, Blue}, {}, {{1, 1, MinisteckL::RightDown, 0}}, 1);
    MosaicResult brick = mini;
    brick.Kind = LibraryKind::Lego;
    const QString old = home.file(QStringLiteral("old.pdf"));
    ASSERT_TRUE(WriteAll(old, "previous"));
    ASSERT_TRUE(WriteAll(home.file(QStringLiteral("plain")), "a file, not a folder"));
    const QString unwritable = home.file(QStringLiteral("plain/harbour.pdf"));
    PdfBlueprintOptions cancelled = withPages(8);
    cancelled.Progress = [](int done, int) { return done < 1; };
    struct Case {
        const MosaicResult *result;
        QString path;
        PdfBlueprintOptions options;
        const char *code;
    };
    const Case cases[] = {{&mini, unwritable, withPages(8), LogCode::E032},
                          {&mini, old, cancelled, LogCode::E032},
                          {&brick, old, cancelled, LogCode::E025}};
    for (const Case &c : cases) {
        ErrorLog::instance().reset();
        QString error;
        EXPECT_FALSE(WritePdfBlueprint(*c.result, c.path, BlueprintTexts(), c.options, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QString::fromLatin1(c.code)});
        EXPECT_EQ(ReadAll(old), QByteArray("previous"));
    }
    EXPECT_FALSE(QFile::exists(unwritable));
}
