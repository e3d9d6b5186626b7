/*
 * Reads this process's resident memory and the system's available memory from /proc, and formats
 * the memory and date panel texts and a panel width for them. Each reader returns 0 when its file
 * cannot be opened or its field is missing.
 */
#include "ui/statustexts.h"

#include "core/rounding.h"
#include "core/textformat.h"

#include <QFile>
#include <QLocale>
#include <unistd.h>

namespace tegulor::ui {

qint64 WorkingSetBytes()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm counts resident pages; multiplying by the page size (4096 if
    // sysconf fails) gives bytes, so 300 pages make 1228800.
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    if (fields.size() < 2)
        return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return fields.at(1).toLongLong() * (page > 0 ? page : 4096);
}

qint64 AvailablePhysicalBytes()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // /proc files report size 0: read them whole, not line by line to atEnd().
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("MemAvailable:")) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // MemAvailable is given in kB, hence the factor of 1024.
            if (fields.size() >= 2)
                return fields.at(1).toLongLong() * 1024;
        }
    }
    return 0;
}

QString MemoryPanelText(qint64 workingSet, qint64 available)
{
    return Format(" %d / %d MB", {Round(workingSet / 1024.0 / 1024.0), Round(available / 1024.0 / 1024.0)});
}

QString DatePanelText(const QDateTime &when)
{
    return QLocale().toString(when, QStringLiteral(" d MMMM yyyy   hh:mm"));
}

int PanelWidthFor(const QString &text)
{
    // For example, a 20-character text gets round(115.0) = 115 pixels.
    return Round(5.75 * text.size());
}

} // namespace tegulor::ui
