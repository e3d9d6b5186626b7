#pragma once
// Progress of the desktop program: drives the status bar gauge (ProgGauge),
// shown while a stage runs, and lets the window process its events at every
// step so that the cancel button and repaints keep working. Repaints of the
// gauge are throttled to keep per-row steps cheap.
#include "core/progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>

namespace tegulor::ui {

class GuiProgress : public Progress {
public:
    explicit GuiProgress(QProgressBar *gauge = nullptr) : m_gauge(gauge) {}
    void setGauge(QProgressBar *gauge) { m_gauge = gauge; }

    void start(int total, const QString &label = QString()) override;
    void step(int count = 1) override;
    void finish() override;

private:
    QPointer<QProgressBar> m_gauge;
    QElapsedTimer m_sinceEvents;
};

} // namespace tegulor::ui
