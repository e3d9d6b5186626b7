/*
 * Owns the running program: the shared AppState, the Dialogs in use (the caller's, owned GUI
 * dialogs, or unattended ones for screenshots), the main window and five secondary windows.
 * create() builds the windows once, in a fixed order, and records their object names. run() parses
 * the command line and may swap in unattended dialogs before the windows exist. It then shows the
 * main window, opens a start picture and can schedule a screenshot that ends the event loop. The
 * destructor deletes the secondary windows before the main window.
 */
#include "ui/desktopprogram.h"

#include "app/appstate.h"
#include "ui/analysisform.h"
#include "ui/bricklinkform.h"
#include "ui/builderform.h"
#include "ui/colorform.h"
#include "ui/guidialogs.h"
#include "ui/mainwindow.h"
#include "ui/printoptionsform.h"
#include "ui/unattendeddialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPainter>
#include <QTimer>

namespace tegulor::ui {

DesktopProgram::DesktopProgram(Dialogs *dialogs)
    : m_state(std::make_unique<AppState>())
{
    QApplication::setApplicationName(QStringLiteral("Tegulor"));
    // A Dialogs passed by the caller is only borrowed; otherwise a GuiDialogs is created, owned
    // here and used.
    if (dialogs) {
        m_dialogs = dialogs;
    } else {
        m_guiDialogs = std::make_unique<GuiDialogs>();
        m_dialogs = m_guiDialogs.get();
    }
}

DesktopProgram::~DesktopProgram()
{
    // The secondary windows first: the main window's destruction writes the
    // settings, which reads only the state.
    qDeleteAll(m_others);
    m_others.clear();
    delete m_main;
}

void DesktopProgram::create()
{
    // Later calls do nothing, so show() can call create() every time without making a second set
    // of windows.
    if (m_main)
        return;
    m_main = new MainWindow(*m_state, *m_dialogs);
    m_order << m_main->objectName();
    // Whichever owned dialogs exist get the main window as their parent widget once it exists.
    if (m_guiDialogs)
        m_guiDialogs->setParentWidget(m_main);
    if (m_unattended)
        m_unattended->setParentWidget(m_main);
    // The secondary windows come after the main window, so their names follow its name in m_order.
    // Each is also registered with the main window through addTrace.
    m_others << new ColorForm(*m_state) << new BuilderForm(*m_state) << new BricklinkForm(*m_state)
             << new PrintOptionsForm(*m_state) << new AnalysisForm(*m_state);
    for (QWidget *w : m_others) {
        m_order << w->objectName();
        m_main->addTrace(w->objectName());
    }
    m_main->setSecondaryWindows(m_others);
}

void DesktopProgram::show()
{
    create();
    m_main->show();
}

QList<QWidget *> DesktopProgram::windows() const
{
    QList<QWidget *> all;
    if (m_main)
        all << m_main;
    all << m_others;
    return all;
}

int DesktopProgram::run()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tegulor: pictures into brick mosaics"));
    parser.addHelpOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Saves a picture of the main window after start to <file> and quits."),
        QStringLiteral("file"));
    const QCommandLineOption delay(QStringLiteral("screenshot-delay"),
                                   QStringLiteral("Milliseconds to wait before the screenshot (default 2500)."),
                                   QStringLiteral("ms"), QStringLiteral("2500"));
    const QCommandLineOption screenshotWindow(
        QStringLiteral("screenshot-window"),
        QStringLiteral("The window of the screenshot: main (default), or builder, which makes the mosaic "
                       "of the picture and opens the mosaic builder."),
        QStringLiteral("window"), QStringLiteral("main"));
    parser.addOption(screenshot);
    parser.addOption(delay);
    parser.addOption(screenshotWindow);
    parser.addPositionalArgument(QStringLiteral("picture"),
                                 QStringLiteral("A picture to open."),
                                 QStringLiteral("[picture]"));
    parser.process(QCoreApplication::arguments());
    if (!parser.positionalArguments().isEmpty())
        m_startPicture = parser.positionalArguments().constFirst();

    // Unattended dialogs replace only the owned GUI ones. They are not used when the caller passed
    // its own Dialogs, nor once the main window exists, because MainWindow takes the Dialogs
    // reference when it is constructed.
    if (parser.isSet(screenshot) && !m_main && m_guiDialogs) {
        // Nobody is there to answer: questions take their safe answer.
        m_unattended = std::make_unique<UnattendedDialogs>();
        m_dialogs = m_unattended.get();
    }
    show();
    // The start picture opens only after show() has created the main window.
    if (!m_startPicture.isEmpty())
        m_main->openStartPicture(m_startPicture);
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        const bool builder = parser.value(screenshotWindow) == QLatin1String("builder");
        // The main window is the timer's context, so the shot is dropped if that window is gone. A
        // delay that is not a number reads as 0 and fires at the next pass of the event loop.
        QTimer::singleShot(parser.value(delay).toInt(), m_main, [this, file, builder]() {
            if (builder) {
                m_main->CreateMosaic();
                m_main->ShowBuilder();
                QWidget *window = m_main->secondaryWindow(QStringLiteral("TForm3"));
                // The exit code is 0 only when the builder window exists, is visible and its grab
                // was saved; otherwise it is 1.
                QCoreApplication::exit(window && window->isVisible() && window->grab().save(file) ? 0 : 1);
                return;
            }
            const bool saved = this->screenshot().save(file);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return QApplication::exec();
}

QImage DesktopProgram::screenshot() const
{
    // Every window draws itself, so nothing depends on a window manager or a
    // compositor: the main window, then the small windows shown over it
    // (the start-up notice, message boxes, tool windows) at their places.
    QRect area = m_main->geometry();
    QList<QWidget *> over;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == m_main || !w->isVisible() || w->isMinimized())
            continue;
        over << w;
        area = area.united(w->geometry());
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    // Parts of the area that no window covers stay dark grey.
    picture.fill(QColor(64, 64, 64));
    QPainter painter(&picture);
    painter.drawPixmap(m_main->geometry().topLeft() - area.topLeft(), m_main->grab());
    // The windows are drawn after the main window in topLevelWidgets order; where they overlap, a
    // later one covers an earlier one.
    for (QWidget *w : over)
        painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    return picture;
}

} // namespace tegulor::ui
