#pragma once
// The photo filter's per-pixel blend effects over a whole picture: Hue,
// Saturation, Color, Luminosity, Stereo BW, Stereo Color Dubois and
// Luminosity 2. They mix the three channels, so no per-channel table
// serves; instead the pixels go through each step of the effect in blocks
// of a few hundred, every step a loop without branches over arrays that the
// compiler turns into vector code. The steps are the very operations of
// BlendPixel in the same order (choices made by selection, not by jumps),
// so every pixel comes out bit for bit as BlendPixel and the strength mix
// make it. Colours that come back often are remembered while that pays.
#include "picture/photofilter.h"

#include <QImage>
#include <cstdint>

namespace tegulor {

// Whether BlendPerPixel handles the effect.
bool IsPerPixelBlend(BlendEffect effect);

// Fills `out` (Format_ARGB32, the picture's size) with the picture
// (Format_ARGB32) blended with the flat filter colour (0xRRGGBB) by the
// effect and mixed by alpha (0..255); the picture's alpha is kept.
void BlendPerPixel(const QImage &picture, QImage &out, BlendEffect effect, std::uint32_t filterRgb, int alpha);

} // namespace tegulor
