// Loading a table: values, flags, shared colour numbers, pictures, the
// messages of a load and what stays when an element is missing.
#include "librarytestutil.h"
#include "support/testhome.h"

#include "core/errorlog.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Colour numbers 1, 5 and 7 are not positions in the set; entries match colours by number.
const TColour White{1, QStringLiteral("White"), 255, 255, 255};
const TColour Red{5, QStringLiteral("Red"), 179, 0, 6};
const TColour Blue{7, QStringLiteral("Blue"), 0, 87, 166};

// From the assertions: unity 250 becomes both Unity and Currency, and SimpleTable names its shapes
// S0, S1 and so on. ShapeBySize is indexed [width][height] and gives the shape index. LargestSide
// is the longest side read (4), LShapeIndex is -1 when no stone is an L-shape, and ColLimit is 70
// after a complete load.
TEST(DatasetReader, ReadsValuesAndBuildsTexts)
{
    Loader l;
    TTable t = SimpleTable({White, Red}, {{2, 4}, {1, 1}});
    t.unity = QStringLiteral("250");
    t.stones[0].entries[1].cost = 17;
    t.stones[0].entries[1].amount = 3;
    const TableLoadResult r = l.load(TableXml(t));
    EXPECT_TRUE(r.ok());
    const BrickLibrary &lib = l.library;
    EXPECT_EQ(lib.Unity, 250);
    EXPECT_EQ(lib.KindName, QStringLiteral("Lego"));
    EXPECT_EQ(lib.ColourCount, 2);
    EXPECT_EQ(lib.ShapeCount, 2);
    EXPECT_EQ(lib.colours[1].Name, QStringLiteral("Red"));
    EXPECT_EQ(lib.colours[1].Number, 5);
    EXPECT_EQ(lib.colours[1].Colour32, qRgba(179, 0, 6, 255));
    EXPECT_TRUE(lib.colours[0].Active);
    EXPECT_TRUE(lib.colours[0].Ticked);
    EXPECT_EQ(lib.shapes[0].Id, QStringLiteral("S0"));
    EXPECT_EQ(lib.shapes[0].Width, 2);
    EXPECT_EQ(lib.shapes[0].Height, 4);
    EXPECT_TRUE(lib.shapes[0].Active);
    // entry(shape, colour) addresses a stone and colour pair; entry(0, 1) is the Red entry of the
    // 2x4 stone, with its cost and amount also kept as texts.
    EXPECT_EQ(lib.entry(0, 1).Available, 1);
    EXPECT_EQ(lib.entry(0, 1).Cost, 17);
    EXPECT_EQ(lib.entry(0, 1).Amount, 3);
    EXPECT_EQ(lib.entry(0, 1).CostText, QStringLiteral("17"));
    EXPECT_EQ(lib.entry(0, 1).AmountText, QStringLiteral("3"));
    EXPECT_EQ(lib.ShapeBySize[2][4], 0);
    EXPECT_EQ(lib.ShapeBySize[1][1], 1);
    EXPECT_EQ(lib.LargestSide, 4);
    EXPECT_EQ(lib.LShapeIndex, -1);
    EXPECT_EQ(lib.CorrectionName, QStringLiteral("Corrected 1x1 bricks"));
    // pictureFile takes a colour index and then width and height; "No file" is stored as read, and
    // it makes AllPicturesPresent false.
    EXPECT_EQ(lib.pictureFile(1, 2, 4), QStringLiteral("No file"));
    EXPECT_FALSE(lib.AllPicturesPresent);
    EXPECT_EQ(l.options.ColLimit, 70);
    EXPECT_EQ(l.options.Currency, QStringLiteral("250"));
    EXPECT_EQ(r.TypeLabel, QStringLiteral("Lego"));
    EXPECT_TRUE(l.dialogs.messages.empty());
}

// Only exact black 0,0,0 is changed, to 1,1,1, in both the channels and Colour32; a colour with
// zero red and green but blue 255 keeps its zeros.
TEST(DatasetReader, BlackBecomesAlmostBlack)
{
    Loader l;
    l.load(TableXml(SimpleTable({{1, QStringLiteral("Black"), 0, 0, 0}, {2, QStringLiteral("B"), 0, 0, 255}}, {{1, 1}})));
    EXPECT_EQ(l.library.colours[0].Red, 1);
    EXPECT_EQ(l.library.colours[0].Green, 1);
    EXPECT_EQ(l.library.colours[0].Blue, 1);
    EXPECT_EQ(l.library.colours[0].Colour32, qRgba(1, 1, 1, 255));
    EXPECT_EQ(l.library.colours[1].Red, 0);
    EXPECT_EQ(l.library.colours[1].Blue, 255);
}

struct FlagCase {
    const char *text;
    bool expected;
};

class BrickLinkFlag : public ::testing::TestWithParam<FlagCase> {};

// bricklink and combo get the same text; a text that starts with T or Y in either case counts as
// true. DatabaseVersion is set to the table's catalogue so the catalogue question is not asked
// during the load.
TEST_P(BrickLinkFlag, BeginsWithTOrY)
{
    Loader l;
    TTable t = SimpleTable({White}, {{1, 1}});
    t.bricklink = QString::fromUtf8(GetParam().text);
    t.combo = QString::fromUtf8(GetParam().text);
    l.options.DatabaseVersion = t.catalogue;
    l.load(TableXml(t));
    EXPECT_EQ(l.library.UsesBrickLink, GetParam().expected);
    EXPECT_EQ(l.library.HasCombos, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, BrickLinkFlag,
                         ::testing::Values(FlagCase{"True", true}, FlagCase{"true", true}, FlagCase{"yes", true},
                                           FlagCase{"Y", true}, FlagCase{"False", false}, FlagCase{"1", false},
                                           FlagCase{"", false}, FlagCase{"no", false}));

// Here bricklink is the first child of dataset and is not read, while combo, the second child,
// still sets HasCombos.
TEST(DatasetReader, FlagAtPositionZeroDoesNotCount)
{
    Loader l;
    const QByteArray xml = "<dataset><bricklink>True</bricklink><combo>True</combo><unity>100</unity>"
                           "<library>Lego</library><folder/><set/><bricks/></dataset>";
    l.load(xml);
    EXPECT_FALSE(l.library.UsesBrickLink);
    EXPECT_TRUE(l.library.HasCombos);
}

// One Loader is reused across three loads. The catalogue element is found at any depth and with
// any case of its name, and without one the version reads "unknown".
TEST(DatasetReader, CatalogueIsFoundAnywhereOrUnknown)
{
    Loader l;
    TTable t = SimpleTable({White}, {{1, 1}});
    t.catalogue = QStringLiteral("1.2.3");
    l.load(TableXml(t));
    EXPECT_EQ(l.library.CatalogueVersion, QStringLiteral("1.2.3"));

    QByteArray nested = TableXml(SimpleTable({White}, {{1, 1}}));
    nested.replace("<catalogue>1.6.11.24</catalogue>", "");
    nested.replace("</bricks>", "</bricks><extra><deep><Catalogue>9.9</Catalogue></deep></extra>");
    l.load(nested);
    EXPECT_EQ(l.library.CatalogueVersion, QStringLiteral("9.9"));

    QByteArray none = TableXml(SimpleTable({White}, {{1, 1}}));
    none.replace("<catalogue>1.6.11.24</catalogue>", "");
    l.load(none);
    EXPECT_EQ(l.library.CatalogueVersion, QStringLiteral("unknown"));
}

// Colours 0 and 2 share number 5, so the entry for 5 makes both available. Number 99 matches no
// colour and is dropped, and Blue, with no entry, stays unavailable.
TEST(DatasetReader, SharedColourNumbersAndUnknownNumbers)
{
    Loader l;
    TTable t;
    t.colours = {{5, QStringLiteral("Red A"), 200, 0, 0}, {7, QStringLiteral("Blue"), 0, 0, 200},
                 {5, QStringLiteral("Red B"), 190, 0, 0}};
    // Entry fields in order: colour number, width, height, cost, amount and picture file.
    t.stones = {{QStringLiteral("3001"), {{5, 2, 4, 11, 2, QStringLiteral("red.png")}, {99, 2, 4, 50, 1}}}};
    l.load(TableXml(t));
    const BrickLibrary &lib = l.library;
    EXPECT_EQ(lib.entry(0, 0).Available, 1);
    EXPECT_EQ(lib.entry(0, 2).Available, 1);
    EXPECT_EQ(lib.entry(0, 1).Available, 0);
    // Cost, amount and picture belong to the later colour of the number.
    EXPECT_EQ(lib.entry(0, 2).Cost, 11);
    EXPECT_EQ(lib.entry(0, 2).Amount, 2);
    // The earlier colour of a shared number gets cost 0 with the text "0", while a colour that had
    // no entry at all keeps an empty CostText.
    EXPECT_EQ(lib.entry(0, 0).Cost, 0);
    EXPECT_EQ(lib.entry(0, 0).CostText, QStringLiteral("0"));
    EXPECT_EQ(lib.pictureFile(2, 2, 4), QStringLiteral("red.png"));
    EXPECT_TRUE(lib.pictureFile(0, 2, 4).isEmpty());
    EXPECT_TRUE(lib.entry(0, 1).CostText.isEmpty());
}

// The stone's entries disagree (2x4, then 4x2); the shape takes the size of the last entry read.
TEST(DatasetReader, SizeComesFromTheLastEntry)
{
    Loader l;
    TTable t;
    t.colours = {White, Red};
    t.stones = {{QStringLiteral("x"), {{1, 2, 4}, {5, 4, 2}}}};
    l.load(TableXml(t));
    EXPECT_EQ(l.library.shapes[0].Width, 4);
    EXPECT_EQ(l.library.shapes[0].Height, 2);
}

// In a Ministeck table the stone named L-shape (index 1) becomes LShapeIndex. The 3D and sideways
// options are switched off, and the result hides the picture button and shows the Ministeck cost
// button.
TEST(DatasetReader, LShapeIndexAndMinisteckEffects)
{
    Loader l;
    TTable t = SimpleTable({White, Red}, {{1, 1}, {1, 2}, {2, 2}});
    t.library = QStringLiteral("Ministeck");
    t.stones[1].id = QStringLiteral("L-shape");
    l.options.CB3D = true;
    l.options.CBSideways = true;
    const TableLoadResult r = l.load(TableXml(t));
    EXPECT_EQ(l.library.LShapeIndex, 1);
    EXPECT_EQ(l.library.KindName, QStringLiteral("Ministeck"));
    EXPECT_FALSE(l.options.CB3D);
    EXPECT_FALSE(l.options.CBSideways);
    EXPECT_TRUE(r.MiniCostBtnVisible);
    EXPECT_FALSE(r.PictureBtnVisible);
    EXPECT_FALSE(r.CBSidewaysEnabled);
    EXPECT_EQ(r.TypeLabel, QStringLiteral("Ministeck"));
    EXPECT_EQ(l.library.LargestSide, 0); // only LEGO tables count it
}

// A Beads table is kept as kind name Lego with IsBeads set, and kind() reports Beads. The as-bead
// option is switched off yet left enabled.
TEST(DatasetReader, BeadTablesAreLegoWithIsBeads)
{
    Loader l;
    TTable t = SimpleTable({White, Red}, {{1, 1}});
    t.library = QStringLiteral("Beads");
    l.options.CBAsBead = true;
    const TableLoadResult r = l.load(TableXml(t));
    EXPECT_EQ(l.library.KindName, QStringLiteral("Lego"));
    EXPECT_TRUE(l.library.IsBeads);
    EXPECT_TRUE(r.BeadsBtnVisible);
    EXPECT_TRUE(r.CBAsBeadEnabled);
    EXPECT_FALSE(l.options.CBAsBead);
    EXPECT_EQ(r.TypeLabel, QStringLiteral("Beads"));
    EXPECT_EQ(l.library.kind(), LibraryKind::Beads);
}

// An element named colour rather than color still takes slot 0 and pushes White and Red to slots 1
// and 2. Its number 5 equals Red's, yet it gets no name, no tick and no entry.
TEST(DatasetReader, OtherChildrenOfSetLeaveUnlistedSlots)
{
    Loader l;
    QByteArray xml = TableXml(SimpleTable({White, Red}, {{1, 1}}));
    xml.replace("<set number=\"2\">", "<set number=\"2\"><colour number=\"5\"><name>odd</name></colour>");
    l.load(xml);
    ASSERT_EQ(l.library.ColourCount, 3);
    EXPECT_FALSE(l.library.colours[0].Active);
    EXPECT_FALSE(l.library.colours[0].Ticked);
    EXPECT_TRUE(l.library.colours[0].Name.isEmpty());
    EXPECT_EQ(l.library.entry(0, 0).Available, 0); // never offered
    EXPECT_EQ(l.library.entry(0, 2).Available, 1);
}

// The log is reset first so the one expected line belongs to this load alone.
TEST(DatasetReader, MissingElementStopsReadingAndKeepsWhatWasRead)
{
    Loader l;
    ErrorLog::instance().reset();
    TTable t = SimpleTable({White, Red}, {{2, 2}, {1, 1}});
    QByteArray xml = TableXml(t);
    // The second stone's first entry loses its file (the 6th child, read for LEGO tables).
    const qsizetype second = xml.indexOf("<stone ID=\"S1\">");
    const qsizetype file = xml.indexOf("<file>No file</file>", second);
    xml.remove(file, QByteArray("<file>No file</file>").size());
    const TableLoadResult r = l.load(xml);
    EXPECT_FALSE(r.readComplete);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E026")});
    ASSERT_EQ(l.dialogs.messages.size(), 1u);
    EXPECT_EQ(l.dialogs.messages.back().kind, MessageKind::Error);
    EXPECT_EQ(l.dialogs.messages.back().text, QStringLiteral("T338"));
    // What was read stays, and the tables agree.
    EXPECT_EQ(l.library.ColourCount, 2);
    EXPECT_EQ(l.library.ShapeCount, 2);
    EXPECT_EQ(l.library.colours[1].Name, QStringLiteral("Red"));
    // SimpleTable entries carry cost 10, as these checks show; that entry was read before the
    // reading stopped.
    EXPECT_EQ(l.library.entry(0, 1).CostText, QStringLiteral("10"));
    EXPECT_EQ(l.library.shapes[1].Width, 1); // read before the missing file
    // The second stone's first entry was marked available and costed before its file was missed,
    // while the second entry was never reached. The entry table still holds all 2 x 2 slots.
    EXPECT_EQ(l.library.entry(1, 0).Available, 1);
    EXPECT_EQ(l.library.entry(1, 0).Cost, 10);
    EXPECT_EQ(l.library.entry(1, 1).Available, 0);
    EXPECT_EQ(l.library.entries.size(), 4u);
    EXPECT_NE(l.options.ColLimit, 70); // the reading stopped before it
}

// A unity that is not a number fails at once, with the same log line and error text as a missing
// element. The counts still equal the vector sizes and no entries exist.
TEST(DatasetReader, UnityThatIsNotANumberLeavesAConsistentEmptyTable)
{
    Loader l;
    ErrorLog::instance().reset();
    TTable t = SimpleTable({White}, {{1, 1}});
    t.unity = QStringLiteral("lots");
    const TableLoadResult r = l.load(TableXml(t));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E026")});
    EXPECT_EQ(l.dialogs.texts(), QStringList{QStringLiteral("T338")});
    EXPECT_EQ(l.library.ColourCount, static_cast<int>(l.library.colours.size()));
    EXPECT_EQ(l.library.ShapeCount, static_cast<int>(l.library.shapes.size()));
    EXPECT_EQ(l.library.entries.size(), 0u);
}

// Empty input has no root, so nothing is read and no error dialog is shown, unlike the failures
// above.
TEST(DatasetReader, NoRootReadsNothingQuietly)
{
    Loader l;
    const TableLoadResult r = l.load(QByteArray());
    EXPECT_FALSE(r.documentRead);
    EXPECT_EQ(l.library.ColourCount, 0);
    EXPECT_TRUE(l.dialogs.textsOf(MessageKind::Error).isEmpty());
}

// A file that cannot be opened is reported the same way as a failed read: E026 in the log and T338
// as an error.
TEST(DatasetReader, UnreadableFileLogsAndShowsTheError)
{
    Loader l;
    ErrorLog::instance().reset();
    const TableLoadResult r = l.loadFile(QStringLiteral("/nonexistent/x.xml"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E026")});
    EXPECT_EQ(l.dialogs.textsOf(MessageKind::Error), QStringList{QStringLiteral("T338")});
}

TEST(DatasetReader, PictureTables)
{
    ScopedHome home;
    const QString folder = home.file(QStringLiteral("pics"));
    QDir().mkpath(folder);
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/White_2x2.png"), "x"));
    ASSERT_TRUE(WriteAll(folder + QStringLiteral("/Red_2x2.png"), "x"));
    TTable t = SimpleTable({White, Red}, {{2, 2}});
    t.folder = folder;
    t.stones[0].entries[0].file = QStringLiteral("White_2x2.png");
    t.stones[0].entries[1].file = QStringLiteral("Red_2x2.png");

    // Every picture present: a picture table.
    Loader l;
    // ReadTableData is called directly so the rebuildFromPictures hook can be counted. It runs
    // once when every picture file exists, and RBMosaic survives.
    int rebuilt = 0;
    TableReadContext context = l.context();
    context.hooks.rebuildFromPictures = [&](BrickLibrary &) { ++rebuilt; };
    l.options.RBMosaic = true;
    TableLoadResult r = ReadTableData(TableXml(t), l.library, context);
    EXPECT_TRUE(l.library.AllPicturesPresent);
    EXPECT_EQ(r.BricksFolder, folder);
    EXPECT_TRUE(r.PictureOptionsEnabled);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(l.options.RBMosaic);
    EXPECT_TRUE(l.dialogs.messages.empty());

    // While sorting the folder is not scanned again.
    context.sorting = true;
    ReadTableData(TableXml(t), l.library, context);
    EXPECT_EQ(rebuilt, 1);

    // One picture missing: warned, and no longer a picture table.
    t.stones[0].entries[1].file = QStringLiteral("Gone.png");
    Loader m;
    m.options.RBMosaic = true;
    m.options.RBUsePict = true;
    r = m.load(TableXml(t));
    EXPECT_FALSE(m.library.AllPicturesPresent);
    EXPECT_EQ(r.MissingPictures, QStringList{QLatin1Char('"') + folder + QStringLiteral("/Gone.png\",")});
    EXPECT_EQ(m.dialogs.texts(),
              QStringList{QStringLiteral("T156\r\r\"") + folder + QStringLiteral("/Gone.png\",\rT157\rT158")});
    EXPECT_TRUE(r.BricksFolder.isEmpty());
    EXPECT_FALSE(m.options.RBMosaic);
    EXPECT_FALSE(m.options.RBUsePict);

    // "No file" ends the picture search without a warning.
    t.stones[0].entries[0].file = QStringLiteral("no FILE");
    Loader n;
    r = n.load(TableXml(t));
    EXPECT_FALSE(n.library.AllPicturesPresent);
    EXPECT_TRUE(r.MissingPictures.isEmpty());
    EXPECT_TRUE(n.dialogs.messages.empty());
}

// The question is asked only when the table uses BrickLink and its catalogue differs from
// DatabaseVersion. A yes runs the updateBrickLinkData hook, and the table's version appears in
// parentheses in the question text.
TEST(DatasetReader, CatalogueVersionQuestion)
{
    TTable t = SimpleTable({White}, {{1, 1}});
    t.bricklink = QStringLiteral("True");
    t.catalogue = QStringLiteral("1.7.12.1");

    Loader l;
    l.options.DatabaseVersion = QStringLiteral("1.6.11.24");
    l.dialogs.yesNoAnswers = {true};
    int updates = 0;
    TableReadContext context = l.context();
    context.hooks.updateBrickLinkData = [&](BrickLibrary &) { ++updates; };
    TableLoadResult r = ReadTableData(TableXml(t), l.library, context);
    EXPECT_TRUE(r.catalogueQuestionAsked);
    EXPECT_TRUE(r.catalogueUpdateAccepted);
    EXPECT_EQ(l.dialogs.questions, QStringList{QStringLiteral("T168 (1.7.12.1).\rT169\rT170")});
    EXPECT_EQ(updates, 1);

    // "No" leaves the data alone.
    l.dialogs.clear();
    // After clear() the second ask is answered no, so the update hook count stays at one.
    r = ReadTableData(TableXml(t), l.library, context);
    EXPECT_TRUE(r.catalogueQuestionAsked);
    EXPECT_FALSE(r.catalogueUpdateAccepted);
    EXPECT_EQ(updates, 1);

    // Same version, or a table without BrickLink data: no question.
    l.dialogs.clear();
    l.options.DatabaseVersion = QStringLiteral("1.7.12.1");
    r = ReadTableData(TableXml(t), l.library, context);
    EXPECT_FALSE(r.catalogueQuestionAsked);
    t.bricklink = QStringLiteral("False");
    l.options.DatabaseVersion = QStringLiteral("other");
    r = ReadTableData(TableXml(t), l.library, context);
    EXPECT_FALSE(r.catalogueQuestionAsked);
    EXPECT_TRUE(l.dialogs.questions.isEmpty());
}

// applyProject receives the settings and data nodes (here horsize 60 and a first data child named
// ver). restoreProjectTicks then runs on the loaded library and may change its ticks.
TEST(DatasetReader, ProjectBlocksAreHandedOver)
{
    TTable t = SimpleTable({White, Red}, {{1, 1}});
    t.extra = QStringLiteral("<settings><horsize>60</horsize></settings><data><ver column=\"0\"/></data>");
    Loader l;
    QString seen;
    bool ticksRestored = false;
    TableReadContext context = l.context();
    context.hooks.applyProject = [&](const pugi::xml_node &settings, const pugi::xml_node &data) {
        seen = QString::fromUtf8(settings.child("horsize").child_value()) + QLatin1Char('/')
             + QString::fromUtf8(data.first_child().name());
        return true;
    };
    context.hooks.restoreProjectTicks = [&](BrickLibrary &library) {
        ticksRestored = true;
        library.colours[0].Ticked = false;
    };
    TableLoadResult r = ReadTableData(TableXml(t), l.library, context);
    EXPECT_EQ(seen, QStringLiteral("60/ver"));
    EXPECT_TRUE(ticksRestored);
    EXPECT_FALSE(l.library.colours[0].Ticked);
    EXPECT_TRUE(r.ok());

    // Damaged blocks: the table stays loaded, 338 is shown after the load.
    context.hooks.applyProject = [](const pugi::xml_node &, const pugi::xml_node &) { return false; };
    l.dialogs.clear();
    r = ReadTableData(TableXml(t), l.library, context);
    EXPECT_TRUE(r.projectDamaged);
    EXPECT_EQ(l.library.ColourCount, 2);
    EXPECT_EQ(l.dialogs.textsOf(MessageKind::Error), QStringList{QStringLiteral("T338")});
}

TEST(DatasetReader, MessagesComeInLoadOrder)
{
    // Mixed kinds, duplicate sizes and identical colours in one table.
    Loader l;
    // The catalogue knows stone A as a Plate and not B, which gives the mixed-kind message T345
    // first.
    l.catalogue = Catalogue({{QStringLiteral("A"), QStringLiteral("Plate")}});
    TTable t = SimpleTable({White, {2, QStringLiteral("White too"), 255, 255, 255}}, {{1, 2}, {2, 1}});
    t.stones[0].id = QStringLiteral("A");
    t.stones[1].id = QStringLiteral("B");
    l.load(TableXml(t));
    // Then the duplicate-size message names 1x2, so the 1x2 and 2x1 stones count as one size. Last
    // comes the identical-colour list, whose pairs are also put on the clipboard, separated by
    // newlines instead of carriage returns.
    EXPECT_EQ(l.dialogs.texts(), (QStringList{QStringLiteral("T345"), QStringLiteral("T3891x2T390\rT391"),
                                              QStringLiteral("T339:\r\rWhite = White too\rT421")}));
    EXPECT_EQ(l.dialogs.clipboard, QStringLiteral("White = White too\n"));
}

} // namespace
