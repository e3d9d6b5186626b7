#pragma once
// The photo filter: one flat colour laid over the picture with one of 44
// blend effects and a strength in percent.
//
// With the picture channel x and the filter channel y scaled to 0..1, an
// effect gives f (scaled back by 255, rounded halves to even, clamped to
// 0..255; n / 0 counts as infinite for n > 0 and as 0 for n = 0). The
// strength s (0..100) gives the layer alpha = round(255 s / 100) in
// integers, and each channel becomes a + (f - a) alpha / 255, rounded.
// The picture's alpha is kept. Formulas: docs/picture.md.
//
// Effects that work channel by channel with a flat filter (Normal to Stamp,
// Red, Green, Blue, Stereo Color) fold into three 256-entry tables; Stereo
// Even and Odd use the Normal tables on every other row; the others mix the
// channels and are computed per pixel.
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace tegulor {

struct Options;

enum class BlendEffect : int {
    Normal, Additive, Difference, Divide, Multiply, Or, And, Xor, Lighten, Darken,
    Average, Screen, Negation, Exclusion, Overlay, HardLight, SoftLight, XFader, ColorEdge,
    ColorBurn, InverseColorDodge, InverseColorBurn, SoftDodge, SoftBurn, Reflect, Glow, Freeze,
    Eat, Subtractive, Interpolation, Stamp, Red, Green, Blue, Hue, Saturation, Color, Luminosity,
    StereoBW, StereoColor, StereoColorDubois, StereoEven, StereoOdd, Luminosity2,
};

inline constexpr int BlendEffectCount = 44;
inline constexpr int DefaultBlendEffect = 17; // XFader

// The list's texts in index order ("Average " keeps its trailing blank).
const QStringList &BlendEffectNames();

// The index of an effect given by name (case, blanks, '-' and '_' ignored:
// "soft-light", "Soft Light", "softlight") or by its number; -1 if unknown.
int BlendEffectFromText(const QString &text);

struct PhotoFilterSettings {
    bool CBFilter = false;
    std::uint32_t FilterShape = 0xFFFFFFu; // 0xRRGGBB
    int FilterBar = 50;                    // strength 0..100
    int FilterFXBox = DefaultBlendEffect;

    static PhotoFilterSettings from(const Options &options);
};

// round(255 x strength / 100) in integers: 50 gives 128, 90 gives 230.
int FilterAlpha(int strength);

// f of one channel for the effects that work channel by channel (Normal to
// Stamp); picture and filter channels 0..255.
int BlendChannel(BlendEffect effect, int picture, int filter);

// f of one whole pixel for any effect (0xRRGGBB in and out); row decides
// Stereo Even and Odd.
std::uint32_t BlendPixel(BlendEffect effect, std::uint32_t picture, std::uint32_t filter, int row);

// The picture with the filter burnt in (Format_ARGB32). Strength 0 or an
// effect index out of range returns the picture unchanged.
QImage ApplyPhotoFilter(const QImage &picture, std::uint32_t filterRgb, int strength, int effect);

} // namespace tegulor
