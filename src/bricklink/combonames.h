#pragma once
// Names of round-plate combination pictures and the one split that reads
// them back. A combination is a 1 x 1 square plate ("3024") with a 1 x 1
// round plate ("4073") on top; its picture is named
//   "<square name>+<round name>_<square number>+<round number>_Combo.bmp"
// and the table colour made from it is named by the text before the first
// "_" (the two colour names joined by "+"). The wanted list, the blueprints,
// the workbooks and the pricing of a picture table all split through
// SplitCombo, so they agree on which plates a colour stands for.
#include "bricklink/bricklinkdata.h"

#include <QString>
#include <optional>

namespace tegulor {

inline constexpr const char *SquarePlatePart = "3024";
inline constexpr const char *RoundPlatePart = "4073";

// The picture file name of the square colour over the round colour.
QString ComboPictureName(const QString &squareName, const QString &roundName, int squareNumber,
                         int roundNumber);

// Why a BrickLink colour name cannot be part of a combination name: it holds
// "+" or "_" (the split would cut it apart), "/", "\" or ".." (the picture
// would leave its folder) or a control character. Empty when it can.
QString ComboColourNameProblem(const QString &colourName);

// The two colour numbers of a picture name (only the file name counts, not
// its folder): the text between the first "_" after the first "+" and the
// next "+", and between that "+" and the next "_". No value unless both are
// whole numbers.
struct ComboNumbers {
    int Square = 0;
    int Round = 0;
};
std::optional<ComboNumbers> ComboNumbersOf(const QString &pictureFile);

// The two plates of a combination: their positions in the BrickLink colour
// list and copies of the colours.
struct ComboSplit {
    int SquareIndex = -1;
    int RoundIndex = -1;
    BrickLinkColour Square;
    BrickLinkColour Round;
};

// Splits a picture name into its plates; no value unless both numbers are
// whole numbers and known BrickLink colours.
std::optional<ComboSplit> SplitCombo(const QString &pictureFile, const BrickLinkData &data);

} // namespace tegulor
