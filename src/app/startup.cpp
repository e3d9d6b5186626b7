#include "app/startup.h"

#include "app/appstate.h"
#include "app/languagefile.h"
#include "app/recentpicturelist.h"
#include "app/settingsfile.h"
#include "bricklink/bricklinkcatalogue.h"
#include "core/dialogs.h"
#include "core/errorlog.h"
#include "core/shippeddata.h"

#include "app/tableloading.h"
#include "library/emergencytable.h"

#include <QFileInfo>

namespace tegulor {

void StartUp(AppState &state, Dialogs &dialogs)
{
    Q_UNUSED(dialogs);
    // The defaults set before the settings are read.
    state.options.PriceUnity = 100;
    state.options.CurrencyCode = QStringLiteral("EUR");
    state.mosaic.RowHeightFactor = 1.0f;
    state.options.CodecSetting = 100;
    state.Activated = false;
    state.RunInProgress = false;
    state.MosaicReady = false;

    // The folders, then the installer's work, done by the program.
    state.folders = AppFolders::resolve();
    InstallShippedData(state.folders);

    // A new log list for this run, written to the desktop log file.
    ErrorLog::instance().reset();
    ErrorLog::instance().setFile(state.folders.logFile());

    if (!state.folders.createTempFolder())
        WriteLog(LogCode::TempFolderFailed);

    // Replaces any file of that name.
    WriteEmergencyTable(state.folders.emergencyTableFile());

    // Without a settings file DataFile stays empty. A first start loads the
    // standard LEGO table, as a fresh installation's settings would name it,
    // and the emergency table only when it is missing (then the emergency
    // warning of the first activation tells the user).
    if (ReadSettings(state) == SettingsReadResult::Missing) {
        const QString standard = state.folders.ColourTablesFolder + QLatin1Char('/')
                               + QLatin1String(StandardTableFileName);
        state.DataFile = QFileInfo(standard).isFile() ? standard
                                                       : state.folders.emergencyTableFile();
    }

    // The language of the settings (the menu is the window's).
    LoadLanguage(state.texts,
                 LanguageFilePath(state.folders.LanguagesFolder, state.options.LanguageName));

    // The recent pictures that still exist; the first is the source.
    state.RecentPictures = RecentPictureList::existing(state.StoredRecentPictures);
    state.SourceFile = state.RecentPictures.isEmpty() ? QString() : state.RecentPictures.first();
}

void FirstActivation(AppState &state, Dialogs &dialogs)
{
    if (state.Activated)
        return;

    // The BrickLink data.
    state.bricklink = LoadBrickLinkCatalogue(state.folders.CatalogueFolder, dialogs).data;

    // The colour table.
    LoadCurrentTable(state, dialogs);

    // The price keys again.
    ReadPriceSettings(state);

    state.Activated = true;

    // The settings named no usable table.
    if (state.DataFile == state.folders.emergencyTableFile())
        dialogs.warn(state.texts.it(174) + QLatin1Char('\r') + state.texts.it(175));
}

} // namespace tegulor
