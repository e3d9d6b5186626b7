/*
 * Holds the names and default RGB values of the seven Gridart colours and converts colours to and
 * from six-digit hexadecimal text; colour number n is index n - 1 of both arrays.
 */
#include "modes/gridartcolours.h"

#include <cctype>

namespace tegulor {

namespace {

constexpr const char *kNames[GridartColours::Count] = {"Red",   "Blue", "Yellow", "White",
                                                       "Black", "Line", "Canvas"};

} // namespace

std::array<QRgb, GridartColours::Count> GridartColours::Defaults()
{
    return {qRgb(0x8D, 0x0A, 0x09), qRgb(0x00, 0x24, 0x94), qRgb(0xD0, 0xB8, 0x00),
            qRgb(0xFF, 0xFF, 0xFF), qRgb(0x00, 0x00, 0x00), qRgb(0x00, 0x00, 0x00),
            qRgb(0xFF, 0xFF, 0xFF)};
}

QRgb GridartColours::Default(int n)
{
    // n must be 1..Count; unlike Name, this does no range check.
    return Defaults()[static_cast<size_t>(n - 1)];
}

QString GridartColours::Name(int n)
{
    if (n < 1 || n > Count)
        return QString();
    return QString::fromLatin1(kNames[n - 1]);
}

int GridartColours::NumberOfName(const QString &name)
{
    for (int n = 1; n <= Count; ++n) {
        // The name is trimmed and compared in any letter case, so " blue " and "BLUE" both give 2.
        if (name.trimmed().compare(QLatin1String(kNames[n - 1]), Qt::CaseInsensitive) == 0)
            return n;
    }
    return 0;
}

QString GridartColours::ToHex(QRgb value)
{
    return QString::asprintf("%02X%02X%02X", qRed(value), qGreen(value), qBlue(value));
}

std::optional<QRgb> GridartColours::FromHex(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint value = t.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Each character must itself be a hexadecimal digit, whatever toUInt accepts, so text with a
    // sign or an x fails.
    for (const QChar c : t) {
        if (!std::isxdigit(c.toLatin1()))
            return std::nullopt;
    }
    // Six digits give at most 0xFFFFFF, so setting the top byte only adds full opacity.
    return value | 0xff000000u;
}

} // namespace tegulor
