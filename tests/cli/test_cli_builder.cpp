// tegulor-cli builder: the layered picture of a real mosaic read back by
// ImageMagick (one frame per used colour plus the ground and the merged
// picture, named after the colours), a replacement that shows in the JSON
// report's placement, counts and cost, and bad replacements that write
// nothing.
#include "support/clirun.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>

using namespace tegulor::test;

namespace {

// Prints each frame's label on its own line. Frames without a label, and the final newline, give
// empty strings. The exit code is checked with EXPECT, so a failure is reported but the labels are
// still returned.
QStringList identifyLabels(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%[label]\n"), file});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
}

QJsonObject readJson(const QString &path)
{
    // A missing or invalid file gives an empty object, so later lookups find nothing.
    return QJsonDocument::fromJson(ReadAll(path)).object();
}

// (shape index, colour index) -> count of the report.
std::map<std::pair<int, int>, int> countsOf(const QJsonObject &report)
{
    // When a shape and colour pair appears twice in the counts, the later line overwrites the
    // earlier one.
    std::map<std::pair<int, int>, int> counts;
    for (const QJsonValue &v : report.value(QStringLiteral("counts")).toArray()) {
        const QJsonObject line = v.toObject();
        counts[{line.value(QStringLiteral("shapeIndex")).toInt(), line.value(QStringLiteral("colourIndex")).toInt()}] =
            line.value(QStringLiteral("count")).toInt();
    }
    return counts;
}

// Returns the anchor whose first two elements are x and y, or an empty array if there is none.
QJsonArray anchorAt(const QJsonObject &report, int x, int y)
{
    for (const QJsonValue &v : report.value(QStringLiteral("anchors")).toArray())
        if (v.toArray()[0].toInt() == x && v.toArray()[1].toInt() == y)
            return v.toArray();
    return {};
}

} // namespace

TEST(CliBuilder, LayersOfTheUsedColoursAndAReplacementInTheReport)
{
    ScopedHome home;
    const QString picture = TestData(QStringLiteral("pictures/astronaut.png"));
    const QString out = home.file(QStringLiteral("out"));
    const CliRun plain = RunCli({QStringLiteral("builder"), picture, QStringLiteral("--studs"), QStringLiteral("48"),
                                 QStringLiteral("--out"), out, QStringLiteral("--json"), home.file(QStringLiteral("plain.json"))},
                                home.path());
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    const QJsonObject before = readJson(home.file(QStringLiteral("plain.json")));
    // More than three colours are needed so the layer order shows something.
    const int used = before.value(QStringLiteral("usedColourCount")).toInt();
    ASSERT_GT(used, 3);

    // The merged frame (no label), the ground, then the used colours in
    // table order, named after them.
    std::map<int, QString> names;
    // The map is keyed by colour index, so iterating it gives table order, and several shapes in
    // one colour collapse to a single name.
    for (const QJsonValue &v : before.value(QStringLiteral("counts")).toArray())
        names[v.toObject().value(QStringLiteral("colourIndex")).toInt()] =
            v.toObject().value(QStringLiteral("colourName")).toString().simplified();
    QStringList expected{QString(), QStringLiteral("Background")};
    for (const auto &[index, name] : names)
        expected << name;
    QStringList labels = identifyLabels(QDir(out).filePath(QStringLiteral("BuilderLayers.psd")));
    labels.removeAll(QString()); // the merged frame and the trailing line
    // removeAll has already taken the merged frame's empty label out of labels, so the matching
    // empty entry is dropped from expected too.
    expected.removeFirst();
    EXPECT_EQ(labels, expected);
    // There is one layer per used colour plus the Background layer.
    EXPECT_EQ(labels.size(), used + 1);
    EXPECT_TRUE(plain.out.contains(QStringLiteral("Layers: %1 colours").arg(used))) << plain.out.toStdString();

    // Magenta on the brick at stud 1,1.
    const CliRun edited =
        RunCli({QStringLiteral("builder"), picture, QStringLiteral("--studs"), QStringLiteral("48"), QStringLiteral("--out"),
                home.file(QStringLiteral("edited")), QStringLiteral("--replace"), QStringLiteral("1,1=Magenta"),
                QStringLiteral("--json"), home.file(QStringLiteral("R.json"))},
               home.path());
    ASSERT_EQ(edited.code, 0) << edited.err.toStdString();
    // Group 5 captures the signed cost change that the program prints, for comparison with the
    // JSON totals below.
    const QRegularExpressionMatch printed = QRegularExpression(
        QStringLiteral("Replaced the brick at 1 x 1: (.+) -> Magenta, (\\d+) x (\\d+) \\((.+)\\), cost change (-?\\d+) units"))
                                                .match(edited.out);
    ASSERT_TRUE(printed.hasMatch()) << edited.out.toStdString();
    const QJsonObject after = readJson(home.file(QStringLiteral("R.json")));
    // The flag's 1,1 is one-based, while the report's anchors are zero-based, so the edited brick
    // is the one at 0,0.
    const QJsonArray oldAnchor = anchorAt(before, 0, 0);
    const QJsonArray newAnchor = anchorAt(after, 0, 0);
    ASSERT_FALSE(newAnchor.isEmpty());
    int magenta = -1;
    for (const QJsonValue &v : after.value(QStringLiteral("counts")).toArray())
        if (v.toObject().value(QStringLiteral("colourName")).toString() == QLatin1String("Magenta"))
            magenta = v.toObject().value(QStringLiteral("colourIndex")).toInt();
    ASSERT_GE(magenta, 0);
    // The brick's colour index must now be Magenta's, and elements 3 and 4 of its anchor must be
    // unchanged.
    EXPECT_EQ(newAnchor[2].toInt(), magenta);
    EXPECT_EQ(newAnchor[3], oldAnchor[3]);
    EXPECT_EQ(newAnchor[4], oldAnchor[4]);

    // The counts moved by one brick, and nothing else.
    std::map<std::pair<int, int>, int> moved = countsOf(after);
    const std::map<std::pair<int, int>, int> was = countsOf(before);
    // Adds up the absolute count differences, including keys that are new in the edited report.
    // Moving one brick gives one fewer in its old colour and one more in Magenta, 1 + 1 = 2.
    int changed = 0;
    for (const auto &[key, count] : was)
        changed += std::abs(moved[key] - count);
    for (const auto &[key, count] : moved)
        if (!was.count(key))
            changed += count;
    EXPECT_EQ(changed, 2);
    // The lambda is called at once on the edited report, and the old total is subtracted. The
    // difference must equal the cost change that was printed.
    const qint64 units = [](const QJsonObject &r) {
        return static_cast<qint64>(r.value(QStringLiteral("totalCost")).toObject().value(QStringLiteral("units")).toDouble());
    }(after) - static_cast<qint64>(before.value(QStringLiteral("totalCost")).toObject().value(QStringLiteral("units")).toDouble());
    EXPECT_EQ(units, printed.captured(5).toLongLong());
}

TEST(CliBuilder, BadReplacementsExitTwoAndWriteNothing)
{
    ScopedHome home;
    const QString picture = TestData(QStringLiteral("pictures/astronaut.png"));
    // The bad cases are column 49 in a grid 48 studs wide, an unknown colour name, a '-' in place
    // of the ',', and column 0, which lies outside because columns count from 1.
    const struct {
        const char *replace;
        const char *message;
    } cases[] = {
        {"49,1=Magenta", "outside the 48 x"},
        {"1,1=Mauve", "no colour 'Mauve'"},
        {"1-1=Red", "COL,ROW=COLOUR"},
        {"0,3=Red", "outside"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.replace);
        const QString out = home.file(QStringLiteral("bad"));
        const CliRun run = RunCli({QStringLiteral("builder"), picture, QStringLiteral("--studs"), QStringLiteral("48"),
                                   QStringLiteral("--out"), out, QStringLiteral("--replace"), QString::fromLatin1(c.replace),
                                   QStringLiteral("--json"), home.file(QStringLiteral("bad.json"))},
                                  home.path());
        // Every bad replacement exits with code 2, and neither the layers file nor the JSON report
        // may be written.
        EXPECT_EQ(run.code, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(QDir(out).filePath(QStringLiteral("BuilderLayers.psd"))));
        EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("bad.json"))));
    }
}
