#pragma once
// Colours typed on the command line: "R,G,B" with each 0..255 (blanks
// allowed around the numbers) or "#RRGGBB".
#include <QRgb>
#include <QString>
#include <optional>

namespace tegulor::cli {

// The opaque colour, or nullopt when the text is not one.
std::optional<QRgb> ParseRgbColour(const QString &text);

} // namespace tegulor::cli
