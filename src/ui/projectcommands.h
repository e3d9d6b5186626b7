#pragma once
// The window side of project files: Projects > "Save project" and
// "Open project". The core reads and writes the file and rebuilds the
// mosaic (app/projectfile.h); this class chooses the file and shows what the
// load and the run changed: option controls, kind, colour list, picture,
// sizes and the result.
#include <QString>

namespace tegulor::ui {

class MainWindow;

class ProjectCommands {
public:
    explicit ProjectCommands(MainWindow &window) : m_window(window) {}

    void saveAsProject();
    // With the file dialog; openProject(path) with a file already chosen.
    void openProject();
    void openProject(const QString &path);

private:
    MainWindow &m_window;
};

} // namespace tegulor::ui
