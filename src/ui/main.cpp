// tegulor: the desktop program.
#include "ui/desktopprogram.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    tegulor::ui::DesktopProgram program;
    return program.run();
}
