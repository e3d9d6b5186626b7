#include "app/tableloading.h"

#include "bricklink/bricklinkreprice.h"
#include "bricklink/combopricing.h"
#include "core/dialogs.h"
#include "modes/pegboardmode.h"
#include "library/datasetcheck.h"
#include "modes/photolibrary.h"

#include <QFileInfo>

#include <optional>

namespace tegulor {

namespace {

TableLoadResult readInto(AppState &state, const QString &path, Dialogs &dialogs,
                         const TableLoadHooks &hooks, bool sorting)
{
    TableReadContext context;
    context.texts = &state.texts;
    context.dialogs = &dialogs;
    context.options = &state.options;
    context.catalogue = &state.bricklink;
    context.hooks = hooks;
    // "Yes" to the catalogue version question: the prices of the installed
    // BrickLink data, unless the caller brings its own update.
    if (!context.hooks.updateBrickLinkData)
        context.hooks.updateBrickLinkData = [&state, &dialogs](BrickLibrary &library) {
            UpdateBrickLinkPrices(library, state.bricklink, state.texts, dialogs);
        };
    context.sorting = sorting;
    // A picture table: its folder is analysed again and the table rebuilt
    // from the pictures; any other table leaves no pictures behind.
    if (!sorting)
        state.photo = PhotoMosaicState();
    if (!context.hooks.rebuildFromPictures)
        context.hooks.rebuildFromPictures = [&state](BrickLibrary &library) {
            Progress progress;
            state.photo.analysis = AnalysePictureFolder(library.PictureFolder, progress);
            // With BrickLink data at hand every picture is tried as a plate
            // combination and priced from the data window's price kind.
            const PictureRebuildHooks hooks = state.bricklink.colours.empty()
                                                  ? PictureRebuildHooks()
                                                  : ComboPricingHooks(state.bricklink, state.BrickLinkPriceKind);
            RebuildLibraryFromPictures(library, state.photo.analysis, state.bricklink, false, hooks);
        };
    TableLoadResult result = ReadTableFile(path, state.library, context);
    state.TypeLabel = result.TypeLabel;
    if (!result.BricksFolder.isEmpty())
        state.folders.BricksFolder = result.BricksFolder;
    return result;
}

// What a table load changes, kept so that a table which passes the check but
// cannot be read whole can be put back: the window then never shows one
// table under another's name, or half a table.
struct LoadedTable {
    BrickLibrary library;
    Options options;
    QString TypeLabel;
    QString BricksFolder;
    PhotoMosaicState photo;
    QString PaletteMark;

    static LoadedTable takeFrom(AppState &state)
    {
        // The library moves out: the read starts from an empty one anyway.
        return LoadedTable{std::move(state.library), state.options, state.TypeLabel,
                           state.folders.BricksFolder, state.photo, state.PaletteMark};
    }
    void putBack(AppState &state)
    {
        state.library = std::move(library);
        state.options = options;
        state.TypeLabel = TypeLabel;
        state.folders.BricksFolder = BricksFolder;
        state.photo = std::move(photo);
        state.PaletteMark = PaletteMark;
    }
};

// `keepPrevious`: a user's choice of another table, which is taken whole or
// not at all.
bool checkAndRead(AppState &state, const QString &path, Dialogs &dialogs, const TableLoadHooks &hooks,
                  bool sorting, TableLoadResult *result, bool keepPrevious = false)
{
    if (!CheckTableFile(path, state.library, state.texts, dialogs)) {
        state.DataFile = state.OldDataFile;
        return false;
    }
    std::optional<LoadedTable> previous;
    if (keepPrevious) {
        previous = LoadedTable::takeFrom(state);
        state.PaletteMark.clear();
    }
    const TableLoadResult r = readInto(state, path, dialogs, hooks, sorting);
    if (result)
        *result = r;
    if (previous && !(r.documentRead && r.readComplete)) {
        previous->putBack(state);
        state.DataFile = state.OldDataFile;
        dialogs.warn(state.texts.it(495) + QStringLiteral(":\r- The file cannot be read whole: ") + path);
    }
    return r.ok();
}

} // namespace

bool LoadTableFile(AppState &state, const QString &path, Dialogs &dialogs, const TableLoadHooks &hooks,
                   TableLoadResult *result)
{
    return checkAndRead(state, path, dialogs, hooks, false, result);
}

bool LoadCurrentTable(AppState &state, Dialogs &dialogs, const TableLoadHooks &hooks)
{
    return LoadTableFile(state, state.DataFile, dialogs, hooks);
}

bool OpenTable(AppState &state, const QString &path, Dialogs &dialogs, const TableLoadHooks &hooks)
{
    state.OldDataFile = state.DataFile;
    state.DataFile = path;
    const bool loaded = checkAndRead(state, path, dialogs, hooks, false, nullptr, true);
    // Pegboards take beads: any other table leaves pegboard mode.
    if (!state.library.IsBeads)
        SelectPegboard(state.pegboard, false);
    return loaded;
}

TableWriteContext TableWriteContextFor(const AppState &state, const QString &projectBlock)
{
    return TableWriteContext{state.folders.BricksFolder, state.options.DatabaseVersion, projectBlock};
}

bool WriteCurrentTable(const AppState &state, const QString &path, const QString &projectBlock)
{
    return WriteTableForKind(state.library, path, TableWriteContextFor(state, projectBlock));
}

QString SortedTablePath(const AppState &state, const QString &tableFile)
{
    return state.folders.TempFolder + QLatin1Char('/') + QFileInfo(tableFile).completeBaseName()
         + QStringLiteral(" (Sorted).xml");
}

bool SortColours(AppState &state, ColourSort sort, Dialogs &dialogs, const std::function<bool()> &reload)
{
    // Always from the file, so that sorting again starts afresh.
    const bool reloaded = reload ? reload() : LoadCurrentTable(state, dialogs);
    if (!reloaded)
        return false;
    if (sort == ColourSort::Original)
        return true;

    const std::optional<std::vector<int>> order = ColourSortOrder(sort, state.library);
    if (!order || !state.library.permuteColours(*order))
        return false;

    const QString userFile = state.DataFile;
    const QString sortedFile = SortedTablePath(state, userFile);
    if (!WriteCurrentTable(state, sortedFile))
        return false;
    state.OldDataFile = userFile;

    bool ok = true;
    if (state.options.RBUsePict) {
        for (LibraryColour &c : state.library.colours)
            c.Ticked = true;
    } else {
        state.DataFile = sortedFile;
        ok = checkAndRead(state, sortedFile, dialogs, {}, true, nullptr);
    }
    // Later saves and reloads address the user's file again.
    state.DataFile = userFile;
    return ok;
}

} // namespace tegulor
