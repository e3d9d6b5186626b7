#include "app/bricklinktablecommands.h"

#include "app/appstate.h"
#include "app/tableloading.h"
#include "bricklink/bricklinktable.h"
#include "core/dialogs.h"
#include "engine/render/shades.h"

#include <QDir>
#include <QFileInfo>

namespace tegulor {

namespace {

// The path of a new table; empty when the user cancelled or the name was
// refused.
QString askTablePath(AppState &state, Dialogs &dialogs)
{
    const std::optional<QString> name =
        dialogs.askText(state.texts.it(309), state.texts.it(310) + QLatin1Char(':'), QString());
    if (!name)
        return {};
    if (!IsValidTableName(*name)) {
        dialogs.warn(state.texts.it(580));
        return {};
    }
    QDir().mkpath(state.folders.ColourTablesFolder);
    const QString path = QDir(state.folders.ColourTablesFolder).absoluteFilePath(name->trimmed() + QStringLiteral(".xml"));
    if (QFileInfo::exists(path) && !dialogs.askYesNo(state.texts.it(581) + QLatin1Char('\r') + path))
        return {};
    return path;
}

} // namespace

QString CreateBrickLinkTable(AppState &state, Dialogs &dialogs, const BrickLinkMatrix &matrix,
                             const BrickLinkPicks &picks, BrickLinkTableTarget target)
{
    // Nothing is asked for picks that cannot make a table.
    BrickLibrary library = BuildLibraryFromPicks(matrix, picks, state.options.PriceUnity);
    if (library.ShapeCount == 0 || library.ColourCount == 0) {
        dialogs.warn(state.texts.it(582));
        return {};
    }
    QString path;
    switch (target) {
    case BrickLinkTableTarget::NamedTable:
        path = askTablePath(state, dialogs);
        break;
    case BrickLinkTableTarget::CurrentFile:
        path = state.DataFile.isEmpty() ? askTablePath(state, dialogs) : state.DataFile;
        // A table that was not made from BrickLink data is the user's own
        // work: it is replaced by the picks only when the user says so.
        if (!state.DataFile.isEmpty() && !state.library.UsesBrickLink && QFileInfo::exists(path)
            && !dialogs.askYesNo(state.texts.it(581) + QLatin1Char('\r') + path))
            path.clear();
        break;
    case BrickLinkTableTarget::TempSet:
        state.folders.createTempFolder();
        path = state.folders.TempFolder + QStringLiteral("/TempSet.xml");
        break;
    }
    if (path.isEmpty())
        return {};

    QString error;
    if (!WriteBrickLinkTable(library, path, TableWriteContextFor(state), &error)) {
        dialogs.error(state.texts.it(583) + QLatin1Char('\r') + path + QStringLiteral(": ") + error);
        return {};
    }
    OpenTable(state, path, dialogs);
    state.shades = ComputeShades(state.library, state.options.DepthSpin, state.options.ShadeEdit);
    return path;
}

} // namespace tegulor
