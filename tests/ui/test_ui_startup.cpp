// Start-up of the desktop program: the six windows in their order, the
// window creation before the others, the first activation once, and the
// emergency-table warning shown exactly once.
#include "uitestsupport.h"

#include "core/appfolders.h"
#include "ui/colourlist.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;

namespace {

QString emergencyWarning(const AppState &state)
{
    return state.texts.it(174) + QLatin1Char('\r') + state.texts.it(175);
}

int countOf(const RecordingDialogs &dialogs, const QString &text)
{
    int n = 0;
    for (const RecordedMessage &m : dialogs.messages)
        n += m.text == text ? 1 : 0;
    return n;
}

} // namespace

TEST(UiStartup, WindowsAreCreatedInOrderAndActivatedOnce)
{
    ProgramFixture f;
    f.start();
    const QStringList expectedOrder{QStringLiteral("TForm1"), QStringLiteral("TForm2"), QStringLiteral("TForm3"),
                                    QStringLiteral("TForm4"), QStringLiteral("TForm5"), QStringLiteral("TForm6")};
    EXPECT_EQ(f.program().creationOrder(), expectedOrder);

    // The main window's creation (with the core's start-up) runs before the
    // other windows exist; its first activation after all six exist.
    const QStringList trace = f.window().trace();
    const QStringList expectedTrace{QStringLiteral("FormCreate"), QStringLiteral("StartUp"),
                                    QStringLiteral("TForm2"),     QStringLiteral("TForm3"),
                                    QStringLiteral("TForm4"),     QStringLiteral("TForm5"),
                                    QStringLiteral("TForm6"),     QStringLiteral("FormActivate"),
                                    QStringLiteral("FirstActivation"), QStringLiteral("Activated")};
    EXPECT_EQ(trace, expectedTrace);

    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Tegulor"));
    EXPECT_EQ(f.window().objectName(), QStringLiteral("TForm1"));
    EXPECT_EQ(f.window().windowTitle(), QStringLiteral("Tegulor"));
    const QStringList titles{QStringLiteral("Tegulor"), QStringLiteral("Tegulor - ColorForm"),
                             QStringLiteral("Tegulor - Mosaic Builder"), QStringLiteral("Tegulor - Bricklink Data"),
                             QStringLiteral("Tegulor - Print options"), QStringLiteral("Tegulor - Source Analysis")};
    const QList<QWidget *> windows = f.program().windows();
    ASSERT_EQ(windows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(windows.at(i)->objectName(), expectedOrder.at(i));
        EXPECT_EQ(windows.at(i)->windowTitle(), titles.at(i));
    }
    // The colour-table window is hidden at activation; each window can be shown.
    EXPECT_FALSE(windows.at(1)->isVisible());
    for (int i = 1; i < 6; ++i) {
        windows.at(i)->show();
        EXPECT_TRUE(WaitFor([&]() { return windows.at(i)->isVisible(); }));
        windows.at(i)->hide();
    }
    // The analysis window is sized at activation.
    EXPECT_EQ(windows.at(5)->size(), QSize(967, 562));

    // Later activations change nothing.
    f.window().FormActivate();
    EXPECT_EQ(f.window().trace().count(QStringLiteral("FormActivate")), 1);
}

TEST(UiStartup, WithoutSettingsFileStartsWithDefaultsAndNoWarning)
{
    ProgramFixture f;
    ASSERT_FALSE(QFileInfo::exists(SettingsFilePath()));
    f.start();
    EXPECT_TRUE(f.window().activated());
    EXPECT_EQ(countOf(f.dialogs(), emergencyWarning(f.state())), 0);
    EXPECT_TRUE(f.state().RecentPictures.isEmpty());
    // Built-in defaults of the options record.
    EXPECT_EQ(f.state().options.SkinIndex, 3);
    EXPECT_EQ(f.state().options.CBMetric, 1);
    // A table is loaded and listed.
    auto *list = f.find<ui::ColourList>(QStringLiteral("ColorsList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), f.state().library.ColourCount);
    EXPECT_GT(list->count(), 0);
}

TEST(UiStartup, MissingTablesLoadTheEmergencyTableAndWarnOnce)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nLanguage=English\nAdminMode=1\n[Directories]\n"
                                     "DataFile=/nonexistent/first.xml\nOldDataFile=/nonexistent/second.xml\n"));
    f.start();
    const AppState &state = f.state();
    EXPECT_EQ(state.DataFile, state.folders.emergencyTableFile());
    EXPECT_FALSE(state.texts.it(174).isEmpty());
    EXPECT_EQ(countOf(f.dialogs(), emergencyWarning(state)), 1);
    ASSERT_EQ(f.dialogs().messages.size(), 1u);
    EXPECT_EQ(f.dialogs().messages.front().kind, MessageKind::Warning);

    // The emergency table's colours are listed and the second line chosen.
    auto *list = f.find<ui::ColourList>(QStringLiteral("ColorsList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 16);
    EXPECT_EQ(list->currentRow(), 1);

    // Activating again shows nothing more.
    f.window().FormActivate();
    f.window().activateWindow();
    WaitFor([]() { return false; }, 200);
    EXPECT_EQ(countOf(f.dialogs(), emergencyWarning(state)), 1);
}

TEST(UiStartup, StartupNoticeUnlessDismissed)
{
    {
        ProgramFixture f;
        f.start();
        auto *notice = f.window().findChild<QWidget *>(QStringLiteral("StartupNotice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->windowTitle(), QStringLiteral("Confirmation"));
        // At least the designed 420 x 100; larger when its texts need it.
        EXPECT_GE(notice->width(), 420);
        EXPECT_GE(notice->height(), 100);
        auto *check = notice->findChild<QCheckBox *>(QStringLiteral("NoticeCheck"));
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->text(), QStringLiteral(" ") + f.state().texts.it(373));
        check->setChecked(true);
        EXPECT_TRUE(f.state().options.NoticeDismissed);
        auto *button = notice->findChild<QPushButton *>(QStringLiteral("NoticeButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->width(), 100);
        EXPECT_EQ(button->text(), f.state().texts.it(138));
    }
    {
        ProgramFixture f;
        WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
        f.start();
        EXPECT_EQ(f.window().findChild<QWidget *>(QStringLiteral("StartupNotice")), nullptr);
    }
}
