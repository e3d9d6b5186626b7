#pragma once
// Chroma-key transparency: every pixel close enough to the key colour turns
// transparent, with a soft edge around the keyed area.
//
// Keyed: 100 x (largest difference of red, green or blue to the key colour)
// <= 255 x tolerance (tolerance 0..10; 5 keys a difference of 12, not 13).
// Feather F (0..5): a pixel that is not keyed, at chessboard distance
// j <= F from the nearest keyed pixel, gets alpha round(255 j / (F + 1));
// keyed pixels get 0, every other pixel 255.
//
// The mask is computed on the picture the key colour was picked from (the
// picture as loaded) and then laid on the adjusted picture, so colour
// adjustments never move the keyed area. A file's own alpha stays: the
// result is the smaller of both alphas.
#include <QImage>
#include <QPoint>
#include <cstdint>

namespace tegulor {

struct Options;

inline constexpr int ToleranceLimit = 10;
inline constexpr int FeatherLimit = 5;
inline constexpr int BackgroundLimit = 25;

struct ChromaKeySettings {
    bool CBTrans = false;
    QPoint KeyPoint{-1, -1};
    int TolBar = 5;
    int FeathBar = 1;

    static ChromaKeySettings from(const Options &options, QPoint keyPoint);
};

bool KeyedColour(std::uint32_t colour, std::uint32_t key, int tolerance);

// Alpha of a pixel at chessboard distance j (1..feather) from the keyed area.
int FeatherAlpha(int distance, int feather);

// The key's alpha per pixel as a Format_Grayscale8 picture of the same size
// (0 keyed .. 255 untouched). Null when the picture is null.
QImage ChromaKeyMask(const QImage &picture, std::uint32_t key, int tolerance, int feather);

// `target` (Format_ARGB32) with each alpha lowered to the mask's value.
// Both pictures have the same size.
QImage ApplyAlphaMask(const QImage &target, const QImage &mask);

// The key colour at `point` of `picked`, the mask on `picked`, laid on
// `target`. Null when the point lies outside `picked` (nothing is keyed).
QImage ChromaKey(const QImage &target, const QImage &picked, QPoint point, int tolerance, int feather);

// The preview background: grey round(back x 255 / 25) (back 0..25).
int PreviewGrey(int back);

// The picture composed over a flat grey (opaque result), as the
// transparency preview shows it.
QImage ComposeOverGrey(const QImage &picture, int grey);

} // namespace tegulor
