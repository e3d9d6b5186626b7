// The check a table file must pass before it is loaded: one case per rule,
// with the exact lines shown.
#include "librarytestutil.h"
#include "support/testhome.h"

#include "library/datasetcheck.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Template for one colour of the set: %1 is the number attribute, %2 the name and %3 to %5 red,
// green and blue, filled in that order by colour().
const QString kColour =
    QStringLiteral("<color number=\"%1\"><name>%2</name><red>%3</red><green>%4</green><blue>%5</blue></color>");
const QString kEntry = QStringLiteral("<color number=\"%1\"><name>n</name><width>%2</width><height>%3</height>"
                                      "<cost>%4</cost><amount>%5</amount><file>No file</file></color>");

// Fills the number first, then the four texts in one multi-argument arg() call, so text put into
// %2 is not scanned again for placeholders; colour(1, "White", "255") gives number="1", name
// White, red 255 and green and blue 1.
QString colour(int number, const QString &name, const QString &r, const QString &g = QStringLiteral("1"),
               const QString &b = QStringLiteral("1"))
{
    return kColour.arg(number).arg(name, r, g, b);
}

// Builds one entry of a stone; by default it is 1x1 with cost 5 and amount 0, and it ends with the
// file child "No file".
QString entry(int number, const QString &w = QStringLiteral("1"), const QString &h = QStringLiteral("1"),
              const QString &cost = QStringLiteral("5"), const QString &amount = QStringLiteral("0"))
{
    return kEntry.arg(number).arg(w, h, cost, amount);
}

QString stone(const QString &id, const QString &entries)
{
    return QStringLiteral("<stone ID=\"%1\">%2</stone>").arg(id, entries);
}

// Wraps the set and bricks blocks after a fixed header (unity 100, library Lego, empty folder,
// bricklink False); extra is placed after the bricks, where the cases put settings and data
// blocks.
QString dataset(const QString &set, const QString &bricks, const QString &extra = QString())
{
    return QStringLiteral("<?xml version=\"1.0\"?><dataset><unity>100</unity><library>Lego</library>"
                          "<folder/><bricklink>False</bricklink>")
         + set + bricks + extra + QStringLiteral("</dataset>");
}

// Colour numbers 1 and 2 match the numbers of entry(1) and entry(2) in goodBricks, so the pair
// passes every check.
QString goodSet()
{
    return QStringLiteral("<set number=\"2\">") + colour(1, QStringLiteral("White"), QStringLiteral("255"))
         + colour(2, QStringLiteral("Red"), QStringLiteral("200")) + QStringLiteral("</set>");
}

QString goodBricks()
{
    return QStringLiteral("<bricks>") + stone(QStringLiteral("3005"), entry(1) + entry(2))
         + QStringLiteral("</bricks>");
}

// Puts the given entries into a single stone with ID 3005, so a T491 line's number is the entry's
// position in that stone.
QString bricksWith(const QString &entries)
{
    return QStringLiteral("<bricks>") + stone(QStringLiteral("3005"), entries) + QStringLiteral("</bricks>");
}

// Unlike goodSet, this set carries no number attribute, and the valid cases show the check accepts
// that.
QString setWith(const QString &colours)
{
    return QStringLiteral("<set>") + colours + QStringLiteral("</set>");
}

// One table-driven case: the XML handed to the check and the lines TableProblems must return, in
// order.
struct CheckCase {
    const char *name;
    QString xml;
    QStringList lines; // without the heading; empty: the file passes
};

// The expected lines show the rules. Colour values run 0 to 255 and entry sides 1 to 64. Entry
// cost, amount and number may not be negative. T489, T490 and T491 give the zero-based position of
// the failing colour, stone or entry, and T491 lines carry two spaces after the dash. A value that
// is not a whole 32-bit number (T494) ends the walk, so later problems go unreported. Element
// names are matched without regard to case.
std::vector<CheckCase> checkCases()
{
    const QString W = QStringLiteral("White");
    return {
        {"valid", dataset(goodSet(), goodBricks()), {}},
        {"names_without_regard_to_case",
         QStringLiteral("<DataSet><SET>") + colour(1, W, QStringLiteral("9")) + QStringLiteral("</SET><Bricks>")
             + stone(QStringLiteral("1"), entry(1)) + QStringLiteral("</Bricks></DataSet>"),
         {}},
        {"no_set", dataset(QString(), goodBricks()), {QStringLiteral("- T353")}},
        {"no_bricks", dataset(goodSet(), QString()), {QStringLiteral("- T357")}},
        {"neither", dataset(QString(), QString()), {QStringLiteral("- T353"), QStringLiteral("- T357")}},
        {"empty_file", QString(), {QStringLiteral("- T353"), QStringLiteral("- T357")}},
        {"damaged_xml", dataset(goodSet(), goodBricks()).left(120),
         {QStringLiteral("- The file is not readable XML: Error parsing element attribute (at byte 119)")}},
        {"bricks_without_children", dataset(goodSet(), QStringLiteral("<bricks/>")), {QStringLiteral("- T374")}},
        {"empty_colour_name", dataset(setWith(colour(1, W, QStringLiteral("1")) + colour(2, QString(), QStringLiteral("1"))), goodBricks()),
         {QStringLiteral("- T489 1")}},
        {"negative_colour_number", dataset(setWith(colour(-1, W, QStringLiteral("1"))), goodBricks()),
         {QStringLiteral("- T489 0")}},
        {"red_256", dataset(setWith(colour(1, W, QStringLiteral("256"))), goodBricks()), {QStringLiteral("- T489 0")}},
        {"red_255", dataset(setWith(colour(1, W, QStringLiteral("255"))), goodBricks()), {}},
        {"green_below_0", dataset(setWith(colour(1, W, QStringLiteral("0"), QStringLiteral("-1"))), goodBricks()),
         {QStringLiteral("- T489 0")}},
        {"blue_300", dataset(setWith(colour(1, W, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("300"))), goodBricks()),
         {QStringLiteral("- T489 0")}},
        {"number_not_a_number_reads_0",
         dataset(setWith(QStringLiteral("<color number=\"abc\"><name>A</name><red>1</red><green>1</green><blue>1</blue></color>")),
                 goodBricks()),
         {}},
        {"other_children_of_set_are_skipped_but_counted",
         dataset(setWith(QStringLiteral("<colour><red>999</red></colour>") + colour(1, QString(), QStringLiteral("1"))), goodBricks()),
         {QStringLiteral("- T489 1")}},
        {"stone_without_children",
         dataset(goodSet(), QStringLiteral("<bricks>") + stone(QStringLiteral("1"), entry(1)) + stone(QStringLiteral("2"), QString())
                                + QStringLiteral("</bricks>")),
         {QStringLiteral("- T490 1")}},
        {"entry_width_0", dataset(goodSet(), bricksWith(entry(1) + entry(2, QStringLiteral("0")))), {QStringLiteral("-  T491 1")}},
        {"entry_height_0", dataset(goodSet(), bricksWith(entry(1, QStringLiteral("1"), QStringLiteral("0")))),
         {QStringLiteral("-  T491 0")}},
        {"entry_width_65", dataset(goodSet(), bricksWith(entry(1, QStringLiteral("65")))), {QStringLiteral("-  T491 0")}},
        {"entry_width_64", dataset(goodSet(), bricksWith(entry(1, QStringLiteral("64"), QStringLiteral("64")))), {}},
        {"entry_negative_height", dataset(goodSet(), bricksWith(entry(1, QStringLiteral("1"), QStringLiteral("-2")))),
         {QStringLiteral("-  T491 0")}},
        {"entry_negative_cost",
         dataset(goodSet(), bricksWith(entry(1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("-1")))),
         {QStringLiteral("-  T491 0")}},
        {"entry_negative_amount",
         dataset(goodSet(), bricksWith(entry(1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("-3")))),
         {QStringLiteral("-  T491 0")}},
        {"entry_negative_number", dataset(goodSet(), bricksWith(entry(-2))), {QStringLiteral("-  T491 0")}},
        {"entry_of_stone_without_id",
         dataset(goodSet(), QStringLiteral("<bricks><stone>") + entry(1) + entry(2) + QStringLiteral("</stone></bricks>")),
         {QStringLiteral("-  T491 0"), QStringLiteral("-  T491 1")}},
        {"red_not_a_number", dataset(setWith(colour(1, W, QStringLiteral("abc"))), goodBricks()), {QStringLiteral("- T494")}},
        {"red_with_trailing_text", dataset(setWith(colour(1, W, QStringLiteral("12px"))), goodBricks()),
         {QStringLiteral("- T494")}},
        {"width_not_whole", dataset(goodSet(), bricksWith(entry(1, QStringLiteral("2.5")))), {QStringLiteral("- T494")}},
        {"cost_beyond_32_bits",
         dataset(goodSet(), bricksWith(entry(1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("99999999999")))),
         {QStringLiteral("- T494")}},
        {"colour_missing_blue",
         dataset(setWith(QStringLiteral("<color number=\"1\"><name>A</name><red>1</red><green>1</green></color>")), goodBricks()),
         {QStringLiteral("- T494")}},
        {"entry_missing_amount",
         dataset(goodSet(),
                 bricksWith(QStringLiteral("<color number=\"1\"><name>n</name><width>1</width><height>1</height><cost>1</cost></color>"))),
         {QStringLiteral("- T494")}},
        {"failure_ends_the_walk",
         dataset(setWith(colour(1, W, QStringLiteral("300")) + colour(2, W, QStringLiteral("x")) + colour(3, W, QStringLiteral("300"))),
                 QStringLiteral("<bricks>") + stone(QStringLiteral("1"), QString()) + QStringLiteral("</bricks>"),
                 QStringLiteral("<settings/>")),
         {QStringLiteral("- T489 0"), QStringLiteral("- T494")}},
        {"empty_settings", dataset(goodSet(), goodBricks(), QStringLiteral("<settings/>")), {QStringLiteral("- T492")}},
        {"empty_data", dataset(goodSet(), goodBricks(), QStringLiteral("<settings><x/></settings><data/>")),
         {QStringLiteral("- T493")}},
        {"project_blocks_with_children",
         dataset(goodSet(), goodBricks(), QStringLiteral("<settings><x/></settings><data><ver/></data>")), {}},
        {"several_problems_in_order",
         dataset(setWith(colour(1, QString(), QStringLiteral("1")) + colour(2, W, QStringLiteral("999"))),
                 QStringLiteral("<bricks>") + stone(QStringLiteral("1"), QString()) + stone(QStringLiteral("2"), entry(1, QStringLiteral("0")))
                     + QStringLiteral("</bricks>"),
                 QStringLiteral("<settings/><data/>")),
         {QStringLiteral("- T489 0"), QStringLiteral("- T489 1"), QStringLiteral("- T490 0"), QStringLiteral("-  T491 0"),
          QStringLiteral("- T492"), QStringLiteral("- T493")}},
    };
}

class CheckRules : public ::testing::TestWithParam<CheckCase> {};

// Checks the same XML twice: TableProblems only returns the lines, while CheckTableData also
// reports them and says whether the file passed.
TEST_P(CheckRules, ReportsExactlyTheseLines)
{
    const CheckCase &c = GetParam();
    const InterfaceTexts texts = NumberedTexts();
    BrickLibrary current;
    // A default BrickLibrary is passed as the current table; the picture test below shows its
    // AllPicturesPresent decides whether pictures are checked.
    EXPECT_EQ(TableProblems(c.xml.toUtf8(), current, texts), c.lines);

    RecordingDialogs dialogs;
    QStringList shown;
    // shown receives the lines that were reported, including the T495: heading, so the test can
    // compare them without parsing the dialog text.
    const bool passed = CheckTableData(c.xml.toUtf8(), current, texts, dialogs, &shown);
    EXPECT_EQ(passed, c.lines.isEmpty());
    if (c.lines.isEmpty()) {
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(shown.isEmpty());
    } else {
        // On failure the heading T495: comes first. The dialog gets exactly one warning whose text
        // is heading and lines joined by carriage returns, e.g. "T495:\r- T353\r- T357" for the
        // neither case.
        QStringList expected = c.lines;
        expected.prepend(QStringLiteral("T495:"));
        EXPECT_EQ(shown, expected);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(dialogs.messages[0].text, expected.join(QLatin1Char('\r')));
    }
}

// Each instance is named after the case's name field, which is why those names use only letters
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CheckRules, ::testing::ValuesIn(checkCases()),
                         [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

// A picture is looked for only when the current table had all its pictures. The White file is
// written and the Red one is not, so the single problem line is the missing Red path, quoted and
// followed by a comma.
TEST(DatasetCheck, MissingPicturesOnlyWhenTheCurrentTableHadAllPictures)
{
    ScopedHome home;
    const QString folder = home.file(QStringLiteral("bricks"));
    QDir().mkpath(folder);
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/White_1x1.png"), "x"));
    // Two colours and one 1x1 stone; the stone has one entry per colour, with entries[0] for White
    // and entries[1] for Red.
    TTable t = SimpleTable({{1, QStringLiteral("White"), 255, 255, 255}, {2, QStringLiteral("Red"), 200, 0, 0}}, {{1, 1}});
    t.folder = folder;
    t.stones[0].entries[0].file = QStringLiteral("White_1x1.png");
    t.stones[0].entries[1].file = QStringLiteral("Red_1x1.png");
    const InterfaceTexts texts = NumberedTexts();

    BrickLibrary current;
    current.AllPicturesPresent = false;
    EXPECT_TRUE(TableProblems(TableXml(t), current, texts).isEmpty());

    current.AllPicturesPresent = true;
    EXPECT_EQ(TableProblems(TableXml(t), current, texts),
              QStringList{QLatin1Char('"') + folder + QStringLiteral("/Red_1x1.png\",")});

    // Only tables whose library reads exactly "Lego" are looked at.
    t.library = QStringLiteral("Beads");
    EXPECT_TRUE(TableProblems(TableXml(t), current, texts).isEmpty());
}

// The open failure ends in an operating-system reason in parentheses, so only the prefix up to "("
// is compared; one dialog is still shown.
TEST(DatasetCheck, UnreadableFileIsReported)
{
    const InterfaceTexts texts = NumberedTexts();
    RecordingDialogs dialogs;
    QStringList shown;
    EXPECT_FALSE(CheckTableFile(QStringLiteral("/nonexistent/table.xml"), BrickLibrary(), texts, dialogs, &shown));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("T495:"));
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("- The file cannot be opened: /nonexistent/table.xml ("))) << qPrintable(shown[1]);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// The same path is written twice: the good file passes with no dialog, then the file without
// bricks fails.
TEST(DatasetCheck, CheckTableFileReadsTheFile)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("t.xml"));
    ASSERT_TRUE(WriteAll(path, dataset(goodSet(), goodBricks()).toUtf8()));
    const InterfaceTexts texts = NumberedTexts();
    RecordingDialogs dialogs;
    EXPECT_TRUE(CheckTableFile(path, BrickLibrary(), texts, dialogs));
    ASSERT_TRUE(WriteAll(path, dataset(goodSet(), QString()).toUtf8()));
    EXPECT_FALSE(CheckTableFile(path, BrickLibrary(), texts, dialogs));
    // Only one text is recorded because the first, passing call showed nothing.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("T495:\r- T357")});
}

TEST(DatasetCheck, HugeTablesAreRefused)
{
    // 2100 colours x 2100 stones would need more entries than a table may have.
    QString colours;
    // The children of set are counted whatever their names, so empty <x/> elements count as
    // colours here.
    for (int i = 0; i < 2100; ++i)
        colours += QStringLiteral("<x/>");
    QString stones;
    for (int i = 0; i < 2100; ++i)
        stones += QStringLiteral("<stone/>");
    // 2100 x 2100 = 4,410,000 entries, more than the limit of 4,194,304.
    const QString xml = QStringLiteral("<dataset><set>") + colours + QStringLiteral("</set><bricks>") + stones
                      + QStringLiteral("</bricks></dataset>");
    // Each empty <stone/> would fail the no-children rule, yet the size line is the only one
    // returned, so the size refusal stops the check before the stones are walked.
    EXPECT_EQ(TableProblems(xml.toUtf8(), BrickLibrary(), NumberedTexts()),
              QStringList{QStringLiteral("- The table is too large: 2100 colours x 2100 shapes is more than 4194304 entries")});
}

} // namespace
