// The BrickLink windows on the real program, offscreen: the data window's
// picks make a colour table that loads, the BrickLink pages float and host
// the database buttons, and the export panel writes the edited wanted list
// (read back with xmllint against the schema) or refuses without a mosaic.
#include "uitestsupport.h"

#include "app/bricklinkpickboard.h"
#include "app/wantedlisttable.h"
#include "core/errorlog.h"
#include "ui/bricklinkcommands.h"
#include "ui/bricklinkform.h"
#include "ui/bricklinkpanel.h"
#include "ui/desktopopener.h"
#include "ui/dockexportpanel.h"
#include "ui/floatingwindow.h"
#include "ui/mosaiccommands.h"
#include "ui/optionpanels.h"
#include "ui/partpicture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

// Runs xmllint; the exit code, its output in *output.
int XmlLint(const QStringList &arguments, QString *output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), arguments);
    // A run longer than 30 seconds gives -1 and leaves *output unchanged.
    if (!p.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitCode();
}

// Evaluates an XPath expression on a file with xmllint --xpath: count() prints a number as text
// and string() the element's text; the result is empty when xmllint fails.
QString XPath(const QString &file, const QString &path)
{
    QString out;
    XmlLint({QStringLiteral("--xpath"), path, file}, &out);
    return out;
}

// A mouse press on one cell of a grid (what picks a part or a colour).
void PressCell(QTableView *view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    // Scrolling first puts the cell inside the viewport, so its visual rectangle is valid for the
    // press and release at its centre.
    view->scrollTo(index);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Starts the whole program for each test; the helpers act on the BrickLink data window TForm4
// through its picking grids.
struct UiBrickLink : ::testing::Test {
    ProgramFixture f;

    void SetUp() override { f.start(); }

    BricklinkForm *form() { return qobject_cast<BricklinkForm *>(f.window().secondaryWindow(QStringLiteral("TForm4"))); }
    template <typename T>
    T *inForm(const char *name)
    {
        return form()->findChild<T *>(QLatin1String(name));
    }
    // Presses row 0 of the part's column in TopCheck; an id missing from the catalogue fails the
    // test first.
    void pickPart(const QString &id)
    {
        const int column = f.state().bricklink.catalogueIndexOf(id);
        ASSERT_GE(column, 0) << id.toStdString();
        PressCell(inForm<QTableView>("TopCheck"), 0, column);
    }
    // Presses the colour's row in LeftCheck, found by its BrickLink colour number.
    void pickColour(int number)
    {
        const int row = f.state().bricklink.colourIndexOf(number);
        ASSERT_GE(row, 0) << number;
        PressCell(inForm<QTableView>("LeftCheck"), row, 0);
    }
    // Reads the loaded table's cost for a part id and colour number: the cost when that entry is
    // available, -1 when it is not, and -2 when the table has no such part and colour pair.
    int cost(const QString &part, int colour)
    {
        const BrickLibrary &lib = f.state().library;
        for (int s = 0; s < lib.ShapeCount; ++s)
            for (int c = 0; c < lib.ColourCount; ++c)
                if (lib.shapes[std::size_t(s)].Id == part && lib.colours[std::size_t(c)].Number == colour)
                    return lib.entry(s, c).Available == 1 ? lib.entry(s, c).Cost : -1;
        return -2;
    }
};

// Plain ids such as 3001 and 3001b pass, while an empty id, "..", either slash and a leading dot
// fail.
TEST(PartPicture, OnlyPlainPartIdsNameAPicture)
{
    const struct {
        const char *id;
        bool plain;
    } cases[] = {{"3001", true}, {"3001b", true}, {"", false},  {"../3001", false},
                 {"..", false},  {"a/b", false},  {"a\\b", false}, {".hidden", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsPlainPartId(QString::fromLatin1(c.id)), c.plain) << c.id;
}

TEST_F(UiBrickLink, PicksMakeATableThatLoadsAndThePriceKindRepricesIt)
{
    ASSERT_NE(form(), nullptr);
    // The menu command opens the data window, whose amount grid has one column per catalogue part
    // and one row per BrickLink colour.
    f.find<QAction>(QStringLiteral("Bricklinkcolortable1"))->trigger();
    ASSERT_TRUE(form()->isVisible());
    const BrickLinkData &data = f.state().bricklink;
    auto *amounts = inForm<QTableView>("AmountGrid");
    EXPECT_EQ(amounts->model()->columnCount(), int(data.catalogue.size()));
    EXPECT_EQ(amounts->model()->rowCount(), int(data.colours.size()));
    EXPECT_EQ(inForm<QComboBox>("PriceKind")->currentText(), QStringLiteral("Used Average"));
    ASSERT_NE(form()->findChild<QAction *>(QStringLiteral("CreateCombos1")), nullptr);
    // The hints of the window's controls.
    const char *hinted[] = {"CopyToCurrent", "CreateBtn", "ExitBtn", "PriceKind", "RBAmount", "RBCost", "SyncBtn"};
    // Hints run in order from 166, so the list of names must keep this order.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(inForm<QWidget>(hinted[i])->toolTip(), f.state().texts.hint(166 + i)) << hinted[i];

    // The colour names are drawn in their colour.
    auto *colours = inForm<QTableView>("ColorGrid");
    // The row of colour number 5 in the colour grid is painted with that colour's Hex value as
    // background.
    const int red = data.colourIndexOf(5);
    ASSERT_GE(red, 0);
    EXPECT_EQ(colours->model()->index(red, 2).data(Qt::BackgroundRole).value<QColor>(),
              QColor(QLatin1Char('#') + data.colours[std::size_t(red)].Hex));

    // The grids scroll together.
    amounts->resize(200, 120);
    // The view is made small so its scroll bars have range enough for the values set below.
    amounts->horizontalScrollBar()->setValue(90);
    amounts->verticalScrollBar()->setValue(40);
    EXPECT_EQ(inForm<QTableView>("PartsGrid")->horizontalScrollBar()->value(), 90);
    EXPECT_EQ(inForm<QTableView>("TopCheck")->horizontalScrollBar()->value(), 90);
    EXPECT_EQ(colours->verticalScrollBar()->value(), 40);
    EXPECT_EQ(inForm<QTableView>("LeftCheck")->verticalScrollBar()->value(), 40);

    // "Save" over a table not made from BrickLink data asks first; a No
    // keeps it.
    const QString shipped = f.state().DataFile;
    // The shipped table's path and bytes are kept to show that declining leaves both untouched;
    // marking the table as not made from BrickLink data is what makes Save ask first.
    f.state().library.UsesBrickLink = false;
    const QByteArray shippedBytes = [&] { QFile t(shipped); t.open(QIODevice::ReadOnly); return t.readAll(); }();
    pickPart(QStringLiteral("3001"));
    pickColour(1);
    f.dialogs().clear();
    // The queued No answers the single question.
    f.dialogs().yesNoAnswers = {false};
    form()->findChild<QAction *>(QStringLiteral("Save1"))->trigger();
    EXPECT_EQ(f.dialogs().questions.size(), 1);
    EXPECT_EQ(f.state().DataFile, shipped);
    QFile kept(shipped);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), shippedBytes);
    // Clears every pick, so the next steps start from none.
    form()->board().setPicks(BrickLinkPicks::none(form()->board().matrix()));

    // Two parts and three colours, one of them without prices for either.
    pickPart(QStringLiteral("3001"));
    pickPart(QStringLiteral("3003"));
    for (int colour : {1, 11, 23})
        pickColour(colour);
    // Colour 23 has no price for either part, so the table made from these picks ends up with two
    // colours, not three.
    const BrickLinkPickBoard &board = form()->board();
    EXPECT_EQ(board.picks().partCount(), 2);
    EXPECT_EQ(board.picks().colourCount(), 3);
    // Label3 shows the number of picked cells, then the part and colour counts with it(307) and
    // it(308) as their words.
    const QString count = inForm<QLabel>("Label3")->text();
    EXPECT_EQ(count, QStringLiteral("%1  (2 %2 3 %3)")
                         .arg(board.pickedCells())
                         .arg(f.state().texts.it(307), f.state().texts.it(308)));
    // A picked part's mark cell reads " P", with a leading space.
    EXPECT_EQ(inForm<QTableView>("TopCheck")->model()->index(0, data.catalogueIndexOf(QStringLiteral("3001"))).data(),
              QStringLiteral(" P"));

    // A bad name and a declined replacement write nothing.
    const QString tables = f.state().folders.ColourTablesFolder;
    // A name with a folder separator is refused with it(580), and no file appears in a subfolder.
    f.dialogs().textAnswers = {QStringLiteral("sub/Picks")};
    inForm<QPushButton>("CreateBtn")->click();
    EXPECT_TRUE(f.dialogs().texts().contains(f.state().texts.it(580)));
    EXPECT_FALSE(QFile::exists(tables + QStringLiteral("/sub/Picks.xml")));

    // A plain name writes Picks.xml into the colour tables folder and loads it at once as the
    // current table.
    f.dialogs().textAnswers = {QStringLiteral("Picks")};
    inForm<QPushButton>("CreateBtn")->click();
    const QString table = tables + QStringLiteral("/Picks.xml");
    ASSERT_TRUE(QFile::exists(table));
    EXPECT_EQ(f.state().DataFile, table);
    EXPECT_EQ(f.state().library.ShapeCount, 2);
    EXPECT_EQ(f.state().library.ColourCount, 2);
    EXPECT_TRUE(f.state().library.UsesBrickLink);
    // Costs under the default Used Average kind; 13 and 8 are what the data gives for these two
    // pairs.
    EXPECT_EQ(cost(QStringLiteral("3001"), 1), 13);
    EXPECT_EQ(cost(QStringLiteral("3003"), 11), 8);
    // xmllint confirms two stone elements and the bricklink flag written as True.
    EXPECT_EQ(XPath(table, QStringLiteral("count(//stone)")), QStringLiteral("2"));
    EXPECT_EQ(XPath(table, QStringLiteral("string(//bricklink)")), QStringLiteral("True"));

    f.dialogs().clear();
    f.dialogs().textAnswers = {QStringLiteral("Picks")};
    f.dialogs().yesNoAnswers = {false};
    // The first table's bytes, to show that the declined replacement leaves the file as it was.
    const QByteArray before = [&] { QFile t(table); t.open(QIODevice::ReadOnly); return t.readAll(); }();
    inForm<QComboBox>("PriceKind")->setCurrentIndex(7); // New Maximum
    inForm<QPushButton>("CreateBtn")->click();
    ASSERT_FALSE(f.dialogs().questions.isEmpty());
    // The replacement question starts with it(581), and the queued No declines it.
    EXPECT_TRUE(f.dialogs().questions.last().startsWith(f.state().texts.it(581)));
    QFile again(table);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), before);

    // "Save" writes the new price kind over the current table.
    const int col3001 = data.catalogueIndexOf(QStringLiteral("3001"));
    // With the cost view shown, the cell for 3001 in colour 1 holds that pair's NewMax price, the
    // value Save uses next.
    const int white = data.colourIndexOf(1);
    inForm<QRadioButton>("RBCost")->setChecked(true);
    EXPECT_TRUE(inForm<QTableView>("CostGrid")->isVisible());
    EXPECT_EQ(inForm<QTableView>("CostGrid")->model()->index(white, col3001).data().toString(),
              data.prices[std::size_t(data.priceRowIndexOf(QStringLiteral("3001"), 1))].NewMax);
    form()->findChild<QAction *>(QStringLiteral("Save1"))->trigger();
    EXPECT_EQ(f.state().DataFile, table);
    // Save rewrote the current table under New Maximum, so the costs went from 13 and 8 to 117 and
    // 31.
    EXPECT_EQ(cost(QStringLiteral("3001"), 1), 117);
    EXPECT_EQ(cost(QStringLiteral("3003"), 11), 31);

    // A table file that cannot be written: E015, an error, nothing changes.
    const QString blocker = f.home().path() + QStringLiteral("/blocked");
    // A plain file named blocked makes blocked/Picks.xml impossible to create, since its parent is
    // not a folder.
    QFile block(blocker);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    f.state().DataFile = blocker + QStringLiteral("/Picks.xml");
    f.dialogs().clear();
    form()->findChild<QAction *>(QStringLiteral("Save1"))->trigger();
    // Error code E015 is logged, one error dialog starting with it(583) appears, and the loaded
    // cost is unchanged.
    EXPECT_TRUE(ErrorLog::instance().lines().contains(QStringLiteral("Error E015")));
    ASSERT_EQ(f.dialogs().textsOf(MessageKind::Error).size(), 1);
    EXPECT_TRUE(f.dialogs().textsOf(MessageKind::Error).front().startsWith(f.state().texts.it(583)));
    EXPECT_EQ(cost(QStringLiteral("3001"), 1), 117);
    // The real table path is put back for the steps below.
    f.state().DataFile = table;

    // "Copy from current" marks exactly the table's parts and colours.
    form()->board().setPicks(BrickLinkPicks::none(board.matrix()));
    // With no picks, SyncBtn marks the current table's two parts and two colours; colour 23, left
    // out of the table, stays unmarked.
    inForm<QPushButton>("SyncBtn")->click();
    EXPECT_EQ(board.picks().partCount(), 2);
    EXPECT_EQ(board.picks().colourCount(), 2);
    EXPECT_TRUE(board.picks().colour(data.colourIndexOf(11)));
    EXPECT_FALSE(board.picks().colour(data.colourIndexOf(23)));

    // "Copy to current" makes the temporary table current.
    inForm<QPushButton>("CopyToCurrent")->click();
    // CopyToCurrent saves the picks as TempSet.xml in the temporary folder and loads that as the
    // current table.
    EXPECT_EQ(f.state().DataFile, f.state().folders.TempFolder + QStringLiteral("/TempSet.xml"));
    EXPECT_EQ(f.state().library.ShapeCount, 2);

    // ExitBtn hides the window.
    inForm<QPushButton>("ExitBtn")->click();
    EXPECT_FALSE(form()->isVisible());
}

TEST_F(UiBrickLink, APartPictureShowsAndABrokenOneKeepsTheLast)
{
    // Part pictures are read as <id>.jpg from the catalogue folder: 3001 gets a valid red picture,
    // 3003 a file whose bytes are not a picture.
    const QString folder = f.state().folders.CatalogueFolder;
    QImage brick(30, 20, QImage::Format_RGB32);
    brick.fill(Qt::red);
    ASSERT_TRUE(brick.save(folder + QStringLiteral("/3001.jpg")));
    QFile broken(folder + QStringLiteral("/3003.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // The window is shown directly, without its menu command.
    form()->show();
    auto *image = inForm<QLabel>("BrickImg");
    pickPart(QStringLiteral("3001"));
    EXPECT_FALSE(image->pixmap().isNull());
    // The label's partId property names the part whose picture it shows.
    EXPECT_EQ(image->property("partId").toString(), QStringLiteral("3001"));
    pickPart(QStringLiteral("3003"));
    // The unreadable file leaves both the picture and partId at 3001.
    EXPECT_EQ(image->property("partId").toString(), QStringLiteral("3001"));
}

TEST_F(UiBrickLink, ThePagesFloatAndHostTheDatabaseButtons)
{
    const BrickLinkData &data = f.state().bricklink;
    auto *pages = f.find<QTabWidget>(QStringLiteral("BrickPageControl"));
    ASSERT_NE(pages, nullptr);
    auto *parts = f.find<QTableView>(QStringLiteral("PartsGrid"));
    auto *used = f.find<QTableView>(QStringLiteral("UsedGrid"));
    auto *fresh = f.find<QTableView>(QStringLiteral("NewGrid"));
    ASSERT_TRUE(parts && used && fresh && f.find<QTableView>(QStringLiteral("ColorGrid")));
    // The grids mirror the BrickLink data: one parts row per part, and the used and new price
    // grids show the first price row's UsedAvg in column 6 and NewMax in column 8.
    EXPECT_EQ(parts->model()->rowCount(), int(data.parts.size()));
    EXPECT_EQ(used->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Avg"));
    EXPECT_EQ(used->model()->index(0, 6).data().toString(), data.prices[0].UsedAvg);
    EXPECT_EQ(fresh->model()->index(0, 8).data().toString(), data.prices[0].NewMax);

    // The database buttons stand on the "Bricks" page.
    QWidget *bricks = f.find<QWidget>(QStringLiteral("BricksPage"));
    ASSERT_NE(bricks, nullptr);
    EXPECT_EQ(pages->tabText(pages->indexOf(bricks)), QStringLiteral("Bricks"));
    auto *check = f.find<QPushButton>(QStringLiteral("CheckUpdateBtn"));
    auto *update = f.find<QPushButton>(QStringLiteral("UpdateDatabaseBtn"));
    ASSERT_TRUE(check && update);
    // Both buttons and both labels must sit inside the Bricks page.
    for (QWidget *w : {static_cast<QWidget *>(check), static_cast<QWidget *>(update),
                       static_cast<QWidget *>(f.find<QLabel>(QStringLiteral("Label27"))),
                       static_cast<QWidget *>(f.find<QLabel>(QStringLiteral("curcatLbl")))})
        EXPECT_TRUE(bricks->isAncestorOf(w)) << w->objectName().toStdString();

    // The show command moves the pages into a floating window sized as the page size plus 8 by 6.
    f.find<QAction>(QStringLiteral("ShowBricklinkdata1"))->trigger();
    FloatingWindow *window = f.window().bricklink().panel()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Bricklink databases"));
    EXPECT_EQ(window->size(), QSize(BrickLinkPanel::PageWidth + 8, BrickLinkPanel::PageHeight + 6));
    EXPECT_TRUE(window->isAncestorOf(pages));
    EXPECT_TRUE(check->isVisible());
    EXPECT_TRUE(check->isEnabled());
    // Before any check only the check button is enabled.
    EXPECT_FALSE(update->isEnabled());

    // With no update server set, the check reports it and only the check
    // button stays on.
    check->click();
    // Label27 shows it(562) when no update server is set.
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("Label27"))->text(), f.state().texts.it(562));
    EXPECT_TRUE(check->isEnabled());
    EXPECT_FALSE(update->isEnabled());

    // Closing the floating window puts the pages back into the TabBricklink tab.
    window->close();
    EXPECT_FALSE(window->isAncestorOf(pages));
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("TabBricklink"))->isAncestorOf(pages));
}

TEST_F(UiBrickLink, TheExportPanelWritesTheEditedListAndRefusesWithoutAMosaic)
{
    AppState &s = f.state();
    // Results go under the test home, so the wanted list's existence can be checked there.
    s.folders.ResultFolder = f.home().path() + QStringLiteral("/Results");
    const QString list = s.folders.ResultFolder + QStringLiteral("/Bricklink_Want_List.xml");
    auto *exportAction = f.find<QAction>(QStringLiteral("Exportlist1"));
    auto *panel = f.window().bricklink().exportPanel();
    ASSERT_NE(panel, nullptr);

    // No mosaic: the command is off, and neither filling nor writing happens.
    EXPECT_FALSE(exportAction->isEnabled());
    // Calling ExportWantedList directly, past the disabled action, still refuses with it(584) and
    // fills no rows.
    f.window().ExportWantedList();
    EXPECT_TRUE(f.dialogs().texts().contains(s.texts.it(584)));
    EXPECT_EQ(panel->table().rows().size(), 0u);
    f.dialogs().clear();
    // The panel's own export button refuses the same way and writes no file.
    panel->findChild<QPushButton *>(QStringLiteral("ExportBtn"))->click();
    EXPECT_TRUE(f.dialogs().texts().contains(s.texts.it(584)));
    EXPECT_FALSE(QFile::exists(list));

    // A mosaic of a small picture.
    QImage picture(40, 30, QImage::Format_RGB32);
    // A 40 by 30 picture of two flat halves, red on the left and blue on the right.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, x < 20 ? qRgb(200, 30, 30) : qRgb(20, 40, 170));
    const QString file = s.folders.PicturesFolder + QStringLiteral("/Two.png");
    QDir().mkpath(s.folders.PicturesFolder);
    ASSERT_TRUE(picture.save(file));
    f.dialogs().fileAnswers.push_back(file);
    f.find<QAction>(QStringLiteral("Newpicture1"))->trigger();
    // The results folder is set again after the picture is loaded, so the list lands under the
    // home folder.
    s.folders.ResultFolder = f.home().path() + QStringLiteral("/Results");
    f.find<QSpinBox>(QStringLiteral("HorSize"))->setValue(16);
    QTest::mouseClick(f.find<QPushButton>(QStringLiteral("MosaicBtn")), Qt::LeftButton);
    // The result is read right after the click without waiting, and it must already be valid with
    // the export command enabled.
    const MosaicResult &result = f.window().mosaicCommands().lastResult().mosaic;
    ASSERT_TRUE(result.valid);
    ASSERT_TRUE(exportAction->isEnabled());

    // The command fills the panel and shows it in the tool window titled Create Wanted List.
    exportAction->trigger();
    const OptionPanels &panels = f.window().panels();
    ASSERT_TRUE(panels.toolWindow() && panels.toolWindow()->isVisible());
    EXPECT_TRUE(panels.toolWindow()->isAncestorOf(panel));
    EXPECT_EQ(panels.toolWindow()->windowTitle(), QStringLiteral("Create Wanted List"));
    auto *copy = panel->findChild<QTableView *>(QStringLiteral("CopyGrid"));
    auto *edit = panel->findChild<QTableView *>(QStringLiteral("ExportGrid"));
    ASSERT_TRUE(copy && edit);
    // Only parts lines with a count above zero become rows, in both the read-only copy grid and
    // the editable export grid.
    int parts = 0;
    for (const PartsLine &line : result.Parts.lines())
        parts += line.Count > 0 ? 1 : 0;
    ASSERT_GT(parts, 0);
    ASSERT_EQ(copy->model()->rowCount(), parts);
    ASSERT_EQ(edit->model()->rowCount(), parts);
    // In the copy grid column 1 is not editable, column 0 numbers rows from 1 and column 2 holds
    // the BrickLink colour number painted in its RGB; in the export grid column 1 starts as the
    // copy grid's column 3 and column 2 as N.
    EXPECT_FALSE(copy->model()->flags(copy->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(copy->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(edit->model()->index(0, 1).data().toString(), copy->model()->index(0, 3).data().toString());
    EXPECT_EQ(edit->model()->index(0, 2).data().toString(), QStringLiteral("N"));
    const BrickLinkColour *first = s.bricklink.findColour(copy->model()->index(0, 2).data().toInt());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(copy->model()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(),
              QColor(first->Red, first->Green, first->Blue));

    // Typed edits: a remark through the editor, the other columns checked.
    const QString remark = QStringLiteral("M&M <2x4> \"red\"");
    // The remark mixes an ampersand, angle brackets and quotes, so the later XPath read shows they
    // survive writing and reading the XML.
    const QModelIndex remarks = edit->model()->index(0, 3);
    edit->setCurrentIndex(remarks);
    // edit() opens a single QLineEdit in the viewport, which is then typed into as a user would.
    edit->edit(remarks);
    const QList<QLineEdit *> editors = edit->viewport()->findChildren<QLineEdit *>();
    ASSERT_EQ(editors.size(), 1);
    QLineEdit *editor = editors.front();
    editor->setText(remark);
    QTest::keyClick(editor, Qt::Key_Return); // the view commits on its next turn
    // WaitFor polls until the commit reaches the model.
    EXPECT_TRUE(WaitFor([&] { return remarks.data().toString() == remark; }));
    // Each row types a value into row 0 of one column: taken values are stored normalised, so 0,25
    // becomes 0.25 and u becomes U, while refused ones make setData return false and leave the
    // previous value.
    const struct {
        int column;
        const char *typed;
        bool taken;
        const char *stored;
    } edits[] = {{0, "0,25", true, "0.25"}, {0, "-1", false, "0.25"}, {1, "7", true, "7"},
                 {1, "seven", false, "7"},  {2, "u", true, "U"},      {2, "X", false, "U"},
                 {4, "y", true, "Y"},       {4, "maybe", false, "Y"}};
    for (const auto &e : edits) {
        const QModelIndex cell = edit->model()->index(0, e.column);
        EXPECT_EQ(edit->model()->setData(cell, QString::fromLatin1(e.typed)), e.taken) << e.typed;
        EXPECT_EQ(cell.data().toString(), QString::fromLatin1(e.stored)) << e.typed;
    }

    // Filling again keeps the remark, and resets the other edits.
    exportAction->trigger();
    // Refilling keeps the typed remark but resets the other columns, so column 1 is set to 7 again
    // for the MINQTY check below.
    EXPECT_EQ(edit->model()->index(0, 3).data().toString(), remark);
    edit->model()->setData(edit->model()->index(0, 1), QStringLiteral("7"));

    // A results folder that cannot be made: E012, an error, panel kept.
    const QString blocker = f.home().path() + QStringLiteral("/blocked");
    // As before, a file named blocked makes blocked/Results impossible to create.
    QFile block(blocker);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    s.folders.ResultFolder = blocker + QStringLiteral("/Results");
    f.dialogs().clear();
    panel->findChild<QPushButton *>(QStringLiteral("ExportBtn"))->click();
    EXPECT_TRUE(ErrorLog::instance().lines().contains(QStringLiteral("Error E012")));
    ASSERT_EQ(f.dialogs().textsOf(MessageKind::Error).size(), 1);
    EXPECT_TRUE(f.dialogs().textsOf(MessageKind::Error).front().startsWith(s.texts.it(585)));
    // Error E012 is logged and one error starting with it(585) appears; the success text it(330)
    // is absent, and the panel and the remark stay.
    EXPECT_FALSE(f.dialogs().texts().contains(s.texts.it(330)));
    EXPECT_TRUE(panels.toolWindow()->isVisible());
    EXPECT_EQ(edit->model()->index(0, 3).data().toString(), remark);

    // Written, opened, the panel closed.
    s.folders.ResultFolder = f.home().path() + QStringLiteral("/Results");
    QStringList opened;
    // The file opener is replaced by one that records paths and reports success, then restored
    // right after the click, so later code opens files through the earlier opener.
    const FileOpener previous = SetFileOpener([&opened](const QString &path) {
        opened << path;
        return true;
    });
    // With CBOpenWanted ticked, a successful export passes the list's path to the opener.
    panel->findChild<QCheckBox *>(QStringLiteral("CBOpenWanted"))->setChecked(true);
    f.dialogs().clear();
    panel->findChild<QPushButton *>(QStringLiteral("ExportBtn"))->click();
    SetFileOpener(previous);
    ASSERT_TRUE(QFile::exists(list));
    EXPECT_TRUE(f.dialogs().texts().contains(s.texts.it(330)));
    EXPECT_EQ(opened, QStringList{list});
    // After a successful export the tool window is hidden.
    EXPECT_FALSE(panels.toolWindow()->isVisible());

    QString lint;
    // xmllint --noout --schema exits with 0 only when the list is valid against wanted-list.xsd.
    EXPECT_EQ(XmlLint({QStringLiteral("--noout"), QStringLiteral("--schema"),
                       QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../docs/wanted-list.xsd"), list}),
              0);
    // One ITEM per parts row; the first item's fields come from the first rows of both grids.
    EXPECT_EQ(XPath(list, QStringLiteral("count(//ITEM)")), QString::number(parts));
    EXPECT_EQ(XPath(list, QStringLiteral("string(//ITEM[1]/REMARKS)")), remark);
    EXPECT_EQ(XPath(list, QStringLiteral("string(//ITEM[1]/MINQTY)")), QStringLiteral("7"));
    EXPECT_EQ(XPath(list, QStringLiteral("string(//ITEM[1]/ITEMID)")), copy->model()->index(0, 1).data().toString());
    EXPECT_EQ(XPath(list, QStringLiteral("string(//ITEM[1]/COLOR)")), copy->model()->index(0, 2).data().toString());
    // A combination table whose colours do not split into two plates: 340,
    // the mark cleared, the rows as they were.
    s.library.HasCombos = true;
    f.dialogs().clear();
    exportAction->trigger();
    EXPECT_EQ(f.dialogs().textsOf(MessageKind::Error), QStringList{s.texts.it(340)});
    EXPECT_FALSE(s.library.HasCombos);
    EXPECT_EQ(edit->model()->index(0, 3).data().toString(), remark);
    EXPECT_EQ(copy->model()->rowCount(), parts);

    // A combination table other than the mosaic's is not counted against
    // the mosaic.
    s.library.HasCombos = true;
    s.library.colours[0].Number += 1000;
    f.dialogs().clear();
    exportAction->trigger();
    // Here the only message is it(584), the same text shown earlier when no mosaic existed.
    EXPECT_EQ(f.dialogs().texts(), QStringList{s.texts.it(584)});
    EXPECT_TRUE(s.library.HasCombos);
    EXPECT_EQ(copy->model()->rowCount(), parts);
}

} // namespace

namespace {

TEST_F(UiBrickLink, TheExportGridsScrollTogetherAndAnUnknownColourIsNotFilled)
{
    DockExportPanel *panel = f.window().bricklink().exportPanel();
    ASSERT_NE(panel, nullptr);
    // Sixty rows overflow the grid's height so it can scroll; row 0 uses colour 99999, which is
    // not in the BrickLink data, and the rest use colour 1.
    std::vector<WantedListRow> rows(60);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].PartId = QStringLiteral("3001");
        rows[i].ColorId = i == 0 ? QStringLiteral("99999") : QStringLiteral("1");
        rows[i].Amount = int(i) + 1;
    }
    panel->table().setRows(rows);
    // Switching to the export tab shows the grids so their scroll bars get a range, which the
    // ASSERT below checks.
    f.window().panels().changeTab(BrickLinkCommands::ExportPanel);
    auto *copy = panel->findChild<QTableView *>(QStringLiteral("CopyGrid"));
    auto *edit = panel->findChild<QTableView *>(QStringLiteral("ExportGrid"));
    // An unknown colour gets no background at all, while a known one does.
    EXPECT_FALSE(copy->model()->index(0, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(copy->model()->index(1, 2).data(Qt::BackgroundRole).isValid());
    ASSERT_GT(edit->verticalScrollBar()->maximum(), 0);
    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    // Scrolling the export grid to its end moves the copy grid to the same value; rowAt(0) above
    // zero shows it really moved, and both grids show the same top row.
    EXPECT_EQ(copy->verticalScrollBar()->value(), edit->verticalScrollBar()->value());
    EXPECT_GT(copy->rowAt(0), 0);
    EXPECT_EQ(copy->rowAt(0), edit->rowAt(0));
}

} // namespace

TEST_F(UiBrickLink, CreateCombosMakesAndLoadsATableOfPlateCombinations)
{
    // buildData is called first, because this test does not open the window through its menu
    // command.
    form()->buildData();
    pickColour(1);
    pickColour(5);
    const QString folder = f.home().file(QStringLiteral("combos"));
    ASSERT_TRUE(QDir().mkpath(folder));
    f.dialogs().clear();
    // Queued answers: the folder for the table, the name Duo, and Yes to go on.
    f.dialogs().fileAnswers = {folder};
    f.dialogs().textAnswers = {QStringLiteral("Duo")};
    f.dialogs().yesNoAnswers = {true}; // go on with the table
    QAction *combos = form()->findChild<QAction *>(QStringLiteral("CreateCombos1"));
    ASSERT_TRUE(combos->isEnabled());
    combos->trigger();
    // Every ordered pair of the two colours: four pictures and four colours.
    EXPECT_EQ(QDir(folder + QStringLiteral("/Duo")).entryList({QStringLiteral("*_Combo.bmp")}, QDir::Files).size(), 4);
    // The pictures land in a Duo subfolder of the chosen folder, and the table is loaded from
    // Duo.xml with four colours and combinations marked.
    EXPECT_TRUE(f.state().DataFile.endsWith(QStringLiteral("/Duo.xml"))) << f.state().DataFile.toStdString();
    EXPECT_TRUE(f.state().library.HasCombos);
    EXPECT_EQ(f.state().library.ColourCount, 4);
    EXPECT_TRUE(f.dialogs().texts().contains(QStringLiteral("New table successfully created")));
}
