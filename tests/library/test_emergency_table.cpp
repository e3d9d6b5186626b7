// The built-in emergency table: its file, and what it reads back as.
#include "librarytestutil.h"
#include "support/testhome.h"

#include "library/datasetcheck.h"
#include "library/emergencytable.h"

#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

// Checks WriteEmergencyTable. The file it writes replaces earlier contents, equals
// EmergencyTableBytes() exactly, is well-formed, and passes CheckTableFile against an empty
// library. Read back through the normal Loader, it becomes a Lego table with BrickLink on, no
// picture folder, no combos, 16 colours and 5 shapes. The read-back test pins every colour number
// in order, sample names and RGB values, every shape ID and size, and the costs per colour for the
// first and last shapes. Every shape is offered in every colour with amount 0 and no picture file.
// Loading must raise no dialog.
TEST(EmergencyTable, WritesAWellFormedTableThatPassesTheCheck)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("EmergencySet.xml"));
    ASSERT_TRUE(WriteAll(path, "old contents"));
    ASSERT_TRUE(WriteEmergencyTable(path));
    const QByteArray bytes = ReadAll(path);
    EXPECT_EQ(bytes, EmergencyTableBytes());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<dataset>\r\n  <unity>100</unity>\r\n"
                                 "  <library>Lego</library>\r\n  <folder/>\r\n  <bricklink>True</bricklink>\r\n"
                                 "  <catalogue>1.7.12.1</catalogue>\r\n  <set number=\"16\">\r\n"));
    EXPECT_TRUE(bytes.contains("<name>Dark Bluish\r\nGray</name>"));
    EXPECT_FALSE(bytes.contains("<combo>"));
    EXPECT_EQ(XmlLint(path), 0);
    RecordingDialogs dialogs;
    EXPECT_TRUE(CheckTableFile(path, BrickLibrary(), NumberedTexts(), dialogs));
}

TEST(EmergencyTable, ReadsBackAsDocumented)
{
    ScopedHome home;
    const QString path = home.file(QStringLiteral("EmergencySet.xml"));
    ASSERT_TRUE(WriteEmergencyTable(path));
    Loader l;
    l.options.DatabaseVersion = QStringLiteral("1.7.12.1");
    const TableLoadResult r = l.loadFile(path);
    ASSERT_TRUE(r.ok());
    const BrickLibrary &lib = l.library;
    EXPECT_EQ(lib.Unity, 100);
    EXPECT_EQ(lib.KindName, QStringLiteral("Lego"));
    EXPECT_TRUE(lib.UsesBrickLink);
    EXPECT_EQ(lib.CatalogueVersion, QStringLiteral("1.7.12.1"));
    EXPECT_TRUE(lib.PictureFolder.isEmpty());
    EXPECT_FALSE(lib.HasCombos);
    ASSERT_EQ(lib.ColourCount, 16);
    ASSERT_EQ(lib.ShapeCount, 5);

    const int numbers[16] = {1, 9, 85, 11, 5, 8, 2, 4, 3, 34, 6, 7, 42, 89, 71, 104};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(lib.colours[c].Number, numbers[c]);
    EXPECT_EQ(lib.colours[2].Name, QStringLiteral("Dark Bluish\nGray"));
    EXPECT_EQ(lib.colours[2].Colour32, qRgba(89, 93, 96, 255));
    EXPECT_EQ(lib.colours[15].Name, QStringLiteral("Bright Pink"));
    EXPECT_EQ(lib.colours[15].Colour32, qRgba(255, 187, 255, 255));

    const char *ids[5] = {"3001", "3002", "3003", "3004", "3005"};
    const int sizes[5][2] = {{2, 4}, {2, 3}, {2, 2}, {1, 2}, {1, 1}};
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(lib.shapes[s].Id, QString::fromLatin1(ids[s]));
        EXPECT_EQ(lib.shapes[s].Width, sizes[s][0]);
        EXPECT_EQ(lib.shapes[s].Height, sizes[s][1]);
        for (int c = 0; c < 16; ++c) {
            EXPECT_EQ(lib.entry(s, c).Available, 1);
            EXPECT_EQ(lib.entry(s, c).Amount, 0);
            EXPECT_EQ(lib.pictureFile(c, sizes[s][0], sizes[s][1]), QStringLiteral("No file"));
        }
    }
    const int costs3001[16] = {9, 17, 13, 11, 8, 14, 12, 9, 8, 12, 9, 8, 10, 25, 46, 13};
    const int costs3005[16] = {4, 7, 4, 6, 4, 15, 6, 3, 3, 3, 3, 3, 5, 10, 6, 7};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(lib.entry(0, c).Cost, costs3001[c]);
        EXPECT_EQ(lib.entry(4, c).Cost, costs3005[c]);
    }
    EXPECT_EQ(lib.entry(1, 5).Cost, 19);  // 3002 in Brown
    EXPECT_EQ(lib.entry(2, 15).Cost, 10); // 3003 in Bright Pink
    EXPECT_EQ(lib.entry(3, 13).Cost, 10); // 3004 in Dark Purple
    EXPECT_EQ(r.TypeLabel, QStringLiteral("Lego"));
    EXPECT_TRUE(l.dialogs.messages.empty());
}

} // namespace
