#include "ui/mainwindow.h"

namespace tegulor::ui {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Tegulor"));
    resize(1100, 750);
}

} // namespace tegulor::ui
