/*
 * Walks the user through making a picture table with Dialogs questions, then either opens an
 * existing table from the chosen folder or builds a new table from the folder's pictures and makes
 * it current. Only the OpenedTable and Created paths change the library, and both recompute the
 * shades afterwards. Any early return without its own outcome reports Declined.
 */
#include "app/picturelibrary.h"

#include "app/appstate.h"
#include "app/tableloading.h"
#include "core/dialogs.h"
#include "engine/render/shades.h"
#include "modes/photolibrary.h"
#include "modes/phototable.h"

#include <QDir>
#include <QFileInfo>

namespace tegulor {

PictureLibraryResult CreateNewLibrary(AppState &state, Dialogs &dialogs, Progress &progress)
{
    const InterfaceTexts &texts = state.texts;
    PictureLibraryResult result;
    if (!dialogs.askYesNo(texts.it(115) + QLatin1Char('\r') + texts.it(114)))
        return result;
    const QString folder = dialogs.chooseFolder(QStringLiteral("Select folder"), state.folders.PicturesFolder);
    if (folder.isEmpty())
        return result;

    // The question comes only when the folder holds at least one "*.xml" file; a No falls through
    // to building a new table.
    if (!QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty()
        && dialogs.askYesNo(texts.it(113) + QLatin1Char('\r') + texts.it(112))) {
        const QString table =
            dialogs.chooseOpenFile(texts.it(111), folder, QStringLiteral("Colour tables (*.xml)|*.xml"));
        if (table.isEmpty())
            return result;
        OpenTable(state, table, dialogs);
        // The shades depend on the library that OpenTable has just replaced, so they are computed
        // again here.
        state.shades = ComputeShades(state.library, state.options.DepthSpin, state.options.ShadeEdit);
        result.outcome = PictureLibraryOutcome::OpenedTable;
        result.tablePath = table;
        return result;
    }

    const std::optional<QString> answer = dialogs.askText(texts.it(111), texts.it(110), QString());
    // The answer is trimmed, so a blank answer stops just like Cancel.
    if (!answer || answer->trimmed().isEmpty())
        return result;
    const QString name = answer->trimmed();
    if (!IsUsableTableName(name)) {
        dialogs.warn(QStringLiteral("A table name must not hold \"/\", \"\\\" or \"..\": %1").arg(name));
        result.outcome = PictureLibraryOutcome::Refused;
        return result;
    }
    PictureTableRequest request{folder, name, state.folders.ColourTablesFolder, state.options.DatabaseVersion, false};
    // The path is built before the existence check, so the question can name it and the result
    // carries it even when the user declines.
    result.tablePath = PictureTablePath(request.TablesFolder, name);
    if (QFileInfo::exists(result.tablePath)) {
        if (!dialogs.askYesNo(QLatin1Char('"') + result.tablePath + QStringLiteral("\" ") + texts.it(248)
                              + QLatin1Char('\r') + texts.it(249)))
            return result;
        // Replace allows the builder to overwrite the file; without it an Exists status is shown
        // as a warning and treated as Refused.
        request.Replace = true;
    }

    progress.start(1, texts.it(354) + QLatin1Char('\r') + texts.it(355) + QStringLiteral("..."));
    const PictureTableResult built = BuildPictureTable(request, state.bricklink, progress);
    // Only Written reaches the code below; every other status returns, leaving DataFile and the
    // library as they were.
    switch (built.Status) {
    case PictureTableStatus::Written:
        break;
    case PictureTableStatus::Cancelled:
        result.outcome = PictureLibraryOutcome::Cancelled;
        return result;
    case PictureTableStatus::NoPictures:
        dialogs.inform(built.Message);
        result.outcome = PictureLibraryOutcome::NoPictures;
        return result;
    case PictureTableStatus::WriteFailed:
        dialogs.error(built.Message);
        result.outcome = PictureLibraryOutcome::WriteFailed;
        return result;
    case PictureTableStatus::BadName:
    case PictureTableStatus::Exists:
        dialogs.warn(built.Message);
        result.outcome = PictureLibraryOutcome::Refused;
        return result;
    }
    progress.start(1, texts.it(356) + QStringLiteral("..."));
    // The previous table is kept in OldDataFile before LoadCurrentTable reads the new one from
    // DataFile.
    state.OldDataFile = state.DataFile;
    state.DataFile = built.Path;
    LoadCurrentTable(state, dialogs);
    state.shades = ComputeShades(state.library, state.options.DepthSpin, state.options.ShadeEdit);
    progress.finish();
    result.outcome = PictureLibraryOutcome::Created;
    return result;
}

} // namespace tegulor
