#pragma once
// Helpers of the widget tests: a started program in a fresh home with
// recording dialogs, waiting on the event loop, finding widgets by name.
#include "app/appstate.h"
#include "core/recordingdialogs.h"
#include "support/testhome.h"
#include "ui/desktopprogram.h"
#include "ui/mainwindow.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace tegulor::test {

// Runs the event loop until pred() holds or timeoutMs passed; returns pred().
bool WaitFor(const std::function<bool()> &pred, int timeoutMs = 5000);

// The settings file of the current TEGULOR_HOME.
QString SettingsFilePath();
// Writes the settings file of the current TEGULOR_HOME (CRLF lines).
void WriteSettingsFile(const QString &text);

// A program in its own home, with recording dialogs; start() creates the
// six windows, shows the main window and waits for its first activation.
class ProgramFixture {
public:
    ProgramFixture();
    ~ProgramFixture();

    void create();
    void start();
    // Destroys the windows (the settings are written as at exit).
    void stop();

    ui::DesktopProgram &program() { return *m_program; }
    ui::MainWindow &window() { return *m_program->mainWindow(); }
    AppState &state() { return m_program->state(); }
    RecordingDialogs &dialogs() { return m_dialogs; }
    const ScopedHome &home() const { return m_home; }

    template <typename T = QObject>
    T *find(const QString &name)
    {
        return window().findChild<T *>(name);
    }

private:
    ScopedHome m_home;
    RecordingDialogs m_dialogs;
    std::unique_ptr<ui::DesktopProgram> m_program;
};

} // namespace tegulor::test
