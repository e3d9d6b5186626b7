/*
 * Writes projects with WriteProjectFile and reopens them with OpenProjectFile, checking the XML
 * layout, the settings written and read, clamping, damaged files, a missing source picture and the
 * Save As dialogs. MadeMosaic runs one finished mosaic in its own headless session, and
 * OpenedProject opens a path in a fresh session, as at program start. expectSameMosaic compares
 * the two results field by field. settingsNames and xmllint inspect the written file on its own,
 * and the tests edit the file text with string and regex operations to make short, out-of-range or
 * damaged variants.
 */
#include "app/projectfile.h"
#include "cli/headlesssession.h"
#include "core/recordingdialogs.h"
#include "engine/layout/placementcheck.h"
#include "support/testhome.h"

#include <QDir>
#include <QPoint>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <array>
#include <gtest/gtest.h>

using namespace tegulor;
using tegulor::cli::HeadlessSession;
using tegulor::test::ReadAll;
using tegulor::test::ScopedHome;
using tegulor::test::TestData;
using tegulor::test::WriteAll;

namespace {

// Builds a shipped table path from the TEGULOR_DATA_DIR environment variable; if it is unset the
// result starts with /tables/.
QString shippedTable(const char *name)
{
    return qEnvironmentVariable("TEGULOR_DATA_DIR") + QStringLiteral("/tables/") + QLatin1String(name);
}

// A finished mosaic of `picture` in a session of its own.
struct MadeMosaic {
    HeadlessSession session;
    MosaicRunResult run;

    // Opens the table, loads the picture, sets the width in studs with the height left to the
    // picture, and runs one mosaic, expecting it to finish.
    MadeMosaic(const QString &table, const QString &picture, int studs)
    {
        QString error;
        EXPECT_TRUE(session.openTable(table, &error)) << qPrintable(error);
        // Auto-save is off, so making the mosaic writes no result picture into the home.
        session.state.options.CBAutoSave = false;
        session.state.options.RandomSeed = 7; // a repeatable Ministeck layout
        EXPECT_TRUE(session.loadPicture(picture, &error)) << qPrintable(error);
        session.setGridSize(studs, 0);
        Progress progress;
        run = CreateMosaic(session.state, session.dialogs, progress);
        EXPECT_EQ(run.outcome, MosaicRunOutcome::Finished);
    }
};

// Opens a project in a fresh session, as a program that was just started.
struct OpenedProject {
    HeadlessSession session;
    ProjectOpenResult opened;

    // Activated and auto-save off before the open, as in a started program; the opened project's
    // own run is kept in opened.run.
    explicit OpenedProject(const QString &path)
    {
        session.state.Activated = true;
        session.state.options.CBAutoSave = false;
        Progress progress;
        opened = OpenProjectFile(session.state, path, session.dialogs, progress);
    }
    // Searches all recorded dialog texts joined together, so a message spread over several dialogs
    // can still match.
    bool hasMessage(const QString &text) const { return session.dialogs.texts().join(QLatin1Char('\n')).contains(text); }
};

QString copyOf(const ScopedHome &home, const QString &file, const QString &name)
{
    const QString copy = home.file(name);
    // QFile::copy does not overwrite an existing file, so any old copy is removed first.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy));
    return copy;
}

// Two mosaics count as the same when the grid, every placement cell, each parts line in order
// (shape, colour number, count), the total cost, the cost label and the Ministeck cost all agree.
void expectSameMosaic(const MosaicResult &a, const MosaicResult &b)
{
    ASSERT_TRUE(a.valid);
    ASSERT_TRUE(b.valid);
    EXPECT_EQ(a.GridWidth, b.GridWidth);
    EXPECT_EQ(a.GridHeight, b.GridHeight);
    EXPECT_TRUE(a.Placement == b.Placement);
    ASSERT_EQ(a.Parts.lines().size(), b.Parts.lines().size());
    for (size_t i = 0; i < a.Parts.lines().size(); ++i) {
        EXPECT_EQ(a.Parts.lines()[i].ShapeId, b.Parts.lines()[i].ShapeId);
        EXPECT_EQ(a.Parts.lines()[i].ColourNumber, b.Parts.lines()[i].ColourNumber);
        EXPECT_EQ(a.Parts.lines()[i].Count, b.Parts.lines()[i].Count);
    }
    EXPECT_EQ(a.Parts.totalCostUnits(), b.Parts.totalCostUnits());
    EXPECT_EQ(a.CostLabel, b.CostLabel);
    EXPECT_DOUBLE_EQ(a.Ministeck.MinisteckCost, b.Ministeck.MinisteckCost);
}

// Runs xmllint with --noout, which prints nothing on success, and returns its exit code; 0 means
// well-formed.
int xmllint(const QString &file, QString *output = nullptr)
{
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    // Returns -1 if the process does not finish within 60 seconds, which includes xmllint failing
    // to start.
    if (!lint.waitForFinished(60000))
        return -1;
    // xmllint reports problems on standard error, which is captured here for the failure message.
    if (output)
        *output = QString::fromUtf8(lint.readAllStandardError());
    return lint.exitCode();
}

// The element names under `settings` in file order.
QStringList settingsNames(const QByteArray &file)
{
    // Only the text between the settings tag and the activecolors tag is searched.
    const QString text = QString::fromUtf8(file);
    const qsizetype from = text.indexOf(QStringLiteral("<settings>"));
    const qsizetype to = text.indexOf(QStringLiteral("<activecolors>"));
    QStringList names;
    // The backreference \1 makes the closing tag match the opening one, and [^<]* allows only text
    // inside, so only leaf elements are collected.
    QRegularExpression tag(QStringLiteral("<([A-Za-z0-9_]+)>[^<]*</\\1>"));
    for (auto m = tag.globalMatch(text.mid(from, to - from)); m.hasNext();)
        names << m.next().captured(1);
    return names;
}

} // namespace

// Every kind of table reopens to the same bricks, counts and cost, and the
// file is well-formed XML in the written layout.
TEST(ProjectFile, ReopensToTheSamePlacementCountsAndCost)
{
    // One case per table kind: table file, the type label it must give, and the width in studs.
    const struct {
        const char *table;
        const char *label;
        int studs;
    } cases[] = {{"LEGO bricks.xml", "Lego", 40}, {"DUPLO.xml", "Duplo", 40},
                 {"Beads.xml", "Beads", 36},      {"Ministeck.xml", "Ministeck", 36}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        ScopedHome home;
        // The picture is copied into the home, so the project refers to a file inside this test's
        // folder.
        const QString picture = copyOf(home, TestData(QStringLiteral("pictures/chelsea.png")), QStringLiteral("cat.png"));
        MadeMosaic made(shippedTable(c.table), picture, c.studs);
        ASSERT_EQ(made.session.state.TypeLabel, QLatin1String(c.label));
        const QString path = home.file(QStringLiteral("p.xml"));
        ASSERT_TRUE(WriteProjectFile(made.session.state, path));

        QString lint;
        EXPECT_EQ(xmllint(path, &lint), 0) << qPrintable(lint);
        const QByteArray bytes = ReadAll(path);
        // The file uses CRLF line ends and two-space indentation, with settings written right
        // after the closing bricks tag.
        EXPECT_TRUE(bytes.contains("</bricks>\r\n  <settings>\r\n    <sourcefile>"));
        // One ver element per grid row, so their count equals the grid height.
        EXPECT_EQ(bytes.count("<ver column="), made.run.mosaic.GridHeight);
        EXPECT_TRUE(bytes.contains("<ver column=\"0\">\r\n      <hor row=\"0\">\r\n        <color>"));

        OpenedProject opened(path);
        ASSERT_TRUE(opened.opened.loaded);
        EXPECT_FALSE(opened.opened.contents.damaged);
        ASSERT_EQ(opened.opened.run.outcome, MosaicRunOutcome::Finished);
        expectSameMosaic(made.run.mosaic, opened.opened.run.mosaic);
        const AppState &state = opened.session.state;
        EXPECT_EQ(state.TypeLabel, QLatin1String(c.label));
        // CheckPlacement is skipped for Ministeck; only the other three tables are checked with
        // it.
        if (QLatin1String(c.label) != QLatin1String("Ministeck")) {
            EXPECT_EQ(CheckPlacement(state.mosaic, state.library), QStringList());
        }
        // The colour list shows the colours the mosaic uses.
        for (int colour = 0; colour < state.library.ColourCount; ++colour)
            EXPECT_EQ(state.library.colours[colour].Ticked,
                      made.session.state.library.colours[colour].Ticked);
    }
}

TEST(ProjectFile, WritesTheFullSettingsForBricksAndTheShortOnesForMinisteck)
{
    ScopedHome home;
    const QString picture = TestData(QStringLiteral("pictures/astronaut.png"));
    // The 39 settings names a brick table writes, in file order.
    const QStringList full = QStringLiteral("sourcefile horsize versize autocrop applyfilter filteramount filtertype filtercolor _3Ddepth depth multiplier sharpedges colortype dithermix redweight greenweight blueweight sideways board base rotate autosize uselimit limitperc collimit iterqual climit citer usehue contrast saturation usemini1x1 uselshape optimmini useartkal usehama useperler usenabbi").split(QLatin1Char(' '));
    // The short set written for Ministeck: the first 17 names, sourcefile to blueweight, with
    // sharpedges removed, which leaves 16.
    QStringList brief = full.mid(0, 17);
    brief.removeAll(QStringLiteral("sharpedges"));

    MadeMosaic lego(shippedTable("LEGO bricks.xml"), picture, 16);
    lego.session.state.options.UsedLimitPerc = 2.5; // kept as a whole number, halves to even
    // 0x102030 is written as 3153936, which is 0x302010, and reads back as 0x102030.
    lego.session.state.options.FilterShape = 0x102030;
    const QString legoPath = home.file(QStringLiteral("lego.xml"));
    ASSERT_TRUE(WriteProjectFile(lego.session.state, legoPath));
    const QByteArray legoFile = ReadAll(legoPath);
    EXPECT_EQ(settingsNames(legoFile), full);
    EXPECT_TRUE(legoFile.contains("<limitperc>2</limitperc>"));
    EXPECT_TRUE(legoFile.contains("<filtercolor>3153936</filtercolor>")); // 0x302010: blue high

    // A Ministeck mosaic with the same picture, to compare its short set against brief.
    MadeMosaic mini(shippedTable("Ministeck.xml"), picture, 16);
    const QString miniPath = home.file(QStringLiteral("mini.xml"));
    ASSERT_TRUE(WriteProjectFile(mini.session.state, miniPath));
    EXPECT_EQ(settingsNames(ReadAll(miniPath)), brief);

    // Reopened: the percentage is 2, and a Ministeck project always gets
    // the balanced resampling.
    OpenedProject legoOpened(legoPath);
    EXPECT_EQ(legoOpened.session.state.options.UsedLimitPerc, 2);
    EXPECT_EQ(legoOpened.session.state.options.FilterShape, 0x102030u);
    // ResizeBox 1 is written, and the reopened project must show 2, the Ministeck resampling.
    mini.session.state.options.ResizeBox = 1;
    ASSERT_TRUE(WriteProjectFile(mini.session.state, miniPath));
    OpenedProject miniOpened(miniPath);
    EXPECT_EQ(miniOpened.session.state.options.ResizeBox, 2);
    EXPECT_FALSE(miniOpened.opened.contents.fullSettings);
}

// Reading rules: the full set is told by where `activecolors` stands;
// `board` and `autosize` are never read; a short set leaves the options it
// does not carry alone.
TEST(ProjectFile, ReadsTheOptionsByTheDocumentedRules)
{
    ScopedHome home;
    MadeMosaic made(shippedTable("LEGO bricks.xml"), TestData(QStringLiteral("pictures/astronaut.png")), 16);
    Options &o = made.session.state.options;
    // Options changed from their defaults, so reading them back proves they were read; CBBoard and
    // CBAutoSize test the names that are never read.
    o.CBBoard = true;
    o.CBAutoSize = false;
    o.CBHue = true;
    o.ContrastBar = 7;
    o.ResizeBox = 3;
    o.DithMix = 45;
    const QString path = home.file(QStringLiteral("rules.xml"));
    ASSERT_TRUE(WriteProjectFile(made.session.state, path));

    {
        OpenedProject opened(path);
        const Options &r = opened.session.state.options;
        EXPECT_TRUE(opened.opened.contents.fullSettings);
        EXPECT_FALSE(r.CBBoard);   // never read, and unticked by the open
        EXPECT_TRUE(r.CBHue);
        EXPECT_EQ(r.ContrastBar, 7);
        EXPECT_EQ(r.ResizeBox, 3);
        EXPECT_EQ(r.DithMix, 45);
    }
    // The same file cut to the short set: the controls it no longer carries
    // keep what the program had.
    QString text = QString::fromUtf8(ReadAll(path));
    // Cuts everything from sideways up to activecolors, which leaves the names sourcefile to
    // blueweight and puts activecolors right after them: the short set.
    const qsizetype from = text.indexOf(QStringLiteral("<sideways>"));
    const qsizetype to = text.indexOf(QStringLiteral("<activecolors>"));
    text.remove(from, to - from);
    const QString shortPath = home.file(QStringLiteral("short.xml"));
    ASSERT_TRUE(WriteAll(shortPath, text.toUtf8()));
    OpenedProject opened(shortPath);
    EXPECT_FALSE(opened.opened.contents.fullSettings);
    EXPECT_FALSE(opened.opened.contents.damaged);
    EXPECT_FALSE(opened.session.state.options.CBHue);
    EXPECT_EQ(opened.session.state.options.ContrastBar, 0);
    EXPECT_EQ(opened.opened.run.outcome, MosaicRunOutcome::Finished);
}

// The colour adjustments, the photo filter and the chroma key reopen as
// saved; values out of range are clamped and the project still opens.
TEST(ProjectFile, ColourFilterAndKeySettingsRoundTripAndAreClamped)
{
    ScopedHome home;
    MadeMosaic made(shippedTable("LEGO bricks.xml"), TestData(QStringLiteral("pictures/astronaut.png")), 16);
    Options &o = made.session.state.options;
    // Values inside their ranges that must reopen unchanged, together with a key point inside the
    // picture.
    o.RedSpin = -7;
    o.GreenSpin = 4;
    o.BlueSpin = 10;
    o.ContrastBar = -12;
    o.SatBar = 20;
    o.CBFilter = true;
    o.FilterBar = 90;
    o.FilterFXBox = 43;
    o.FilterShape = 0x123456;
    o.CBTrans = true;
    o.TolBar = 8;
    o.FeathBar = 0;
    made.session.state.source.KeyPoint = QPoint(3, 4);
    const QString path = home.file(QStringLiteral("colours.xml"));
    ASSERT_TRUE(WriteProjectFile(made.session.state, path));
    {
        OpenedProject opened(path);
        ASSERT_FALSE(opened.opened.contents.damaged);
        const Options &r = opened.session.state.options;
        EXPECT_EQ((std::array{r.RedSpin, r.GreenSpin, r.BlueSpin, r.ContrastBar, r.SatBar}),
                  (std::array{-7, 4, 10, -12, 20}));
        EXPECT_TRUE(r.CBFilter);
        EXPECT_EQ(r.FilterBar, 90);
        EXPECT_EQ(r.FilterFXBox, 43);
        EXPECT_EQ(r.FilterShape, 0x123456u);
        EXPECT_TRUE(r.CBTrans);
        EXPECT_EQ(r.TolBar, 8);
        EXPECT_EQ(r.FeathBar, 0);
        EXPECT_EQ(opened.session.state.source.KeyPoint, QPoint(3, 4));
        expectSameMosaic(made.run.mosaic, opened.opened.run.mosaic);
    }

    QString text = QString::fromUtf8(ReadAll(path));
    // Each pair is an element name and a value outside its range.
    const std::pair<const char *, const char *> outOfRange[] = {
        {"redweight", "99"},    {"greenweight", "-11"}, {"blueweight", "-400"}, {"contrast", "21"},
        {"saturation", "-99"},  {"filteramount", "300"}, {"filtertype", "44"},  {"filtercolor", "-5"},
        {"tolerance", "11"},    {"feather", "-1"},      {"keyx", "-9"},
    };
    for (const auto &[name, value] : outOfRange) {
        // The pattern accepts only an optional minus and digits, so it matches the integer the
        // writer produced.
        const QRegularExpression element(QStringLiteral("<%1>-?\\d+</%1>").arg(QLatin1String(name)));
        // Each element must exist in the written file, or the replacement would silently change
        // nothing.
        ASSERT_TRUE(text.contains(element)) << name;
        text.replace(element, QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), QLatin1String(value)));
    }
    const QString clampedPath = home.file(QStringLiteral("clamped.xml"));
    ASSERT_TRUE(WriteAll(clampedPath, text.toUtf8()));
    OpenedProject opened(clampedPath);
    EXPECT_FALSE(opened.opened.contents.damaged);
    EXPECT_FALSE(opened.hasMessage(opened.session.state.texts.it(338)));
    EXPECT_EQ(opened.opened.run.outcome, MosaicRunOutcome::Finished);
    const Options &r = opened.session.state.options;
    // Each colour weight is clamped to -10..10 and contrast and saturation to -20..20: 99 gives
    // 10, -400 gives -10, 21 gives 20 and -99 gives -20.
    EXPECT_EQ((std::array{r.RedSpin, r.GreenSpin, r.BlueSpin, r.ContrastBar, r.SatBar}),
              (std::array{10, -10, -10, 20, -20}));
    // A filter amount of 300 is clamped to 100. A filter type of 44 leaves 43, a filter colour of
    // -5 gives 0, a tolerance of 11 gives 10 and a feather of -1 gives 0.
    EXPECT_EQ(r.FilterBar, 100);
    EXPECT_EQ(r.FilterFXBox, 43);
    EXPECT_EQ(r.FilterShape, 0u);
    EXPECT_EQ(r.TolBar, 10);
    EXPECT_EQ(r.FeathBar, 0);
    EXPECT_EQ(opened.session.state.source.KeyPoint.x(), -1) << "outside: nothing keyed";
}

// Damaged files: 338 after the load; what was read before the damage stays.
TEST(ProjectFile, ReportsDamagedFilesAndKeepsWhatWasRead)
{
    ScopedHome home;
    MadeMosaic made(shippedTable("LEGO bricks.xml"), TestData(QStringLiteral("pictures/astronaut.png")), 16);
    const QString path = home.file(QStringLiteral("good.xml"));
    ASSERT_TRUE(WriteProjectFile(made.session.state, path));
    const QString good = QString::fromUtf8(ReadAll(path));
    // Each damage is inserted before the last row, so the rows before it, the first one included,
    // have been read by the time the damage is met.
    const qsizetype lastRow = good.lastIndexOf(QStringLiteral("<ver column="));
    const struct {
        const char *name;
        QString text;
        bool damaged;
        bool dataKept; // the first row of the placement was read
    } cases[] = {
        {"column outside the grid", QString(good).insert(lastRow, QStringLiteral("<ver column=\"2\"><hor row=\"99\"><color>0</color><studhor>1</studhor><studver>1</studver></hor></ver>")), true, true},
        {"row outside the grid", QString(good).insert(lastRow, QStringLiteral("<ver column=\"-1\"></ver>")), true, true},
        {"brick running out of the grid", QString(good).insert(lastRow, QStringLiteral("<ver column=\"3\"><hor row=\"15\"><color>0</color><studhor>4</studhor><studver>1</studver></hor></ver>")), true, true},
        {"studs given twice", QString(good).insert(lastRow, QStringLiteral("<ver column=\"0\"><hor row=\"0\"><color>0</color><studhor>1</studhor><studver>1</studver></hor></ver>")), true, true},
        {"colour outside the table", QString(good).insert(lastRow, QStringLiteral("<ver column=\"4\"><hor row=\"0\"><color>999</color><studhor>1</studhor><studver>1</studver></hor></ver>")), true, true},
        {"a value that is not a number", QString(good).replace(QStringLiteral("<studhor>"), QStringLiteral("<studhor>x")), true, false},
        {"a missing size", QString(good).remove(QRegularExpression(QStringLiteral("<horsize>\\d+</horsize>"))), true, false},
        {"no sharpedges: balanced resampling", QString(good).remove(QRegularExpression(QStringLiteral("<sharpedges>\\d+</sharpedges>"))), false, true},
    };
    // All cases reuse the path damaged.xml; each write replaces the previous case's file.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString damaged = home.file(QStringLiteral("damaged.xml"));
        ASSERT_TRUE(WriteAll(damaged, c.text.toUtf8()));
        OpenedProject opened(damaged);
        EXPECT_TRUE(opened.opened.loaded);
        EXPECT_EQ(opened.opened.contents.damaged, c.damaged);
        EXPECT_EQ(opened.hasMessage(opened.session.state.texts.it(338)), c.damaged);
        const Grid<PlacementCell> &stored = opened.session.state.mosaic.StoredPlacement;
        // The first row counts as kept when the stored placement is non-empty and cell (0, 0)
        // equals the original cell and is an anchor.
        const bool firstRowKept = stored.width() > 0 && stored.at(0, 0) == made.run.mosaic.Placement.at(0, 0)
                                  && stored.at(0, 0).isAnchor();
        EXPECT_EQ(firstRowKept, c.dataKept);
        // Files that are not damaged must also reopen to the same mosaic, with the balanced
        // resampling when sharpedges is missing.
        if (!c.damaged) {
            EXPECT_EQ(opened.session.state.options.ResizeBox, 2);
            expectSameMosaic(made.run.mosaic, opened.opened.run.mosaic);
        }
    }
}

// A missing picture: 418, the path, 419; the mosaic is still rebuilt from
// the stored bricks.
TEST(ProjectFile, RebuildsTheMosaicWhenThePictureIsMissing)
{
    ScopedHome home;
    // The picture is a copy in the home, so removing it leaves the test data alone.
    const QString picture = copyOf(home, TestData(QStringLiteral("pictures/astronaut.png")), QStringLiteral("gone.png"));
    MadeMosaic made(shippedTable("LEGO bricks.xml"), picture, 20);
    const QString path = home.file(QStringLiteral("p.xml"));
    ASSERT_TRUE(WriteProjectFile(made.session.state, path));
    ASSERT_TRUE(QFile::remove(picture));

    OpenedProject opened(path);
    const InterfaceTexts &texts = opened.session.state.texts;
    EXPECT_TRUE(opened.opened.contents.pictureMissing);
    // The expected message is text 418, a CR, the path in brackets and quotes, a CR, then text
    // 419.
    EXPECT_TRUE(opened.hasMessage(texts.it(418) + QStringLiteral("\r(\"") + picture + QStringLiteral("\")\r")
                                  + texts.it(419)));
    ASSERT_EQ(opened.opened.run.outcome, MosaicRunOutcome::Finished);
    expectSameMosaic(made.run.mosaic, opened.opened.run.mosaic);
}

// Before any mosaic: no `data`, and opening lays the mosaic out afresh.
TEST(ProjectFile, AProjectWithoutAMosaicIsLaidOutOnOpening)
{
    ScopedHome home;
    HeadlessSession session;
    QString error;
    ASSERT_TRUE(session.openTable(QString(), &error));
    ASSERT_TRUE(session.loadPicture(TestData(QStringLiteral("pictures/astronaut.png")), &error));
    session.setGridSize(16, 0);
    const QString path = home.file(QStringLiteral("empty.xml"));
    // Saved before any mosaic was made, so the file is expected to carry no data element.
    ASSERT_TRUE(WriteProjectFile(session.state, path));
    EXPECT_FALSE(ReadAll(path).contains("<data>"));
    OpenedProject opened(path);
    EXPECT_FALSE(opened.opened.contents.hasData);
    ASSERT_EQ(opened.opened.run.outcome, MosaicRunOutcome::Finished);
    EXPECT_EQ(opened.opened.run.mosaic.GridWidth, 16);
    EXPECT_EQ(CheckPlacement(opened.session.state.mosaic, opened.session.state.library), QStringList());
}

TEST(ProjectFile, SaveAsProjectAsksForTheNameAndBeforeOverwriting)
{
    ScopedHome home;
    MadeMosaic made(shippedTable("LEGO bricks.xml"), TestData(QStringLiteral("pictures/astronaut.png")), 16);
    AppState &state = made.session.state;
    const InterfaceTexts &texts = state.texts;
    RecordingDialogs dialogs;
    // Answers in order: the first save, the same name again, a name that climbs out of the folder,
    // and a cancelled prompt.
    dialogs.textAnswers = {QStringLiteral("MyProject"), QStringLiteral("MyProject"), QStringLiteral("../elsewhere"),
                           std::nullopt};
    // The only No answers the overwrite question of the second save.
    dialogs.yesNoAnswers = {false};
    QString written;
    // The first save asks no Yes/No question, and the file goes to the projects folder as
    // MyProject.xml.
    ASSERT_EQ(SaveAsProject(state, dialogs, &written), ProjectSaveOutcome::Saved);
    EXPECT_EQ(written, state.folders.ProjectsFolder + QStringLiteral("/MyProject.xml"));
    const QByteArray first = ReadAll(written);

    state.options.DithMix = 35; // would change the file
    // The same name makes the save ask before overwriting; the No declines it and the file keeps
    // its first bytes.
    EXPECT_EQ(SaveAsProject(state, dialogs), ProjectSaveOutcome::Declined);
    EXPECT_EQ(dialogs.questions.last(), texts.it(247) + QStringLiteral(" \"MyProject\" ") + texts.it(248)
                                            + QLatin1Char('\r') + texts.it(249));
    EXPECT_EQ(dialogs.questions.first(), texts.it(120)); // the name prompt
    EXPECT_EQ(ReadAll(written), first);

    // A name containing ../ is refused as BadName, and no file appears outside the projects
    // folder.
    EXPECT_EQ(SaveAsProject(state, dialogs), ProjectSaveOutcome::BadName);
    EXPECT_FALSE(QFileInfo::exists(state.folders.ProjectsFolder + QStringLiteral("/../elsewhere.xml")));
    EXPECT_EQ(SaveAsProject(state, dialogs), ProjectSaveOutcome::Cancelled);

    // A file that cannot be written logs E002 and keeps nothing half written.
    EXPECT_FALSE(WriteProjectFile(state, home.file(QStringLiteral("no/such/folder/p.xml"))));
    EXPECT_TRUE(QString::fromUtf8(ReadAll(state.folders.logFile())).contains(QStringLiteral("Error E002")));
}
