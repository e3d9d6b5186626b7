// tegulor-cli pictures and mosaic --photo-mosaic --use-pictures: a picture
// table made from a folder the test paints, read back with xmllint, and a
// photo mosaic drawn with its pictures, judged with PIL and ImageMagick, and
// the builder's layered picture of it read back with ImageMagick.
#include "support/clirun.h"
#include "support/testhome.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tegulor::test;

namespace {

// Runs a program and waits up to 120 seconds; when code is given it receives the exit code, or -1
// if the process did not exit normally. The returned text is standard output followed by standard
// error, trimmed, so results like "4" compare without a trailing newline.
QString run(const QString &program, const QStringList &arguments, int *code = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    if (code)
        *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

void paint(const QString &path, int w, int h, QColor colour, QColor right = QColor())
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    if (right.isValid())
        QPainter(&image).fillRect(w / 2, 0, w - w / 2, h, right);
    // A failed ASSERT here ends only this helper, not the test that called it.
    ASSERT_TRUE(image.save(path, path.endsWith(QLatin1String(".png")) ? "PNG" : path.endsWith(QLatin1String(".jpg")) ? "JPG" : "BMP"));
}

// Four groups of 64-pixel BMPs in colours of the sample cat, a 130 x 70 Sky
// picture whose halves differ (so a turn shows), and three files that are
// not part of the table: sky.jpg (no "_"), Sky_9.png (not .bmp or .jpg) and
// a picture of 50 pixels.
QString makeFolder(const ScopedHome &home)
{
    const QString dir = home.file(QStringLiteral("pics"));
    QDir().mkpath(dir);
    const struct {
        const char *group;
        QColor colour;
    } groups[] = {{"Sky", QColor(140, 100, 60)}, {"Fur", QColor(180, 140, 100)},
                  {"Dark", QColor(90, 60, 50)},  {"Pale", QColor(185, 180, 175)}};
    // Three pictures per group, lightened by factors 100, 106 and 112, so each group has slightly
    // different shades; 100 leaves the colour unchanged.
    for (const auto &g : groups)
        for (int i = 0; i < 3; ++i)
            paint(dir + QStringLiteral("/%1_%2.bmp").arg(QLatin1String(g.group)).arg(i),
                  64, 64, g.colour.lighter(100 + 6 * i));
    // The wide Sky picture has a blue right half, so a turned or misread picture shows in its
    // analysis.
    paint(dir + QStringLiteral("/Sky_wide.bmp"), 130, 70, QColor(140, 100, 60), QColor(40, 160, 220));
    paint(dir + QStringLiteral("/sky.jpg"), 64, 64, Qt::blue);
    paint(dir + QStringLiteral("/Sky_9.png"), 64, 64, Qt::blue);
    paint(dir + QStringLiteral("/Fur_small.bmp"), 50, 50, Qt::blue);
    return dir;
}

} // namespace

TEST(CliPhotoMosaic, TableFromAFolderAndAMosaicDrawnWithItsPictures)
{
    ScopedHome home;
    const QString pics = makeFolder(home);
    // Builds the table "Tiles" from the folder into the home; the same command is run again below
    // to test refusals.
    const CliRun table = RunCli({QStringLiteral("pictures"), QStringLiteral("table"), pics, QStringLiteral("--name"),
                                 QStringLiteral("Tiles"), QStringLiteral("--out"), home.path()},
                                home.path());
    ASSERT_EQ(table.code, 0) << table.err.toStdString();
    // The 50-pixel picture must be reported as skipped.
    EXPECT_TRUE(table.out.contains(QStringLiteral("Skipped Fur_small.bmp"))) << table.out.toStdString();
    const QString xml = home.file(QStringLiteral("Tiles.xml"));
    int code = 0;
    // xmllint --noout prints nothing and exits with 0 only if the table is well-formed XML.
    const QString lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), xml}, &code);
    ASSERT_EQ(code, 0) << lint.toStdString();
    auto xpath = [&](const char *expression) {
        return run(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), QString::fromLatin1(expression), xml});
    };
    // Four colours, one for each picture group, and two stones.
    EXPECT_EQ(xpath("count(/dataset/set/color)"), QStringLiteral("4"));
    EXPECT_EQ(xpath("count(/dataset/bricks/stone)"), QStringLiteral("2"));
    EXPECT_EQ(xpath("string(/dataset/folder)"), pics);
    // None of the three excluded files may appear in any file element.
    EXPECT_EQ(xpath("count(//file[contains(., 'sky.jpg') or contains(., '.png') or contains(., 'small')])"),
              QStringLiteral("0"));
    // Every stone colour must carry a cost of 10.
    EXPECT_EQ(xpath("count(/dataset/bricks/stone/color[cost != '10'])"), QStringLiteral("0"));

    // A second table of that name is refused unless --force; a bad name always.
    const CliRun again = RunCli({QStringLiteral("pictures"), QStringLiteral("table"), pics, QStringLiteral("--name"),
                                 QStringLiteral("Tiles"), QStringLiteral("--out"), home.path()},
                                home.path());
    // Re-running with the same name exits with 1 and points to --force.
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("--force"))) << again.err.toStdString();
    const CliRun bad = RunCli({QStringLiteral("pictures"), QStringLiteral("table"), pics, QStringLiteral("--name"),
                               QStringLiteral("../Up"), QStringLiteral("--out"), home.path()},
                              home.path());
    EXPECT_EQ(bad.code, 1);
    // A name containing "../" is refused, and no table may appear outside the output folder.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("../Up.xml"))));

    const QString cat = TestData(QStringLiteral("pictures/chelsea.png"));
    const CliRun mosaic = RunCli({QStringLiteral("mosaic"), cat, QStringLiteral("--table"), xml, QStringLiteral("--studs"),
                                  QStringLiteral("32"), QStringLiteral("--photo-mosaic"), QStringLiteral("--use-pictures"),
                                  QStringLiteral("--multiplier"), QStringLiteral("20"), QStringLiteral("--out"),
                                  home.file(QStringLiteral("o")), QStringLiteral("--json"), home.file(QStringLiteral("r.json"))},
                                 home.path());
    ASSERT_EQ(mosaic.code, 0) << mosaic.err.toStdString();
    const QString result = home.file(QStringLiteral("o/chelsea_Result.png"));
    const QString size = run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), result});
    const QJsonObject report = QJsonDocument::fromJson(ReadAll(home.file(QStringLiteral("r.json")))).object();
    const QJsonObject grid = report.value(QStringLiteral("grid")).toObject();
    // The result picture must be the grid size times the multiplier of 20 in each direction.
    EXPECT_EQ(size, QStringLiteral("%1 %2").arg(grid.value(QStringLiteral("width")).toInt() * 20)
                        .arg(grid.value(QStringLiteral("height")).toInt() * 20));
    // The Python checker is given the result, the report, the table and the multiplier; exit code
    // 0 means it accepted the mosaic.
    const QString judged = run(QStringLiteral("/usr/bin/python3"),
                               {QStringLiteral(TEGULOR_PHOTO_CHECKER), result, home.file(QStringLiteral("r.json")), xml,
                                QStringLiteral("20")},
                               &code);
    EXPECT_EQ(code, 0) << judged.toStdString();

    // The builder's layers of that mosaic are its pictures, one layer per
    // used colour; a replaced brick shows a picture of its new colour.
    const CliRun builder = RunCli({QStringLiteral("builder"), cat, QStringLiteral("--table"), xml, QStringLiteral("--studs"),
                                   QStringLiteral("32"), QStringLiteral("--photo-mosaic"), QStringLiteral("--use-pictures"),
                                   QStringLiteral("--multiplier"), QStringLiteral("20"), QStringLiteral("--replace"),
                                   QStringLiteral("1,1=Dark"), QStringLiteral("--out"), home.file(QStringLiteral("l")),
                                   QStringLiteral("--json"), home.file(QStringLiteral("l.json"))},
                                  home.path());
    ASSERT_EQ(builder.code, 0) << builder.err.toStdString();
    const QString psd = home.file(QStringLiteral("l/BuilderLayers.psd"));
    // One "label|width height" line per frame of the PSD; keeping only lines with "|" drops
    // identify's other output.
    const QStringList frames =
        run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[label]|%w %h\n"), psd})
            .split(QLatin1Char('\n'))
            .filter(QStringLiteral("|")); // identify warns that the merged frame has no label
    const int used = QJsonDocument::fromJson(ReadAll(home.file(QStringLiteral("l.json")))).object()
                         .value(QStringLiteral("usedColourCount")).toInt();
    // Expected frames: the merged picture, the background, and one per used colour.
    ASSERT_EQ(frames.size(), used + 2) << frames.join(QLatin1Char(',')).toStdString();
    const int width = grid.value(QStringLiteral("width")).toInt() * 12; // 12 pixels a stud in the builder
    const int height = grid.value(QStringLiteral("height")).toInt() * 12;
    // The first frame has no label and is the merged picture at the builder's full size.
    EXPECT_EQ(frames[0], QStringLiteral("|%1 %2").arg(width).arg(height));
    EXPECT_EQ(frames[1], QStringLiteral("Background|%1 %2").arg(width).arg(height));
    // Exactly one frame per used colour, each labelled with its group name.
    EXPECT_EQ(frames.filter(QRegularExpression(QStringLiteral("^(Sky|Fur|Dark|Pale)\\|"))).size(), used);
    // The merged picture is the drawing with the pictures at the builder's
    // size (drawn bricks with studs would be about 0.24 away).
    run(QStringLiteral("convert"), {psd + QStringLiteral("[0]"), home.file(QStringLiteral("merged.png"))});
    // A box filter scales the result to the builder's size; "!" forces that exact size regardless
    // of aspect ratio.
    run(QStringLiteral("convert"), {result, QStringLiteral("-filter"), QStringLiteral("box"), QStringLiteral("-resize"),
                                    QStringLiteral("%1x%2!").arg(width).arg(height), home.file(QStringLiteral("ref.png"))});
    const QString rmse = run(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("RMSE"),
                                                         home.file(QStringLiteral("merged.png")),
                                                         home.file(QStringLiteral("ref.png")), QStringLiteral("null:")});
    // compare prints the absolute error followed by the normalised error in parentheses; the text
    // between the first "(" and ")" is read as the distance.
    const double distance = rmse.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).toDouble();
    EXPECT_GT(distance, 0.0) << rmse.toStdString(); // the replaced brick differs
    // Above zero because the replaced brick differs, but under 0.05 because the rest must match
    // the pictures.
    EXPECT_LT(distance, 0.05) << rmse.toStdString();
    QString firstPicture;
    const QJsonArray bricks = QJsonDocument::fromJson(ReadAll(home.file(QStringLiteral("l.json")))).object()
                                  .value(QStringLiteral("photoMosaic")).toObject().value(QStringLiteral("pictures")).toArray();
    // The picture of the brick whose first two entries are 0, 0 is kept; after the replacement it
    // must be a Dark picture.
    for (const QJsonValue &brick : bricks)
        if (brick.toArray().at(0).toInt() == 0 && brick.toArray().at(1).toInt() == 0)
            firstPicture = brick.toArray().at(2).toString();
    ASSERT_TRUE(firstPicture.startsWith(QStringLiteral("Dark_"))) << firstPicture.toStdString();
    const QImage merged(home.file(QStringLiteral("merged.png")));
    // The merged pixel at 6, 6 must match the replacement picture's pixel at 30, 30.
    EXPECT_EQ(merged.pixel(6, 6), QImage(pics + QLatin1Char('/') + firstPicture).pixel(30, 30));

    // --use-pictures alone, and a photo mosaic of a table without pictures, are refused.
    const CliRun alone = RunCli({QStringLiteral("mosaic"), cat, QStringLiteral("--table"), xml, QStringLiteral("--use-pictures"),
                                 QStringLiteral("--out"), home.file(QStringLiteral("p"))},
                                home.path());
    EXPECT_EQ(alone.code, 1);
    EXPECT_TRUE(alone.err.contains(QStringLiteral("--photo-mosaic"))) << alone.err.toStdString();
    const CliRun plain = RunCli({QStringLiteral("mosaic"), cat, QStringLiteral("--photo-mosaic"), QStringLiteral("--out"),
                                 home.file(QStringLiteral("q"))},
                                home.path());
    EXPECT_EQ(plain.code, 1);
    EXPECT_TRUE(plain.err.contains(QStringLiteral("picture table"))) << plain.err.toStdString();
}

TEST(CliPhotoMosaic, AnalyseReportsOrderCellsAndSkips)
{
    ScopedHome home;
    const QString pics = makeFolder(home);
    const CliRun analysed = RunCli({QStringLiteral("pictures"), QStringLiteral("analyse"), pics, QStringLiteral("--json"),
                                    QStringLiteral("-")},
                                   home.path());
    ASSERT_EQ(analysed.code, 0) << analysed.err.toStdString();
    const QJsonObject doc = QJsonDocument::fromJson(analysed.out.toUtf8()).object();
    const QJsonArray pictures = doc.value(QStringLiteral("pictures")).toArray();
    // Thirteen pictures, the twelve group BMPs plus Sky_wide. Only Fur_small is skipped; sky.jpg
    // and Sky_9.png are in neither list.
    ASSERT_EQ(pictures.size(), 13);
    EXPECT_EQ(doc.value(QStringLiteral("candidateOrder")).toArray().size(), 13);
    ASSERT_EQ(doc.value(QStringLiteral("skipped")).toArray().size(), 1);
    for (const QJsonValue &v : pictures) {
        const QJsonObject p = v.toObject();
        if (p.value(QStringLiteral("file")).toString() == QLatin1String("Sky_wide.bmp")) {
            // The wide picture must be reported with a width of 1 and a height of 2.
            EXPECT_EQ(p.value(QStringLiteral("width")).toInt(), 1);
            EXPECT_EQ(p.value(QStringLiteral("height")).toInt(), 2);
            // Analysed on its top-left corner only: the right half's blue is not seen.
            EXPECT_EQ(p.value(QStringLiteral("average")).toArray(), (QJsonArray{140, 100, 60}));
        }
        // Every analysed picture must report nine cells.
        EXPECT_EQ(p.value(QStringLiteral("cells")).toArray().size(), 9);
    }
    // Candidates by ascending key: the dark group leads.
    const int first = doc.value(QStringLiteral("candidateOrder")).toArray().first().toInt();
    EXPECT_TRUE(pictures.at(first - 1).toObject().value(QStringLiteral("group")).toString() == QLatin1String("Dark"));
}
