/*
 * The language texts live in arrays one longer than their counts, so entry n sits at index n and
 * index 0 stays unused. A lookup outside 1..count returns a shared empty string, and a setter
 * ignores such a number.
 */
#include "core/interfacetexts.h"

namespace tegulor {

namespace {
// A function-local static, so the reference handed out by it() and hint() stays valid.
const QString &emptyText()
{
    static const QString empty;
    return empty;
}
} // namespace

const QString &InterfaceTexts::it(int n) const
{
    if (n < 1 || n > InterfaceCount)
        return emptyText();
    return m_interface[static_cast<size_t>(n)];
}

const QString &InterfaceTexts::hint(int n) const
{
    if (n < 1 || n > HintCount)
        return emptyText();
    return m_hint[static_cast<size_t>(n)];
}

void InterfaceTexts::setInterface(int n, const QString &text)
{
    if (n >= 1 && n <= InterfaceCount)
        m_interface[static_cast<size_t>(n)] = text;
}

void InterfaceTexts::setHint(int n, const QString &text)
{
    if (n >= 1 && n <= HintCount)
        m_hint[static_cast<size_t>(n)] = text;
}

void InterfaceTexts::clear()
{
    for (auto &t : m_interface)
        t.clear();
    for (auto &t : m_hint)
        t.clear();
    for (auto &t : dialogTexts)
        t.clear();
}

} // namespace tegulor
