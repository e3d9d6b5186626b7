// Colour table > "Save table as ...": the current table written under the
// chosen name, which then is the current table.
#include "uitestsupport.h"

#include "app/tableloading.h"

#include <QAction>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

TEST(UiTables, SaveTableAsWritesTheTableAndMakesItCurrent)
{
    ProgramFixture f;
    f.start();
    QAction *save = f.find<QAction>(QStringLiteral("Savetable1"));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    const int colours = f.state().library.ColourCount;
    ASSERT_GT(colours, 0);
    const QString before = f.state().DataFile;

    // A name without extension gets ".xml".
    const QString chosen = f.state().folders.ColourTablesFolder + QStringLiteral("/My table");
    f.dialogs().fileAnswers.push_back(chosen);
    save->trigger();
    const QString written = chosen + QStringLiteral(".xml");
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(f.state().DataFile, written);
    EXPECT_EQ(f.state().OldDataFile, before);

    // The written file loads back to the same table.
    AppState other;
    other.folders = f.state().folders;
    RecordingDialogs quiet;
    ASSERT_TRUE(LoadTableFile(other, written, quiet));
    EXPECT_EQ(other.library.ColourCount, colours);
    EXPECT_EQ(other.library.ShapeCount, f.state().library.ShapeCount);

    // Cancelling the dialog changes nothing.
    f.dialogs().fileAnswers.push_back(QString());
    save->trigger();
    EXPECT_EQ(f.state().DataFile, written);
}
