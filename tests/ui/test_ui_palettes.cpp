// The paint palette panel and the bead panel with real widgets: a palette
// replacing the colour table from its floating window (a damaged one keeping
// the table), the colour sort rebuilding that palette, a palette saved as a
// DUPLO dataset and read back with xmllint, the bead brands' colour set, and
// a pegboard mosaic made from the bead panel.
#include "uitestsupport.h"

#include "library/palettefile.h"
#include "modes/pegboardmode.h"
#include "support/clirun.h"
#include "ui/dockbeadpanel.h"
#include "ui/floatingwindow.h"
#include "ui/mosaiccommands.h"
#include "ui/optionpanels.h"
#include "ui/paintpanel.h"
#include "ui/picturecommands.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace
{

class UiPalettes : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs with a null panel
    // pointer.
    void SetUp() override
    {
        f.start();
        paint = f.find<ui::PaintPanel>(QStringLiteral("PaintPanel"));
        ASSERT_NE(paint, nullptr);
    }

    // The standards folder is where the palette .dat files are read from, so palettes written here
    // can be listed.
    QString standards() { return f.state().folders.StandardsFolder; }

    // Adds palettes to the standards folder and lists them again.
    void addPalettes()
    {
        // Mini has three colours with CRLF line ends. Its second row uses the same text, "Blue",
        // as code and name; the later checks expect that colour as plain "Blue", while the others
        // read "C1 - Sand" and "C3 - Signal red".
        ASSERT_TRUE(WriteAll(standards() + QStringLiteral("/Mini.dat"),
            "Mini\r\nindex,code,red,green,blue,name\r\n"
            "0,C1,205,186,136,Sand\r\n1,Blue,20,40,200,Blue\r\n2,C3,200,30,30,Signal red\r\n"));
        ASSERT_TRUE(WriteAll(standards() + QStringLiteral("/Broken.dat"),
            "Broken\r\nindex,code,red,green,blue,name\r\n0,B1,1,2,3,Fine\r\n0,B2,300,2,3,Bad\r\n"));
        // The listing is refreshed on PaletteBox, but choose() later looks the new names up in
        // PaintBox.
        paint->listPalettes(f.find<QComboBox>(QStringLiteral("PaletteBox")));
    }

    // findText matches the whole text, so a missing name gives -1 and fails with the name printed.
    // An ASSERT in a helper only returns from the helper, not from the test.
    void choose(const QString &palette)
    {
        auto *box = f.find<QComboBox>(QStringLiteral("PaintBox"));
        const int index = box->findText(palette);
        ASSERT_GE(index, 0) << palette.toStdString();
        box->setCurrentIndex(index);
    }

    // Takes a snapshot of the library's colour names, so that tables before and after an action
    // can be compared as plain lists.
    QStringList colourNames()
    {
        QStringList names;
        for (const LibraryColour &c : f.state().library.colours)
            names << c.Name;
        return names;
    }

    // The answer is queued before the action fires, so the file dialog that Opentable1 opens takes
    // it. The path is built from the test source folder.
    void openTable(const char *name)
    {
        f.dialogs().fileAnswers.push_back(
            QStringLiteral(TEGULOR_TEST_SOURCE_DIR "/../data/tables/") + QString::fromLatin1(name));
        f.find<QAction>(QStringLiteral("Opentable1"))->trigger();
        ASSERT_TRUE(f.state().DataFile.endsWith(QString::fromLatin1(name)));
    }

    ProgramFixture f;
    ui::PaintPanel *paint = nullptr;
};

} // namespace

TEST_F(UiPalettes, PaletteFromItsWindowReplacesTheTableAndADamagedOneKeepsIt)
{
    // The shipped palettes are listed in both boxes at the first activation.
    auto *paintBox = f.find<QComboBox>(QStringLiteral("PaintBox"));
    auto *matcherBox = f.find<QComboBox>(QStringLiteral("PaletteBox"));
    ASSERT_GE(paintBox->count(), 5);
    EXPECT_EQ(paintBox->itemText(0), QStringLiteral("Artkal"));
    // The matcher box has one extra entry, text 551, in front of the same palette names. The
    // "Artkal" checks at index 0 and index 1 show this shift.
    ASSERT_EQ(matcherBox->count(), paintBox->count() + 1);
    EXPECT_EQ(matcherBox->itemText(0), f.state().texts.it(551));
    EXPECT_EQ(matcherBox->itemText(1), QStringLiteral("Artkal"));
    // The palettes are added after the count checks, so those checks see only the shipped
    // palettes.
    addPalettes();

    QAction *show = f.find<QAction>(QStringLiteral("StandardColsBtn"));
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    ui::FloatingWindow *window = paint->paintWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->windowTitle(), f.state().texts.it(329));
    // Opening the window moves the panel into it, placed at (4,4). The window is then 8 wider and
    // 6 taller than the panel.
    EXPECT_EQ(paint->parentWidget(), window);
    EXPECT_EQ(paint->pos(), QPoint(4, 4));
    EXPECT_EQ(window->size(), paint->size() + QSize(8, 6));

    auto *list = f.find<QListWidget>(QStringLiteral("StandardList"));
    choose(QStringLiteral("Mini"));
    ASSERT_EQ(list->count(), 3);
    // Each list row shows the code and the RGB values, here those of Mini's first row.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("C1 - R205 G186 B136"));

    // A damaged palette: the message names file and line, the list empties,
    // and Apply says there is no palette; the table stays.
    const QString table = f.state().DataFile;
    const QStringList before = colourNames();
    // Clearing first means texts() holds only the message raised by loading Broken.
    f.dialogs().clear();
    choose(QStringLiteral("Broken"));
    ASSERT_EQ(f.dialogs().texts().size(), 1);
    EXPECT_TRUE(f.dialogs().texts().constFirst().contains(QStringLiteral("Broken.dat")));
    EXPECT_TRUE(f.dialogs().texts().constFirst().contains(QStringLiteral("line 4")));
    EXPECT_EQ(list->count(), 0);
    f.dialogs().clear();
    // With no palette loaded, Apply gives one message made of texts 299 and 302 joined by '\r',
    // and the table stays.
    f.find<QPushButton>(QStringLiteral("StandardBtn"))->click();
    EXPECT_EQ(f.dialogs().texts(),
        QStringList { f.state().texts.it(299) + QLatin1Char('\r') + f.state().texts.it(302) });
    EXPECT_EQ(colourNames(), before);

    // Label39 asks first; No closes the window and changes nothing.
    choose(QStringLiteral("Mini"));
    auto *label39 = f.find<QLabel>(QStringLiteral("Label39"));
    // Exactly one No answer is queued for the single question the label click asks.
    f.dialogs().yesNoAnswers = { false };
    QTest::mouseClick(label39, Qt::LeftButton);
    EXPECT_EQ(f.dialogs().questions.size(), 1);
    // The question quotes the chosen palette's name.
    EXPECT_TRUE(f.dialogs().questions.constFirst().contains(QStringLiteral("\"Mini\"")));
    EXPECT_FALSE(window->isOpen());
    EXPECT_NE(paint->parentWidget(), window);
    EXPECT_EQ(colourNames(), before);

    // Yes: the palette is the table, marked for the colour sort.
    show->trigger();
    // The window was closed by the No answer, so it is opened again before the second click.
    ASSERT_TRUE(paint->windowOpen());
    f.dialogs().yesNoAnswers = { true };
    QTest::mouseClick(f.find<QLabel>(QStringLiteral("Label39")), Qt::LeftButton);
    // The table names are "code - name", except for Blue, where code and name are the same.
    const QStringList palette { QStringLiteral("C1 - Sand"), QStringLiteral("Blue"),
        QStringLiteral("C3 - Signal red") };
    EXPECT_EQ(colourNames(), palette);
    EXPECT_EQ(f.state().library.ShapeCount, 10);
    // Only the Label39 path sets this mark. Apply through StandardBtn leaves it empty, as the
    // Duplo test checks.
    EXPECT_EQ(f.state().PaletteMark, QStringLiteral("Mini"));
    EXPECT_FALSE(label39->isVisible());
    EXPECT_EQ(f.find<QListWidget>(QStringLiteral("ColorsList"))->count(), 3);
    EXPECT_EQ(f.find<QLabel>(QStringLiteral("StatusPanel"))->text(),
        f.state().texts.it(46) + QStringLiteral(": Mini"));
    // The data file name is kept, so the table file path is unchanged while its colours are the
    // palette's.
    EXPECT_EQ(f.state().DataFile, table);
    QWidget *editor = f.window().secondaryWindow(QStringLiteral("TForm2"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(),
        QStringLiteral("Tegulor - ") + f.state().texts.it(223) + QStringLiteral(": Mini"));

    // Sorting rebuilds the palette rather than reloading the table file.
    auto *sort = f.find<QComboBox>(QStringLiteral("SortColourBox"));
    // setCurrentIndex does not emit activated, which only user interaction raises, so the signal
    // is emitted by hand to run the sort.
    sort->setCurrentIndex(2); // "Windows RGB"
    Q_EMIT sort->activated(2);
    // Still three colours, only reordered, which shows the palette was rebuilt rather than the
    // table file read again.
    EXPECT_EQ(colourNames(), (QStringList { palette[1], palette[2], palette[0] }));
    EXPECT_FALSE(label39->isVisible());

    // Opening a table ends the palette's stand-in: Label39 is offered again.
    openTable("LEGO plates.xml");
    // Opening a real table clears the mark, and with it Label39 is shown again.
    EXPECT_TRUE(f.state().PaletteMark.isEmpty());
    EXPECT_TRUE(label39->isVisible());
}

TEST_F(UiPalettes, SaveAsDuploWritesADatasetXmllintReads)
{
    addPalettes();
    f.find<QAction>(QStringLiteral("StandardColsBtn"))->trigger();
    choose(QStringLiteral("Mini"));
    f.find<QPushButton>(QStringLiteral("StandardBtn"))->click();
    ASSERT_EQ(f.state().library.ColourCount, 3);
    // Apply loads the three colours without setting the mark.
    EXPECT_TRUE(f.state().PaletteMark.isEmpty()); // Apply does not mark

    // The save actions are children of the paint panel, not of the main window.
    auto *saveDuplo = paint->findChild<QAction *>(QStringLiteral("SaveAsDuplo"));
    ASSERT_NE(saveDuplo, nullptr);
    // The queued name answers the name prompt. The file lands in the colour tables folder as
    // "<name>.xml".
    f.dialogs().textAnswers = { QStringLiteral("Mini paint") };
    saveDuplo->trigger();
    const QString path = f.state().folders.ColourTablesFolder + QStringLiteral("/Mini paint.xml");
    ASSERT_TRUE(QFile::exists(path));
    // With --noout, xmllint exits 0 only for well-formed XML. Its stderr is printed when the check
    // fails.
    const CliRun wellFormed
        = RunTool(QStringLiteral("xmllint"), { QStringLiteral("--noout"), path });
    ASSERT_EQ(wellFormed.code, 0) << wellFormed.err.toStdString();
    // Each XPath result is read from xmllint's stdout, trimmed of the trailing newline.
    const auto xpath = [&](const char *expression) {
        return RunTool(QStringLiteral("xmllint"),
            { QStringLiteral("--xpath"), QString::fromLatin1(expression), path })
            .out.trimmed();
    };
    EXPECT_EQ(xpath("string(/dataset/unity)"), QStringLiteral("100"));
    EXPECT_EQ(xpath("string(/dataset/library)"), QStringLiteral("Lego"));
    EXPECT_EQ(xpath("count(/dataset/set/color)"), QStringLiteral("3"));
    EXPECT_EQ(xpath("string(/dataset/set/color[1]/name)"), QStringLiteral("C1 - Sand"));
    // The saved dataset holds one stone with one colour entry per palette colour. Three entries,
    // each 2x2 with cost 50 and amount 0, match Mini's three colours.
    EXPECT_EQ(xpath("count(/dataset/bricks/stone)"), QStringLiteral("1"));
    EXPECT_EQ(xpath("string(/dataset/bricks/stone/@ID)"), QStringLiteral("3437"));
    EXPECT_EQ(
        xpath("count(/dataset/bricks/stone/color[width=2 and height=2 and cost=50 and amount=0])"),
        QStringLiteral("3"));

    // The same name again: replaced only after Yes; a path is refused.
    const QByteArray written = ReadAll(path);
    f.dialogs().clear();
    f.dialogs().textAnswers = { QStringLiteral("Mini paint") };
    // No is queued so the replace question is refused and the earlier file must stay byte for
    // byte.
    f.dialogs().yesNoAnswers = { false };
    // A different save action with the same name still asks, and the question quotes text 248 and
    // the name.
    paint->findChild<QAction *>(QStringLiteral("SaveAsMinisteck"))->trigger();
    ASSERT_FALSE(f.dialogs().questions.isEmpty());
    EXPECT_TRUE(f.dialogs().questions.constLast().contains(f.state().texts.it(248)));
    EXPECT_TRUE(f.dialogs().questions.constLast().contains(QStringLiteral("\"Mini paint\"")));
    EXPECT_EQ(ReadAll(path), written);
    // "../Escaped" would resolve outside the colour tables folder. The test expects no file there
    // and a warning instead.
    f.dialogs().textAnswers = { QStringLiteral("../Escaped") };
    paint->findChild<QAction *>(QStringLiteral("SaveAsLego"))->trigger();
    EXPECT_FALSE(
        QFile::exists(f.state().folders.ColourTablesFolder + QStringLiteral("/../Escaped.xml")));
    EXPECT_FALSE(f.dialogs().textsOf(MessageKind::Warning).isEmpty());
}

TEST_F(UiPalettes, BeadPanelJoinsTheTickedBrandsInBrandOrder)
{
    openTable("Beads.xml");
    auto *beadsBtn = f.find<QPushButton>(QStringLiteral("BeadsBtn"));
    ASSERT_TRUE(beadsBtn->isVisibleTo(&f.window()));
    ASSERT_TRUE(beadsBtn->isEnabled());
    beadsBtn->click();
    auto *panel = f.find<ui::DockBeadPanel>(QStringLiteral("DockBead"));
    ASSERT_NE(panel, nullptr);
    // The bead panel is docked in the shared tool window.
    EXPECT_EQ(panel->parentWidget(), f.window().panels().toolWindow());
    const auto in = [&](const char *name) {
        return panel->findChild<QCheckBox *>(QString::fromLatin1(name));
    };
    auto *update = panel->findChild<QPushButton *>(QStringLiteral("UpdateBeadsBtn"));

    f.dialogs().clear();
    // Update with no brand ticked gives one message made of texts 363 and 364 joined by '\r'.
    update->click();
    EXPECT_EQ(f.dialogs().texts(),
        QStringList { f.state().texts.it(363) + QLatin1Char('\r') + f.state().texts.it(364) });

    // Nabbi ticked before Hama, Artkal's file missing: Hama's colours, then
    // Nabbi's.
    ASSERT_TRUE(QFile::remove(standards() + QStringLiteral("/Artkal.dat")));
    // The boxes are ticked in the order 4, 2, 1. The library still starts with Hama's colours, so
    // the join follows brand order, not click order.
    in("CBBead4")->click();
    in("CBBead2")->click();
    in("CBBead1")->click();
    update->click();
    // The same files are read directly so the expected counts and first names come from the
    // palettes themselves.
    const PaletteReadResult hama = ReadPaletteFile(standards() + QStringLiteral("/Hama.dat"));
    const PaletteReadResult nabbi = ReadPaletteFile(standards() + QStringLiteral("/Nabbi.dat"));
    ASSERT_TRUE(hama.ok && nabbi.ok);
    const BrickLibrary &lib = f.state().library;
    // The count is exactly Hama plus Nabbi, so the brand whose file was removed adds no colours.
    ASSERT_EQ(lib.ColourCount, static_cast<int>(hama.colours.size() + nabbi.colours.size()));
    EXPECT_EQ(lib.colours[0].Name, PaletteColourName(hama.colours[0]));
    // Nabbi's first colour sits right after Hama's last, at index hama.colours.size().
    EXPECT_EQ(lib.colours[hama.colours.size()].Name, PaletteColourName(nabbi.colours[0]));
    EXPECT_TRUE(lib.IsBeads);
    // A bead library has one "1 x 1" shape, and entry (0,0), the first colour of that shape, costs
    // 2.
    ASSERT_EQ(lib.ShapeCount, 1);
    EXPECT_EQ(lib.shapes[0].Id, QStringLiteral("1 x 1"));
    EXPECT_EQ(lib.entry(0, 0).Cost, 2);
    EXPECT_EQ(f.find<QListWidget>(QStringLiteral("StandardList"))->count(), lib.ColourCount);
    // The joined brand names, separated by '+', become the palette name.
    EXPECT_EQ(paint->paletteName(), QStringLiteral("Hama+Nabbi"));
}

TEST_F(UiPalettes, PegboardRunFromTheBeadPanelAndANonBeadTableEndsIt)
{
    openTable("Beads.xml");
    // A square picture: the board needs no padding.
    QImage picture(90, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x)
            picture.setPixel(x, y, x < 45 ? qRgb(230, 30, 30) : qRgb(30, 60, 200));
    const QString source = f.home().file(QStringLiteral("square.png"));
    ASSERT_TRUE(picture.save(source));
    ASSERT_TRUE(f.window().pictures().openNewPicture(source));

    f.find<QPushButton>(QStringLiteral("BeadsBtn"))->click();
    auto *panel = f.find<ui::DockBeadPanel>(QStringLiteral("DockBead"));
    auto *boards = panel->findChild<QListWidget *>(QStringLiteral("MultiPeg"));
    ASSERT_GE(boards->count(), 1);
    QListWidgetItem *square = nullptr;
    // When several items carry the tooltip, the loop keeps the last one.
    for (int i = 0; i < boards->count(); ++i)
        if (boards->item(i)->toolTip() == QStringLiteral("Square_5"))
            square = boards->item(i);
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->text(), QStringLiteral("5"));
    EXPECT_FALSE(square->icon().isNull());

    // No board chosen yet: the run stops with a message.
    auto *peg = panel->findChild<QCheckBox *>(QStringLiteral("CBPeg"));
    peg->click();
    EXPECT_TRUE(f.state().pegboard.PegboardMode);
    // While pegboard mode is on, the builder button is disabled.
    EXPECT_FALSE(f.find<QPushButton>(QStringLiteral("BuilderBtn"))->isEnabled());
    f.dialogs().clear();
    f.find<QPushButton>(QStringLiteral("MosaicBtn"))->click();
    EXPECT_FALSE(f.window().mosaicCommands().lastResult().mosaic.isPegboard());
    // Without a board, the run yields no pegboard mosaic and exactly one warning.
    EXPECT_EQ(f.dialogs().textsOf(MessageKind::Warning).size(), 1);

    const QRect at = boards->visualItemRect(square);
    // visualItemRect is in viewport coordinates, so the click is sent to the viewport at the
    // item's centre.
    QTest::mouseClick(boards->viewport(), Qt::LeftButton, {}, at.center());
    // The chosen code is the item's text, "5".
    EXPECT_EQ(f.state().pegboard.PegboardCode, QStringLiteral("5"));
    f.find<QPushButton>(QStringLiteral("MosaicBtn"))->click();
    const MosaicResult &result = f.window().mosaicCommands().lastResult().mosaic;
    ASSERT_TRUE(result.isPegboard());
    EXPECT_EQ(result.PegboardName, QStringLiteral("Square_5"));
    // Qt::UserRole + 1 holds the board picture's path. Its pegs are counted to get the expected
    // part total.
    const std::optional<QImage> board
        = ReadPegboardPicture(square->data(Qt::UserRole + 1).toString());
    ASSERT_TRUE(board);
    EXPECT_EQ(result.Parts.totalParts(), CountBeadPegs(*board));
    EXPECT_FALSE(f.find<QPushButton>(QStringLiteral("BuilderBtn"))->isEnabled());

    // A LEGO table: pegboard mode ends, CBPeg is cleared, the panel is hidden.
    openTable("LEGO plates.xml");
    // Opening a non-bead table turns pegboard mode off, unticks CBPeg, closes the tool window and
    // hides BeadsBtn.
    EXPECT_FALSE(f.state().pegboard.PegboardMode);
    EXPECT_FALSE(peg->isChecked());
    EXPECT_FALSE(f.window().panels().toolWindow()->isOpen());
    EXPECT_FALSE(f.find<QPushButton>(QStringLiteral("BeadsBtn"))->isVisibleTo(&f.window()));
}
