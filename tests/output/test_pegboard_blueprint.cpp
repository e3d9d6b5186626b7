// The pegboard blueprint: its page figures, the legend's rows, and the
// document read back with poppler (pdfinfo, pdftotext).
#include "app/languagefile.h"
#include "engine/mosaicresult.h"
#include "output/pdf/pegboardblueprint.h"
#include "support/testhome.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::test::ScopedHome;

namespace {

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A pegboard mosaic of `colours` colours on a w x h board: one bead of
// colour c on the peg (4 + 3c, 4), and colour 0 on three more pegs.
MosaicResult pegboardMosaic(int colours, int w = 40, int h = 40, const QString &code = QStringLiteral("5"))
{
    MosaicResult r;
    r.valid = true;
    r.PicturePath = QStringLiteral("/pictures/source.png");
    r.PegboardPicture = QImage(w, h, QImage::Format_ARGB32);
    r.PegboardPicture.fill(qRgb(255, 255, 255));
    r.PegboardCode = code;
    r.PegboardName = QStringLiteral("Heart_5");
    r.Placement.resize(w, h, PlacementCell{-1, 0, 0});
    for (int c = 0; c < colours; ++c) {
        LibraryColour colour;
        colour.Number = 100 + c;
        colour.Name = QStringLiteral("Colour %1").arg(c);
        colour.setRgb(40 * c + 10, 200 - 30 * c, 90);
        r.Colours.push_back(colour);
        r.Placement.at(4 + 3 * c, 4) = {c, 1, 1};
    }
    for (int y : {10, 13, 16})
        r.Placement.at(4, y) = {0, 1, 1};
    return r;
}

InterfaceTexts englishTexts()
{
    InterfaceTexts texts;
    // The language file comes from TEGULOR_DATA_DIR; with the variable unset the path starts at
    // /languages.
    LoadLanguage(texts, QString::fromUtf8(qgetenv("TEGULOR_DATA_DIR")) + QStringLiteral("/languages/English.lan"));
    return texts;
}

} // namespace

TEST(PegboardBlueprint, FiguresOfASquareA4Board)
{
    const std::optional<PegboardBlueprintLayout> l = PegboardLayoutFor(PdfPaper::a4(), 400, 400, QStringLiteral("1"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->R, 300);
    EXPECT_NEAR(l->PWu, 2479.17, 0.01);
    EXPECT_NEAR(l->Q, 5.948, 0.001);
    EXPECT_EQ(l->P, 63);
    EXPECT_EQ(l->NumberFont, 42);
    EXPECT_EQ(l->Fb, 38);
    EXPECT_EQ(l->MT, 250);
    EXPECT_EQ(l->K, 70);
    EXPECT_EQ(l->Y0, 350);
    EXPECT_EQ(l->C, 1300);

    // A tall board: R grows so the beads at scale keep within the page, and
    // page 1 is fitted to the height.
    const std::optional<PegboardBlueprintLayout> tall = PegboardLayoutFor(PdfPaper::a4(), 200, 1000, QStringLiteral("5"));
    ASSERT_TRUE(tall);
    EXPECT_GT(tall->R, 300);
    // The tall board must end three Fb above the page bottom, and beads drawn at 300 per 72 units
    // must fit the page height.
    EXPECT_LE(tall->MT + 1000 * tall->Q, tall->PHu - 3 * tall->Fb);
    EXPECT_LE(tall->MT + 1000 * 300.0 / 72, tall->PHu);
    // A wide board: page 2 keeps its width.
    const std::optional<PegboardBlueprintLayout> wide = PegboardLayoutFor(PdfPaper::letter(), 1000, 200, QStringLiteral("2"));
    ASSERT_TRUE(wide);
    EXPECT_LE(1000 * 300.0 / 72, wide->PWu);

    // A code with no known bead size gives no layout at all.
    EXPECT_FALSE(PegboardLayoutFor(PdfPaper::a4(), 400, 400, QStringLiteral("7")));
}

TEST(PegboardBlueprint, LegendTotalStandsInRowThreeForFourAndFiveColours)
{
    ScopedHome home;
    const InterfaceTexts texts = englishTexts();
    for (int colours : {4, 5}) {
        const QString path = home.file(QStringLiteral("legend%1.pdf").arg(colours));
        QString error;
        ASSERT_TRUE(WritePegboardBlueprint(pegboardMosaic(colours), path, texts, PdfPaper::a4(), &error))
            << qPrintable(error);
        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        // Three pages for a board and a short legend; the longer-legend test expects four.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << qPrintable(info);
        EXPECT_TRUE(info.contains(QStringLiteral("Tegulor, Beads Shaped Build Blueprint")));
        EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts")));

        // Word boxes of the legend page, in points (R = 300: a unit is 0.24 pt).
        const QString boxes = runTool(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-f"), QStringLiteral("3"), QStringLiteral("-l"), QStringLiteral("3"),
                                       QStringLiteral("-bbox"), path, QStringLiteral("-")});
        auto topOf = [&](const QString &word) {
            // Finds the yMin of the first word box whose text equals word, or -1 when there is
            // none, which the ASSERT_GT checks catch.
            const QRegularExpression re(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>%1<").arg(QRegularExpression::escape(word)));
            const QRegularExpressionMatch m = re.match(boxes);
            return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
        };
        const double unit = 72.0 / 300;
        // "1 =" stands in row 0, "3 =" in row 1, "5 =" (alone) in row 2.
        const double row0 = topOf(QStringLiteral("(4x)"));
        ASSERT_GT(row0, 0) << qPrintable(boxes);
        const double total = topOf(QStringLiteral("beads:"));
        ASSERT_GT(total, 0);
        // Rows are K = 70 units apart, so row 3 lies 3 * 70 * 0.24 = 50.4 pt below row 0; 4
        // colours fill rows 0 and 1, 5 colours rows 0 to 2, and the total stays in row 3 either
        // way.
        EXPECT_NEAR(total - row0, 3 * 70 * unit, 2.0) << colours; // row 3 whatever the count
        if (colours == 5) {
            // The fifth entry stands alone in row 2.
            const QRegularExpression fifth(
                QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>5</word>\\s*<word[^>]*>=</word>"));
            const QRegularExpressionMatch m = fifth.match(boxes);
            ASSERT_TRUE(m.hasMatch()) << qPrintable(boxes);
            EXPECT_NEAR(m.captured(2).toDouble() - row0, 2 * 70 * unit, 2.0);
        }
        const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Total beads: %1").arg(colours + 3))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Project \"Heart_5\"")));
        EXPECT_TRUE(text.contains(QStringLiteral("1 = Colour 0 (4x)")));
        // The legend numbers colours from 1 while the names count from 0, so the last entry pairs
        // number n with "Colour n-1".
        EXPECT_TRUE(text.contains(QStringLiteral("%1 = Colour %2 (1x)").arg(colours).arg(colours - 1)));
    }
}

TEST(PegboardBlueprint, OfferedOnlyForAPegboardMosaicWithABeadSize)
{
    ScopedHome home;
    const InterfaceTexts texts = englishTexts();
    const QString path = home.file(QStringLiteral("refused.pdf"));
    MosaicResult plain = pegboardMosaic(2);
    plain.PegboardPicture = QImage();
    QString error;
    // Without a pegboard picture the writer refuses and says so in the error text.
    EXPECT_FALSE(WritePegboardBlueprint(plain, path, texts, PdfPaper::a4(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("pegboard"))) << qPrintable(error);
    // A bead code with no layout is refused too, and the error pointer may be left out.
    EXPECT_FALSE(WritePegboardBlueprint(pegboardMosaic(2, 40, 40, QStringLiteral("9")), path, texts, PdfPaper::a4()));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PegboardBlueprint, LongLegendGoesOnToMorePages)
{
    ScopedHome home;
    const InterfaceTexts texts = englishTexts();
    const QString path = home.file(QStringLiteral("long.pdf"));
    MosaicResult r = pegboardMosaic(0, 400, 400);
    for (int c = 0; c < 120; ++c) {
        LibraryColour colour;
        colour.Name = QStringLiteral("Shade %1").arg(c);
        colour.setRgb(c * 2, 255 - c * 2, 128);
        r.Colours.push_back(colour);
        // The first 100 shades lie along row 3, the last 20 along row 6, all inside the 400-peg
        // board.
        r.Placement.at(3 + c % 100, 3 + 3 * (c / 100)) = {c, 1, 1};
    }
    ASSERT_TRUE(WritePegboardBlueprint(r, path, texts, PdfPaper::a4()));
    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("120 = Shade 119 (1x)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total beads: 123"))); // colour 0 also lies on three more pegs
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    // The 120-line legend overflows its first page, giving one page more than the short legend.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n")))) << qPrintable(info);
}
