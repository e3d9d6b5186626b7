#pragma once
// The seven colours of a Gridart painting, numbered 1..7: red, blue, yellow,
// white and black (the five quota colours), the line colour and the canvas
// colour. Colours are opaque RGB values; files hold them as six upper-case
// hexadecimal digits RRGGBB.
#include <QRgb>
#include <QString>
#include <array>
#include <optional>

namespace tegulor {

struct GridartColours {
    static constexpr int Count = 7;
    static constexpr int Line = 6;
    static constexpr int Canvas = 7;

    std::array<QRgb, Count> rgb = Defaults();

    // Colour number n (1..7).
    QRgb colour(int n) const { return rgb[static_cast<size_t>(n - 1)]; }
    void setColour(int n, QRgb value) { rgb[static_cast<size_t>(n - 1)] = value | 0xff000000u; }

    static std::array<QRgb, Count> Defaults();
    // The default of colour number n.
    static QRgb Default(int n);
    // "Red", "Blue", "Yellow", "White", "Black", "Line", "Canvas".
    static QString Name(int n);
    // The number of a colour name (any letter case); 0 when unknown.
    static int NumberOfName(const QString &name);

    // "8D0A09" for red 141, green 10, blue 9.
    static QString ToHex(QRgb value);
    // Six hexadecimal digits (either case) as an opaque colour; nothing otherwise.
    static std::optional<QRgb> FromHex(const QString &text);

    bool operator==(const GridartColours &) const = default;
};

} // namespace tegulor
