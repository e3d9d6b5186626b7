// A table made with another BrickLink database version: the "Yes" to the
// load's question reprices it from the installed data and says so; "No"
// leaves its prices.
#include "app/appstate.h"
#include "app/tableloading.h"
#include "bricklink/bricklinkcatalogue.h"
#include "bricklinkfixture.h"
#include "core/recordingdialogs.h"
#include "library/librarytestutil.h"
#include "support/testhome.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

TEST(RepriceOnLoad, YesTakesTheInstalledPricesNoKeepsTheTables)
{
    QTemporaryDir dir;
    ASSERT_TRUE(WriteFixtureFolder(dir.path()));
    TTable t;
    t.bricklink = QStringLiteral("True");
    t.catalogue = QStringLiteral("0.0.0.1");
    t.colours = {{1, QStringLiteral("White"), 255, 255, 255}};
    t.stones = {{QStringLiteral("3001"), {{1, 2, 4, 99}}}};
    const QString path = dir.filePath(QStringLiteral("old.xml"));
    ASSERT_TRUE(WriteAll(path, TableXml(t)));

    // Each answer gets a fresh state and dialogs, so the single question is counted separately for
    // each.
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        AppState state;
        state.texts = NumberedTexts();
        state.bricklink = LoadBrickLinkCatalogue(dir.path()).data;
        RecordingDialogs dialogs;
        dialogs.yesNoAnswers = {yes};
        LoadTableFile(state, path, dialogs);
        ASSERT_EQ(dialogs.questions.size(), 1);
        // Yes reprices from the installed fixture data to 13, and No keeps 99.
        EXPECT_EQ(state.library.entry(0, 0).Cost, yes ? 13 : 99);
        EXPECT_EQ(state.library.entry(0, 0).CostText, yes ? QStringLiteral("13") : QStringLiteral("99"));
        // The report of the repricing, two numbered texts joined by "\r", appears only after Yes.
        EXPECT_EQ(dialogs.texts().contains(QStringLiteral("T171\rT172")), yes);
    }
}
