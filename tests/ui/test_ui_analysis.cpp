// The source analysis window on the real program: opened from the menu, its
// controls and defaults, an analysis, a match overruled in the grid, the
// count of different colours, too many colours, a mosaic built from the
// result, closing and the stress run's quiet mode.
#include "uitestsupport.h"
#include "support/realreaders.h"

#include "ui/analysisform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

// Draws a w by h picture and saves it under folder. Without manyColours it has three flat areas:
// red top left, near white bottom left and blue over the right half. With it nearly every pixel
// differs; for example w=120, h=90 at (60, 45) gives RGB 127-127-140. The save is checked with
// EXPECT, so a failure is reported but the path is still returned.
QString writePicture(const QString &folder, const QString &name, int w, int h, bool manyColours)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, manyColours ? qRgb(x * 255 / w, y * 255 / h, (x * y) % 256)
                                               : (x < w / 2 ? (y < h / 2 ? qRgb(200, 30, 30) : qRgb(250, 250, 250))
                                                            : qRgb(20, 40, 170)));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    EXPECT_TRUE(picture.save(path));
    return path;
}

// Starts the whole program for each test and keeps its analysis window, found by the name TForm6;
// a failed ASSERT in SetUp ends the test before its body runs.
struct AnalysisFixture : ::testing::Test {
    ProgramFixture f;
    AnalysisForm *form = nullptr;

    void SetUp() override
    {
        f.start();
        form = qobject_cast<AnalysisForm *>(f.window().secondaryWindow(QStringLiteral("TForm6")));
        ASSERT_NE(form, nullptr);
    }
    // Loads a 120 by 90 picture through the New picture command, with the file dialog's answer
    // queued beforehand, then opens the analysis window through the main analysis command, which
    // must be enabled once a source is loaded.
    void open(bool manyColours)
    {
        const QString path = writePicture(f.state().folders.PicturesFolder, QStringLiteral("Flag.png"), 120, 90,
                                          manyColours);
        f.dialogs().fileAnswers.push_back(path);
        f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
        ASSERT_EQ(f.state().SourceFile, path);
        QAction *command = f.find<QAction>(QStringLiteral("AnalysisBtn"));
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        ASSERT_TRUE(form->isVisible());
    }
    // Looks up a child widget of the analysis window by object name; a missing one is reported
    // with its name and null is returned.
    template <typename T>
    T *get(const char *name)
    {
        T *w = form->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTableWidget *grid() { return get<QTableWidget>("ColourGrid"); }
    // Clicks the window's own analysis button, not the main window's AnalysisBtn action that has
    // the same name.
    void analyse() { QTest::mouseClick(get<QPushButton>("AnalysisBtn"), Qt::LeftButton); }
};

} // namespace

TEST_F(AnalysisFixture, ControlsAndDefaults)
{
    open(false);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tegulor - Source Analysis"));
    // Counts of the engine, pixel format, palette and dither choices on first show.
    EXPECT_EQ(get<QComboBox>("ConversionBox")->count(), 6);
    EXPECT_EQ(get<QComboBox>("ConversionBox")->currentText(), QStringLiteral("Default (RGB)"));
    EXPECT_EQ(get<QComboBox>("PixelFormatBox")->count(), 5);
    EXPECT_EQ(get<QComboBox>("PaletteTypeBox")->count(), 8);
    EXPECT_EQ(get<QComboBox>("DitherTypeBox")->count(), 4);
    EXPECT_TRUE(get<QRadioButton>("RBsRGB")->isChecked());
    auto *colNums = get<QSpinBox>("ColNums");
    EXPECT_EQ(colNums->value(), 24);
    EXPECT_EQ(colNums->minimum(), 2);
    // The colour count goes up to 54; TooManyColoursLeaveTheGridEmpty goes past that to trip the
    // limit.
    EXPECT_EQ(colNums->maximum(), 54);
    EXPECT_EQ(get<QScrollBar>("ContrastBar")->minimum(), -20);
    EXPECT_EQ(get<QScrollBar>("SatBar")->maximum(), 40);
    for (const char *name : {"CBReset", "CBSetMaxCols", "CBLive", "CBShow"})
        EXPECT_TRUE(get<QCheckBox>(name)->isChecked()) << name;
    EXPECT_FALSE(get<QWidget>("SpacePanel")->isVisible());
    EXPECT_FALSE(get<QWidget>("DithPanel")->isVisible());
    EXPECT_FALSE(get<QPushButton>("MosaicBtn")->isEnabled());
    for (const char *name : {"CBSourcePSD", "CBSourceXLS", "CBMosaicPSD", "CBMosaicXLS"})
        EXPECT_TRUE(get<QCheckBox>(name)->isEnabled()) << name;
    // A 4 : 3 picture: the views keep the width and shrink the height.
    EXPECT_EQ(get<QLabel>("SrcImg")->size(), QSize(250, 188));
    EXPECT_EQ(grid()->horizontalHeaderItem(0)->text(), QStringLiteral("ID"));
    EXPECT_EQ(grid()->columnWidth(0), 36);

    // Closing only hides the window.
    form->close();
    EXPECT_FALSE(form->isVisible());
    // After closing, the same window object is still registered under TForm6.
    EXPECT_EQ(f.window().secondaryWindow(QStringLiteral("TForm6")), form);
}

TEST_F(AnalysisFixture, AnalyseOverruleAndBuild)
{
    open(false);
    // A copy of the main mosaic's placement, compared after the analysis to show that analysing
    // leaves it alone.
    const Grid<PlacementCell> placementBefore = f.state().mosaic.BrickPlacement;
    analyse();
    const int u = form->analysis().uniqueCount();
    ASSERT_GE(u, 2);
    // The three-area picture gives at least two colours, and the default limit of 24 caps the
    // count; the grid holds one row per unique colour.
    ASSERT_LE(u, 24);
    ASSERT_EQ(grid()->rowCount(), u);
    // Column 1 shows the first unique colour as " RGB r-g-b" with a leading space, and column 2
    // its matched table index.
    const QRgb first = RgbOfColourValue(form->analysis().Unique.colours()[0]);
    EXPECT_EQ(grid()->item(0, 1)->text(),
              QStringLiteral(" RGB %1-%2-%3").arg(qRed(first)).arg(qGreen(first)).arg(qBlue(first)));
    EXPECT_EQ(grid()->item(0, 2)->text().toInt(), form->analysis().MatchedColour[0][0]);
    EXPECT_TRUE(get<QLabel>("Label1")->text().contains(QString::number(u)));
    EXPECT_TRUE(get<QPushButton>("MosaicBtn")->isEnabled());
    EXPECT_EQ(f.state().mosaic.BrickPlacement, placementBefore); // the main mosaic is left alone

    // Another engine shows the working-space panel and analyses again.
    auto *engines = get<QComboBox>("ConversionBox");
    engines->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand, as a user's
    // choice would send it.
    Q_EMIT engines->activated(1);
    EXPECT_TRUE(get<QWidget>("SpacePanel")->isVisible());
    // Index 1 of the engine box selects the Lab engine.
    EXPECT_EQ(form->analysis().Engine, MatchEngine::Lab);

    // Overrule unique colour 1 with White: every pixel of it turns White.
    int white = -1;
    // With no break, the loop keeps the last colour named White in the table.
    for (int c = 0; c < f.state().library.ColourCount; ++c)
        if (f.state().library.colours[static_cast<size_t>(c)].Name == QLatin1String("White"))
            white = c;
    ASSERT_GE(white, 0);
    // Selecting column 3 of grid row 0 shows the colour box, and currentRow reports that row as 1,
    // counting from one.
    form->ColourGridSelectCell(0, 3);
    auto *box = get<QComboBox>("ColourBox");
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(form->currentRow(), 1);
    box->setCurrentIndex(white);
    Q_EMIT box->activated(white);
    // Choosing a colour hides the box again and writes its index and name into the row.
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid()->item(0, 2)->text(), QString::number(white));
    EXPECT_EQ(grid()->item(0, 3)->text(), QStringLiteral("White"));
    const SourceAnalysis &a = form->analysis();
    // The alpha byte is masked off on the analysed side, and each matching result pixel is
    // compared with the table colour made fully opaque.
    for (int y = 0; y < a.Analysed.height(); ++y)
        for (int x = 0; x < a.Analysed.width(); ++x)
            if ((a.Analysed.pixel(x, y) & 0xFFFFFF) == (first & 0xFFFFFF)) {
                ASSERT_EQ(a.Result.pixel(x, y), f.state().library.colours[static_cast<size_t>(white)].Colour32 | 0xFF000000u);
            }
    // Label5 shows the text it(455) followed by the count of different colour indexes in column 2.
    EXPECT_EQ(get<QLabel>("Label5")->text(),
              QStringLiteral("%1: %2").arg(f.state().texts.it(455)).arg(form->CalculateUniqueColours()));

    // The mosaic is built from the analysis, with the overruled colour.
    const Grid<int> expected = a.resultGrid();
    QTest::mouseClick(get<QPushButton>("MosaicBtn"), Qt::LeftButton);
    // The build runs until MosaicReady turns true, polled for up to 60 seconds; UseAnalysisResult
    // is cleared again afterwards.
    ASSERT_TRUE(WaitFor([&] { return f.state().MosaicReady; }, 60000));
    EXPECT_FALSE(f.state().UseAnalysisResult);
    const Grid<PlacementCell> &placement = f.state().mosaic.BrickPlacement;
    ASSERT_EQ(placement.width(), expected.width());
    // Only anchor cells carry a brick's colour index; the other cells of a larger brick are
    // skipped.
    for (int y = 0; y < placement.height(); ++y)
        for (int x = 0; x < placement.width(); ++x)
            if (placement.at(x, y).isAnchor()) {
                ASSERT_EQ(placement.at(x, y).ColourIndex, expected.at(x, y)) << x << "," << y;
            }
}

// Column 2 holding "3", "13" and "3" counts two colours.
TEST_F(AnalysisFixture, CountsDifferentColoursOfColumnTwo)
{
    open(false);
    QTableWidget *g = grid();
    // Three hand-made rows replace whatever the grid showed, and only column 2 is filled.
    g->setRowCount(3);
    const char *values[] = {"3", "13", "3"};
    for (int row = 0; row < 3; ++row)
        g->setItem(row, 2, new QTableWidgetItem(QString::fromLatin1(values[row])));
    EXPECT_EQ(form->CalculateUniqueColours(), 2);
}

TEST_F(AnalysisFixture, TooManyColoursLeaveTheGridEmpty)
{
    open(true);
    // Unticking the limit lets the gradient picture keep every distinct colour, far beyond the 54
    // the grid can show.
    get<QCheckBox>("CBSetMaxCols")->setChecked(false);
    f.dialogs().clear();
    analyse();
    EXPECT_GE(form->analysis().uniqueCount(), 55);
    EXPECT_EQ(grid()->rowCount(), 0);
    // Exactly one message appears, containing it(465), and no result image is made.
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_TRUE(f.dialogs().messages.front().text.contains(f.state().texts.it(465)));
    EXPECT_TRUE(form->analysis().Result.isNull());

    // While the stress run changes settings the analysis stays idle.
    f.state().UnattendedRun = true;
    // With UnattendedRun set, the click neither analyses again with the limit on nor shows a
    // message, so the old count of 55 or more stays.
    get<QCheckBox>("CBSetMaxCols")->setChecked(true);
    f.dialogs().clear();
    analyse();
    EXPECT_GE(form->analysis().uniqueCount(), 55);
    EXPECT_TRUE(f.dialogs().messages.empty());
    f.state().UnattendedRun = false;
    // Once the flag is cleared, the same click analyses with the limit of 24.
    analyse();
    EXPECT_LE(form->analysis().uniqueCount(), 24);
}

// The ticked exports land in the results folder after an analysis, and the
// readers open them: the spreadsheet by the Python reader, the PSD by identify.
TEST_F(AnalysisFixture, TickedExportsAreWritten)
{
    open(false);
    const QDir results(f.state().folders.ResultFolder);
    // Two of the four exports are ticked and two unticked, so both the files written and those
    // left out are checked.
    for (const char *name : {"CBSourceXLS", "CBMosaicPSD"})
        get<QCheckBox>(name)->setChecked(true);
    for (const char *name : {"CBSourcePSD", "CBMosaicXLS"})
        get<QCheckBox>(name)->setChecked(false);
    analyse();
    const int u = form->analysis().uniqueCount();
    ASSERT_GE(u, 2);
    QString error;
    // xlrd reads the .xls through the Python script; an error from the reader fails the test with
    // its text.
    const QJsonObject book = ReadWorkbook(results.filePath(QStringLiteral("Tegulor_Source_Analyzed.xls")), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(book.value(QStringLiteral("sheets")).toArray()[0].toObject().value(QStringLiteral("rows")).toInt(),
              2 * u + 10);
    QProcess identify;
    // identify prints one line per frame of the PSD.
    identify.start(QStringLiteral("identify"), {results.filePath(QStringLiteral("Tegulor_LegoMosaic_Analyzed.psd"))});
    ASSERT_TRUE(identify.waitForFinished(60000));
    EXPECT_EQ(identify.exitCode(), 0);
    // The merged picture and one frame per colour of the result.
    EXPECT_EQ(QString::fromUtf8(identify.readAllStandardOutput()).count(QLatin1Char('\n')),
              ResultColourCount(form->analysis()) + 1);
    EXPECT_FALSE(results.exists(QStringLiteral("Tegulor_Source_Analyzed.psd")));
    EXPECT_FALSE(results.exists(QStringLiteral("Tegulor_LegoMosaic_Analyzed.xls")));
}
