// The window and tegulor-cli make the same mosaic for the same settings: the
// settings are made on the real controls of the window, the same ones are
// given to the command line, and the two JSON reports must agree in every
// field but the files written and the temporary table's path.
#include "uitestsupport.h"

#include "app/mosaicrun.h"
#include "output/mosaicreport.h"
#include "support/clirun.h"
#include "ui/mosaiccommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tegulor;
using namespace tegulor::test;

namespace {

struct ParityCase {
    const char *name;
    const char *table; // a file of data/tables; empty: the table the program starts with

    int studs;
    bool wall;
    bool smart;
    bool crop;
};

const ParityCase kCases[] = {
    {"brick", "LEGO bricks.xml", 40, false, false, true},
    {"plate", "LEGO plates.xml", 40, false, false, true},
    {"duplo", "DUPLO.xml", 48, false, true, true},
    {"wall", "LEGO bricks.xml", 24, true, false, true},
    {"smart", "", 32, false, true, true},
    {"no crop", "", 32, false, false, false},
};

// The report without what differs by where each side ran.
QJsonObject comparable(QJsonObject report)
{
    report.remove(QStringLiteral("files"));
    QJsonObject table = report.value(QStringLiteral("table")).toObject();
    table.remove(QStringLiteral("path"));
    report.insert(QStringLiteral("table"), table);
    return report;
}

// Where two report values part: the first differing element of a list,
// else both values.
QString differenceText(const QJsonValue &a, const QJsonValue &b)
{
    const auto text = [](const QJsonValue &v) {
        return QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact)).left(300);
    };
    if (a.isArray() && b.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i)
            if (x.at(i) != y.at(i))
                return QStringLiteral("[%1] %2\ncli:    [%1] %3").arg(i).arg(text(x.at(i)), text(y.at(i)));
        return QStringLiteral("%1 items\ncli:    %2 items").arg(x.size()).arg(y.size());
    }
    return text(a) + QStringLiteral("\ncli:    ") + text(b);
}

} // namespace

TEST(UiCliParity, WindowAndCommandLineReportTheSameMosaic)
{
    const QString picture = QDir::cleanPath(QStringLiteral(TEGULOR_TEST_DATA_DIR "/pictures/chelsea.png"));
    const QString tables = QDir::cleanPath(QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../data/tables")) + QLatin1Char('/');
    for (const ParityCase &c : kCases) {
        SCOPED_TRACE(c.name);
        ProgramFixture f;
        f.start();
        QStringList cli{QStringLiteral("mosaic"), picture, QStringLiteral("--studs"), QString::number(c.studs)};
        if (*c.table) {
            f.dialogs().fileAnswers.push_back(tables + QString::fromLatin1(c.table));
            f.find<QAction>(QStringLiteral("Opentable1"))->trigger();
            ASSERT_TRUE(f.state().DataFile.endsWith(QString::fromLatin1(c.table)));
        }
        cli << QStringLiteral("--table") << f.state().DataFile;
        f.dialogs().fileAnswers.push_back(picture);
        f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();

        f.window().changeData(); // the preferences, where the resampling is chosen
        auto *resize = f.find<QComboBox>(QStringLiteral("ResizeBox"));
        ASSERT_NE(resize, nullptr);
        resize->setCurrentIndex(c.smart ? 3 : 0);
        cli << QStringLiteral("--resize") << QString::fromLatin1(c.smart ? "smart" : "linear");

        f.window().changeTab(0); // "Mosaic size"
        auto *crop = f.find<QCheckBox>(QStringLiteral("CBAutoCrop"));
        auto *wall = f.find<QCheckBox>(QStringLiteral("CBSideways"));
        ASSERT_TRUE(crop && wall);
        // Clicked as the user does: the handlers run, not only the bindings.
        if (crop->isChecked() != c.crop)
            crop->click();
        if (!c.crop)
            cli << QStringLiteral("--no-crop");
        if (wall->isChecked() != c.wall)
            wall->click();
        ASSERT_EQ(f.state().options.CBSideways, c.wall);
        if (c.wall)
            cli << QStringLiteral("--wall");
        f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(c.studs);

        // What the window keeps of its own: the colour mode, the stud
        // picture size, the relief and the currency go to the command line.
        const Options &o = f.state().options;
        cli << QStringLiteral("--mode") << QString::number(o.ColourBox) << QStringLiteral("--multiplier")
            << QString::number(qRound(o.MultSpin)) << QStringLiteral("--currency") << o.CurrencyCode;
        if (o.CBHue)
            cli << QStringLiteral("--hue");
        if (!o.CB3D)
            cli << QStringLiteral("--no-3d");

        if (c.wall)
            f.dialogs().yesNoAnswers.push_back(true); // "bricked like a wall?": yes
        QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
        const MosaicRunResult &run = f.window().mosaicCommands().lastResult();
        ASSERT_EQ(run.outcome, MosaicRunOutcome::Finished) << run.message.toStdString();
        const QJsonObject window = BuildMosaicReport(run.mosaic).object();

        const QString json = f.home().file(QStringLiteral("cli.json"));
        cli << QStringLiteral("--json") << json << QStringLiteral("--out") << f.home().file(QStringLiteral("cli"));
        const CliRun done = RunCli(cli, f.home().file(QStringLiteral("clihome")));
        ASSERT_EQ(done.code, 0) << done.err.toStdString();
        const QJsonObject line = QJsonDocument::fromJson(ReadAll(json)).object();
        ASSERT_FALSE(line.isEmpty());

        const QJsonObject a = comparable(window), b = comparable(line);
        EXPECT_EQ(a.keys(), b.keys());
        for (const QString &key : a.keys())
            EXPECT_EQ(a.value(key), b.value(key))
                << key.toStdString() << "\nwindow: " << differenceText(a.value(key), b.value(key)).toStdString()
                << "\n" << cli.join(QLatin1Char(' ')).toStdString();
    }
}
