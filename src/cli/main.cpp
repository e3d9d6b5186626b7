// tegulor-cli: the mosaic engine without a window.
#include "cli/clicommand.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    // Fonts and QPainter text need a GUI application; the offscreen platform
    // keeps the CLI free of any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tegulor"));
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    return tegulor::cli::RunCommandLine(arguments);
}
