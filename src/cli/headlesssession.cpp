/*
 * Builds the state for one command line and then fills it step by step. The constructor prepares
 * folders, the log, the emergency table, the language texts and the BrickLink data. The caller
 * then calls openTable, then loadPicture, then setGridSize, because the sizing reads both the
 * loaded library and the picture's dimensions. Every load records its messages in the dialogs
 * member, and messagesSince turns those messages into stderr lines.
 */
#include "cli/headlesssession.h"

#include "app/languagefile.h"
#include "app/tableloading.h"
#include "bricklink/bricklinkcatalogue.h"
#include "core/errorlog.h"
#include "core/shippeddata.h"
#include "library/emergencytable.h"
#include "picture/loadpicture.h"
#include "picture/studgridsizing.h"

#include <QFileInfo>

namespace tegulor::cli {

HeadlessSession::HeadlessSession()
{
    // Folders are resolved first because every later step reads a path from them.
    state.folders = AppFolders::resolve();
    InstallShippedData(state.folders);
    ErrorLog::instance().reset();
    ErrorLog::instance().setFile(state.folders.logFile());
    if (!state.folders.createTempFolder())
        WriteLog(LogCode::TempFolderFailed);
    // The emergency table is written here so that openTable with an empty name finds a file at
    // emergencyTableFile().
    WriteEmergencyTable(state.folders.emergencyTableFile());
    // Uses the language named in the default options record, not any saved desktop setting.
    LoadLanguage(state.texts, LanguageFilePath(state.folders.LanguagesFolder, state.options.LanguageName));
    state.bricklink = LoadBrickLinkCatalogue(state.folders.CatalogueFolder, dialogs).data;
    state.UnattendedRun = true; // a command line asks no questions
}

bool HeadlessSession::openTable(const QString &tableFile, QString *error)
{
    const QString path = tableFile.isEmpty() ? state.folders.emergencyTableFile()
                                             : QFileInfo(tableFile).absoluteFilePath();
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = tableFile.isEmpty()
                         ? QStringLiteral("the built-in colour table could not be written to %1").arg(path)
                         : QStringLiteral("colour table not found: %1").arg(tableFile);
        return false;
    }
    // Both the old and the current data file point at the same path, so the load sees no switch
    // between tables.
    state.OldDataFile = path;
    state.DataFile = path;
    // Remembers the message count so that the error can quote only the messages this load added.
    const size_t before = dialogs.messages.size();
    const bool complete = LoadCurrentTable(state, dialogs);
    // An incomplete load is still accepted if it produced shapes; a table with no colours is
    // always refused.
    if (state.library.ColourCount == 0 || (!complete && state.library.ShapeCount == 0)) {
        if (error) {
            *error = QStringLiteral("the colour table cannot be used: %1").arg(tableFile);
            const QStringList why = messagesSince(before);
            if (!why.isEmpty())
                *error += QLatin1Char('\n') + why.join(QLatin1Char('\n'));
        }
        return false;
    }
    state.Activated = true;
    return true;
}

bool HeadlessSession::loadPicture(const QString &file, QString *error)
{
    SizingContext ctx = state.sizingContext();
    // The absolute path means a relative picture name is resolved against the working directory.
    const LoadPictureResult result = LoadPicture(ctx, QFileInfo(file).absoluteFilePath());
    if (!result.ok()) {
        if (error)
            *error = result.error;
        return false;
    }
    state.SourceFile = state.source.File;
    return true;
}

StudGrid HeadlessSession::setGridSize(int studs, int vertical)
{
    Options &o = state.options;
    o.HorSize = studs;
    // A vertical of 0 or less turns on auto-sizing and leaves VerSize unchanged, so the height
    // follows the picture.
    o.CBAutoSize = vertical <= 0;
    if (vertical > 0)
        o.VerSize = vertical;
    // The grid comes from the one sizing function; the options then show
    // it, as the window's size boxes would.
    const StudGrid grid = SizeStudGrid(QSize(state.source.Width, state.source.Height),
                                       GridTable::of(state.library),
                                       SizingSettings::from(o, state.library));
    if (o.CBSideways && grid.RowHeightFactor == NormalRowHeight)
        o.CBSideways = false; // a wall is only laid with brick tables
    // The sizing result may differ from the request, so the options are overwritten with the grid
    // that was actually used.
    o.HorSize = grid.Width;
    o.VerSize = grid.Height;
    // The wall options are applied only after the sizes are set, and only when the sideways flag
    // survived the check above.
    if (o.CBSideways)
        ApplyWallOptions(o);
    state.mosaic.GridWidth = grid.Width;
    state.mosaic.GridHeight = grid.Height;
    state.mosaic.RowHeightFactor = grid.RowHeightFactor;
    return grid;
}

QStringList HeadlessSession::messagesSince(size_t from) const
{
    QStringList lines;
    // A `from` at or past the end gives an empty list.
    for (size_t i = from; i < dialogs.messages.size(); ++i)
        // Message texts join their lines with a carriage return, as the
        // window shows them; a terminal needs line feeds.
        lines << QString(dialogs.messages[i].text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                     .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

} // namespace tegulor::cli
