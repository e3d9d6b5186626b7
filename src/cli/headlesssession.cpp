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
    state.folders = AppFolders::resolve();
    InstallShippedData(state.folders);
    ErrorLog::instance().reset();
    ErrorLog::instance().setFile(state.folders.logFile());
    if (!state.folders.createTempFolder())
        WriteLog(LogCode::TempFolderFailed);
    WriteEmergencyTable(state.folders.emergencyTableFile());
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
            *error = QStringLiteral("colour table not found: %1").arg(tableFile);
        return false;
    }
    state.OldDataFile = path;
    state.DataFile = path;
    const size_t before = dialogs.messages.size();
    const bool complete = LoadCurrentTable(state, dialogs);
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
    const LoadPictureResult result = LoadPicture(ctx, QFileInfo(file).absoluteFilePath());
    if (!result.ok()) {
        if (error)
            *error = result.error;
        return false;
    }
    state.SourceFile = state.source.File;
    return true;
}

void HeadlessSession::setGridSize(int studs, int vertical)
{
    state.options.HorSize = studs;
    state.options.CBAutoSize = vertical <= 0;
    if (vertical > 0)
        state.options.VerSize = vertical;
    SizingContext ctx = state.sizingContext();
    SetLibraryType(ctx);
    SizeChange(ctx, SizeSender::HorSize);
    if (vertical > 0) {
        state.options.VerSize = vertical;
        SizeChange(ctx, SizeSender::VerSize);
    }
    // Tables of even-sized bricks need an even number of columns.
    if (state.library.IsTwoPlus && state.mosaic.GridWidth % 2 != 0) {
        state.options.HorSize += 1;
        if (vertical <= 0)
            state.options.CBAutoSize = true;
        SizeChange(ctx, SizeSender::HorSize);
    }
    SizeEditExit(ctx);
}

QStringList HeadlessSession::messagesSince(size_t from) const
{
    QStringList lines;
    for (size_t i = from; i < dialogs.messages.size(); ++i)
        lines << dialogs.messages[i].text;
    return lines;
}

} // namespace tegulor::cli
