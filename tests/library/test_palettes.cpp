// Palette files, bead colour sets, the library a palette makes and the
// dataset a palette is saved as.
#include "library/palettefile.h"
#include "library/palettelibrary.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tegulor;

namespace {

// Opens with WriteOnly and no Text flag, so the bytes land as given and the CR LF pairs in the
// test data reach the reader unchanged. On a failed open, ASSERT_TRUE returns only from this
// helper, so the calling test goes on.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray dat(const QByteArray &lines)
{
    return "Test palette\r\nindex,code,red,green,blue,name\r\n" + lines;
}

} // namespace

// The body has four lines after the header, one of them blank, and gives three colours, so the
// blank line is skipped. The spaces in " 0 " are accepted, and the field after "Deep black" is
// dropped rather than joined to the name.
TEST(PaletteFile, ReadsLinesAsListAndLibraryShowThem)
{
    // CRLF and LF mixed, a blank line, a field after the name.
    const PaletteReadResult read = ReadPaletteText(
        dat("0,C,205,186,136,N\r\n\r\n1,Same,1,2,3,Same\n2,X9, 0 ,0,0,Deep black,extra field\r\n"),
        QStringLiteral("t.dat"));
    ASSERT_TRUE(read.ok) << qPrintable(read.error);
    ASSERT_EQ(read.colours.size(), 3u);
    // The list line is built from the code and the three channels, not from the name.
    EXPECT_EQ(StandardListLine(read.colours[0]), QStringLiteral("C - R205 G186 B136"));
    EXPECT_EQ(read.colours[2].Name, QStringLiteral("Deep black"));

    // An empty BrickLibrary is passed as the template. The library's colour names come out as
    // "code - name", as in "C - N".
    const std::optional<BrickLibrary> lib = BuildPaletteLibrary(read.colours, BrickLibrary());
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->colours[0].Name, QStringLiteral("C - N"));
    EXPECT_EQ(lib->colours[0].Number, 0);
    EXPECT_EQ(lib->colours[0].Red, 205);
    // When code and name are both "Same", the name appears once and not as "Same - Same".
    EXPECT_EQ(lib->colours[1].Name, QStringLiteral("Same")); // code equal to name
    EXPECT_EQ(lib->colours[2].Number, 2);
    EXPECT_EQ(lib->colours[2].Red, 1); // pure black is never a table colour
    // The built colour is ticked even though the file has no field for a tick.
    EXPECT_TRUE(lib->colours[2].Ticked);
}

TEST(PaletteFile, DamagedLinesRefuseThePaletteNamingFileAndLine)
{
    const struct {
        const char *line;
    } cases[] = {{"0,C,1,2,3"}, {"0,C,256,2,3,N"}, {"0,C,-1,2,3,N"}, {"0,C,1,2a,3,N"}, {"0,C,1,,3,N"},
                 {"0,C,1.5,2,3,N"}};
    for (const auto &c : cases) {
        const PaletteReadResult read =
            ReadPaletteText(dat(QByteArray("0,A,1,2,3,Fine\r\n") + c.line + "\r\n"), QStringLiteral("bad.dat"));
        EXPECT_FALSE(read.ok) << c.line;
        // The good line read before the bad one is thrown away too, so a damaged file never gives
        // a partial palette.
        EXPECT_TRUE(read.colours.empty()) << c.line;
        // The message begins with the file name given to ReadPaletteText and the 1-based line
        // number, counting the two header lines.
        EXPECT_TRUE(read.error.startsWith(QStringLiteral("bad.dat, line 4:"))) << qPrintable(read.error);
    }
}

// Three brand files are written, but only two are asked for. Artkal's colours must not appear.
TEST(PaletteFile, BeadSetJoinsTickedBrandsInBrandOrder)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Hama.dat")), dat("0,H1,1,1,1,Hama one\r\n1,H2,2,2,2,Hama two\r\n"));
    writeFile(dir.filePath(QStringLiteral("Nabbi.dat")), dat("0,N1,9,9,9,Nabbi one\r\n"));
    writeFile(dir.filePath(QStringLiteral("Artkal.dat")), dat("0,A1,5,5,5,Artkal one\r\n"));

    // The brands are asked for as "nabbi", "Hama", in lower and mixed case and with Nabbi first.
    // Yet the Hama colours come first, so the order comes from the loader, not from this list, and
    // the names match the files whatever their case.
    const BeadSetResult set = LoadBeadSet(dir.path(), {QStringLiteral("nabbi"), QStringLiteral("Hama")});
    ASSERT_TRUE(set.ok);
    ASSERT_EQ(set.colours.size(), 3u);
    EXPECT_EQ(set.colours[0].Code, QStringLiteral("H1"));
    EXPECT_EQ(set.colours[1].Code, QStringLiteral("H2"));
    EXPECT_EQ(set.colours[2].Code, QStringLiteral("N1"));

    // Perler has no file: skipped, the others still load.
    const BeadSetResult withMissing = LoadBeadSet(dir.path(), {QStringLiteral("perler"), QStringLiteral("artkal")});
    ASSERT_TRUE(withMissing.ok);
    EXPECT_EQ(withMissing.missing, QStringList{QStringLiteral("Perler")});
    ASSERT_EQ(withMissing.colours.size(), 1u);

    // Asking only for lego gives no usable set and is refused.
    EXPECT_FALSE(LoadBeadSet(dir.path(), {QStringLiteral("lego")}).ok);
    // Perler.dat now exists, but its red field is "x". One damaged brand makes the whole set fail
    // and empties it, although Hama alone would read.
    writeFile(dir.filePath(QStringLiteral("Perler.dat")), dat("0,P1,x,1,1,Broken\r\n"));
    const BeadSetResult damaged = LoadBeadSet(dir.path(), {QStringLiteral("hama"), QStringLiteral("perler")});
    EXPECT_FALSE(damaged.ok);
    EXPECT_TRUE(damaged.colours.empty());
}

// notes.txt is not listed. The three .dat names come back without their extension, and the palette
// files that hold only the two header lines are still listed.
TEST(PaletteFile, ListIsSortedByName)
{
    QTemporaryDir dir;
    for (const char *name : {"ral.dat", "Hama.dat", "BS 381.dat", "notes.txt"})
        writeFile(dir.filePath(QString::fromLatin1(name)), dat(""));
    EXPECT_EQ(ListPalettes(dir.path()),
              (QStringList{QStringLiteral("BS 381"), QStringLiteral("Hama"), QStringLiteral("ral")}));
}

// The template decides the table's kind. A bead template gives one "1 x 1" shape costing 2 and
// keeps its Unity and IsBeads. An empty template gives ten brick shapes.
TEST(PaletteLibrary, ShapesAndCostsForBrickAndBeadTables)
{
    const StandardPalette palette{{QStringLiteral("1"), QStringLiteral("One"), 10, 20, 30},
                                  {QStringLiteral("2"), QStringLiteral("Two"), 40, 50, 60}};
    BrickLibrary beads;
    beads.IsBeads = true;
    beads.Unity = 1000;
    const std::optional<BrickLibrary> bead = BuildPaletteLibrary(palette, beads);
    ASSERT_TRUE(bead);
    ASSERT_EQ(bead->ShapeCount, 1);
    EXPECT_EQ(bead->shapes[0].Id, QStringLiteral("1 x 1"));
    // Cost is read for colour 1, so the cost is set for every colour and not only the first.
    EXPECT_EQ(bead->entry(0, 1).Cost, 2);
    EXPECT_EQ(bead->Unity, 1000);
    EXPECT_TRUE(bead->IsBeads);

    const std::optional<BrickLibrary> bricks = BuildPaletteLibrary(palette, BrickLibrary());
    ASSERT_TRUE(bricks);
    ASSERT_EQ(bricks->ShapeCount, 10);
    // Costs by shape position: the first two shapes cost 2 and the other eight cost 1. CostText
    // must be the same number as text, and every Amount starts at 0.
    const int expected[] = {2, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(bricks->entry(s, 0).Cost, expected[s]) << qPrintable(bricks->shapes[s].Id);
        EXPECT_EQ(bricks->entry(s, 1).CostText, QString::number(expected[s]));
        EXPECT_EQ(bricks->entry(s, 1).Amount, 0);
    }
    EXPECT_EQ(bricks->shapes[9].Id, QStringLiteral("2 x 6"));
    // An empty palette gives no library at all, not an empty one.
    EXPECT_FALSE(BuildPaletteLibrary({}, BrickLibrary()));
}

TEST(PaletteLibrary, DatasetKindsWriteTheirStones)
{
    const StandardPalette palette{{QStringLiteral("1000"), QStringLiteral("Green beige"), 204, 194, 143},
                                  {QStringLiteral("9010"), QStringLiteral("Pure white"), 255, 255, 255}};
    std::optional<BrickLibrary> lib = BuildPaletteLibrary(palette, BrickLibrary());
    ASSERT_TRUE(lib);
    // Colour 1 is made inactive. Each case still expects two colours in the set and two entries
    // for every stone.
    lib->colours[1].Active = false; // every colour is written, active or not

    // For each kind: the expected library and unity texts, the stone IDs in order, and the width,
    // height and cost of the first stone's entries.
    const struct {
        PaletteDatasetKind kind;
        const char *library;
        const char *unity;
        QStringList stones;
        int width, height, cost;
    } cases[] = {
        {PaletteDatasetKind::Lego, "Lego", "100", {QStringLiteral("3005")}, 1, 1, 10},
        {PaletteDatasetKind::Duplo, "Lego", "100", {QStringLiteral("3437")}, 2, 2, 50},
        {PaletteDatasetKind::Ministeck, "Ministeck", "10000",
         {QStringLiteral("1x1"), QStringLiteral("1x2"), QStringLiteral("1x3"), QStringLiteral("2x2"),
          QStringLiteral("L-shape")}, 1, 1, 75},
        {PaletteDatasetKind::Beads, "Beads", "1000", {QStringLiteral("1 x 1")}, 1, 1, 2},
    };
    for (const auto &c : cases) {
        // The folder and the "1.2.3" text are passed in. "1.2.3" has to come back as the catalogue
        // element.
        const QByteArray text = PaletteDatasetText(*lib, c.kind, QStringLiteral("/bricks"), QStringLiteral("1.2.3"))
                                    .toUtf8();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(text.constData(), static_cast<size_t>(text.size())));
        const pugi::xml_node root = doc.child("dataset");
        EXPECT_STREQ(root.child_value("library"), c.library);
        EXPECT_STREQ(root.child_value("unity"), c.unity);
        EXPECT_STREQ(root.child_value("catalogue"), "1.2.3");
        EXPECT_STREQ(root.child_value("combo"), "False");
        // Counts the color children of set. Both palette colours appear, whatever their Active
        // flag.
        EXPECT_EQ(std::distance(root.child("set").children("color").begin(), root.child("set").children("color").end()), 2);
        QStringList ids;
        for (const pugi::xml_node stone : root.child("bricks").children("stone")) {
            ids << QString::fromUtf8(stone.attribute("ID").value());
            int entries = 0;
            for (const pugi::xml_node entry : stone.children("color")) {
                ++entries;
                // Every entry of every stone carries the kind's cost, a zero amount and an empty
                // picture file.
                EXPECT_EQ(QString::fromUtf8(entry.child_value("cost")).toInt(), c.cost);
                EXPECT_STREQ(entry.child_value("amount"), "0");
                EXPECT_STREQ(entry.child_value("file"), "");
            }
            EXPECT_EQ(entries, 2);
        }
        EXPECT_EQ(ids, c.stones);
        // Width and height are only checked on the first entry of the first stone.
        const pugi::xml_node first = root.child("bricks").child("stone").child("color");
        EXPECT_EQ(QString::fromUtf8(first.child_value("width")).toInt(), c.width);
        EXPECT_EQ(QString::fromUtf8(first.child_value("height")).toInt(), c.height);
    }
}

// Reads the palettes shipped in the data folder named by TEGULOR_DATA_DIR. If that variable is
// unset, the folder becomes "/palettes".
TEST(PaletteLibrary, ShippedPalettesReadWhole)
{
    const QString folder = QString::fromUtf8(qgetenv("TEGULOR_DATA_DIR")) + QStringLiteral("/palettes");
    const QStringList names = ListPalettes(folder);
    for (const char *name : {"Artkal", "Hama", "Nabbi", "Perler", "RAL"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    // Every palette listed must read without error and hold at least 20 colours, including any
    // palette beyond the five named above.
    for (const QString &name : names) {
        const PaletteReadResult read = ReadPaletteFile(PaletteFilePath(folder, name));
        EXPECT_TRUE(read.ok) << qPrintable(read.error);
        EXPECT_GE(read.colours.size(), 20u) << qPrintable(name);
    }
}
