// tegulor-cli convert-colour and analyse as a user runs them: values, JSON
// reports, the pictures written, bad input refused with nothing written, and
// too many colours ending with the message.
#include "analysis/colourmatchers.h"
#include "support/clirun.h"
#include "support/realreaders.h"
#include "support/testhome.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// If the bytes don't parse as JSON, fromJson gives a null document and object() an empty one.
// Later value() lookups then return null, and the size assertions fail instead of crashing.
QJsonObject readJson(const QString &path)
{
    return QJsonDocument::fromJson(ReadAll(path)).object();
}

// Only plain files are listed, not subfolders. A folder that was never created lists nothing,
// which the refusal tests count as nothing written.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files);
}

// The exit code and stderr are ignored. A tool that is missing or exceeds the 60-second wait shows
// up as empty or partial output, and the callers' count and size assertions then fail.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(ConvertColourCli, WhiteInLabAndJson)
{
    ScopedHome home;
    // No --working-space is given here, and the report is printed rather than written to a file.
    CliRun run = RunCli({QStringLiteral("convert-colour"), QStringLiteral("--from"), QStringLiteral("rgb"),
                         QStringLiteral("--to"), QStringLiteral("lab"), QStringLiteral("255,255,255")}, home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Output is the echoed input followed by L, a and b, separated by single spaces, so four words
    // are expected.
    const QStringList words = run.out.trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 4) << run.out.toStdString();
    EXPECT_EQ(words[0], QStringLiteral("255,255,255"));
    // In this run white is expected to have a and b away from zero. The adobe run below expects
    // them to be exactly zero.
    EXPECT_NEAR(words[1].toDouble(), 100.0, 0.01);
    EXPECT_NEAR(words[2].toDouble(), -2.39, 0.01);
    EXPECT_NEAR(words[3].toDouble(), -19.36, 0.01);

    const QString json = home.file(QStringLiteral("adobe.json"));
    // This run omits --from and passes one hex colour and one comma list with spaces. Both forms
    // must parse, and the report goes to the JSON file.
    run = RunCli({QStringLiteral("convert-colour"), QStringLiteral("--to"), QStringLiteral("lab"),
                  QStringLiteral("--working-space"), QStringLiteral("adobe"), QStringLiteral("--json"), json,
                  QStringLiteral("#FFFFFF"), QStringLiteral("0, 0, 0")}, home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject report = readJson(json);
    // The report spells the working space "AdobeRGB", although the option value was "adobe".
    EXPECT_EQ(report.value(QStringLiteral("workingSpace")).toString(), QStringLiteral("AdobeRGB"));
    const QJsonArray colours = report.value(QStringLiteral("colours")).toArray();
    ASSERT_EQ(colours.size(), 2);
    const QJsonArray white = colours[0].toObject().value(QStringLiteral("values")).toArray();
    EXPECT_NEAR(white[0].toDouble(), 100.0, 1e-3);
    EXPECT_NEAR(white[1].toDouble(), 0.0, 1e-3);
    EXPECT_NEAR(white[2].toDouble(), 0.0, 1e-3);
    // The input colour is echoed back as integers, and black converts to zero in every value.
    EXPECT_EQ(colours[1].toObject().value(QStringLiteral("rgb")).toArray(), (QJsonArray{0, 0, 0}));
    EXPECT_EQ(colours[1].toObject().value(QStringLiteral("values")).toArray(), (QJsonArray{0.0, 0.0, 0.0}));
}

// Each bad input is named on one line, exits 2 and writes nothing.
TEST(ConvertColourCli, BadInputWritesNothing)
{
    ScopedHome home;
    const QString json = home.file(QStringLiteral("bad.json"));
    // Each case carries exactly one fault: a component above 255, two components, a negative
    // component, five hex digits, a non-hex digit, a valid colour followed by a word, an unknown
    // target space, an unknown working space, or an unsupported source space.
    const QList<QStringList> cases = {
        {QStringLiteral("--to"), QStringLiteral("lab"), QStringLiteral("256,0,0")},
        {QStringLiteral("--to"), QStringLiteral("lab"), QStringLiteral("1,2")},
        {QStringLiteral("--to"), QStringLiteral("lab"), QStringLiteral("-1,2,3")},
        {QStringLiteral("--to"), QStringLiteral("lab"), QStringLiteral("#12345")},
        {QStringLiteral("--to"), QStringLiteral("lab"), QStringLiteral("#12345G")},
        {QStringLiteral("--to"), QStringLiteral("lab"), QStringLiteral("10,20,30"), QStringLiteral("red")},
        {QStringLiteral("--to"), QStringLiteral("cmyk"), QStringLiteral("1,2,3")},
        {QStringLiteral("--to"), QStringLiteral("lab"), QStringLiteral("--working-space"), QStringLiteral("prophoto"),
         QStringLiteral("1,2,3")},
        {QStringLiteral("--from"), QStringLiteral("hsl"), QStringLiteral("--to"), QStringLiteral("lab"),
         QStringLiteral("1,2,3")},
    };
    for (const QStringList &arguments : cases) {
        // --json comes first in every case. A run that got far enough would therefore write the
        // report, and the exists check shows that none did.
        const CliRun run = RunCli(QStringList{QStringLiteral("convert-colour"), QStringLiteral("--json"), json} + arguments,
                                  home.path());
        EXPECT_EQ(run.code, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        // After trimming, stderr must contain no newline, so the whole complaint is a single line.
        EXPECT_EQ(run.err.trimmed().count(QLatin1Char('\n')), 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(json)) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

// The astronaut in Lab: at most 24 unique colours, each matched to the table
// colour nearest to it in Lab (checked here by brute force over the report's
// own table colours), and both pictures written.
TEST(AnalyseCli, LabAnalysisMatchesTheNearest)
{
    ScopedHome home;
    const QString out = home.file(QStringLiteral("out"));
    const QString json = home.file(QStringLiteral("a.json"));
    // --studs 40 sets the grid width, which is checked at the end.
    const CliRun run = RunCli({QStringLiteral("analyse"), TestData(QStringLiteral("pictures/astronaut.png")),
                               QStringLiteral("--studs"), QStringLiteral("40"), QStringLiteral("--space"),
                               QStringLiteral("lab"), QStringLiteral("--json"), json, QStringLiteral("--out"), out},
                              home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject report = readJson(json);
    const QJsonArray table = report.value(QStringLiteral("tableColours")).toArray();
    const QJsonArray unique = report.value(QStringLiteral("uniqueColours")).toArray();
    ASSERT_GT(table.size(), 2);
    ASSERT_GE(unique.size(), 2);
    EXPECT_LE(unique.size(), 24);
    const QJsonArray analyses = report.value(QStringLiteral("analyses")).toArray();
    ASSERT_EQ(analyses.size(), 1);
    EXPECT_EQ(analyses[0].toObject().value(QStringLiteral("space")).toString(), QStringLiteral("lab"));
    const QJsonArray matches = analyses[0].toObject().value(QStringLiteral("matches")).toArray();
    // The matches hold one ranked triple per unique colour, in the same order as uniqueColours.
    ASSERT_EQ(matches.size(), unique.size());

    // The conversion uses the sRGB working space, because this run passed no --working-space.
    auto lab = [](const QJsonArray &rgb) {
        return ConvertRgb(qRgb(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt()), ColourSpace::Lab, WorkingSpace::SRgb);
    };
    long long pixels = 0;
    for (int j = 0; j < unique.size(); ++j) {
        const QJsonObject colour = unique[j].toObject();
        pixels += colour.value(QStringLiteral("pixels")).toInteger();
        const auto want = lab(colour.value(QStringLiteral("rgb")).toArray());
        // This is a brute-force search over the report's own table by squared Lab distance.
        int best = -1;
        float bestDistance = 0;
        for (int c = 0; c < table.size(); ++c) {
            const auto have = lab(table[c].toObject().value(QStringLiteral("rgb")).toArray());
            const float d = (want[0] - have[0]) * (want[0] - have[0]) + (want[1] - have[1]) * (want[1] - have[1])
                            + (want[2] - have[2]) * (want[2] - have[2]);
            // The strict comparison keeps the first of equally distant table colours, matching the
            // engine's rule that the first of equals wins.
            if (best < 0 || d < bestDistance) {
                best = c;
                bestDistance = d;
            }
        }
        const QJsonArray three = matches[j].toArray();
        ASSERT_EQ(three.size(), 3);
        // Only the best slot is recomputed. The second slot just has to name a different table
        // colour.
        EXPECT_EQ(three[0].toInt(), best) << "unique colour " << j;
        EXPECT_NE(three[1].toInt(), best);
    }
    const QJsonObject grid = report.value(QStringLiteral("grid")).toObject();
    EXPECT_EQ(grid.value(QStringLiteral("width")).toInt(), 40);
    // The pixel counts must add up to width times height, so the unique colours account for every
    // stud of the analysed picture.
    EXPECT_EQ(pixels, 40LL * grid.value(QStringLiteral("height")).toInt());
    // Both pictures are written under fixed names in the --out folder.
    const QImage analysed(out + QStringLiteral("/Tegulor_Source_Analyzed.png"));
    const QImage result(out + QStringLiteral("/Tegulor_LegoMosaic_Analyzed.png"));
    EXPECT_EQ(analysed.width(), 40);
    EXPECT_EQ(result.size(), analysed.size());
}

// --space all: six analyses and a result picture for each; a unique colour
// overruled to White is White in every result.
TEST(AnalyseCli, AllSpacesWithOverride)
{
    ScopedHome home;
    const QString out = home.file(QStringLiteral("out"));
    const QString json = home.file(QStringLiteral("all.json"));
    const CliRun run = RunCli({QStringLiteral("analyse"), TestData(QStringLiteral("pictures/coffee.png")),
                               QStringLiteral("--studs"), QStringLiteral("30"), QStringLiteral("--space"),
                               QStringLiteral("all"), QStringLiteral("--working-space"), QStringLiteral("adobe"),
                               QStringLiteral("--max-colours"), QStringLiteral("8"), QStringLiteral("--override"),
                               QStringLiteral("1=White"), QStringLiteral("--json"), json, QStringLiteral("--out"), out},
                              home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject report = readJson(json);
    const QJsonArray analyses = report.value(QStringLiteral("analyses")).toArray();
    // --space all yields one analysis per match engine.
    ASSERT_EQ(analyses.size(), MatchEngineCount);
    EXPECT_LE(report.value(QStringLiteral("uniqueColours")).toArray().size(), 8);
    // The loop keeps the last table colour named White if the name repeats.
    int white = -1;
    const QJsonArray table = report.value(QStringLiteral("tableColours")).toArray();
    for (int c = 0; c < table.size(); ++c)
        if (table[c].toObject().value(QStringLiteral("name")).toString() == QLatin1String("White"))
            white = c;
    ASSERT_GE(white, 0);
    // Override numbers count unique colours from 1, so "1=White" targets uniqueColours[0]. The
    // refusal test rejects "0=White".
    const QJsonArray firstRgb = report.value(QStringLiteral("uniqueColours")).toArray()[0].toObject().value(QStringLiteral("rgb")).toArray();
    const QRgb first = qRgb(firstRgb[0].toInt(), firstRgb[1].toInt(), firstRgb[2].toInt());
    const QImage analysed(out + QStringLiteral("/Tegulor_Source_Analyzed.png"));
    for (const QJsonValue &a : analyses) {
        const QString space = a.toObject().value(QStringLiteral("space")).toString();
        EXPECT_EQ(a.toObject().value(QStringLiteral("workingSpace")).toString(), QStringLiteral("AdobeRGB"));
        // In every engine the best match of the overruled colour must be White's table index.
        EXPECT_EQ(a.toObject().value(QStringLiteral("matches")).toArray()[0].toArray()[0].toInt(), white) << space.toStdString();
        // Each engine's result picture carries the space name as a suffix.
        const QImage result(out + QStringLiteral("/Tegulor_LegoMosaic_Analyzed_%1.png").arg(space));
        ASSERT_EQ(result.size(), analysed.size()) << space.toStdString();
        // Pixels are compared without alpha. Every analysed pixel of the first unique colour must
        // come out white in each result.
        for (int y = 0; y < analysed.height(); ++y)
            for (int x = 0; x < analysed.width(); ++x)
                if ((analysed.pixel(x, y) & 0xFFFFFF) == (first & 0xFFFFFF)) {
                    ASSERT_EQ(result.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << space.toStdString();
                }
    }
}

// A mosaic from the analysis: the overruled colour is built in White.
TEST(AnalyseCli, MosaicFromTheAnalysis)
{
    ScopedHome home;
    const QString out = home.file(QStringLiteral("out"));
    const QString json = home.file(QStringLiteral("m.json"));
    const CliRun run = RunCli({QStringLiteral("analyse"), TestData(QStringLiteral("pictures/rocket.jpg")),
                               QStringLiteral("--studs"), QStringLiteral("24"), QStringLiteral("--override"),
                               QStringLiteral("1=White"), QStringLiteral("--mosaic"), QStringLiteral("--json"), json,
                               QStringLiteral("--out"), out},
                              home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList files = filesIn(out);
    // The mosaic file is named after the input picture's base name plus "_Result.png". The listing
    // is printed on failure.
    EXPECT_TRUE(files.contains(QStringLiteral("rocket_Result.png"))) << files.join(QLatin1Char(' ')).toStdString();
    const QImage mosaic(out + QStringLiteral("/rocket_Result.png"));
    EXPECT_FALSE(mosaic.isNull());
    // The test asks only that the mosaic be wider than the 24-stud count.
    EXPECT_GT(mosaic.width(), 24);
}

// Too many colours: the message, exit 3, nothing written. Bad options: one
// line, exit 2, nothing written.
TEST(AnalyseCli, RefusalsWriteNothing)
{
    ScopedHome home;
    const QString out = home.file(QStringLiteral("out"));
    const QString picture = TestData(QStringLiteral("pictures/chelsea.png"));
    // With the colour limit switched off this picture is refused with exit code 3. The test looks
    // only for "54" in the message.
    CliRun run = RunCli({QStringLiteral("analyse"), picture, QStringLiteral("--studs"), QStringLiteral("40"),
                         QStringLiteral("--max-colours"), QStringLiteral("off"), QStringLiteral("--out"), out},
                        home.path());
    EXPECT_EQ(run.code, 3) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("54"))) << run.err.toStdString();
    // Nothing may appear in the out folder, not even partial pictures.
    EXPECT_TRUE(filesIn(out).isEmpty());

    // Each entry is one bad option: an unknown name, an out-of-range number, a malformed override,
    // an unknown colour name, a colour number past the unique count, or --space all combined with
    // --mosaic.
    const QList<QStringList> bad = {
        {QStringLiteral("--space"), QStringLiteral("cmyk")},
        {QStringLiteral("--working-space"), QStringLiteral("wide")},
        {QStringLiteral("--max-colours"), QStringLiteral("55")},
        {QStringLiteral("--max-colours"), QStringLiteral("1")},
        {QStringLiteral("--contrast"), QStringLiteral("21")},
        {QStringLiteral("--saturation"), QStringLiteral("-41")},
        {QStringLiteral("--dither"), QStringLiteral("fancy")},
        {QStringLiteral("--palette"), QStringLiteral("web")},
        {QStringLiteral("--pattern"), QStringLiteral("spiral")},
        {QStringLiteral("--override"), QStringLiteral("0=White")},
        {QStringLiteral("--override"), QStringLiteral("White")},
        {QStringLiteral("--override"), QStringLiteral("1=NoSuchColour")},
        {QStringLiteral("--override"), QStringLiteral("99=White")},
        {QStringLiteral("--space"), QStringLiteral("all"), QStringLiteral("--mosaic")},
    };
    for (const QStringList &arguments : bad) {
        // --studs and --out are valid, so the listed option is the only fault in each run.
        run = RunCli(QStringList{QStringLiteral("analyse"), picture, QStringLiteral("--studs"), QStringLiteral("20"),
                                 QStringLiteral("--out"), out} + arguments, home.path());
        EXPECT_EQ(run.code, 2) << arguments.join(QLatin1Char(' ')).toStdString() << run.err.toStdString();
        EXPECT_EQ(run.err.trimmed().count(QLatin1Char('\n')), 0) << run.err.toStdString();
        EXPECT_TRUE(filesIn(out).isEmpty()) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

// The spreadsheets and layered pictures of an analysis, read back by the
// Python readers and ImageMagick. Spreadsheets: the parts
// sheet lists every unique colour with its pixels and its three matches (the
// source) or every used table colour (the result) and their total; the grid
// numbers each stud by its row of the parts sheet.
TEST(AnalyseCli, ExportsReadBack)
{
    ScopedHome home;
    const QString out = home.file(QStringLiteral("out"));
    const QString json = home.file(QStringLiteral("a.json"));
    const CliRun run = RunCli({QStringLiteral("analyse"), TestData(QStringLiteral("pictures/coffee.png")),
                               QStringLiteral("--studs"), QStringLiteral("30"), QStringLiteral("--space"),
                               QStringLiteral("lab"), QStringLiteral("--source-xls"), QStringLiteral("--result-xls"),
                               QStringLiteral("--source-psd"), QStringLiteral("--result-psd"), QStringLiteral("--json"), json, QStringLiteral("--out"), out},
                              home.path());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject report = readJson(json);
    const QJsonArray unique = report.value(QStringLiteral("uniqueColours")).toArray();
    const QJsonArray table = report.value(QStringLiteral("tableColours")).toArray();
    const QJsonArray matches =
        report.value(QStringLiteral("analyses")).toArray()[0].toObject().value(QStringLiteral("matches")).toArray();
    // The width equals the 30 studs asked for, and the height comes from the report.
    const int width = 30, height = report.value(QStringLiteral("grid")).toObject().value(QStringLiteral("height")).toInt();
    const int k = static_cast<int>(unique.size());
    ASSERT_GE(k, 2);

    QString error;
    // ReadWorkbook reports a problem through error; an empty error means the workbook was read.
    const QJsonObject source = ReadWorkbook(out + QStringLiteral("/Tegulor_Source_Analyzed.xls"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QJsonArray sheets = source.value(QStringLiteral("sheets")).toArray();
    // The source workbook has the parts sheet first and the grid sheet second.
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject parts = sheets[0].toObject().value(QStringLiteral("cells")).toObject();
    // A cell is looked up by its A1 reference, and its "value" entry is returned.
    auto value = [](const QJsonObject &cells, const QString &ref) {
        return cells.value(ref).toObject().value(QStringLiteral("value"));
    };
    EXPECT_EQ(value(parts, QStringLiteral("D1")).toString(), QStringLiteral("1 x 1"));
    EXPECT_EQ(value(parts, QStringLiteral("E1")).toString(), QStringLiteral("Best match"));
    long long pixels = 0;
    for (int j = 0; j < k; ++j) {
        const QJsonObject colour = unique[j].toObject();
        const QJsonArray rgb = colour.value(QStringLiteral("rgb")).toArray();
        // Row 1 holds the headers, so unique colour j sits in row j + 2; colour 0 is in row 2.
        const QString row = QString::number(j + 2);
        EXPECT_EQ(value(parts, QStringLiteral("C") + row).toString(),
                  QStringLiteral("RGB %1 %2 %3").arg(rgb[0].toInt()).arg(rgb[1].toInt()).arg(rgb[2].toInt()));
        EXPECT_EQ(value(parts, QStringLiteral("D") + row).toDouble(), colour.value(QStringLiteral("pixels")).toDouble());
        const int best = matches[j].toArray()[0].toInt();
        // The best-match cell ends in " - " followed by the name of the table colour the engine
        // ranked first.
        EXPECT_TRUE(value(parts, QStringLiteral("E") + row).toString().endsWith(
            QStringLiteral(" - ") + table[best].toObject().value(QStringLiteral("name")).toString()))
            << row.toStdString();
        pixels += colour.value(QStringLiteral("pixels")).toInteger();
    }
    EXPECT_EQ(pixels, static_cast<long long>(width) * height);
    // The total's cached result (the formula itself is the encoder's, read back by LibreOffice in its tests).
    EXPECT_EQ(value(parts, QStringLiteral("D%1").arg(k + 3)).toDouble(), static_cast<double>(pixels));
    // One row below the total, column B holds the grid size as "width x height".
    EXPECT_EQ(value(parts, QStringLiteral("B%1").arg(k + 4)).toString(), QStringLiteral("%1 x %2").arg(width).arg(height));

    // Every stud of the grid (checked in columns B..Z) holds a number 1..k;
    // the rim numbers the columns.
    const QJsonObject grid = sheets[1].toObject().value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(value(grid, QStringLiteral("B1")).toDouble(), 1.0);
    int numbered = 0;
    // Columns run from B (x = 0) to Z (x = 24), 25 of the 30, because u'B' + x covers only single
    // letters. Rows run from 2 to height + 1.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 25; ++x) {
            const double n = value(grid, QStringLiteral("%1%2").arg(QChar(char16_t(u'B' + x))).arg(y + 2)).toDouble();
            numbered += n >= 1 && n <= k ? 1 : 0;
        }
    EXPECT_EQ(numbered, 25 * height);

    const QJsonObject result = ReadWorkbook(out + QStringLiteral("/Tegulor_LegoMosaic_Analyzed.xls"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QJsonObject resultParts =
        result.value(QStringLiteral("sheets")).toArray()[0].toObject().value(QStringLiteral("cells")).toObject();
    // Mode 1 names table colours and has no match columns.
    const QString firstName = value(resultParts, QStringLiteral("C2")).toString();
    bool known = false;
    for (const QJsonValue &c : table)
        known = known || c.toObject().value(QStringLiteral("name")).toString() == firstName;
    EXPECT_TRUE(known) << firstName.toStdString();
    EXPECT_TRUE(value(resultParts, QStringLiteral("E1")).toString().isEmpty());

    // The source PSD: the merged picture, then one layer per unique colour,
    // named "<pixels>x <r>-<g>-<b>"; the probed pixel lies in its colour's layer only.
    const QString psd = out + QStringLiteral("/Tegulor_Source_Analyzed.psd");
    // identify prints each frame's label followed by "|" and a newline. Dropping empty parts
    // leaves one entry per frame.
    const QStringList frames = runTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[label]|\n"), psd})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The frames are the merged picture plus one layer per unique colour.
    ASSERT_EQ(frames.size(), k + 1) << frames.join(QLatin1Char('|')).toStdString();
    const QImage analysed(out + QStringLiteral("/Tegulor_Source_Analyzed.png"));
    // The probe pixel (3, 2) of the PNG is compared with the merged picture and with the layers.
    const QRgb probe = analysed.pixel(3, 2);
    // The reader script takes the PSD and the probe position and prints JSON with the size, the
    // merged pixel and each layer's pixels.
    const QJsonObject layers = QJsonDocument::fromJson(runTool(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/output/read_psd.py"), psd, QStringLiteral("3,2")}).toUtf8()).object();
    EXPECT_EQ(layers.value(QStringLiteral("size")).toArray(), (QJsonArray{width, height}));
    EXPECT_EQ(layers.value(QStringLiteral("merged")).toArray()[0].toArray(),
              (QJsonArray{qRed(probe), qGreen(probe), qBlue(probe)}));
    const QJsonArray list = layers.value(QStringLiteral("layers")).toArray();
    ASSERT_EQ(list.size(), k);
    int holding = 0;
    for (int j = 0; j < k; ++j) {
        const QJsonObject layer = list[j].toObject();
        const QJsonObject colour = unique[j].toObject();
        const QJsonArray rgb = colour.value(QStringLiteral("rgb")).toArray();
        EXPECT_EQ(layer.value(QStringLiteral("name")).toString(), QStringLiteral("%1x %2-%3-%4")
                      .arg(colour.value(QStringLiteral("pixels")).toInteger()).arg(rgb[0].toInt()).arg(rgb[1].toInt()).arg(rgb[2].toInt()));
        const QJsonArray pixel = layer.value(QStringLiteral("pixels")).toArray()[0].toArray();
        // A layer counts as holding the probe only where its pixel there is fully opaque.
        if (!pixel.isEmpty() && pixel[3].toInt() == 255) {
            ++holding;
            EXPECT_EQ(pixel, (QJsonArray{qRed(probe), qGreen(probe), qBlue(probe), 255}));
        }
    }
    // Exactly one layer may hold the probed pixel, since each layer carries only its own colour's
    // pixels.
    EXPECT_EQ(holding, 1);
    // The result PSD is only checked for existence.
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/Tegulor_LegoMosaic_Analyzed.psd")));
}
