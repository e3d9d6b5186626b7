// The colour table editor's model: the grid-edit rules, master boxes, saving
// into the library and to files, Ministeck conversion, Cancel and Exit, and
// the window's row heights.
#include "librarytestutil.h"
#include "support/testhome.h"

#include "core/errorlog.h"
#include "library/tableeditcommands.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// The folder written to saved tables, the catalogue text, and an empty third field.
const TableWriteContext kContext{QStringLiteral("/bricks"), QStringLiteral("1.6.11.24"), QString()};

// White, Light Gray and Red; shapes A (1x1) and B (1x2), B not offered in Red.
TTable smallTable()
{
    TTable t = SimpleTable({{1, QStringLiteral("White"), 255, 255, 255},
                            {9, QStringLiteral("Light Gray"), 156, 156, 156},
                            {5, QStringLiteral("Red"), 179, 0, 6}},
                           {{1, 1}, {1, 2}});
    // The stones get the IDs A and B. pop_back removes B's last entry, the one for Red, so B is
    // not offered in Red. A's Light Gray entry owns 7.
    t.stones[0].id = QStringLiteral("A");
    t.stones[1].id = QStringLiteral("B");
    t.stones[1].entries.pop_back();
    t.stones[0].entries[1].amount = 7;
    return t;
}

// The editor is built from the library that the loader made from the small table. Every test
// starts from this unchanged build.
struct Fixture {
    Loader l;
    TableEditor editor;
    Fixture()
    {
        l.load(TableXml(smallTable()));
        editor.build(l.library);
    }
};

TEST(TableEditor, BuildsCellsBoxesAndNames)
{
    Fixture f;
    EXPECT_TRUE(f.editor.built());
    EXPECT_FALSE(f.editor.changed());
    // Cells are addressed as (shape, colour). A shape not offered in a colour shows empty cost and
    // amount, not zero.
    EXPECT_EQ(f.editor.costText(0, 1), QStringLiteral("10"));
    EXPECT_EQ(f.editor.amountText(0, 1), QStringLiteral("7"));
    EXPECT_EQ(f.editor.costText(1, 2), QString());
    EXPECT_EQ(f.editor.amountText(1, 2), QString());
    // The name shows the colour's 1-based position, 2 for index 1, and not its table number 9.
    EXPECT_EQ(f.editor.nameText(1), QStringLiteral("2 Light Gray"));
    EXPECT_TRUE(f.editor.colourTicked(2));
    EXPECT_TRUE(f.editor.shapeTicked(1));
}

// Each case types into one cell of a fresh fixture. Then it checks the cell, the matching cell of
// the other grid and whether a message came.
TEST(TableEditor, GridEditRules)
{
    const struct {
        const char *what;
        bool cost;       // typed into the cost cell, else the amount cell
        int shape, colour;
        QString typed;
        QString cell, other; // the cell and the other grid's cell afterwards
        bool message;
    } cases[] = {
        {"cost 0", true, 0, 0, QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0"), true},
        {"cost below 0", true, 0, 0, QStringLiteral("-4"), QStringLiteral("10"), QStringLiteral("0"), true},
        {"cost into a shape not offered", true, 1, 2, QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("0"), false},
        {"cost keeps an owned amount", true, 0, 1, QStringLiteral("25"), QStringLiteral("25"), QStringLiteral("7"), false},
        {"cost text left for later", true, 0, 0, QStringLiteral("1.5"), QStringLiteral("1.5"), QStringLiteral("0"), false},
        {"amount below 0", false, 0, 1, QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("10"), true},
        {"amount into a shape not offered", false, 1, 2, QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("10"), false},
        {"amount keeps the cost", false, 0, 0, QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("10"), false},
        {"amount text left for later", false, 1, 2, QStringLiteral("x"), QStringLiteral("x"), QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const QString message = c.cost ? f.editor.CostGridSetEditText(c.shape, c.colour, c.typed, f.l.dialogs)
                                       : f.editor.AmountGridSetEditText(c.shape, c.colour, c.typed, f.l.dialogs);
        EXPECT_EQ(c.cost ? f.editor.costText(c.shape, c.colour) : f.editor.amountText(c.shape, c.colour), c.cell);
        EXPECT_EQ(c.cost ? f.editor.amountText(c.shape, c.colour) : f.editor.costText(c.shape, c.colour), c.other);
        // Every case marks the editor changed, even when the value was refused.
        EXPECT_TRUE(f.editor.changed());
        // The message is both returned and shown as one dialog.
        EXPECT_EQ(!message.isEmpty(), c.message);
        EXPECT_EQ(f.l.dialogs.texts().size(), c.message ? 1 : 0);
    }
    Fixture f;
    f.editor.CostGridSetEditText(0, 0, QStringLiteral("0"), f.l.dialogs);
    f.editor.AmountGridSetEditText(0, 0, QStringLiteral("-2"), f.l.dialogs);
    // The two exact texts, in the order the edits were made.
    EXPECT_EQ(f.l.dialogs.texts(), (QStringList{QStringLiteral("The value for \"Cost\" cannot be zero"),
                                                QStringLiteral("The value for \"Amount\" must be equal to larger than 0.")}));
}

// Unticking a colour's master box empties its cells, unticks its list line,
// leaves it out of the saved file and greys its box out.
TEST(TableEditor, UntickedColourIsLeftOutOfTheSavedTable)
{
    ScopedHome home;
    Fixture f;
    // Unticking the master box also unticks the colour in the library.
    f.editor.MasterColorCheckBox(1, false, f.l.library);
    EXPECT_TRUE(f.editor.changed());
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(f.editor.costText(s, 1), QString());
        EXPECT_EQ(f.editor.amountText(s, 1), QString());
    }
    EXPECT_FALSE(f.l.library.colours[1].Ticked);
    EXPECT_TRUE(f.l.library.colours[0].Ticked);

    const QString path = home.file(QStringLiteral("saved.xml"));
    ASSERT_TRUE(SaveEditorIntoLibrary(f.editor, f.l.library, f.l.dialogs));
    // A successful write clears the changed mark. The unticked colour is then greyed out, while
    // the other colours and the shapes stay enabled.
    ASSERT_TRUE(WriteEditedTable(f.editor, f.l.library, path, kContext));
    EXPECT_FALSE(f.editor.changed());
    const QString text = QString::fromUtf8(ReadAll(path));
    EXPECT_FALSE(text.contains(QStringLiteral("Light Gray")));
    EXPECT_TRUE(text.contains(QStringLiteral("<name>Red</name>")));
    EXPECT_FALSE(f.editor.colourEnabled(1));
    EXPECT_TRUE(f.editor.colourEnabled(0));
    EXPECT_TRUE(f.editor.shapeEnabled(1));
    Loader back;
    back.loadFile(path);
    // The three colours of the source table become two in the file written.
    EXPECT_EQ(back.library.ColourCount, 2);
    EXPECT_EQ(XmlLint(path), 0);
}

// Unticking the colour's line in the colour list alone only keeps it out of
// matching: the saved table still holds it.
TEST(TableEditor, ListTickAloneKeepsTheColourInTheTable)
{
    ScopedHome home;
    Fixture f;
    // Only the library's tick is cleared. The master box stays ticked, so the colour is still
    // written.
    f.l.library.colours[1].Ticked = false;
    const QString path = home.file(QStringLiteral("saved.xml"));
    ASSERT_TRUE(SaveEditorIntoLibrary(f.editor, f.l.library, f.l.dialogs));
    ASSERT_TRUE(WriteEditedTable(f.editor, f.l.library, path, kContext));
    EXPECT_TRUE(ReadAll(path).contains("Light Gray"));
    // "Copy used" takes the list's ticks into the master boxes.
    f.editor.CopyUsedColours(f.l.library);
    EXPECT_FALSE(f.editor.colourTicked(1));
    EXPECT_TRUE(f.editor.colourTicked(0));
    EXPECT_EQ(f.editor.costText(0, 1), QString());
}

TEST(TableEditor, ShapeBoxAndAllOnOff)
{
    Fixture f;
    // Unticking a shape empties its cells in every colour.
    f.editor.MasterSetCheckBox(0, false, f.l.library);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(f.editor.costText(0, c), QString());
    f.editor.MasterSetCheckBox(0, true, f.l.library);
    // Ticking the shape again brings back the owned amount of 7, so the editor keeps values while
    // a box is off.
    EXPECT_EQ(f.editor.amountText(0, 1), QStringLiteral("7"));

    // Turning all off unticks every master box and every library colour and empties the cells.
    f.editor.SetAllOnOff(false, f.l.library);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FALSE(f.editor.colourTicked(c));
        EXPECT_FALSE(f.l.library.colours[c].Ticked);
        EXPECT_EQ(f.editor.amountText(0, c), QString());
    }
    f.editor.SetAllOnOff(true, f.l.library);
    EXPECT_TRUE(f.l.library.colours[2].Ticked);
    EXPECT_EQ(f.editor.costText(0, 2), QStringLiteral("10"));
    // Turning all on restores offered cells only. B was never offered in Red, so it stays empty.
    EXPECT_EQ(f.editor.costText(1, 2), QString()); // B is still not offered in Red
}

TEST(TableEditor, SavesCellsIntoTheLibrary)
{
    Fixture f;
    f.editor.CostGridSetEditText(1, 2, QStringLiteral("25"), f.l.dialogs);     // Red now offered in B
    f.editor.AmountGridSetEditText(0, 0, QStringLiteral("4"), f.l.dialogs);
    f.editor.MasterSetCheckBox(0, false, f.l.library);                         // A out
    // Saving turns the cells into library entries: a cost typed into an empty cell makes the shape
    // available, with amount 0. An unticked shape becomes inactive, and its entries unavailable.
    ASSERT_TRUE(SaveEditorIntoLibrary(f.editor, f.l.library, f.l.dialogs));
    const BrickColourEntry &e = f.l.library.entry(1, 2);
    EXPECT_EQ(e.Available, 1);
    EXPECT_EQ(e.Cost, 25);
    EXPECT_EQ(e.Amount, 0);
    EXPECT_FALSE(f.l.library.shapes[0].Active);
    EXPECT_EQ(f.l.library.entry(0, 0).Available, 0);
}

TEST(TableEditor, RefusesCellsThatAreNotWholeNumbers)
{
    Fixture f;
    // "1.5" is kept in the cell while editing. Saving has to refuse it.
    f.editor.CostGridSetEditText(1, 1, QStringLiteral("1.5"), f.l.dialogs);
    // The library is captured as written text, so the comparison below shows that the refused save
    // wrote no cell at all.
    const QString before = BuildLegoTableText(f.l.library, kContext);
    EXPECT_FALSE(SaveEditorIntoLibrary(f.editor, f.l.library, f.l.dialogs));
    ASSERT_EQ(f.l.dialogs.textsOf(MessageKind::Error).size(), 1);
    const QString message = f.l.dialogs.textsOf(MessageKind::Error).first();
    // The error names the colour, the shape in quotes and the text that was typed.
    EXPECT_TRUE(message.contains(QStringLiteral("Light Gray")) && message.contains(QStringLiteral("\"B\""))
                && message.contains(QStringLiteral("1.5")))
        << qPrintable(message);
    EXPECT_TRUE(f.editor.changed());
    EXPECT_EQ(BuildLegoTableText(f.l.library, kContext), before);
}

TEST(TableEditor, FailedSaveKeepsTheChangedMark)
{
    ScopedHome home;
    Fixture f;
    f.editor.MasterColorCheckBox(2, false, f.l.library);
    // A plain file named "plain" makes "plain/t.xml" a path that cannot be written.
    ASSERT_TRUE(WriteAll(home.file(QStringLiteral("plain")), "x"));
    // Cleared so that the error log holds only the line from this write.
    ErrorLog::instance().reset();
    // Saving into the library still succeeds. Only the file write fails.
    ASSERT_TRUE(SaveEditorIntoLibrary(f.editor, f.l.library, f.l.dialogs));
    EXPECT_FALSE(WriteEditedTable(f.editor, f.l.library, home.file(QStringLiteral("plain/t.xml")), kContext));
    EXPECT_TRUE(f.editor.changed());
    // Greying out follows a write that succeeded, so after a failed one the unticked Red box is
    // still enabled.
    EXPECT_TRUE(f.editor.colourEnabled(2)); // not greyed out: nothing was written
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E027")});
}

TEST(TableEditor, MinisteckFromThreeColours)
{
    ScopedHome home;
    Fixture f;
    // Light Gray is unticked, so it is left out of the Ministeck file.
    f.editor.MasterColorCheckBox(1, false, f.l.library);
    const QString before = BuildLegoTableText(f.l.library, kContext);
    const QString path = home.file(QStringLiteral("mini.xml"));
    ASSERT_TRUE(WriteEditorAsMinisteck(f.editor, f.l.library, path, kContext));
    // The comparison before and after shows the Ministeck file is written from a copy. The loaded
    // Lego library does not change.
    EXPECT_EQ(BuildLegoTableText(f.l.library, kContext), before); // the table itself is not converted
    EXPECT_EQ(f.l.library.KindName, QStringLiteral("Lego"));
    EXPECT_EQ(XmlLint(path), 0);

    Loader back;
    back.loadFile(path);
    const BrickLibrary &m = back.library;
    EXPECT_EQ(m.KindName, QStringLiteral("Ministeck"));
    // The Ministeck table has five shapes, whatever shapes the source had, and the L-shape comes
    // last at index 4.
    ASSERT_EQ(m.ShapeCount, 5);
    const QStringList ids{QStringLiteral("1x1"), QStringLiteral("1x2"), QStringLiteral("1x3"), QStringLiteral("2x2"),
                          QStringLiteral("L-shape")};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(m.shapes[s].Id, ids[s]);
    EXPECT_EQ(m.LShapeIndex, 4);
    ASSERT_EQ(m.ColourCount, 2); // the unticked colour is left out
    // Colours keep their position in the editor: Red, third in the editor, becomes "3 Red" with
    // number 3, although Light Gray before it is left out.
    EXPECT_EQ(m.colours[0].Name, QStringLiteral("1 White"));
    EXPECT_EQ(m.colours[1].Name, QStringLiteral("3 Red"));
    EXPECT_EQ(m.colours[1].Number, 3);
    // Every shape is offered in every colour, with cost 0.
    for (int s = 0; s < 5; ++s)
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(m.entry(s, c).Available, 1);
            EXPECT_EQ(m.entry(s, c).Cost, 0);
        }
}

TEST(TableEditor, CancelAndExitAsk)
{
    Fixture f;
    // With no changes, the function returns true without asking.
    EXPECT_TRUE(ConfirmDropEdits(f.editor, QStringLiteral("T227"), f.l.dialogs));
    EXPECT_TRUE(f.l.dialogs.questions.isEmpty()); // nothing changed: no question

    f.editor.MasterColorCheckBox(0, false, f.l.library);
    f.editor.CostGridSetEditText(0, 1, QStringLiteral("99"), f.l.dialogs);
    // The first question is answered No and the second Yes.
    f.l.dialogs.yesNoAnswers = {false, true};
    // No returns false, so the caller keeps the editor and its edits.
    EXPECT_FALSE(ConfirmDropEdits(f.editor, QStringLiteral("T228\rT229"), f.l.dialogs));
    EXPECT_EQ(f.editor.costText(0, 1), QStringLiteral("99")); // "No" keeps the edits
    // Yes returns true. Both questions show the text passed in.
    EXPECT_TRUE(ConfirmDropEdits(f.editor, QStringLiteral("T228\rT229"), f.l.dialogs));
    EXPECT_EQ(f.l.dialogs.questions, (QStringList{QStringLiteral("T228\rT229"), QStringLiteral("T228\rT229")}));
    // Reset rebuilds the cells and ticks from the library, puts the library tick of colour 0 back,
    // and clears the changed mark.
    f.editor.ResetColorTable(f.l.library);
    EXPECT_EQ(f.editor.costText(0, 1), QStringLiteral("10"));
    EXPECT_EQ(f.editor.amountText(0, 0), QStringLiteral("0"));
    EXPECT_TRUE(f.editor.colourTicked(0));
    EXPECT_TRUE(f.l.library.colours[0].Ticked);
    EXPECT_FALSE(f.editor.changed());
}

TEST(TableEditor, RowHeightsAndLayout)
{
    // The row height shrinks as the colour count grows: 21 up to 1549, 20 from 1550, 19 from 1627,
    // 18 from 1713, and 17 from 1803.
    const std::pair<int, int> heights[] = {{0, 21},    {1549, 21}, {1550, 20}, {1626, 20}, {1627, 19},
                                           {1712, 19}, {1713, 18}, {1802, 18}, {1803, 17}, {2000, 17}};
    for (const auto &[colours, h] : heights)
        EXPECT_EQ(TableEditor::RowHeight(colours), h) << colours;

    // With 11 shapes and 2000 colours, the client height stops at 900 for a third argument of
    // 1000. The page height is the full 17 * 2000 + 16 = 34016.
    const TableEditorLayout big = TableEditor::LayoutFor(11, 2000, 1000);
    EXPECT_EQ(big.rowHeight, 17);
    EXPECT_EQ(big.clientHeight, 900);
    // Widths grow per shape: 33 for the client (11 * 33 + 366 = 729) and 40 for the page (11 * 40
    // + 14 = 454).
    EXPECT_EQ(big.clientWidth, 11 * 33 + 366);
    EXPECT_EQ(big.pageWidth, 11 * 40 + 14);
    EXPECT_EQ(big.pageHeight, 17 * 2000 + 16);
    // Row positions use this layout's row height of 17.
    EXPECT_EQ(big.nameTop(0), 9);
    EXPECT_EQ(big.colourBoxTop(1), 22);
    EXPECT_EQ(big.labelTop(2), 49);
    // With 3 colours the height is 21 * 3 + 214 = 277. With 2 shapes the widths are held at 450
    // and 180, above the 432 and 94 the formulas above would give.
    const TableEditorLayout small = TableEditor::LayoutFor(2, 3, 1000);
    EXPECT_EQ(small.clientHeight, 21 * 3 + 214);
    EXPECT_EQ(small.clientWidth, 450);
    EXPECT_EQ(small.pageWidth, 180);
    // Column positions are static and do not depend on the row or colour counts.
    EXPECT_EQ(TableEditorLayout::headerLeft(1), 374);
    EXPECT_EQ(TableEditorLayout::shapeBoxLeft(0), 338);
    EXPECT_EQ(TableEditorLayout::labelLeft(3), 266);
}

} // namespace
