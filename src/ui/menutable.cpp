/*
 * Holds the main window's menu layout as two constant tables. The first lists the top-level menus,
 * each an object name and a caption. The second lists their items, each naming its parent menu,
 * its own object name, its caption and the name of the MainWindow slot it runs. MainMenus and
 * MainMenuItems return the tables as spans, so callers read them in declaration order without
 * copying.
 */
#include "ui/menutable.h"

namespace tegulor::ui {

namespace {

// Eight menus in menu-bar order; each name here is the key that an item's first field refers to.
const MenuEntry kMenus[] = {
    {"File1", "File"},
    {"Projects1", "Projects"},
    {"Bricktable1", "Colour table"},
    {"Bricklink1", "Bricklink"},
    {"SpecialBtn", "Special functions"},
    {"Folders1", "Folders"},
    {"Results1", "Results"},
    {"Tools1", "Tools"},
};

// Items are grouped by menu, with the groups in the same order as kMenus. The handler strings
// match slot names declared on MainWindow. Several items share one slot: ChangeTab serves
// NewTableBtn, ControlPrepBtn and ControlVideoBtn, and OpenFolders serves all four Folders items.
// Savevideo1 names no handler, so its handler field is nullptr.
const MenuItem kItems[] = {
    {"File1", "Openpicture1", "Open picture", "OpenOldPicture", true, false},
    {"File1", "Newpicture1", "New picture", "OpenNewPicture", false, false},
    {"File1", "Savemosaic1", "Save mosaic", "SaveFinalMosaic", false, false},
    {"File1", "Printmosaic1", "Print mosaic", "PrintMosaic", false, false},
    {"File1", "SaveXLSX", "Save as .xlsx", "SaveAsXLSX", false, false},
    {"File1", "SpecialPrntBtn", "Print special", "PrintSpecial", false, false},
    {"File1", "SaveGridart1", "Save Gridart", "GridartSavePainting", false, false},
    {"File1", "Savevideo1", "Save video mosaic", nullptr, false, false},
    {"File1", "Openvideo1", "Open video", "OpenVideoFile", false, false},
    {"File1", "Exit1", "Exit", "ExitClick", false, false},
    {"Projects1", "Openproject1", "Open project", "OpenProject", false, false},
    {"Projects1", "Saveproject1", "Save project", "SaveAsProject", false, false},
    {"Projects1", "SaveGridart2", "Save Gridart", "GridartSaveProject", false, false},
    {"Projects1", "OpenGridart1", "Open Gridart", "GridartOpenProject", false, false},
    {"Bricktable1", "Opentable1", "Open table", "OpenTable", false, false},
    {"Bricktable1", "Savetable1", "Save table as ...", "SaveTable", false, false},
    {"Bricktable1", "Edittable1", "Edit colour table", "OpenColorsInterface", false, false},
    {"Bricktable1", "NewTableBtn", "New colour/brick table", "ChangeTab", false, false},
    {"Bricktable1", "Converttocsv1", "Convert to .csv", "ConvertToCsv", false, false},
    {"Bricktable1", "Openascsv1", "Open as .csv", "OpenAsCsv", false, false},
    {"Bricklink1", "Bricklinkcolortable1", "Bricklink color table", "ShowBricklinkColorTable", false, false},
    {"Bricklink1", "Exportlist1", "Export Bricklink wanted list", "ExportWantedList", false, true},
    {"Bricklink1", "ShowBricklinkdata1", "Show Bricklink data", "ShowBricklinkPanel", false, false},
    {"SpecialBtn", "ControlPrepBtn", "Colour filters", "ChangeTab", false, false},
    {"SpecialBtn", "ControlVideoBtn", "Video creation", "ChangeTab", false, false},
    {"SpecialBtn", "StandardColsBtn", "Paintbrush colours", "ShowStandardPalette", false, false},
    {"SpecialBtn", "AnalysisBtn", "Source analysis", "ShowAnalysisForm", false, false},
    {"Folders1", "OpenResultsfolder1", "Open Results folder", "OpenFolders", false, false},
    {"Folders1", "OpenSourcefolder1", "Open Source folder", "OpenFolders", false, false},
    {"Folders1", "OpenBricksfolder1", "Open Bricks folder", "OpenFolders", false, false},
    {"Folders1", "OpenProjFldr", "Open Projects folder", "OpenFolders", false, false},
    {"Results1", "Showmosaic1", "Show saved mosaic", "ShowMosaicResult", false, true},
    {"Results1", "Openxls1", "Open saved spreadsheet", "ShowSpreadsheetResult", false, true},
    {"Tools1", "skin1", "Skin", "ChangeSkin", false, false},
    {"Tools1", "Language1", "Language", "ChangeLanguage", true, false},
    {"Tools1", "PrefsBtn", "Preferences", "ChangeData", false, false},
    {"Tools1", "Startmaximized1", "Start maximized", "SetScreenSize", false, false},
    {"Tools1", "Createmosaic1", "Create mosaic", "CreateMosaic", false, false},
    {"Tools1", "UpdateBtn", "Check for update", "ShowWebUpdate", false, false},
    {"Tools1", "About1", "About", "AboutUs", false, false},
    {"Tools1", "help1", "Help", "ShowHelp", false, false},
};

} // namespace

// The span views static storage, so it stays valid for the whole run of the program.
std::span<const MenuEntry> MainMenus()
{
    return kMenus;
}

// Like MainMenus, this is a view of static storage; it covers every item of every menu, in table
// order.
std::span<const MenuItem> MainMenuItems()
{
    return kItems;
}

} // namespace tegulor::ui
