#pragma once
// The palette conversion of the analysis' dithering: the picture is mapped
// onto a palette (median cut of the picture, black and white, halftone cubes
// of 8, 27 or 64 colours, or 4, 16 or 256 greys) with a dithering pattern
// (none, ordered 4 x 4, a dual spiral 4 x 4 or Floyd-Steinberg error
// diffusion) and comes back as a 32-bit picture. "Grayscale" turns the
// picture grey first and uses a grey palette (the chosen one when it is grey,
// else 256 greys); "Black and white" always uses black and white.
#include "analysis/analysissettings.h"

#include <QImage>
#include <vector>

namespace tegulor {

// The palette of a palette type for a picture (median cut reads the picture).
std::vector<QRgb> PaletteOf(PaletteType type, const QImage &picture);

// The converted picture (Format_ARGB32, opaque); PaletteColour and
// NoDithering return the picture unchanged.
QImage ConvertToPalette(const QImage &picture, PixelFormatMode mode, PaletteType palette, DitherType dither);

} // namespace tegulor
