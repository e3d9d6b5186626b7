#pragma once
// The pictures of round-plate combinations, drawn from three grey masters
// (the square plate, the solid and the see-through round plate) in the
// program's images folder. A master is tinted by multiplying every channel
// with the plate's colour, which keeps its shading and leaves its flat
// white faces exactly in the plate's colour; the round plate is then laid
// over the square one and the two merged into one opaque picture.
#include <QImage>
#include <QRgb>
#include <QString>

namespace tegulor {

inline constexpr const char *MasterSquareFile = "Master_Square.png";
inline constexpr const char *MasterRoundSolidFile = "Master_Round_Solid.png";
inline constexpr const char *MasterRoundTransparentFile = "Master_Round_Transparent.png";

struct ComboMasters {
    QImage Square;
    QImage RoundSolid;
    QImage RoundTransparent;

    // All three were read and have one size.
    bool isValid() const;
};

// The shipped images folder ("images" of the program's data).
QString ComboImagesFolder();
// Reads the three masters from `folder` (ARGB32); a master that cannot be
// read stays null.
ComboMasters LoadComboMasters(const QString &folder);

// The master tinted with `colour`: every channel multiplied by the colour's
// channel / 255 (rounded), alpha kept.
QImage TintMaster(const QImage &master, QRgb colour);

// Whether a round colour is see-through: its lower-case name holds "trans".
bool IsTransparentColourName(const QString &name);

// The picture of a square plate in `square` under a round plate in `round`
// (the see-through master when `transparentRound`): opaque, master-sized.
QImage DrawCombo(const ComboMasters &masters, QRgb square, QRgb round, bool transparentRound);

// A BrickLink colour's RGB: its hex text "RRGGBB" when valid, else the
// given red, green and blue.
QRgb ColourFromHex(const QString &hex, int red, int green, int blue);

} // namespace tegulor
