#include "ui/floatingwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

namespace tegulor::ui {

FloatingWindow::FloatingWindow(const QString &name, QWidget *mainWindow)
    // A child of the main window in the object tree (so lookups by name
    // reach the panel shown in it) but a window of its own on screen.
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                              | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FloatingWindow::setClientSize(const QSize &size)
{
    setFixedSize(size);
}

void FloatingWindow::showCentred()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}

void FloatingWindow::closeEvent(QCloseEvent *event)
{
    m_open = false;
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

void FloatingWindow::showEvent(QShowEvent *event)
{
    m_open = true;
    QWidget::showEvent(event);
}

} // namespace tegulor::ui
