// tegulor: the desktop program.
#include "ui/mainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tegulor"));
    tegulor::ui::MainWindow window;
    window.show();
    return app.exec();
}
