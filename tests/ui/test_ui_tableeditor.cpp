// The colour table editor (TForm2) and the new table builder (DockNew) with
// real widgets: controls built per colour and shape, master boxes, typing
// into the grids, saving, and the builder's grid and save.
#include "uitestsupport.h"

#include "library/emergencytable.h"
#include "ui/colorform.h"
#include "ui/colourlist.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Opens `xml` as the current table through Colour table > Open table.
QString openTable(ProgramFixture &f, const QString &name, const QByteArray &xml)
{
    // The table is written into the colour tables folder and its path queued as the next file
    // dialog answer, so Opentable1 opens it with no user; DataFile must then name it.
    const QString path = f.state().folders.ColourTablesFolder + QLatin1Char('/') + name;
    EXPECT_TRUE(WriteAll(path, xml));
    f.dialogs().fileAnswers.push_back(path);
    f.find<QAction>(QStringLiteral("Opentable1"))->trigger();
    EXPECT_EQ(f.state().DataFile, path);
    return path;
}

ui::ColorForm *openEditor(ProgramFixture &f)
{
    // Edittable1 must be enabled once a table is loaded. The editor is the TForm2 secondary
    // window, and a failed cast returns null for the caller to assert on.
    QAction *edit = f.find<QAction>(QStringLiteral("Edittable1"));
    EXPECT_TRUE(edit && edit->isEnabled());
    edit->trigger();
    auto *form = qobject_cast<ui::ColorForm *>(f.window().secondaryWindow(QStringLiteral("TForm2")));
    EXPECT_TRUE(form && form->isVisible());
    return form;
}

// A missing child records a failure naming it but still returns null, so callers assert before
// using the result.
template <typename T>
T *child(QWidget *w, const QString &name)
{
    T *found = w->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << qPrintable(name);
    return found;
}

TEST(UiTableEditor, UntickTypeAndSave)
{
    ProgramFixture f;
    f.start();
    const QString path = openTable(f, QStringLiteral("Emergency copy.xml"), EmergencyTableBytes());
    ui::ColorForm *form = openEditor(f);
    ASSERT_NE(form, nullptr);
    // The title ends with the table's file name without its .xml ending.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tegulor - ") + f.state().texts.it(223) + QStringLiteral(": Emergency copy"));

    // One row of controls per colour, one box and header per shape.
    auto *costs = child<QTableWidget>(form, QStringLiteral("CostGrid"));
    auto *amounts = child<QTableWidget>(form, QStringLiteral("AmountGrid"));
    ASSERT_TRUE(costs && amounts);
    // The emergency table gives 16 rows, one per colour, and 5 columns, one per shape; a short
    // table gets rows 21 pixels high.
    EXPECT_EQ(costs->rowCount(), 16);
    EXPECT_EQ(costs->columnCount(), 5);
    EXPECT_EQ(costs->verticalHeader()->defaultSectionSize(), 21);
    EXPECT_EQ(costs->item(0, 0)->text(), QStringLiteral("9"));
    // Master shape boxes are numbered from 0001 with four digits, one per shape, so a sixth does
    // not exist.
    EXPECT_NE(form->findChild<QCheckBox *>(QStringLiteral("MasterSetBox_0005")), nullptr);
    EXPECT_EQ(form->findChild<QCheckBox *>(QStringLiteral("MasterSetBox_0006")), nullptr);
    auto *name2 = child<QLineEdit>(form, QStringLiteral("NameEdit_0002"));
    ASSERT_NE(name2, nullptr);
    EXPECT_EQ(name2->text(), QStringLiteral("2 Light Gray"));
    // Per-colour controls are placed by row height. Colour n's name edit sits at y = n x 21 - 8,
    // so colour 2 gives 34; its box sits at y = n x 21 - 12, so colour 1 gives 9.
    EXPECT_EQ(name2->geometry(), QRect(50, 2 * 21 - 8, 140, 16));
    auto *box1 = child<QCheckBox>(form, QStringLiteral("MasterColorBox_0001"));
    ASSERT_NE(box1, nullptr);
    EXPECT_EQ(box1->geometry().topLeft(), QPoint(18, 21 - 12));

    // Unticking White empties its cells and unticks its colour-list line.
    box1->click();
    EXPECT_EQ(costs->item(0, 0)->text(), QString());
    EXPECT_EQ(amounts->item(0, 3)->text(), QString());
    auto *list = f.find<ui::ColourList>(QStringLiteral("ColorsList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(f.state().library.colours[0].Ticked);

    // Typing into CostGrid: 0 becomes 10 with the message; 25 reaches the file.
    f.dialogs().clear();
    // Setting a cell's text runs the editor's check at once: a zero cost is replaced by 10, with a
    // single message.
    costs->item(1, 0)->setText(QStringLiteral("0"));
    EXPECT_EQ(costs->item(1, 0)->text(), QStringLiteral("10"));
    EXPECT_EQ(f.dialogs().texts(), QStringList{QStringLiteral("The value for \"Cost\" cannot be zero")});
    costs->item(2, 1)->setText(QStringLiteral("25"));
    // costText takes the column before the row, so cell (2, 1) is read back as costText(1, 2).
    EXPECT_EQ(form->editor().costText(1, 2), QStringLiteral("25"));

    f.dialogs().clear();
    QAction *save = form->findChild<QAction *>(QStringLiteral("Save1"));
    ASSERT_NE(save, nullptr);
    // Save writes to the opened file and reports text 230. The unticked colour is left out of the
    // file and its box is disabled, while ticked colours keep theirs enabled.
    save->trigger();
    EXPECT_EQ(f.dialogs().texts(), QStringList{f.state().texts.it(230)});
    const QString text = QString::fromUtf8(ReadAll(path));
    EXPECT_FALSE(text.contains(QStringLiteral("<name>White</name>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<cost>25</cost>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<cost>10</cost>")));
    EXPECT_FALSE(box1->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(form, QStringLiteral("MasterColorBox_0002"))->isEnabled());
    EXPECT_FALSE(form->editor().changed());

    // Exit with an edit asks first; "No" keeps the window.
    amounts->item(3, 3)->setText(QStringLiteral("4"));
    f.dialogs().yesNoAnswers = {false};
    child<QPushButton>(form, QStringLiteral("ExitBtn"))->click();
    EXPECT_EQ(f.dialogs().questions, QStringList{f.state().texts.it(227)});
    EXPECT_TRUE(form->isVisible());
    // Cancel, answered Yes, refills the grids from the table.
    f.dialogs().yesNoAnswers = {true};
    child<QPushButton>(form, QStringLiteral("CancelBtn"))->click();
    EXPECT_EQ(amounts->item(3, 3)->text(), QStringLiteral("0"));
    child<QPushButton>(form, QStringLiteral("ExitBtn"))->click();
    EXPECT_FALSE(form->isVisible());
}

TEST(UiTableEditor, LongTablesGetLowerRows)
{
    ProgramFixture f;
    f.start();
    // A table of 2000 colours is built in memory, each with a set entry and a 1 x 1 stone entry
    // costing 5. Red is c % 256 and green is c / 256 + 1, so no two colours share a red and green
    // pair.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dataset><unity>100</unity><library>Lego</library>"
                     "<folder/><bricklink>False</bricklink><set number=\"2000\">";
    QByteArray stone = "<bricks><stone ID=\"3005\">";
    for (int c = 1; c <= 2000; ++c) {
        const QByteArray n = QByteArray::number(c);
        xml += "<color number=\"" + n + "\"><name>C" + n + "</name><red>" + QByteArray::number(c % 256)
             + "</red><green>" + QByteArray::number(c / 256 + 1) + "</green><blue>7</blue></color>";
        stone += "<color number=\"" + n + "\"><name>C" + n
               + "</name><width>1</width><height>1</height><cost>5</cost><amount>0</amount><file>No file</file></color>";
    }
    xml += "</set>" + stone + "</stone></bricks></dataset>\n";
    openTable(f, QStringLiteral("Long.xml"), xml);
    ASSERT_EQ(f.state().library.ColourCount, 2000);
    ui::ColorForm *form = openEditor(f);
    ASSERT_NE(form, nullptr);
    auto *costs = child<QTableWidget>(form, QStringLiteral("CostGrid"));
    // With this many colours, rows shrink to 17 pixels and the grid is made tall enough for every
    // row: 17 x 2000 = 34000. The last name edit follows the same rule at 34000 - 8.
    EXPECT_EQ(costs->verticalHeader()->defaultSectionSize(), 17);
    EXPECT_EQ(costs->height(), 17 * 2000);
    auto *last = child<QLineEdit>(form, QStringLiteral("NameEdit_2000"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->y(), 17 * 2000 - 8);
}

TEST(UiTableEditor, NewTableBuilder)
{
    ProgramFixture f;
    f.start();
    // The current table is kept to show that saving a built table does not replace it.
    const QString current = f.state().DataFile;
    QAction *show = f.find<QAction>(QStringLiteral("NewTableBtn"));
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    auto *grid = f.find<QTableWidget>(QStringLiteral("NewTableGrid"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(WaitFor([&] { return grid->isVisible(); }));
    // The builder starts with 3 rows and 6 columns. Row 1 column 0 holds text 546, row 0 column 5
    // reads 1x2, and the first column is 150 pixels wide.
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->columnCount(), 6);
    EXPECT_EQ(grid->item(1, 0)->text(), f.state().texts.it(546));
    EXPECT_EQ(grid->item(0, 5)->text(), QStringLiteral("1x2"));
    EXPECT_EQ(grid->columnWidth(0), 150);

    // A component cell gets the spin box; a name or cost cell hides it.
    auto *spin = f.find<QSpinBox>(QStringLiteral("RGBSpin"));
    ASSERT_NE(spin, nullptr);
    // RGBSpin follows the current cell: on a component cell it shows the cell's value, here 225,
    // and its changes are written back into that cell.
    grid->setCurrentCell(1, 2);
    EXPECT_TRUE(spin->isVisible());
    EXPECT_EQ(spin->value(), 225);
    spin->setValue(200);
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("200"));
    grid->setCurrentCell(1, 4);
    EXPECT_FALSE(spin->isVisible());

    // The answer has no extension; the builder adds .xml, and the file holds the new green of 200
    // and a stone with ID 2.
    const QString out = f.state().folders.ColourTablesFolder + QStringLiteral("/Hand made");
    f.dialogs().fileAnswers.push_back(out);
    f.find<QPushButton>(QStringLiteral("SaveTableBtn"))->click();
    ASSERT_TRUE(QFileInfo::exists(out + QStringLiteral(".xml")));
    const QString text = QString::fromUtf8(ReadAll(out + QStringLiteral(".xml")));
    EXPECT_TRUE(text.contains(QStringLiteral("<green>200</green>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<stone ID=\"2\">")));
    EXPECT_EQ(f.state().DataFile, current); // the current table stays

    // A third, empty brick column stops the save.
    f.find<QSpinBox>(QStringLiteral("LeftRight"))->setValue(3);
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("Label8"))->text(),
              QStringLiteral("3 %1 / 2 %2").arg(f.state().texts.it(477), f.state().texts.it(478)));
    EXPECT_EQ(grid->columnCount(), 7);
    f.dialogs().clear();
    // The save stops at the check, with one message starting with texts 480 and 481 joined by a
    // carriage return.
    f.find<QPushButton>(QStringLiteral("SaveTableBtn"))->click();
    ASSERT_EQ(f.dialogs().texts().size(), 1);
    EXPECT_TRUE(f.dialogs().texts().first().startsWith(f.state().texts.it(480) + QLatin1Char('\r') + f.state().texts.it(481)));
    EXPECT_TRUE(f.dialogs().fileAnswers.empty());
}

} // namespace
