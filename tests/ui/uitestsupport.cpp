/*
 * Test helpers for the widget tests. WaitFor polls a predicate while pumping the event loop. The
 * settings helpers write the settings file that AppFolders resolves. ProgramFixture creates its
 * DesktopProgram once, wired to its recording dialogs; start() shows it and waits for activation,
 * and stop() or the destructor destroys it.
 */
#include "uitestsupport.h"

#include "core/appfolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace tegulor::test {

bool WaitFor(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QString SettingsFilePath()
{
    return AppFolders::resolve().settingsFile();
}

void WriteSettingsFile(const QString &text)
{
    QString crlf = text;
    // CRLF pairs are first folded to LF so they do not become "\r\r\n"; for example "a\r\nb\n"
    // becomes "a\nb\n" and then "a\r\nb\r\n".
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    WriteAll(SettingsFilePath(), crlf.toUtf8());
}

ProgramFixture::ProgramFixture() = default;

ProgramFixture::~ProgramFixture()
{
    stop();
}

void ProgramFixture::create()
{
    if (!m_program) {
        m_program = std::make_unique<ui::DesktopProgram>(&m_dialogs);
        m_program->create();
    }
}

void ProgramFixture::start()
{
    create();
    m_program->show();
    WaitFor([this]() { return window().activated(); });
}

void ProgramFixture::stop()
{
    m_program.reset();
}

} // namespace tegulor::test
