// The main menu: every menu and item of the design in order, each item
// connected to the slot of its handler's name, disabled exactly when its
// feature is not built yet or its moment has not come.
#include "uitestsupport.h"

#include "ui/menutable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QScreen>
#include <gtest/gtest.h>

using namespace tegulor;
using namespace tegulor::test;
using namespace tegulor::ui;

namespace {

// Reads the receiver count of an action's triggered signal (protected in QObject).
struct ActionPeek : QAction {
    // ActionPeek adds no fields to QAction and exists only to reach QObject::receivers, which is
    // protected; the static_cast in triggeredReceivers reads a real QAction through it.
    int triggeredReceivers() const { return receivers(SIGNAL(triggered(bool))); }
};

// Returns how many slots are connected to the action's triggered(bool) signal, counting the menu's
// own internal connections as well, so callers compare it against a baseline.
int triggeredReceivers(const QAction *a)
{
    return static_cast<const ActionPeek *>(a)->triggeredReceivers();
}

// Lists a menu's entries by object name in display order: separators are skipped, and a submenu
// entry is named by its submenu's objectName rather than the action's, so the result lines up with
// the table's item names.
QStringList itemNames(QMenu *menu)
{
    QStringList names;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        names << (a->menu() ? a->menu()->objectName() : a->objectName());
    }
    return names;
}

} // namespace

// Checks that the bar shows the menus of MainMenus() in table order, then that each menu shows
// exactly the MainMenuItems() rows belonging to it, in table order.
TEST(UiMenus, EveryMenuAndItemInOrder)
{
    ProgramFixture f;
    // The settings file is written before start() so the program reads it while starting up.
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    auto *bar = f.find<QMenuBar>(QStringLiteral("MainMenuBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(f.window().menuBar(), bar);

    QStringList menus;
    // Each action on the bar is expected to carry a menu; a plain action there would make menu()
    // null here.
    for (QAction *a : bar->actions())
        menus << a->menu()->objectName();
    QStringList expectedMenus;
    for (const MenuEntry &m : MainMenus())
        expectedMenus << QString::fromLatin1(m.menu);
    EXPECT_EQ(menus, expectedMenus);

    // The item table is flat: an item belongs to the menu whose name equals its menu field, so the
    // expected list keeps the table's order filtered by that name.
    for (const MenuEntry &m : MainMenus()) {
        auto *menu = f.find<QMenu>(QString::fromLatin1(m.menu));
        ASSERT_NE(menu, nullptr) << m.menu;
        QStringList expected;
        for (const MenuItem &item : MainMenuItems()) {
            if (QLatin1String(item.menu) == QLatin1String(m.menu))
                expected << QString::fromLatin1(item.item);
        }
        // Streaming m.menu names the menu whose list differs when the check fails.
        EXPECT_EQ(itemNames(menu), expected) << m.menu;
    }
}

// With Language=English some captions are checked as literal words and others against the loaded
// texts by index, one of them with "..." appended by the program.
TEST(UiMenus, EnglishCaptionsFromTheLanguage)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nLanguage=English\nAdminMode=1\n"));
    f.start();
    // Captions that the language gives word for word.
    EXPECT_EQ(f.find<QMenu>(QStringLiteral("File1"))->title(), QStringLiteral("File"));
    EXPECT_EQ(f.find<QMenu>(QStringLiteral("Tools1"))->title(), QStringLiteral("Tools"));
    EXPECT_EQ(f.find<QAction>(QStringLiteral("Opentable1"))->text(), QStringLiteral("Open table"));
    EXPECT_EQ(f.find<QAction>(QStringLiteral("Savetable1"))->text(), f.state().texts.it(75) + QStringLiteral("..."));
    EXPECT_EQ(f.find<QAction>(QStringLiteral("Exit1"))->text(), QStringLiteral("Exit"));
    EXPECT_EQ(f.find<QAction>(QStringLiteral("Savevideo1"))->text(), f.state().texts.it(486));
}

// For each table row: a handler name must exist as a slot of the main window; a submenu row only
// has to be a QMenu; an action is disabled when it has no handler, its handler is pending or the
// row is initially disabled, enabled otherwise, and gains one triggered receiver exactly when it
// has a handler.
TEST(UiMenus, ItemsRunTheirHandlersOrWaitDisabled)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    const QMetaObject *meta = f.window().metaObject();
    // Menus connect to their items themselves: count above that baseline.
    const int baseline = triggeredReceivers(f.find<QAction>(QStringLiteral("Savevideo1")));
    for (const MenuItem &item : MainMenuItems()) {
        QObject *object = f.find(QString::fromLatin1(item.item));
        ASSERT_NE(object, nullptr) << item.item;
        if (item.handler) {
            // indexOfSlot needs the full signature, so "()" is appended; it returns -1 when the
            // main window has no such slot.
            const QByteArray slot = QByteArray(item.handler) + "()";
            EXPECT_GE(meta->indexOfSlot(slot.constData()), 0) << item.handler;
        }
        if (item.submenu) {
            EXPECT_NE(qobject_cast<QMenu *>(object), nullptr) << item.item;
            continue;
        }
        auto *a = qobject_cast<QAction *>(object);
        ASSERT_NE(a, nullptr) << item.item;
        // An item counts as pending when it has no handler at all or when its handler is listed in
        // MainWindow::pendingHandlers().
        const bool pending = !item.handler || MainWindow::pendingHandlers().contains(QString::fromLatin1(item.handler));
        if (pending || item.initiallyDisabled) {
            EXPECT_FALSE(a->isEnabled()) << item.item;
        }
        // ChangeTab items skip both the enabled check and the receiver count, since their enabled
        // state follows their panels.
        if (item.handler && QLatin1String(item.handler) == QLatin1String("ChangeTab"))
            continue; // the panel commands follow their panels
        if (!pending && !item.initiallyDisabled) {
            EXPECT_TRUE(a->isEnabled()) << item.item;
        }
        // Connected exactly when it has a handler.
        EXPECT_EQ(triggeredReceivers(a) - baseline, item.handler ? 1 : 0) << item.item;
    }
    // Documented starting states.
    EXPECT_FALSE(f.find<QAction>(QStringLiteral("Exportlist1"))->isEnabled());
    // These starting states are checked by name on top of the table-driven loop above.
    EXPECT_FALSE(f.find<QAction>(QStringLiteral("Showmosaic1"))->isEnabled());
    EXPECT_FALSE(f.find<QAction>(QStringLiteral("Openxls1"))->isEnabled());
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("Startmaximized1"))->isCheckable());
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("PrefsBtn"))->isEnabled());
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("Opentable1"))->isEnabled());

    // A save enables the Results items.
    f.window().setSavedMosaic(f.home().file(QStringLiteral("result.png")));
    EXPECT_TRUE(f.find<QAction>(QStringLiteral("Showmosaic1"))->isEnabled());
}

// With Language=German the submenu lists the language files as " 1.  English", " 2.  German" and
// so on, at most 25 entries, with only the current language checked.
TEST(UiMenus, LanguageSubmenuListsTheLanguageFiles)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nLanguage=German\nAdminMode=1\n"));
    f.start();
    auto *menu = f.find<QMenu>(QStringLiteral("Language1"));
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> items = menu->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_LE(items.size(), 25);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral(" 1.  English"));
    EXPECT_EQ(items.at(1)->text(), QStringLiteral(" 2.  German"));
    EXPECT_FALSE(items.at(0)->isChecked());
    EXPECT_TRUE(items.at(1)->isChecked());
}

TEST(UiMenus, StartMaximizedPlacesTheWindowInsideTheWorkArea)
{
    ProgramFixture f;
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n"));
    f.start();
    auto *item = f.find<QAction>(QStringLiteral("Startmaximized1"));
    // Triggering the checkable item both checks it and sets options.ScreenSize, then places the
    // window.
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(f.state().options.ScreenSize);
    const QRect area = f.window().screen()->availableGeometry();
    // 6 pixels inside the work area (a screen smaller than the window's
    // minimum size leaves the window at its minimum).
    const QRect inside = area.adjusted(6, 6, -6, -6);
    EXPECT_EQ(f.window().geometry().topLeft(), inside.topLeft());
    // expandedTo takes the larger value of each dimension: an inset area of 1268 x 708 against a
    // minimum of 1300 x 600 gives 1300 x 708.
    EXPECT_EQ(f.window().geometry().size(), inside.size().expandedTo(f.window().minimumSizeHint()));
    // A second trigger unchecks the item and clears ScreenSize; the geometry is not checked after
    // that.
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(f.state().options.ScreenSize);
}

// Ten recent pictures are configured but files 3 and 7 are never written, so the submenu lists
// only the eight existing files, renumbered 1 to 8 in their configured order, and checks the
// first.
TEST(UiMenus, RecentPicturesSubmenuListsTheExistingOnes)
{
    ProgramFixture f;
    QString files;
    for (int k = 1; k <= 10; ++k) {
        const QString path = f.home().file(QStringLiteral("pictures/picture%1.png").arg(k));
        if (k != 3 && k != 7)
            WriteAll(path, QByteArray("x"));
        // arg(k, 2, 10, '0') pads the key to two digits: Source_01 through Source_10.
        files += QStringLiteral("Source_%1=%2\n").arg(k, 2, 10, QLatin1Char('0')).arg(path);
    }
    WriteSettingsFile(QStringLiteral("[Settings]\nAdminMode=1\n[Files]\n") + files);
    f.start();
    auto *menu = f.find<QMenu>(QStringLiteral("Openpicture1"));
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 8);
    // Maps each menu position to its file number once 3 and 7 are dropped: the third entry reads
    // "3.  picture4.png".
    const int numbers[] = {1, 2, 4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(items.at(i)->text(), QStringLiteral("%1.  picture%2.png").arg(i + 1).arg(numbers[i]));
        EXPECT_EQ(items.at(i)->isChecked(), i == 0);
    }
    // The first existing recent picture becomes the source file at start.
    EXPECT_TRUE(f.state().SourceFile.endsWith(QStringLiteral("picture1.png")));
}
