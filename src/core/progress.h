#pragma once
// Progress and cancel for long loops. Work calls step() once per row, colour
// or frame (never per pixel) and stops when active() turns false. The GUI's
// implementation pumps window events in step(); the CLI's draws a bar on
// stderr; tests use Progress itself, which only counts.
#include <QString>
#include <atomic>

namespace tegulor {

class Progress {
public:
    virtual ~Progress() = default;

    // Begins a stage of `total` steps with an optional label.
    virtual void start(int total, const QString &label = QString());
    // One unit of work done.
    virtual void step(int count = 1);
    // The stage is over (the gauge may hide).
    virtual void finish();

    int total() const { return m_total; }
    int done() const { return m_done; }

    // RunActive: false once cancel() was called.
    bool active() const { return m_active.load(std::memory_order_relaxed); }
    void cancel() { m_active.store(false, std::memory_order_relaxed); }
    void reset() { m_active.store(true, std::memory_order_relaxed); }

private:
    int m_total = 0;
    int m_done = 0;
    std::atomic<bool> m_active{true};
};

} // namespace tegulor
