/*
 * Replaces or rebuilds the current colour table from a standard palette, gives the matcher a
 * palette read only when asked for, and saves the table as a dataset file. Replacing and
 * rebuilding both build a new library from the palette and the current library, then recompute the
 * shades from it. PaletteMark links the two: a replacement started from the label sets it, and
 * RebuildFromPaletteMark reads that palette again. Every failure is reported through Dialogs as a
 * warning.
 */
#include "app/palettecommands.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "engine/addcolours.h"
#include "engine/render/shades.h"

#include <QFileInfo>

namespace tegulor {

PaletteReplaceResult ReplaceLibraryByPalette(AppState &state, Dialogs &dialogs, const StandardPalette &palette,
                                             const QString &name, PaletteTrigger trigger)
{
    PaletteReplaceResult result;
    const InterfaceTexts &texts = state.texts;
    // An empty palette is refused with a warning; the result is then neither replaced nor
    // declined.
    if (palette.empty()) {
        dialogs.warn(texts.it(299) + QLatin1Char('\r') + texts.it(302));
        return result;
    }
    // Only the label trigger asks first; answering No sets declined.
    if (trigger == PaletteTrigger::Label
        && !dialogs.askYesNo(texts.it(297) + QLatin1Char('"') + name + QLatin1Char('"') + QLatin1Char('\r')
                             + texts.it(298))) {
        result.declined = true;
        return result;
    }
    // Built from the palette and the current library; a failure leaves the state untouched.
    std::optional<BrickLibrary> built = BuildPaletteLibrary(palette, state.library);
    if (!built) {
        dialogs.warn(QStringLiteral("WARNING: invalid data found"));
        return result;
    }
    state.library = std::move(*built);
    // Shades are recomputed after the library is swapped, so they match the new colours.
    state.shades = ComputeShades(state.library, state.options.DepthSpin, state.options.ShadeEdit);
    // Only Label39 marks the table for the colour sort; any other
    // replacement drops a mark left by an earlier palette, which would
    // otherwise make the next sort bring that palette back.
    if (trigger == PaletteTrigger::Label)
        state.PaletteMark = name;
    else
        state.PaletteMark.clear();
    result.replaced = true;
    result.statusText = texts.it(46) + QStringLiteral(": ") + name;
    result.editorCaption = QStringLiteral("Tegulor - ") + texts.it(223) + QStringLiteral(": ") + name;
    return result;
}

bool RebuildFromPaletteMark(AppState &state, Dialogs &dialogs)
{
    // No mark: nothing is rebuilt and no dialog is shown.
    if (state.PaletteMark.isEmpty())
        return false;
    const PaletteReadResult read =
        ReadPaletteFile(PaletteFilePath(state.folders.StandardsFolder, state.PaletteMark));
    if (!read.ok) {
        dialogs.warn(read.error);
        return false;
    }
    std::optional<BrickLibrary> built = BuildPaletteLibrary(read.colours, state.library);
    if (!built) {
        dialogs.warn(QStringLiteral("WARNING: invalid data found"));
        return false;
    }
    state.library = std::move(*built);
    state.shades = ComputeShades(state.library, state.options.DepthSpin, state.options.ShadeEdit);
    return true;
}

std::function<std::optional<StandardPalette>()> MatcherPalette(const AppState &state)
{
    // The folder and the entry are captured by value now; the palette list is read again each time
    // the function is called.
    const QString standards = state.folders.StandardsFolder;
    const int entry = state.options.PaletteBox;
    return [standards, entry]() -> std::optional<StandardPalette> {
        const QStringList names = ListPalettes(standards);
        // The entry counts from 1: 1 picks the first listed palette, and 0 or any number past the
        // list gives no palette.
        if (entry < 1 || entry > names.size())
            return std::nullopt;
        PaletteReadResult read = ReadPaletteFile(PaletteFilePath(standards, names[entry - 1]));
        if (!read.ok)
            return std::nullopt;
        return std::move(read.colours);
    };
}

PaletteSaveResult SaveAsDataset(AppState &state, Dialogs &dialogs, PaletteDatasetKind kind,
                                const QString &paletteName)
{
    PaletteSaveResult result;
    const InterfaceTexts &texts = state.texts;
    const std::optional<QString> answer = dialogs.askText(texts.it(120), texts.it(121), paletteName);
    if (!answer)
        return result;
    const QString name = answer->trimmed();
    // The path is worked out before the name is checked, so a refused name still returns it.
    result.path = NewTablePath(state.folders.ColourTablesFolder, name);
    if (!IsSafeTableName(name) || name.contains(QStringLiteral(".."))) {
        result.message = QStringLiteral("A table name must be a plain file name: \"%1\"").arg(*answer);
        dialogs.warn(result.message);
        return result;
    }
    // When the file exists and overwriting is declined, the result carries neither a message nor
    // written.
    if (QFileInfo::exists(result.path)
        && !dialogs.askYesNo(texts.it(247) + QStringLiteral(" \"") + name + QStringLiteral("\" ") + texts.it(248)
                             + QLatin1Char('\r') + texts.it(249)))
        return result;
    QString error;
    // On failure the writer's error text goes into both the message and the warning.
    if (!WritePaletteDataset(state.library, kind, result.path, state.folders.BricksFolder,
                             state.options.DatabaseVersion, &error)) {
        result.message = QStringLiteral("The table %1 could not be written: %2").arg(result.path, error);
        dialogs.warn(result.message);
        return result;
    }
    result.written = true;
    return result;
}

} // namespace tegulor
