// Gridart project files: the document, the round trip, and damaged files.
#include "modes/gridartpainting.h"
#include "modes/gridartproject.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor;

namespace {

GridartPainting sample(int type, bool edge = true)
{
    GridartSettings s;
    s.Type = type;
    s.GridSize = 3;
    s.WidthBar = 3;
    s.IterBar = 4;
    s.MinBar = 2;
    s.CBEdge = edge;
    s.Colours.setColour(GridartColours::Canvas, qRgb(0, 255, 0));
    GridartPainting p(21);
    p.setSettings(s);
    p.setCanvasSize(160, 120);
    p.generate();
    return p;
}

// A minimal project with the given area block.
QByteArray projectWith(const QByteArray &areas, const QByteArray &width = "40", const QByteArray &root = "dataset")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" + root + "><type>1</type><width>" + width
           + "</width><height>30</height><penwidth>2</penwidth><areas>" + areas + "</areas></" + root + ">";
}

QByteArray areaXml(const char *l, const char *t, const char *r, const char *b, const char *colour)
{
    return QByteArray("<area number=\"1\"><left>") + l + "</left><top>" + t + "</top><right>" + r + "</right><bottom>" + b
           + "</bottom><size>x</size><color>" + colour + "</color></area>";
}

} // namespace

// Each of the four type and edge combinations is saved, read back, redrawn and saved again, so one
// pass checks the areas, the size choices, the settings and the picture together.
TEST(GridartProject, RoundTripKeepsTheAreasTheirOrderAndThePicture)
{
    QTemporaryDir dir;
    for (int type : {1, 2}) {
        for (bool edge : {true, false}) {
            GridartPainting p = sample(type, edge);
            // An edit leaves the table out of size order; the file lists it sorted.
            const GridartArea largest = p.areas().front();
            // Cutting five pixels inside the largest area splits it, and the test stops if the cut
            // is refused. The painting's table is then no longer in size order, which is what
            // makes the sorted comparison below mean something.
            ASSERT_TRUE(p.cutAt(largest.Left + 5, largest.Top + 5, true, false));
            GridartSizeChoices size;
            size.BasePlate = 2;
            size.Board = true;
            const QString path = dir.filePath(QStringLiteral("Gridart_Round.xml"));
            // The base plate and board choices are set away from their defaults so that the
            // read-back checks show they were stored in the file.
            ASSERT_EQ(SaveGridartProject(path, p, size), GridartSaveResult::Saved);

            QString error;
            const auto project = ReadGridartProject(path, GridartSettings(), &error);
            ASSERT_TRUE(project) << qPrintable(error);
            // The areas that are read back equal `sortedAreas()`, not `areas()`, because the file
            // holds them in sorted order.
            EXPECT_EQ(project->areas, p.sortedAreas());
            EXPECT_EQ(project->size.BasePlate, 2);
            EXPECT_TRUE(project->size.Board);
            EXPECT_EQ(project->settings.Type, type);
            EXPECT_EQ(project->settings.Colours.rgb, p.settings().Colours.rgb);
            GridartPainting opened;
            // The painting is rebuilt from the read project alone, so an equal image proves the
            // file is enough to reproduce the picture.
            opened.load(project->settings, project->Width, project->Height, project->areas);
            EXPECT_EQ(opened.image(), p.image()) << "type " << type << " edge " << edge;

            // Saved again, the file is the same: the order survives.
            const QString again = dir.filePath(QStringLiteral("Gridart_Again.xml"));
            ASSERT_EQ(SaveGridartProject(again, opened, size), GridartSaveResult::Saved);
            // The second file is compared byte for byte with the first. This holds only if reading
            // keeps the saved order and saving from a loaded painting writes the same text.
            EXPECT_EQ(test::ReadAll(again), test::ReadAll(path));
        }
    }
}

TEST(GridartProject, DocumentIsWellFormedAndNumbersTheAreasLargestFirst)
{
    QTemporaryDir dir;
    const GridartPainting p = sample(1);
    const QString path = dir.filePath(QStringLiteral("Gridart_Doc.xml"));
    ASSERT_EQ(SaveGridartProject(path, p, GridartSizeChoices()), GridartSaveResult::Saved);
    QProcess xmllint;
    // The XPath joins five values with spaces: the area count, the first area's number attribute,
    // its size text, and the names of the first and last children of `dataset`. The size text
    // itself looks like "40 x 30", so the expected line has the form "count 1 w x h type areas".
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--xpath"),
                                               QStringLiteral("concat(count(/dataset/areas/area),' ',/dataset/areas/area[1]/@number,' ',/dataset/areas/area[1]/size,' ',name(/dataset/*[1]),' ',name(/dataset/*[last()]))"),
                                               path});
    // `waitForFinished` is also false when `xmllint` could not be started, so the test needs that
    // tool on the path.
    ASSERT_TRUE(xmllint.waitForFinished());
    ASSERT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().constData();
    const GridartArea first = p.sortedAreas().front();
    EXPECT_EQ(QString::fromUtf8(xmllint.readAllStandardOutput()).trimmed(),
              QStringLiteral("%1 1 %2 x %3 type areas").arg(p.usedAreaCount()).arg(first.width()).arg(first.height()));
    EXPECT_TRUE(test::ReadAll(path).contains("<color>"));
    // The file uses CRLF line ends and a two-space indent, and `width` holds the 160 canvas
    // pixels.
    EXPECT_TRUE(test::ReadAll(path).contains("\r\n  <width>160</width>"));
}

TEST(GridartProject, DamagedFilesAreRefusedNamingFileAndElement)
{
    QTemporaryDir dir;
    const GridartPainting good = sample(1);
    ASSERT_EQ(SaveGridartProject(dir.filePath(QStringLiteral("good.xml")), good, GridartSizeChoices()),
              GridartSaveResult::Saved);
    const QByteArray goodBytes = test::ReadAll(dir.filePath(QStringLiteral("good.xml")));

    // The area elements are all the same 1 x 1 area at the origin and carry no number attribute.
    // On the 40 x 30 canvas that gives 30000 areas for 1200 pixels, which triggers the "crowded"
    // refusal.
    QByteArray many;
    for (int i = 0; i < 30000; ++i)
        many += "<area><left>0</left><top>0</top><right>1</right><bottom>1</bottom><size>1 x 1</size><color>Red</color></area>";

    // Each case's name is also its file name, and `says` is a fragment its error must hold. The
    // "outside" case ends at 41 on a 40-wide canvas, "empty" has left equal to right, "size" sets
    // a width of 2000, and "width" sets "4O", with a letter O.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *says;
    } cases[] = {
        {"truncated", goodBytes.left(goodBytes.size() / 2), "well-formed"},
        {"foreign", projectWith(areaXml("0", "0", "10", "10", "Red"), "40", "project"), "<project>"},
        {"outside", projectWith(areaXml("30", "0", "41", "10", "Red")), "outside the canvas"},
        {"negative", projectWith(areaXml("-1", "0", "10", "10", "Red")), "outside the canvas"},
        {"empty", projectWith(areaXml("10", "0", "10", "10", "Red")), "is empty"},
        {"colour", projectWith(areaXml("0", "0", "10", "10", "Purple")), "<color> of area 1"},
        {"fraction", projectWith(areaXml("0", "0", "10.5", "10", "Red")), "<right> of area 1 is not a whole number"},
        {"size", projectWith(areaXml("0", "0", "4", "4", "Red"), "2000"), "outside 8..1296"},
        {"width", projectWith(areaXml("0", "0", "4", "4", "Red"), "4O"), "<width> is not a whole number"},
        {"crowded", projectWith(many), "more than the canvas has pixels"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xml"));
        ASSERT_TRUE(test::WriteAll(path, c.bytes));
        QString error;
        EXPECT_FALSE(ReadGridartProject(path, GridartSettings(), &error)) << c.name;
        // Every refusal must name the file as well as the element at fault.
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.name) + QStringLiteral(".xml"))) << qPrintable(error);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.says))) << c.name << ": " << qPrintable(error);
    }
    // Thirty thousand areas on a canvas that has room for them are read.
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    // At 1296 x 1296 the canvas has 1,679,616 pixels, so the same 30000 areas fit. They must all
    // be kept even though every one is identical.
    test::WriteAll(big, projectWith(many, "1296").replace("<height>30</height>", "<height>1296</height>"));
    const auto project = ReadGridartProject(big, GridartSettings());
    ASSERT_TRUE(project);
    EXPECT_EQ(project->areas.size(), 30000u);
}

TEST(GridartProject, NamesThatLeaveTheFolderAreRefused)
{
    // A good name gets the "Gridart_" prefix and the ".xml" suffix inside the given folder.
    EXPECT_EQ(GridartProjectPath(QStringLiteral("/p"), QStringLiteral("MyGridart")), QStringLiteral("/p/Gridart_MyGridart.xml"));
    // Refused names are empty or blank names, names with either slash, names containing "..", and
    // names that start with a dot.
    for (const char *bad : {"", "  ", "a/b", "..", "x..y", "a\\b", ".hidden"})
        EXPECT_TRUE(GridartProjectPath(QStringLiteral("/p"), QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST(GridartProject, AFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Gridart_Keep.xml"));
    ASSERT_TRUE(test::WriteAll(path, "old"));
    // Only the folder loses its write right, and the old file stays writable. The save can
    // therefore fail here only if it has to create a new entry in the folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString error;
    const GridartSaveResult result = SaveGridartProject(path, sample(2), GridartSizeChoices(), &error);
    // The write right is restored before any check, so `QTemporaryDir` can still delete the folder
    // when a check fails.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A process that ignores folder permissions saves anyway, and the test is then skipped rather
    // than failed.
    if (result == GridartSaveResult::Saved)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_EQ(result, GridartSaveResult::NotWritten);
    EXPECT_EQ(test::ReadAll(path), QByteArray("old"));
}
