#pragma once
// Texts of the status bar's timer panels and the memory figures behind them.
#include <QDateTime>
#include <QString>

namespace tegulor::ui {

// Resident size of this process in bytes (/proc/self/statm); 0 when unknown.
qint64 WorkingSetBytes();
// Available physical memory in bytes (MemAvailable of /proc/meminfo); 0 when unknown.
qint64 AvailablePhysicalBytes();

// " %d / %d MB": working set and available memory, each bytes / 1024 / 1024 rounded.
QString MemoryPanelText(qint64 workingSet, qint64 available);
// The date panel: " d MMMM yyyy   hh:mm" (day, full month name, four-digit year).
QString DatePanelText(const QDateTime &when);
// Width of a status panel for a text: round(5.75 x length) pixels.
int PanelWidthFor(const QString &text);

} // namespace tegulor::ui
