// tegulor-cli: the mosaic engine without a window.
#include "cli/clicommand.h"

#include <QGuiApplication>
#include <cstdio>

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
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tegulor"));
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    return tegulor::cli::RunCommandLine(arguments);
}
