/*
 * Shows a progress bar on stderr and turns Ctrl-C into a cancel. The constructor records the
 * object in g_current and installs a SIGINT handler that cancels it; the destructor puts back the
 * default handler. start, step and finish update the base Progress first and then redraw.
 */
#include "cli/cliprogress.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace tegulor::cli {

namespace {
CliProgress *g_current = nullptr;

extern "C" void onInterrupt(int)
{
    if (g_current)
        g_current->cancel(); // only an atomic store: safe in a signal handler
}
} // namespace

CliProgress::CliProgress()
    : m_terminal(isatty(STDERR_FILENO) != 0)
{
    g_current = this;
    std::signal(SIGINT, onInterrupt);
}

CliProgress::~CliProgress()
{
    std::signal(SIGINT, SIG_DFL);
    if (g_current == this)
        g_current = nullptr;
}

void CliProgress::start(int total, const QString &label)
{
    Progress::start(total, label);
    m_label = label;
    m_lastPercent = -1;
    draw();
}

void CliProgress::step(int count)
{
    Progress::step(count);
    draw();
}

void CliProgress::finish()
{
    Progress::finish();
    draw();
    // Ends the bar's line, because draw only returns to the line start with \r.
    if (m_terminal)
        std::fputc('\n', stderr);
}

void CliProgress::draw()
{
    if (!m_terminal || total() <= 0)
        return;
    // Done in 64-bit so that 100 * done cannot overflow int. Example: 7 of 40 gives 17%, which
    // fills 17 * 30 / 100 = 5 of the 30 cells.
    const int percent = static_cast<int>(100LL * done() / total());
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    const int width = 30;
    const int filled = percent * width / 100;
    std::fprintf(stderr, "\r%-20.20s [%.*s%*s] %3d%%", qUtf8Printable(m_label), filled,
                 "##############################", width - filled, "", percent);
    std::fflush(stderr);
}

} // namespace tegulor::cli
