// The "Pictures" button of the main window: a new picture table made from a
// folder of pictures (or a table of that folder opened), then the window
// follows the loaded table.
#include "app/appstate.h"
#include "app/picturelibrary.h"
#include "core/dialogs.h"
#include "ui/mainwindow.h"
#include "ui/photomosaicgroup.h"

namespace tegulor::ui {

void MainWindow::ShowPictureLibrary()
{
    const PictureLibraryResult result = CreateNewLibrary(m_state, m_dialogs, m_progress);
    if (result.outcome != PictureLibraryOutcome::Created && result.outcome != PictureLibraryOutcome::OpenedTable)
        return;
    afterTableLoad();
    runLibraryType();
    if (auto *group = findChild<PhotoMosaicGroup *>(QStringLiteral("MosaicGroup")))
        group->refresh();
}

} // namespace tegulor::ui
