/*
 * Keeps the program-wide list of log lines and mirrors the whole list to the log file after each
 * appended line.
 */
#include "core/errorlog.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

namespace tegulor {

ErrorLog &ErrorLog::instance()
{
    // A function-local static is made once, on the first call, and then shared by every caller.
    static ErrorLog log;
    return log;
}

void ErrorLog::setFile(const QString &path)
{
    m_file = path;
}

void ErrorLog::append(const QString &line)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_lines << line;
    if (m_file.isEmpty())
        return;
    QFile file(m_file);
    // The file is truncated and rewritten with all lines so far each time, so it holds exactly the
    // lines of the current list.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return; // the log never reports its own failure
    QByteArray bytes;
    for (const QString &l : std::as_const(m_lines))
        bytes += l.toUtf8() + "\r\n";
    file.write(bytes);
}

void ErrorLog::reset()
{
    // The lock is not taken here, unlike in append.
    m_lines.clear();
}

void WriteLog(const QString &text)
{
    ErrorLog::instance().append(text);
    // Only the window's thread pumps its events; a worker just logs.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
}

void WriteLog(const char *text)
{
    WriteLog(QString::fromUtf8(text));
}

} // namespace tegulor
