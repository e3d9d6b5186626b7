#pragma once
// The settings of one source analysis, mirroring the analysis window's
// controls: the match engine and working space, contrast and saturation,
// the dithering (pixel format, palette and pattern) and the reduction to a
// number of unique colours. The window and tegulor-cli fill the same record.
#include "analysis/colourmatchers.h"
#include "analysis/colourspaces.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tegulor {

// PixelFormatBox, in list order.
enum class PixelFormatMode { NoDithering = 0, PaletteColour, OriginalColour, Grayscale, BlackWhite };
// PaletteTypeBox, in list order.
enum class PaletteType { MedianCut = 0, FixedBW, FixedHalftone8, FixedHalftone27, FixedHalftone64,
                         FixedGray4, FixedGray16, FixedGray256 };
// DitherTypeBox, in list order.
enum class DitherType { Solid = 0, Ordered4x4, DualSpiral4x4, ErrorDiffusion };

struct AnalysisSettings {
    MatchEngine Engine = MatchEngine::Rgb;        // ConversionBox
    WorkingSpace Space = WorkingSpace::SRgb;      // RBsRGB / RBAdobe
    int Contrast = 0;                             // ContrastBar, -20..20
    int Saturation = 0;                           // SatBar, -40..40 (applied doubled)
    PixelFormatMode PixelFormat = PixelFormatMode::NoDithering;
    PaletteType Palette = PaletteType::MedianCut;
    DitherType Dither = DitherType::Solid;
    bool SetMaxCols = true;                       // CBSetMaxCols
    int ColNums = 24;                             // 2..54

    static constexpr int ContrastLimit = 20;
    static constexpr int SaturationLimit = 40;
    static constexpr int MinColours = 2;
    static constexpr int MaxColours = 54;
};

// The most unique colours an analysis lists; 55 and more end with a message.
inline constexpr int MaxAnalysedColours = 54;

// Short keys for the command line, in list order.
QStringList PixelFormatKeys();  // none, palette, original, grayscale, bw
QStringList PaletteTypeKeys();  // median-cut, bw, halftone8, halftone27, halftone64, gray4, gray16, gray256
QStringList DitherTypeKeys();   // solid, ordered, dualspiral, error-diffusion

// The codes of the picture kit's palette conversion for each list entry.
int PixelFormatCode(PixelFormatMode mode); // 2, 3, 1 for original, grey, black and white; 0 otherwise
int PaletteTypeCode(PaletteType type);     // 0, 1, 2, 3, 4, 9, 10, 11
int DitherTypeCode(DitherType type);       // 0, 1, 6, 8

} // namespace tegulor
