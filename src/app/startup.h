#pragma once
// Start-up without windows: the steps of the main window's
// creation and first activation that are not widgets. The desktop program
// calls StartUp while its main window is created and FirstActivation when it
// is first activated, doing its own widget steps around them; the CLI calls
// both in a row.
namespace tegulor {

struct AppState;

// The table a first start (no settings file yet) loads from ColourTablesFolder;
// when it is missing too, the emergency table is loaded.
inline constexpr const char *StandardTableFileName = "LEGO bricks.xml";
class Dialogs;

// In this order: the start-up defaults (price unity 100, currency code "EUR",
// RowHeightFactor 1.0, codec setting 100, flags false), AppFolders::resolve(),
// the installer step (missing shipped data copied), a new log bound to the
// desktop log file, TempFolder created ("Failed to create temp folder" logged
// when that fails), the emergency table written to TempFolder, the settings
// read (without a settings file DataFile := the standard table, else the
// emergency table), the language loaded, and the recent list built from the stored paths
// that exist (SourceFile := the first, or empty).
void StartUp(AppState &state, Dialogs &dialogs);

// The first activation; does nothing once Activated is true. Reads the
// BrickLink data of CatalogueFolder, loads DataFile into the library, reads
// the price keys again, sets Activated, and warns with InterfaceText 174, a
// carriage return and InterfaceText 175 when DataFile is the emergency table.
void FirstActivation(AppState &state, Dialogs &dialogs);

} // namespace tegulor
