#pragma once
// The desktop program: the application title, the program-wide state, the
// dialogs, and the six windows created in their fixed order (the main
// window TForm1 first, whose creation runs the start-up; then TForm2 ..
// TForm6). main() only constructs it and runs it; tests construct it with
// their own Dialogs.
#include <QImage>
#include <QList>
#include <QString>
#include <memory>

class QWidget;

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class GuiDialogs;
class MainWindow;
class UnattendedDialogs;

class DesktopProgram {
public:
    // dialogs: nullptr for the message boxes of the desktop; tests pass a
    // recording one.
    explicit DesktopProgram(Dialogs *dialogs = nullptr);
    ~DesktopProgram();

    // Creates the six windows in order (the main window first).
    void create();
    // Shows the main window; its first activation follows from the event loop.
    void show();

    AppState &state() { return *m_state; }
    MainWindow *mainWindow() const { return m_main; }
    // TForm1 .. TForm6 in creation order.
    QList<QWidget *> windows() const;
    // The objectNames in the order the windows were created.
    const QStringList &creationOrder() const { return m_order; }

    // Runs the program: parses the command line ("--screenshot FILE" grabs
    // the main window after start, saves it and quits; it runs unattended,
    // questions taking their safe answer), shows the windows and runs the
    // event loop.
    int run();

    // The main window with the windows shown over it, each drawn by itself
    // (what --screenshot saves).
    QImage screenshot() const;
    // The picture named on the command line (empty when none); opening it
    // belongs to the picture loading.
    const QString &startPicture() const { return m_startPicture; }

private:
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<GuiDialogs> m_guiDialogs;
    std::unique_ptr<UnattendedDialogs> m_unattended;
    Dialogs *m_dialogs = nullptr;
    MainWindow *m_main = nullptr;
    QList<QWidget *> m_others;
    QStringList m_order;
    QString m_startPicture;
};

} // namespace tegulor::ui
