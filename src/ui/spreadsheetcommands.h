#pragma once
// The window side of the spreadsheet blueprints: the legacy workbook written
// beside the manually saved result picture, File > "Save as .xlsx" with its
// small progress window, and the messages of both. The writers read the
// mosaic result of the last finished run.
#include <QString>

namespace tegulor {
struct AppState;
class Dialogs;
struct MosaicResult;
} // namespace tegulor

namespace tegulor::ui {

class SpreadsheetCommands {
public:
    SpreadsheetCommands(AppState &state, Dialogs &dialogs) : m_state(state), m_dialogs(dialogs) {}

    // The legacy workbook at `path` (ResultName + ".xls"). A failed write is
    // logged as "Error E020" without a message; more colours than the palette
    // fills show their warning and the file is still written.
    bool writeLegacy(const MosaicResult &result, const QString &path);

    // Writes the open workbook to `chosenFile` with its extension made
    // ".xlsx", showing progress; a file another program holds (one we cannot
    // write) gets message 281 and nothing is written; other failures are
    // logged as "Error E046" and told. Returns the written path (empty when
    // nothing was written).
    QString writeOpen(const MosaicResult &result, const QString &chosenFile);

private:
    AppState &m_state;
    Dialogs &m_dialogs;
};

} // namespace tegulor::ui
