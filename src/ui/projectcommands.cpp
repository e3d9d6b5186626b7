/*
 * Connects the Projects menu to the core's project file code: saving hands the state and dialogs
 * to SaveAsProject, while opening picks a file and runs OpenProjectFile with hooks through which
 * the core calls back into the window at each stage of the load.
 */
#include "ui/projectcommands.h"

#include "app/appstate.h"
#include "app/projectfile.h"
#include "core/dialogs.h"
#include "ui/colorform.h"
#include "ui/imageview.h"
#include "ui/mainwindow.h"
#include "ui/mosaiccommands.h"
#include "ui/picturecommands.h"

namespace tegulor::ui {

void ProjectCommands::saveAsProject()
{
    SaveAsProject(m_window.state(), m_window.dialogs());
}

void ProjectCommands::openProject()
{
    const QString path = m_window.dialogs().chooseOpenFile(QStringLiteral("Open file"),
                                                           m_window.state().folders.ProjectsFolder,
                                                           QStringLiteral("Project files (*.xml)|*.xml"));
    if (!path.isEmpty())
        openProject(path);
}

void ProjectCommands::openProject(const QString &path)
{
    MainWindow &window = m_window;
    // No project is opened while a mosaic run is going on.
    if (window.mosaicCommands().running())
        return;
    auto *result = window.findChild<ImageView *>(QStringLiteral("Img_R"));
    // The wait cursor stays until the tableLoaded hook puts the move cursor back.
    if (result)
        result->viewport()->setCursor(Qt::WaitCursor);
    ProjectOpenHooks hooks;
    hooks.tableLoaded = [&window, result]() {
        if (auto *editor = qobject_cast<ColorForm *>(window.secondaryWindow(QStringLiteral("TForm2"))))
            editor->tableReplaced();
        window.afterTableLoad();
        // The kind's baseplate list starts at its first item; the project's
        // choice is kept.
        const int baseBox = window.state().options.BaseBox;
        window.runLibraryType();
        window.state().options.BaseBox = baseBox;
        if (result)
            result->viewport()->setCursor(Qt::SizeAllCursor);
    };
    // A picture that fails to load during a project open is only logged, not shown.
    hooks.loadPicture = [&window](const QString &file) { return window.pictures().loadPicture(file, false); };
    hooks.sized = [&window]() {
        window.refreshOptionControls();
        window.showSizing();
    };
    hooks.run = window.mosaicCommands().runHooks();
    const ProjectOpenResult opened = OpenProjectFile(window.state(), path, window.dialogs(), window.progress(), hooks);
    window.refreshOptionControls();
    // The run's result is shown only when the file loaded and held settings.
    if (opened.loaded && opened.contents.hasSettings)
        window.mosaicCommands().afterRun(opened.run);
}

} // namespace tegulor::ui
