/*
 * Turns colour text from the command line into an opaque QRgb. It accepts either "#" followed by
 * six hex digits or three comma-separated decimal channels, with blanks trimmed around the whole
 * text and around each channel.
 */
#include "cli/colourarguments.h"

#include <QStringList>
#include <cctype>

namespace tegulor::cli {

std::optional<QRgb> ParseRgbColour(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('#'))) {
        if (t.size() != 7)
            return std::nullopt;
        for (QChar c : t.mid(1))
            if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 127)
                return std::nullopt;
        bool ok = false;
        const uint value = t.mid(1).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Example: "#FF8000" gives the value 0xFF8000, so red 255, green 128 and blue 0.
        return qRgb(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                    static_cast<int>(value & 0xFF));
    }
    const QStringList parts = t.split(QLatin1Char(','));
    if (parts.size() != 3)
        return std::nullopt;
    int channel[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        const QString part = parts[k].trimmed();
        // Plain decimal digits only: no sign, no hex, no exponent.
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        // An empty part, as in "1,,3", passes the digit loop but fails toInt, so the whole text is
        // rejected; a digit run too long for an int fails the same way.
        channel[k] = part.toInt(&ok);
        if (!ok || channel[k] < 0 || channel[k] > 255)
            return std::nullopt;
    }
    return qRgb(channel[0], channel[1], channel[2]);
}

} // namespace tegulor::cli
