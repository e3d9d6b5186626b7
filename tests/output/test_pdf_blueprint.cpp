// The PDF brick blueprint of small hand-made mosaics, judged by poppler's
// tools: page counts and paper, the labels and legend lines, the embedded
// fonts, the document information, and the drawing of a brick that crosses a
// section border (rendered and sampled).
#include "core/interfacetexts.h"
#include "engine/mosaicresult.h"
#include "output/pdf/brickblueprint.h"
#include "output/pdf/pdfblueprintwriter.h"
#include "output/pdf/pdfpaper.h"
#include "output/pdf/pdfsections.h"
#include "output/writerregistry.h"
#include "support/blueprinttexts.h"
#include "support/pdfreaders.h"
#include "support/testhome.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// One placed brick: its anchor stud (x, y), its extent ex across and ey down, and its colour
// index.
struct Brick {
    int x, y, ex, ey, colour;
};

// A W x H mosaic of `colours` colours; studs not covered by `bricks` get
// 1 x 1 bricks of colour `fill`, or of every colour in turn when fill < 0.
MosaicResult mosaic(int width, int height, int colours, const std::vector<Brick> &bricks, int fill = -1,
                    const std::vector<QRgb> &rgb = {})
{
    MosaicResult r;
    r.valid = true;
    r.Kind = LibraryKind::Lego;
    r.PicturePath = QStringLiteral("/pictures/harbour.png");
    r.GridWidth = width;
    r.GridHeight = height;
    r.CurrencyCode = QStringLiteral("EUR");
    // Colour c gets Number 100 + c and the name "Colour c+1", so the legend is expected to print
    // lines such as "1 = Colour 1 (colour 100)".
    r.Colours.resize(size_t(colours));
    for (int c = 0; c < colours; ++c) {
        LibraryColour &colour = r.Colours[size_t(c)];
        colour.Number = 100 + c;
        colour.Name = QStringLiteral("Colour %1").arg(c + 1);
        // Colours given in rgb come first; later ones take a formula taken modulo 256, which keeps
        // each channel in range for any count.
        if (size_t(c) < rgb.size())
            colour.setRgb(qRed(rgb[size_t(c)]), qGreen(rgb[size_t(c)]), qBlue(rgb[size_t(c)]));
        else
            colour.setRgb((c * 67 + 40) % 256, (c * 131 + 90) % 256, (c * 29 + 200) % 256);
    }
    // The legend test expects these codes back by size: "1 x 1 = 3005" and "2 x 4 = 3001".
    r.Shapes = {{QStringLiteral("3005"), 1, 1, true}, {QStringLiteral("3004"), 1, 2, true},
                {QStringLiteral("3001"), 2, 4, true}};
    r.Placement.resize(width, height);
    Grid<int> covered(width, height, 0);
    // The anchor cell alone carries colour and extent; covered marks every stud the brick spans so
    // the fill pass below leaves them alone.
    for (const Brick &b : bricks) {
        r.Placement.at(b.x, b.y) = {b.colour, b.ex, b.ey};
        for (int dx = 0; dx < b.ex; ++dx)
            for (int dy = 0; dy < b.ey; ++dy)
                covered.at(b.x + dx, b.y + dy) = 1;
    }
    // With fill < 0, next advances only for uncovered studs in row-major order, so with 3 colours
    // they get 0, 1, 2, 0, ... and every colour appears once there are at least as many free studs
    // as colours.
    int next = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!covered.at(x, y))
                r.Placement.at(x, y) = {fill >= 0 ? fill : next++ % colours, 1, 1};
    // A colour counts as used only where an anchor cell carries it, so a colour that is never
    // placed keeps 0 and must stay out of the legend.
    r.ColoursUsed.assign(size_t(colours), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (r.Placement.at(x, y).isAnchor())
                r.ColoursUsed[size_t(r.Placement.at(x, y).ColourIndex)] = 1;
    return r;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only stand in functions
// returning void.
QString writeBlueprint(const ScopedHome &home, const MosaicResult &result, PdfBlueprintOptions options,
                       const QString &name = QStringLiteral("harbour.pdf"))
{
    PdfBlueprintWriter writer;
    writer.setTexts(BlueprintTexts());
    // A fixed time when none is given keeps the cover date, "5 March 2026", the same on every run.
    if (!options.Now.isValid())
        options.Now = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
    writer.setBlueprintOptions(options);
    const QString path = home.file(name);
    EXPECT_TRUE(writer.writeFile(result, path)) << qPrintable(writer.errorString());
    return path;
}

PdfBlueprintOptions withPages(int n, int type = 1, PdfPaper paper = PdfPaper::a4())
{
    PdfBlueprintOptions o;
    o.StudsPerPage = n;
    o.Type = type;
    o.Paper = paper;
    // The summary test expects the figures of this text without its "Size:" label.
    o.SizePanel = QStringLiteral("Size: 51.2 x 38.4 cm (2.03 MB)");
    return o;
}

} // namespace

TEST(PdfPages, SectionsFontsAndCellsFollowStudsPerPage)
{
    struct Case {
        int w, h, n, across, down, sectionFont;
    };
    // Worked cases: 65 studs at 32 per page need 3 sections across; 70 rows at 69 per page need 2
    // down; at 8 per page 64 x 48 gives 8 x 6. The section font shrinks as more studs share a
    // page: 24 at 8, 6 at 32, 3 at 69.
    const Case cases[] = {{64, 48, 32, 2, 2, 6}, {65, 48, 32, 3, 2, 6}, {20, 10, 32, 1, 1, 6},
                          {64, 48, 8, 8, 6, 24}, {69, 70, 69, 1, 2, 3}};
    for (const Case &c : cases) {
        const SectionGrid grid(c.w, c.h, c.n);
        EXPECT_EQ(grid.across(), c.across) << c.w << " " << c.n;
        EXPECT_EQ(grid.down(), c.down) << c.h << " " << c.n;
        EXPECT_EQ(grid.sectionFontSize(), c.sectionFont) << c.n;
        EXPECT_EQ(int(grid.sections().size()), c.across * c.down);
    }
    // The last section of a 65-stud row is one stud wide.
    EXPECT_EQ(SectionGrid(65, 48, 32).sections()[2].studs, QRect(64, 0, 1, 32));
    const PdfPaper a4 = PdfPaper::a4();
    // These agree with A4's 595 x 842 pt scaled by 96 / 72 and rounded (793.3 to 793, 1122.7 to
    // 1123); letter's 612 x 792 pt scale exactly to 816 x 1056.
    EXPECT_EQ(a4.widthUnits(96), 793);
    EXPECT_EQ(a4.heightUnits(96), 1123);
    EXPECT_EQ(PdfPaper::letter().widthUnits(96), 816);
    EXPECT_EQ(PdfPaper::letter().heightUnits(96), 1056);
    // A non-metric choice selects letter paper.
    EXPECT_EQ(PdfPaper::fromMetric(0).kind, PdfPaper::Kind::Letter);
    const int cell = SectionGrid(64, 48, 32).studCell(793, 1123);
    EXPECT_EQ(cell, 22);
    EXPECT_EQ(SectionGrid::rulerFontSize(cell), 12);
}

TEST(PdfBlueprint, PageCountAndPaperFollowTypeAndPaper)
{
    ScopedHome home;
    const MosaicResult r = mosaic(64, 48, 3, {{0, 0, 4, 2, 0}});
    struct Case {
        int type;
        PdfPaper paper;
        int pages;
        const char *size;
    };
    // Page counts: cover and summary, then per section a drawing page, plus a parts page in type 1
    // only, then the legend; 2 x 2 sections give 2 + 8 + 1 = 11 for type 1 and 2 + 4 + 1 = 7 for
    // type 2.
    const Case cases[] = {{1, PdfPaper::a4(), 2 + 2 * 2 * 2 + 1, "595 x 842 pts (A4)"},
                          {2, PdfPaper::a4(), 2 + 2 * 2 + 1, "595 x 842 pts (A4)"},
                          {1, PdfPaper::letter(), 2 + 2 * 2 * 2 + 1, "612 x 792 pts (letter)"}};
    for (const Case &c : cases) {
        const PdfBlueprintOptions o = withPages(32, c.type, c.paper);
        const QString pdf = writeBlueprint(home, r, o);
        EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")).toInt(), c.pages) << c.type;
        // The predicted count must agree with what was actually written, for every type and paper.
        EXPECT_EQ(BrickBlueprintPageCount(r, o), c.pages);
        EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Page size")), QString::fromLatin1(c.size));
    }
}

TEST(PdfBlueprint, LabelsLegendFontsAndDocumentInformation)
{
    ScopedHome home;
    // Colour 1 only in a 2 x 4 brick, colours 2 and 3 in 1 x 1 bricks.
    const MosaicResult r = mosaic(64, 48, 4, {{0, 0, 4, 2, 0}, {40, 40, 2, 4, 0}}, 2);
    // Colour index 1 is placed by hand, so its ColoursUsed flag must be set by hand too; mosaic()
    // has already computed the flags. Index 3 is never placed, hence no "Colour 4" in the legend.
    MosaicResult withSecond = r;
    withSecond.Placement.at(10, 10) = {1, 1, 1};
    withSecond.ColoursUsed[1] = 1;
    const QString pdf = writeBlueprint(home, withSecond, withPages(32));

    const QString cover = PdfText(pdf, 1, 1);
    EXPECT_TRUE(cover.contains(QStringLiteral("Project \"harbour\""))) << qPrintable(cover);
    EXPECT_TRUE(cover.contains(QStringLiteral("Date: 5 March 2026")));
    // simplified() folds line breaks and runs of spaces, so a phrase that pdftotext splits over
    // lines still matches.
    const QString summary = PdfText(pdf, 2, 2).simplified();
    for (const char *line : {"Project Summary \"harbour\"", "Mosaic size:", "64 x 48 studs", "Amount of pages:",
                             "2 x 2 (32 studs)", "51.2 x 38.4 cm (2.03 MB)", "Colours:", "Page map:",
                             "Parts list:", "Page 2 | Project \"harbour\""})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(summary);
    EXPECT_FALSE(summary.contains(QStringLiteral("Size: 51.2")));
    // The size rows of the parts table (pdftotext may close the narrow gaps).
    const QString packed = QString(summary).remove(QLatin1Char(' '));
    EXPECT_TRUE(packed.contains(QStringLiteral("1x1")));
    EXPECT_TRUE(packed.contains(QStringLiteral("2x4")));

    // Section (2,2) holds the second 2 x 4 brick; its parts page follows.
    const QString section = PdfText(pdf, 9, 10).simplified();
    EXPECT_TRUE(section.contains(QStringLiteral("2,2")));
    EXPECT_TRUE(section.contains(QStringLiteral("Page 9 | Project \"harbour\"")));
    EXPECT_TRUE(section.contains(QStringLiteral("Made with Tegulor")));

    const QString legend = PdfText(pdf, 11, 11);
    for (const char *line : {"Tegulor colour & part codes", "1 = Colour 1 (colour 100)", "2 = Colour 2 (colour 101)",
                             "3 = Colour 3 (colour 102)", "1 x 1 = 3005", "2 x 4 = 3001"})
        EXPECT_TRUE(legend.contains(QString::fromUtf8(line))) << line << "\n" << qPrintable(legend);
    EXPECT_FALSE(legend.contains(QStringLiteral("Colour 4")));

    const QString fonts = PdfFonts(pdf);
    EXPECT_TRUE(fonts.contains(QStringLiteral("Carlito"))) << qPrintable(fonts);
    // pdffonts opens with a header row and a rule row, hence mid(2); "yes yes" fills its emb and
    // sub columns.
    for (const QString &row : fonts.split(QLatin1Char('\n')).mid(2))
        if (!row.trimmed().isEmpty()) {
            EXPECT_TRUE(row.contains(QStringLiteral(" yes yes "))) << "not embedded as a subset: " << qPrintable(row);
        }

    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Title")), QStringLiteral("Tegulor document"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Subject")), QStringLiteral("Tegulor PDF print"));
    EXPECT_EQ(PdfInfoField(pdf, QStringLiteral("Keywords")), QStringLiteral("Tegulor, Brick Build Blueprint"));
    EXPECT_TRUE(PdfInfoField(pdf, QStringLiteral("Author")).startsWith(QStringLiteral("Made with Tegulor")));
    EXPECT_TRUE(PdfInfoField(pdf, QStringLiteral("CreationDate")).contains(QStringLiteral("2026")));
}

TEST(PdfBlueprint, ThirtyEightColoursTakeASecondLegendPage)
{
    ScopedHome home;
    for (const int colours : {37, 38}) {
        // 10 x 8 at 32 studs is one section, so type 1 has 2 + 2 + 1 = 5 pages; 37 colours still
        // fit one legend page, the 38th pushes colour 38 alone onto a sixth.
        const QString pdf = writeBlueprint(home, mosaic(10, 8, colours, {}), withPages(32));
        const int pages = PdfInfoField(pdf, QStringLiteral("Pages")).toInt();
        EXPECT_EQ(pages, colours == 37 ? 5 : 6);
        const QString last = PdfText(pdf, pages, pages);
        // Colour index n - 1 has Number 99 + n, so for 38 colours the last line must read "38 =
        // Colour 38 (colour 137)".
        EXPECT_TRUE(last.contains(QStringLiteral("%1 = Colour %1 (colour %2)").arg(colours).arg(99 + colours)))
            << qPrintable(last);
        if (colours == 38) {
            EXPECT_FALSE(last.contains(QStringLiteral("37 = Colour 37")));
        }
    }
}

TEST(PdfBlueprint, BrickAcrossASectionBorderIsDrawnOnlyOnItsOwnPage)
{
    ScopedHome home;
    // N = 8: a red 2 x 4 brick lying from stud (6, 2) to (9, 3) crosses from
    // section (1,1) into (2,1); every other stud is a blue 1 x 1 brick.
    const QRgb red = qRgb(200, 0, 0);
    const QRgb blue = qRgb(0, 0, 200);
    const MosaicResult r = mosaic(16, 8, 2, {{6, 2, 4, 2, 0}}, 1, {red, blue});
    // 16 x 8 at 8 studs per page is two sections side by side, and type 2 has no parts pages, so
    // the drawings are pages 3 and 4 of 5.
    const QString pdf = writeBlueprint(home, r, withPages(8, 2));
    ASSERT_EQ(PdfInfoField(pdf, QStringLiteral("Pages")).toInt(), 2 + 2 + 1);
    const int S = SectionGrid(16, 8, 8).studCell(793, 1123); // 89 units, one pixel each at 96 dpi
    const auto centre = [S](int col, int row) { return QPoint(35 + col * S + S / 2 + 10, 35 + row * S + S / 2 + 10); };
    // A summed channel difference under 30 lets a sample tolerate the softened edges of the
    // rendered page.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 30;
    };
    const QImage first = RenderPdfPage(pdf, 3, 96);
    const QImage second = RenderPdfPage(pdf, 4, 96);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // Section (1,1): the brick is red on its studs, and reaches past the
    // section's last column (stud 7) onto stud 8's place.
    EXPECT_TRUE(near(first.pixel(centre(6, 2)), red));
    EXPECT_TRUE(near(first.pixel(centre(7, 3)), red));
    // A point in stud 8's column, one past the section's last column, must still be red: the brick
    // is drawn whole on the page of its anchor.
    EXPECT_TRUE(near(first.pixel(35 + 8 * S + 5, 35 + 2 * S + 20), red));
    EXPECT_TRUE(near(first.pixel(centre(5, 2)), blue));
    // Section (2,1): studs 8 and 9 of rows 2 and 3 stay empty paper; the
    // blue bricks beside them are drawn.
    EXPECT_TRUE(near(second.pixel(centre(0, 2)), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(second.pixel(centre(1, 3)), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(second.pixel(centre(2, 2)), blue));
    EXPECT_TRUE(near(second.pixel(centre(0, 4)), blue));
}

TEST(PdfBlueprint, RefusesWhatItCannotDrawAndKeepsTheOldFile)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("old.pdf"));
    ASSERT_TRUE(WriteAll(path, "previous"));
    const MosaicResult good = mosaic(16, 8, 2, {});
    MosaicResult unfinished = good;
    unfinished.valid = false;
    PdfBlueprintOptions tooFew = withPages(7);
    PdfBlueprintOptions badType = withPages(32, 3);
    PdfBlueprintOptions cancelled = withPages(8);
    // The callback answers true only while done is 0, so the write is expected to stop after the
    // first reported step and fail.
    cancelled.Progress = [](int done, int) { return done < 1; };
    const std::pair<const MosaicResult *, PdfBlueprintOptions> cases[] = {
        {&unfinished, withPages(32)}, {&good, tooFew}, {&good, badType}, {&good, cancelled}};
    for (const auto &[result, options] : cases) {
        PdfBlueprintWriter writer;
        writer.setBlueprintOptions(options);
        EXPECT_FALSE(writer.writeFile(*result, path));
        EXPECT_FALSE(writer.errorString().isEmpty());
        // Each refused or cancelled case must leave the old bytes untouched and give a non-empty
        // error.
        EXPECT_EQ(ReadAll(path), QByteArray("previous"));
    }
    // The registry hands out the same writer by name and extension.
    const auto byName = CreateWriter(QStringLiteral("pdf"));
    ASSERT_NE(byName, nullptr);
    EXPECT_NE(dynamic_cast<PdfBlueprintWriter *>(CreateWriterForExtension(QStringLiteral(".PDF")).get()), nullptr);
}
