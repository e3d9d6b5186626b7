#pragma once
// The main menu as designed: every menu and item in order, with its English
// caption and the handler (a slot of the main window of that name) that its
// command runs. The main window connects the items from this table; the
// tests check the menu bar against it.
#include <span>

namespace tegulor::ui {

struct MenuItem {
    const char *menu;    // objectName of the menu
    const char *item;    // objectName of the item (an action, or a submenu)
    const char *caption; // English caption
    const char *handler; // slot name; nullptr: the item carries no command
    bool submenu;        // the item is a submenu built at start
    bool initiallyDisabled; // disabled until something enables it (a loaded picture, a run)
};

struct MenuEntry {
    const char *menu;
    const char *caption;
};

std::span<const MenuEntry> MainMenus();
std::span<const MenuItem> MainMenuItems();

} // namespace tegulor::ui
