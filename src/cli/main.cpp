// tegulor-cli: the mosaic engine without a window.
#include "cli/clicommand.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// Qt's own warnings (image codec chatter, runtime folders) are noise on a
// terminal and in scripts; TEGULOR_VERBOSE shows them.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

} // namespace

int main(int argc, char **argv)
{
    // Fonts and QPainter text need a GUI application; the offscreen platform
    // keeps the CLI free of any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TEGULOR_VERBOSE"))
        qInstallMessageHandler(quietMessages);
    // Commands that draw nothing (help, the network ones) start a plain
    // core application: no platform plugin, and no font database set up
    // just to be torn down at exit.
    QStringList words;
    for (int i = 1; i < argc && i < 3; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const tegulor::cli::CliCommand *command = tegulor::cli::FindCommand(words, nullptr);
    std::unique_ptr<QCoreApplication> app;
    if (command && command->needsGui) {
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        // Qt's own event dispatcher rather than GLib's: it wakes a waiting
        // thread once for any number of posted events, where GLib's writes
        // its wake-up descriptor for each one, and a download posts events
        // between the network thread and this one for every block.
        if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
            qputenv("QT_NO_GLIB", "1");
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Started once the application has loaded its plugins: loading
    // libraries on two threads at once only makes one wait for the other.
    // Joined before the program ends.
    std::jthread preloading;
    if (command && command->preload)
        preloading = std::jthread(command->preload);
    QCoreApplication::setApplicationName(QStringLiteral("Tegulor"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return tegulor::cli::RunCommandLine(arguments);
}
