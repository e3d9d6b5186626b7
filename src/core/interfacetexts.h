#pragma once
// The active language's texts: InterfaceText (600 entries) and HintText
// (250 entries), numbered from 1. Messages are composed from these numbers at
// the moment they are shown. Reading a .lan file fills them (app/).
#include <QString>
#include <array>

namespace tegulor {

struct InterfaceTexts {
    static constexpr int InterfaceCount = 600;
    static constexpr int HintCount = 250;

    // Entry n of InterfaceText (1..600); empty outside that range.
    const QString &it(int n) const;
    // Entry n of HintText (1..250); empty outside that range.
    const QString &hint(int n) const;

    void setInterface(int n, const QString &text);
    void setHint(int n, const QString &text);
    void clear();

    // Entries 130..154 copied for the run-time dialogs (floating windows,
    // update window) when the language is loaded.
    std::array<QString, 25> dialogTexts;

private:
    std::array<QString, InterfaceCount + 1> m_interface;
    std::array<QString, HintCount + 1> m_hint;
};

} // namespace tegulor
