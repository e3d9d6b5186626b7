/*
 * The base class only counts. It ignores the label and never touches the cancel flag.
 */
#include "core/progress.h"

namespace tegulor {

void Progress::start(int total, const QString &)
{
    m_total = total;
    m_done = 0;
}

void Progress::step(int count)
{
    m_done += count;
}

void Progress::finish()
{
    m_done = m_total;
}

} // namespace tegulor
