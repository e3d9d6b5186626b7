#include "ui/guiprogress.h"

#include <QCoreApplication>
#include <algorithm>

namespace tegulor::ui {

void GuiProgress::start(int total, const QString &label)
{
    Progress::start(total, label);
    if (m_gauge) {
        m_gauge->setRange(0, std::max(0, total));
        m_gauge->setValue(0);
        m_gauge->setFormat(label.isEmpty() ? QStringLiteral("%p%") : label + QStringLiteral(" %p%"));
        m_gauge->setVisible(true);
    }
    m_sinceEvents.start();
    QCoreApplication::processEvents();
}

void GuiProgress::step(int count)
{
    Progress::step(count);
    // One event pass per step, at most every 15 ms: rows of a big mosaic
    // come faster than the eye, and each pass repaints.
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < 15 && done() < total())
        return;
    if (m_gauge)
        m_gauge->setValue(std::min(done(), m_gauge->maximum()));
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void GuiProgress::finish()
{
    Progress::finish();
    if (m_gauge) {
        m_gauge->setValue(m_gauge->maximum());
        m_gauge->setVisible(false);
    }
    QCoreApplication::processEvents();
}

} // namespace tegulor::ui
