// tegulor-cli project save / project open end to end: the reopened mosaic's
// report equals the one made with `mosaic`, outputs are written, bad input
// is refused; and the print flag's PDF has the sheets asked for.
#include "support/clirun.h"
#include "support/testhome.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tegulor::test;

namespace {

// Builds the path of a colour table under the folder named by TEGULOR_DATA_DIR; if that variable
// is unset, the path starts at "/tables/".
QString table(const char *name)
{
    return qEnvironmentVariable("TEGULOR_DATA_DIR") + QStringLiteral("/tables/") + QLatin1String(name);
}

// Parses a JSON report written by --json; a missing or non-object file gives an empty object,
// which the callers catch with isEmpty or with failing comparisons.
QJsonObject report(const QString &path)
{
    return QJsonDocument::fromJson(ReadAll(path)).object();
}

QString pdfinfo(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    // Waits at most 60 seconds. If pdfinfo is absent or fails, the returned text is empty, so the
    // page and paper checks fail rather than hang.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

TEST(CliProject, SaveThenOpenRebuildsTheSameMosaic)
{
    ScopedHome home;
    const QString picture = TestData(QStringLiteral("pictures/chelsea.png"));
    // The colour flags go into the project as well.
    const QStringList options = {QStringLiteral("--table"), table("LEGO bricks.xml"), QStringLiteral("--studs"),
                                 QStringLiteral("40"), QStringLiteral("--red"), QStringLiteral("10"),
                                 QStringLiteral("--contrast"), QStringLiteral("-5"), QStringLiteral("--saturation"),
                                 QStringLiteral("8"), QStringLiteral("--filter-colour"), QStringLiteral("ff8000"),
                                 QStringLiteral("--filter-effect"), QStringLiteral("multiply"),
                                 QStringLiteral("--filter-strength"), QStringLiteral("40"), QStringLiteral("--key"),
                                 QStringLiteral("0,0"), QStringLiteral("--tolerance"), QStringLiteral("3")};
    // The reference run puts the same picture and options through `mosaic`. Its report is compared
    // with the reopened project's report at the end.
    const CliRun made = RunCli(QStringList{QStringLiteral("mosaic"), picture, QStringLiteral("--out"),
                                           home.file(QStringLiteral("made")), QStringLiteral("--json"),
                                           home.file(QStringLiteral("made.json"))}
                                   + options,
                               home.path());
    ASSERT_EQ(made.code, 0) << qPrintable(made.err);
    // Saves with the very same option list, so the project file should carry the colour settings
    // that are read back next.
    const CliRun saved = RunCli(QStringList{QStringLiteral("project"), QStringLiteral("save"), QStringLiteral("Cat"),
                                            picture, QStringLiteral("--folder"), home.file(QStringLiteral("projects"))}
                                    + options,
                                home.path());
    ASSERT_EQ(saved.code, 0) << qPrintable(saved.err);
    // The project file is the given name plus ".xml", placed inside --folder.
    const QString project = home.file(QStringLiteral("projects/Cat.xml"));
    ASSERT_TRUE(QFile::exists(project));
    // Read back by Python's XML reader: blue in the high byte of the colour.
    QProcess python;
    // Prints the text of each named element under <settings>, space-separated in argument order,
    // so one string comparison covers all thirteen values.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                 "s = E.parse(sys.argv[1]).getroot().find('settings')\n"
                                 "print(' '.join(s.findtext(n) for n in sys.argv[2:]))"),
                  project, QStringLiteral("redweight"), QStringLiteral("greenweight"), QStringLiteral("contrast"),
                  QStringLiteral("saturation"), QStringLiteral("applyfilter"), QStringLiteral("filteramount"),
                  QStringLiteral("filtertype"), QStringLiteral("filtercolor"), QStringLiteral("applytrans"),
                  QStringLiteral("keyx"), QStringLiteral("keyy"), QStringLiteral("tolerance"), QStringLiteral("feather")});
    ASSERT_TRUE(python.waitForFinished(60000));
    // greenweight was not given and reads 0. filtercolor is ff8000 with blue as the high byte:
    // 0x0080FF = 33023. applytrans reads True with --key given.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              QStringLiteral("10 0 -5 8 True 40 4 33023 True 0 0 3 1"))
        << qPrintable(QString::fromUtf8(python.readAllStandardError()));

    // Saving again under the same name needs --overwrite; a name with a
    // folder is refused.
    const CliRun again = RunCli({QStringLiteral("project"), QStringLiteral("save"), QStringLiteral("Cat"), picture,
                                 QStringLiteral("--folder"), home.file(QStringLiteral("projects"))},
                                home.path());
    // This run has no --overwrite and no colour options; it must exit with 1, and the message
    // names the flag that would allow it.
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("--overwrite")));
    // A name that climbs out of its folder is refused, even with no --folder given.
    const CliRun escape = RunCli({QStringLiteral("project"), QStringLiteral("save"), QStringLiteral("../Cat"), picture},
                                 home.path());
    EXPECT_EQ(escape.code, 1);

    const QString out = home.file(QStringLiteral("opened"));
    // Opens the project with no colour options at all, so matching the reference can only come
    // from the settings stored in the file.
    const CliRun opened = RunCli({QStringLiteral("project"), QStringLiteral("open"), project, QStringLiteral("--out"), out,
                                  QStringLiteral("--json"), home.file(QStringLiteral("opened.json")),
                                  QStringLiteral("--xlsx")},
                                 home.path());
    ASSERT_EQ(opened.code, 0) << qPrintable(opened.err);
    // Output files are named after the source picture, not after the project name.
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/chelsea_Result.png"))) << qPrintable(opened.out);
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/chelsea_Result.xlsx")));

    const QJsonObject a = report(home.file(QStringLiteral("made.json")));
    const QJsonObject b = report(home.file(QStringLiteral("opened.json")));
    // Without this check, two empty reports would compare equal and pass.
    ASSERT_FALSE(a.isEmpty());
    for (const char *key : {"grid", "anchors", "counts", "totalCost"})
        EXPECT_EQ(a.value(QLatin1String(key)), b.value(QLatin1String(key))) << key;
}

TEST(CliProject, OpenRefusesWhatIsNoProject)
{
    ScopedHome home;
    // A colour table is XML as well, yet it must be refused as a project.
    const CliRun plainTable = RunCli({QStringLiteral("project"), QStringLiteral("open"), table("LEGO bricks.xml"),
                                      QStringLiteral("--out"), home.file(QStringLiteral("o"))},
                                     home.path());
    EXPECT_EQ(plainTable.code, 1);
    EXPECT_TRUE(plainTable.err.contains(QStringLiteral("not a project file"))) << qPrintable(plainTable.err);
    // A path that does not exist is refused with code 1; the message text is not checked.
    const CliRun missing = RunCli({QStringLiteral("project"), QStringLiteral("open"), home.file(QStringLiteral("no.xml")),
                                   QStringLiteral("--out"), home.file(QStringLiteral("o"))},
                                  home.path());
    EXPECT_EQ(missing.code, 1);
}

TEST(CliProject, PrintsTheResultPictureOnNByNSheets)
{
    ScopedHome home;
    const QString picture = TestData(QStringLiteral("pictures/astronaut.png"));
    // Each case holds the sheets per side asked for, the page count pdfinfo must show, the paper
    // given on the command line, and the size label pdfinfo prints for it.
    const struct {
        const char *sheets;
        const char *pages;
        const char *paper;
        const char *size;
    } cases[] = {{"1", "1", "a4", "(A4)"}, {"3", "9", "letter", "(letter)"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheets);
        // Each case writes its own PDF, so the second case cannot pass by reading the first case's
        // file.
        const QString pdf = home.file(QStringLiteral("print%1.pdf").arg(QLatin1String(c.sheets)));
        const CliRun run = RunCli({QStringLiteral("mosaic"), picture, QStringLiteral("--studs"), QStringLiteral("24"),
                                   QStringLiteral("--out"), home.file(QStringLiteral("out")), QStringLiteral("--print-pdf"),
                                   pdf, QStringLiteral("--print-sheets"), QLatin1String(c.sheets),
                                   QStringLiteral("--print-paper"), QLatin1String(c.paper)},
                                  home.path());
        ASSERT_EQ(run.code, 0) << qPrintable(run.err);
        const QString info = pdfinfo(pdf);
        // The number must directly follow the spaces and be followed by a line end, so "Pages: 19"
        // would not pass for 9.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(QLatin1String(c.pages)))))
            << qPrintable(info);
        EXPECT_TRUE(info.contains(QLatin1String(c.size))) << qPrintable(info);
        // The run's standard output must name the PDF it wrote.
        EXPECT_TRUE(run.out.contains(pdf));
    }
    // 17 sheets per side is refused with code 1 and a message that names the option.
    const CliRun bad = RunCli({QStringLiteral("mosaic"), picture, QStringLiteral("--out"), home.file(QStringLiteral("out")),
                               QStringLiteral("--print-pdf"), home.file(QStringLiteral("x.pdf")),
                               QStringLiteral("--print-sheets"), QStringLiteral("17")},
                              home.path());
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--print-sheets"))) << qPrintable(bad.err);
}
