#pragma once
// Reading a cell or field typed by the user as a whole number: blanks around
// it are ignored; anything else (a fraction, text, a number beyond 32 bits)
// gives no value.
#include <QString>
#include <optional>

namespace tegulor {

inline std::optional<int> WholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace tegulor
