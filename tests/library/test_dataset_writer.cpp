// The table writers: layout on disk, byte-identical round trips, escaping,
// what each writer leaves out, and failures.
#include "librarytestutil.h"
#include "support/testhome.h"

#include "core/errorlog.h"
#include "core/shippeddata.h"
#include "library/datasetwriter.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Checks the Lego, Ministeck and kind-dispatching table writers against exact bytes on disk and
// against their own reader. A table is built with SimpleTable and TableXml, loaded through a
// Loader, sometimes edited in the loaded library, then written with a TableWriteContext that
// supplies the folder, the catalogue version and an optional project block. Each test runs in a
// ScopedHome, so its files land in a per-test directory. Round trips write, reload the written
// file and write again, then compare the two outputs byte for byte. Failure tests check the
// ErrorLog lines and that the target file is left as it was.
const TColour White{1, QStringLiteral("White"), 255, 255, 255};
const TColour Red{5, QStringLiteral("Red"), 179, 0, 6};
const TColour Blue{7, QStringLiteral("Blue"), 0, 87, 166};

// Shared write context. The folder and catalogue version given here are what the writer puts in
// <folder> and <catalogue>, not the values held in the table: LegoLayoutOnDisk sets the table
// catalogue to 0.1 and still gets 1.6.11.24. The third field is the project block, left empty so
// nothing is written after </bricks>.
TableWriteContext context()
{
    return TableWriteContext{QStringLiteral("/bricks"), QStringLiteral("1.6.11.24"), QString()};
}

// Write, read, write again: the two files must be the same bytes.
void expectRoundTrip(const QByteArray &tableXml, bool ministeck, const QString &dir)
{
    // The first write starts from the table XML as loaded. The second starts from the file the
    // first write produced. Any field that the writer drops or alters, and that the reader then
    // reads differently, shows up as a byte difference between a.xml and b.xml.
    Loader l;
    l.load(tableXml);
    const QString a = dir + QStringLiteral("/a.xml");
    const QString b = dir + QStringLiteral("/b.xml");
    // ASSERT_TRUE returns only from this helper, so a failed write skips the reload and the
    // comparison while the calling test goes on with its own checks.
    ASSERT_TRUE(ministeck ? WriteMinisteckTable(l.library, a, context()) : WriteLegoTable(l.library, a, context()));
    Loader m;
    m.loadFile(a);
    ASSERT_TRUE(ministeck ? WriteMinisteckTable(m.library, b, context()) : WriteLegoTable(m.library, b, context()));
    EXPECT_EQ(ReadAll(a), ReadAll(b));
    QString lint;
    // The lint output is attached to the failure message, so a malformed file reports why.
    EXPECT_EQ(XmlLint(a, &lint), 0) << qPrintable(lint);
}

TEST(DatasetWriter, LegoLayoutOnDisk)
{
    ScopedHome home;
    Loader l;
    TTable t = SimpleTable({White, Red}, {{2, 4}});
    // bricklink is copied through as given. The catalogue is set to 0.1 to show that the writer
    // takes the context's version instead.
    t.bricklink = QStringLiteral("True");
    t.catalogue = QStringLiteral("0.1");
    t.stones[0].id = QStringLiteral("3001");
    // entries[1] is the Red entry of stone 3001. The untouched White entry keeps SimpleTable's
    // defaults, which the expected bytes show as cost 10 and amount 0.
    t.stones[0].entries[1].cost = 8;
    t.stones[0].entries[1].amount = 4;
    l.load(TableXml(t));
    // HasCombos is set on the loaded library rather than in the XML. It makes the writer add
    // <combo>True</combo> after <catalogue>.
    l.library.HasCombos = true;
    const QString path = home.file(QStringLiteral("t.xml"));
    ASSERT_TRUE(WriteLegoTable(l.library, path, context()));
    // The whole expected file: CRLF line ends, two-space indentation and header fields in a fixed
    // order. The <set> number equals the colour count. Each stone lists one <color> block per
    // colour with its size, cost, amount and picture file, which is "No file" when none is set.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<dataset>\r\n"
        "  <unity>100</unity>\r\n"
        "  <library>Lego</library>\r\n"
        "  <folder>/bricks</folder>\r\n"
        "  <bricklink>True</bricklink>\r\n"
        "  <catalogue>1.6.11.24</catalogue>\r\n"
        "  <combo>True</combo>\r\n"
        "  <set number=\"2\">\r\n"
        "    <color number=\"1\">\r\n"
        "      <name>White</name>\r\n"
        "      <red>255</red>\r\n"
        "      <green>255</green>\r\n"
        "      <blue>255</blue>\r\n"
        "    </color>\r\n"
        "    <color number=\"5\">\r\n"
        "      <name>Red</name>\r\n"
        "      <red>179</red>\r\n"
        "      <green>0</green>\r\n"
        "      <blue>6</blue>\r\n"
        "    </color>\r\n"
        "  </set>\r\n"
        "  <bricks>\r\n"
        "    <stone ID=\"3001\">\r\n"
        "      <color number=\"1\">\r\n"
        "        <name>White</name>\r\n"
        "        <width>2</width>\r\n"
        "        <height>4</height>\r\n"
        "        <cost>10</cost>\r\n"
        "        <amount>0</amount>\r\n"
        "        <file>No file</file>\r\n"
        "      </color>\r\n"
        "      <color number=\"5\">\r\n"
        "        <name>Red</name>\r\n"
        "        <width>2</width>\r\n"
        "        <height>4</height>\r\n"
        "        <cost>8</cost>\r\n"
        "        <amount>4</amount>\r\n"
        "        <file>No file</file>\r\n"
        "      </color>\r\n"
        "    </stone>\r\n"
        "  </bricks>\r\n"
        "</dataset>\r\n";
    EXPECT_EQ(ReadAll(path), expected);
}

TEST(DatasetWriter, EmptyElementsAndBeads)
{
    ScopedHome home;
    Loader l;
    TTable t = SimpleTable({White}, {{1, 1}});
    // With library set to Beads, WriteTableForKind chooses the writer from the loaded kind, and
    // the kind name is written back as read.
    t.library = QStringLiteral("Beads");
    l.load(TableXml(t));
    const QString path = home.file(QStringLiteral("b.xml"));
    TableWriteContext c = context();
    // An empty folder must come out as the self-closing <folder/> rather than as an open and close
    // pair.
    c.BricksFolder.clear();
    ASSERT_TRUE(WriteTableForKind(l.library, path, c));
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.contains("  <library>Beads</library>\r\n  <folder/>\r\n"));
    // No UTF-8 byte order mark: the XML declaration starts at the first byte.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
}

TEST(DatasetWriter, RoundTripIsByteIdentical)
{
    ScopedHome home;
    // Three colours and three stones, so escaping is exercised in colour names, which are element
    // text, and in stone IDs, which are attributes.
    TTable t = SimpleTable({White, Red, Blue}, {{1, 1}, {2, 4}, {1, 3}});
    // Ampersand, angle brackets, both quote kinds and an embedded newline. The second write can
    // only match the first if all of these are escaped on output and read back as the same
    // characters.
    t.colours[1].name = QStringLiteral("Rot & <Rouge> \"R\" 'r'\nzweite Zeile");
    t.stones[1].id = QStringLiteral("3001 <&\"'>");
    // Stone 1 keeps entries only for White and Red. The round trip shows that a missing entry
    // stays missing instead of being filled in.
    t.stones[1].entries.pop_back(); // not offered in blue
    t.stones[2].entries[0].amount = 12;
    expectRoundTrip(TableXml(t), false, home.path());
}

TEST(DatasetWriter, ShippedTablesWriteBackUnchanged)
{
    ScopedHome home;
    // Every shipped XML table is read and written back. Requiring at least five files stops an
    // empty or misplaced folder from passing a loop that never runs.
    const QStringList files = QDir(ShippedFile(QStringLiteral("tables"))).entryList({QStringLiteral("*.xml")});
    ASSERT_GE(files.size(), 5);
    for (const QString &name : files) {
        // Names the file being checked in any failure output.
        SCOPED_TRACE(name.toStdString());
        const QString source = ShippedFile(QStringLiteral("tables/") + name);
        Loader l;
        l.loadFile(source);
        const QString out = home.file(name);
        // The shipped tables have an empty folder and the shipped catalogue version.
        ASSERT_TRUE(WriteTableForKind(l.library, out, TableWriteContext{QString(), QStringLiteral("1.6.11.24"), QString()}));
        // Equality with the source bytes means the writer reproduces the shipped formatting
        // exactly, including line ends, indentation and element order.
        EXPECT_EQ(ReadAll(out), ReadAll(source));
    }
}

TEST(DatasetWriter, EscapedNamesReadBack)
{
    ScopedHome home;
    Loader l;
    // A single colour, number 1 with components 10, 20, 30, whose name holds every character that
    // XML text or attributes must escape.
    TTable t = SimpleTable({{1, QStringLiteral("A & B <C> \"D\" 'E'"), 10, 20, 30}}, {{1, 1}});
    t.stones[0].id = QStringLiteral("x\"<y>&");
    l.load(TableXml(t));
    l.library.colours[0].Name += QChar(0x01); // XML 1.0 cannot carry it: dropped
    const QString path = home.file(QStringLiteral("e.xml"));
    ASSERT_TRUE(WriteLegoTable(l.library, path, context()));
    QString lint;
    EXPECT_EQ(XmlLint(path, &lint), 0) << qPrintable(lint);
    Loader m;
    m.loadFile(path);
    // The name read back equals the text from before the control character was appended, so only
    // that character was lost.
    EXPECT_EQ(m.library.colours[0].Name, QStringLiteral("A & B <C> \"D\" 'E'"));
    // The stone ID with quotes, angle brackets and an ampersand survives as an attribute value.
    EXPECT_EQ(m.library.shapes[0].Id, QStringLiteral("x\"<y>&"));
}

TEST(DatasetWriter, UntickedColourLosesItsSetEntryButKeepsItsEntries)
{
    ScopedHome home;
    Loader l;
    l.load(TableXml(SimpleTable({White, Red}, {{1, 1}})));
    // Clearing Active on Red removes its <color> block from <set>, but the per-stone entries stay,
    // and the set number still counts both colours.
    l.library.colours[1].Active = false;
    const QString path = home.file(QStringLiteral("u.xml"));
    ASSERT_TRUE(WriteLegoTable(l.library, path, context()));
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.contains("<set number=\"2\">"));
    // Red's name appears only once, inside the stone's colour block.
    EXPECT_EQ(bytes.count("<name>Red</name>"), 1); // only under the stone
    Loader m;
    m.loadFile(path);
    // After reloading, only White is a colour, so the Red entry under the stone has no colour to
    // attach to.
    EXPECT_EQ(m.library.ColourCount, 1);
    EXPECT_EQ(m.library.entry(0, 0).Available, 1); // the white entry; the red one matched no colour
}

TEST(DatasetWriter, InactiveShapesAreDropped)
{
    ScopedHome home;
    Loader l;
    l.load(TableXml(SimpleTable({White}, {{1, 1}, {1, 2}})));
    // The inactive shape is left out entirely. The checks below show that these SimpleTable stones
    // carry the IDs S0 and S1.
    l.library.shapes[0].Active = false;
    const QString path = home.file(QStringLiteral("s.xml"));
    ASSERT_TRUE(WriteLegoTable(l.library, path, context()));
    EXPECT_FALSE(ReadAll(path).contains("ID=\"S0\""));
    EXPECT_TRUE(ReadAll(path).contains("ID=\"S1\""));
}

TEST(DatasetWriter, Ministeck)
{
    ScopedHome home;
    Loader l;
    // Five stones. The one at index 2 becomes the L piece, index 3 is offered in no colour, and
    // the others are plain rectangles.
    TTable t = SimpleTable({White, Red}, {{1, 1}, {1, 3}, {2, 2}, {3, 3}, {1, 2}});
    t.library = QStringLiteral("Ministeck");
    t.stones[2].id = QStringLiteral("L-shape");
    t.stones[3].entries.clear(); // offered nowhere (kept in the library, not written)
    // The stone's only entry names colour 99, which the table does not have, so it matches none of
    // the colours.
    t.stones[3].entries.push_back({99, 3, 3});
    t.stones[0].entries[1].cost = 75;
    t.stones[0].entries[1].amount = 6;
    l.load(TableXml(t));
    // The loader finds the stone whose ID is L-shape and records its index.
    ASSERT_EQ(l.library.LShapeIndex, 2);
    l.library.shapes[2].Width = 1; // the L piece is always written 2 x 2
    // A picture file set on the library is not written by this writer: pic.png never appears, and
    // the Red entry below still says No file.
    l.library.setPictureFile(1, 1, 1, QStringLiteral("pic.png"));
    const QString path = home.file(QStringLiteral("m.xml"));
    ASSERT_TRUE(WriteTableForKind(l.library, path, context()));
    const QByteArray bytes = ReadAll(path);
    // The Ministeck header goes from the folder straight to bricklink and then to <set>. It writes
    // no <catalogue> and no <combo>, even though the context carries a catalogue version.
    EXPECT_TRUE(bytes.contains("<library>Ministeck</library>\r\n  <folder>/bricks</folder>\r\n  "
                               "<bricklink>False</bricklink>\r\n  <set number=\"2\">"));
    EXPECT_FALSE(bytes.contains("<catalogue>"));
    EXPECT_FALSE(bytes.contains("<combo>"));
    EXPECT_TRUE(bytes.contains("<stone ID=\"1x1\">"));
    EXPECT_TRUE(bytes.contains("<stone ID=\"1x3\">"));
    EXPECT_TRUE(bytes.contains("<stone ID=\"L-shape\">\r\n      <color number=\"1\">\r\n        <name>White</name>\r\n"
                               "        <width>2</width>\r\n        <height>2</height>"));
    // The stone offered in no colour is left out of the file.
    EXPECT_FALSE(bytes.contains("3x3"));
    // The cost and amount set on the first stone's Red entry are written unchanged.
    EXPECT_TRUE(bytes.contains("<cost>75</cost>\r\n        <amount>6</amount>\r\n        <file>No file</file>"));
    EXPECT_FALSE(bytes.contains("pic.png"));
    EXPECT_EQ(XmlLint(path), 0);

    Loader m;
    m.loadFile(path);
    // Four shapes after reloading, because the stone offered nowhere was not written. The L piece
    // stays at index 2 because it came before that stone.
    EXPECT_EQ(m.library.ShapeCount, 4);
    EXPECT_EQ(m.library.LShapeIndex, 2);
    EXPECT_EQ(m.library.shapes[2].Id, QStringLiteral("L-shape"));
    EXPECT_EQ(m.library.shapes[1].Id, QStringLiteral("1x3"));

    TTable round = t;
    round.stones.erase(round.stones.begin() + 3);
    // The round trip uses the same table without the unwritten stone, for the Ministeck writer.
    expectRoundTrip(TableXml(round), true, home.path());
}

TEST(DatasetWriter, ProjectBlockFollowsBricks)
{
    ScopedHome home;
    Loader l;
    l.load(TableXml(SimpleTable({White}, {{1, 1}})));
    TableWriteContext c = context();
    // The block is given as one line of markup with an escaped ampersand. The expected ending
    // shows it re-indented under <dataset> after </bricks>, with the entity still escaped.
    c.ProjectBlock = QStringLiteral("<settings><sourcefile>C &amp; D</sourcefile></settings>");
    const QString path = home.file(QStringLiteral("p.xml"));
    ASSERT_TRUE(WriteLegoTable(l.library, path, c));
    EXPECT_TRUE(ReadAll(path).endsWith("  </bricks>\r\n  <settings>\r\n    <sourcefile>C &amp; D</sourcefile>\r\n"
                                       "  </settings>\r\n</dataset>\r\n"));
}

TEST(DatasetWriter, FailuresAreLoggedAndWriteNothing)
{
    ScopedHome home;
    Loader l;
    l.load(TableXml(SimpleTable({White}, {{1, 1}})));
    // The parent folder does not exist, so the file cannot be created.
    const QString path = home.file(QStringLiteral("missing folder/t.xml"));

    // The log is reset before each call, so lines() holds only that call's entries.
    ErrorLog::instance().reset();
    EXPECT_FALSE(WriteLegoTable(l.library, path, context()));
    // A failed Lego write logs E027 exactly once. The Ministeck writer below logs E031 instead.
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E027")});
    EXPECT_FALSE(QFile::exists(path));

    ErrorLog::instance().reset();
    EXPECT_FALSE(WriteMinisteckTable(l.library, path, context()));
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E031")});

    // A project block that is not well-formed: nothing is written over the old file.
    const QString existing = home.file(QStringLiteral("old.xml"));
    // Known old contents, to show that a failed write leaves an existing file untouched.
    ASSERT_TRUE(WriteAll(existing, "old"));
    ErrorLog::instance().reset();
    TableWriteContext broken = context();
    // An unclosed element makes the assembled document ill-formed. The write stops before the file
    // is touched and logs the same Lego error code.
    broken.ProjectBlock = QStringLiteral("<settings>");
    EXPECT_FALSE(WriteLegoTable(l.library, existing, broken));
    EXPECT_EQ(ErrorLog::instance().lines(), QStringList{QStringLiteral("Error E027")});
    EXPECT_EQ(ReadAll(existing), QByteArray("old"));
    // Failures are reported through the error log only; no warning dialog is shown.
    EXPECT_TRUE(l.dialogs.textsOf(MessageKind::Warning).isEmpty());
}

TEST(XmlTextBuilder, FormatsIndentedWithCrLf)
{
    // XmlTextBuilder collects the markup. FormatXmlText adds the declaration, two-space
    // indentation and CRLF line ends, or returns no value when the markup is not well-formed.
    XmlTextBuilder xml;
    // Escaping in an attribute: the double quotes become &quot;, while /> is kept as is inside the
    // quoted value.
    xml.open("a", {{"k", QStringLiteral("v /> \"q\"")}});
    xml.element("b", QString());
    // A newline inside element text is also turned into CRLF, and the continuation is not
    // indented.
    xml.element("c", QStringLiteral("x\ny"));
    xml.close();
    const auto bytes = FormatXmlText(xml.text());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a k=\"v /> &quot;q&quot;\">\r\n"
                                 "  <b/>\r\n  <c>x\r\ny</c>\r\n</a>\r\n"));
    // An unclosed element gives an empty optional rather than partial output.
    EXPECT_FALSE(FormatXmlText(QStringLiteral("<a>")).has_value());
}

} // namespace
