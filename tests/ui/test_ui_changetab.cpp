// Option panels in the floating windows: each panel either on its home page
// or in one floating window, the window reused and resized, a closed window
// replaced by a new one after the left-behind panel went home.
#include "uitestsupport.h"

#include "ui/floatingwindow.h"
#include "ui/optionpanels.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

// Each test writes a settings file with AdminMode=1 and then starts the program. panel() and
// page() do the same lookup by object name and differ only in how they read, and either returns
// null when no widget has that name.
class UiChangeTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings must be on disk before f.start(), since the program reads them only as it
        // starts.
        WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
        f.start();
    }
    QWidget *panel(const char *name) { return f.find<QWidget>(QString::fromLatin1(name)); }
    QWidget *page(const char *name) { return f.find<QWidget>(QString::fromLatin1(name)); }
    OptionPanels &panels() { return f.window().panels(); }

    ProgramFixture f;
};

} // namespace

TEST_F(UiChangeTab, PanelsStartOnTheirHomePages)
{
    // Before any panel command, -1 means no panel is docked and no tool window exists yet.
    EXPECT_EQ(panels().dockedPanel(), -1);
    EXPECT_EQ(panels().toolWindow(), nullptr);
    auto *pageControl = f.find<QTabWidget>(QStringLiteral("PageControl1"));
    ASSERT_NE(pageControl, nullptr);
    // PageControl1 holds every home page and stays hidden, so a panel on its home page is not
    // visible.
    EXPECT_FALSE(pageControl->isVisible());
    // Each pair is a panel and its home page. DockPrint and DockNew share TabPrint, so a home page
    // can hold more than one panel.
    const std::pair<const char *, const char *> homes[] = {
        {"DockSize", "TabSize"},     {"DockColor", "TabTools"}, {"DockPrep", "TabPre"},
        {"DockVid", "TabVideo"},     {"DockCost", "TabCost"},   {"DockBead", "TabBead"},
        {"DockGridart", "TabGridart"}, {"DockPrint", "TabPrint"}, {"DockNew", "TabPrint"},
        {"DockTrans", "TabTrans"},   {"PrefsPanel", "TabPref"},
    };
    for (const auto &[p, h] : homes) {
        // The assert stops this test before the next line can dereference a null panel.
        ASSERT_NE(panel(p), nullptr) << p;
        EXPECT_EQ(panel(p)->parentWidget(), page(h)) << p;
    }
}

TEST_F(UiChangeTab, SizeThenColourShareOneWindow)
{
    // The size command docks panel 0 into a newly made tool window.
    f.find<QPushButton>(QStringLiteral("ControlSizeBtn"))->click();
    FloatingWindow *window = panels().toolWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("ToolWindow"));
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(panels().dockedPanel(), 0);
    EXPECT_EQ(panel("DockSize")->parentWidget(), window);
    // The panel sits at the window's origin and the window takes that panel's designed size.
    EXPECT_EQ(panel("DockSize")->pos(), QPoint(0, 0));
    EXPECT_EQ(window->size(), panels().designedSize(0));
    EXPECT_EQ(window->windowTitle(), f.find<QPushButton>(QStringLiteral("ControlSizeBtn"))->text().trimmed());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);

    f.find<QPushButton>(QStringLiteral("ControlColorBtn"))->click();
    // Docking a second panel reuses the same window object.
    EXPECT_EQ(panels().toolWindow(), window); // the same window
    // The panel that was docked goes back to its home page before the next one moves in.
    EXPECT_EQ(panel("DockSize")->parentWidget(), page("TabSize"));
    EXPECT_EQ(panel("DockColor")->parentWidget(), window);
    EXPECT_EQ(window->size(), panels().designedSize(1));
    EXPECT_NE(panels().designedSize(0), panels().designedSize(1));
    EXPECT_EQ(window->windowTitle(), f.find<QPushButton>(QStringLiteral("ControlColorBtn"))->text());
    EXPECT_EQ(panels().dockedPanel(), 1);
}

TEST_F(UiChangeTab, TransparencyThenSizeMovesTransparencyHome)
{
    // Panel 9 is the transparency panel, and its window title comes from the panel's own title,
    // not from a button.
    f.window().changeTab(9);
    EXPECT_EQ(panel("DockTrans")->parentWidget(), panels().toolWindow());
    EXPECT_EQ(panels().toolWindow()->windowTitle(), panel("DockTrans")->windowTitle());
    f.find<QPushButton>(QStringLiteral("ControlSizeBtn"))->click();
    EXPECT_EQ(panel("DockTrans")->parentWidget(), page("TabTrans"));
    EXPECT_EQ(panel("DockSize")->parentWidget(), panels().toolWindow());
    EXPECT_EQ(panels().dockedPanel(), 0);
}

TEST_F(UiChangeTab, ClosedWindowIsReplacedAfterItsPanelWentHome)
{
    f.find<QPushButton>(QStringLiteral("ControlSizeBtn"))->click();
    // QPointer turns null if the window is destroyed, so first.data() still compares correctly
    // after the close.
    QPointer<FloatingWindow> first = panels().toolWindow();
    ASSERT_TRUE(first);
    first->close();
    EXPECT_FALSE(first->isOpen());
    // The panel stays in the closed window; DockedPanel keeps its number.
    EXPECT_EQ(panel("DockSize")->parentWidget(), first.data());
    // Closing the window neither sends the panel home nor resets the docked number.
    EXPECT_EQ(panels().dockedPanel(), 0);

    // The next command finds the old window closed, sends DockSize home, and then makes a new
    // window.
    f.find<QPushButton>(QStringLiteral("ControlColorBtn"))->click();
    FloatingWindow *second = panels().toolWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(panel("DockSize")->parentWidget(), page("TabSize"));
    EXPECT_EQ(panel("DockColor")->parentWidget(), second);
    // The replacement window is sized for the new panel, the same as a reused one.
    EXPECT_EQ(second->size(), panels().designedSize(1));
}

TEST_F(UiChangeTab, SamePanelAgainStaysInTheWindow)
{
    f.window().changeTab(1);
    // Asking for the docked panel again leaves it docked and does not send it home.
    f.window().changeTab(1);
    EXPECT_EQ(panel("DockColor")->parentWidget(), panels().toolWindow());
    EXPECT_EQ(panels().dockedPanel(), 1);
}

TEST_F(UiChangeTab, PreferencesUseTheirOwnWindow)
{
    // Docking panel 0 first leaves the tool window holding a panel while preferences open.
    f.window().changeTab(0);
    f.find<QAction>(QStringLiteral("PrefsBtn"))->trigger();
    FloatingWindow *prefs = panels().preferencesWindow();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->objectName(), QStringLiteral("PreferencesWindow"));
    EXPECT_EQ(panel("PrefsPanel")->parentWidget(), prefs);
    // While preferences are shown, dockedPanel() reports OptionPanels::PreferencesPanel, not a
    // tool panel number.
    EXPECT_EQ(panels().dockedPanel(), OptionPanels::PreferencesPanel);
    EXPECT_EQ(prefs->windowTitle(), panel("PrefsPanel")->windowTitle());
    // The tool window keeps its panel.
    EXPECT_EQ(panel("DockSize")->parentWidget(), panels().toolWindow());

    // Preferences again: moved home and back in, one window.
    f.window().changeData();
    // The same preferences window pointer is used again.
    EXPECT_EQ(panels().preferencesWindow(), prefs);
    EXPECT_EQ(panel("PrefsPanel")->parentWidget(), prefs);

    // A tool panel now: the panel left in the tool window goes home first,
    // so each window holds one panel.
    f.window().changeTab(1);
    EXPECT_EQ(panel("DockSize")->parentWidget(), page("TabSize"));
    EXPECT_EQ(panel("DockColor")->parentWidget(), panels().toolWindow());
    EXPECT_EQ(panel("PrefsPanel")->parentWidget(), prefs);

    // After its window is closed, changeData opens a preferences window again and puts the panel
    // back in it.
    prefs->close();
    EXPECT_FALSE(prefs->isOpen());
    f.window().changeData();
    EXPECT_TRUE(panels().preferencesWindow()->isOpen());
    EXPECT_EQ(panel("PrefsPanel")->parentWidget(), panels().preferencesWindow());
}

TEST_F(UiChangeTab, GridartPanelTakesThePlaceOfTheResultView)
{
    auto *result = f.find<QWidget>(QStringLiteral("Img_R"));
    // Tab 6 is the grid-art panel. It hides the result view, the zoom bar and CBShowLabel, and tab
    // 0 shows the result view and zoom bar again.
    f.window().changeTab(6);
    EXPECT_FALSE(result->isVisible());
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("ZoomBar"))->isVisible());
    EXPECT_FALSE(f.find<QWidget>(QStringLiteral("CBShowLabel"))->isVisible());
    f.window().changeTab(0);
    EXPECT_TRUE(result->isVisible());
    EXPECT_TRUE(f.find<QWidget>(QStringLiteral("ZoomBar"))->isVisible());
}

// Every panel has its controls now, so every command that shows one is live.
TEST_F(UiChangeTab, EveryPanelCommandIsLive)
{
    // The lookup type follows each control: NewTableBtn, ControlPrepBtn and ControlVideoBtn are
    // actions, and the rest are push buttons.
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("ControlSizeBtn"))->isEnabled());
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("ControlColorBtn"))->isEnabled());
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("NewTableBtn"))->isEnabled());
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("GridartBtn"))->isEnabled());
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("ControlPrepBtn"))->isEnabled());
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("ControlVideoBtn"))->isEnabled());
    EXPECT_TRUE(f.find<QPushButton>(QStringLiteral("BeadsBtn"))->isEnabled());
}
