/*
 * Supplies the command-line keys of the analysis lists and maps each list entry to the numeric
 * code of the palette conversion. Each key list and code table follows its enum's order, so an
 * enum's integer value indexes both.
 */
#include "analysis/analysissettings.h"

namespace tegulor {

QStringList PixelFormatKeys()
{
    return {QStringLiteral("none"), QStringLiteral("palette"), QStringLiteral("original"),
            QStringLiteral("grayscale"), QStringLiteral("bw")};
}

QStringList PaletteTypeKeys()
{
    return {QStringLiteral("median-cut"), QStringLiteral("bw"), QStringLiteral("halftone8"),
            QStringLiteral("halftone27"), QStringLiteral("halftone64"), QStringLiteral("gray4"),
            QStringLiteral("gray16"), QStringLiteral("gray256")};
}

QStringList DitherTypeKeys()
{
    return {QStringLiteral("solid"), QStringLiteral("ordered"), QStringLiteral("dualspiral"),
            QStringLiteral("error-diffusion")};
}

int PixelFormatCode(PixelFormatMode mode)
{
    // NoDithering and PaletteColour share code 0.
    switch (mode) {
    case PixelFormatMode::OriginalColour: return 2;
    case PixelFormatMode::Grayscale: return 3;
    case PixelFormatMode::BlackWhite: return 1;
    default: return 0;
    }
}

int PaletteTypeCode(PaletteType type)
{
    // Indexed by the enum value, so it needs one entry per PaletteType in enum order. FixedGray4,
    // with value 5, maps to 9.
    static const int codes[] = {0, 1, 2, 3, 4, 9, 10, 11};
    return codes[static_cast<int>(type)];
}

int DitherTypeCode(DitherType type)
{
    // Indexed the same way: DualSpiral4x4 (2) maps to 6 and ErrorDiffusion (3) maps to 8.
    static const int codes[] = {0, 1, 6, 8};
    return codes[static_cast<int>(type)];
}

} // namespace tegulor
