/*
 * Turns dotted version strings into lists of numbers and compares them. CompareVersions parses
 * both texts with ParseVersion, then pads the shorter list with zeros. ProgramVersion returns the
 * TEGULOR_VERSION build definition.
 */
#include "app/updateversion.h"

#include <QStringList>

#include <algorithm>

namespace tegulor {

std::optional<std::vector<unsigned>> ParseVersion(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > 8)
        return std::nullopt;
    std::vector<unsigned> numbers;
    for (const QString &part : parts) {
        // Digits only: no sign, blank or "0x"; nine digits keep within 32 bits.
        if (part.isEmpty() || part.size() > 9)
            return std::nullopt;
        unsigned value = 0;
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            // At most nine digits give 999999999, well below the 4294967295 limit of a 32-bit
            // unsigned, so this cannot overflow. Only ASCII digits pass the test above.
            value = value * 10 + static_cast<unsigned>(c.unicode() - '0');
        }
        numbers.push_back(value);
    }
    return numbers;
}

std::optional<int> CompareVersions(const QString &a, const QString &b)
{
    const auto va = ParseVersion(a);
    const auto vb = ParseVersion(b);
    // A text that is not a version yields nothing rather than counting as older.
    if (!va || !vb)
        return std::nullopt;
    const size_t n = std::max(va->size(), vb->size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned x = i < va->size() ? (*va)[i] : 0;
        const unsigned y = i < vb->size() ? (*vb)[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString ProgramVersion()
{
    return QStringLiteral(TEGULOR_VERSION);
}

} // namespace tegulor
