#pragma once
// The colour modes applied to the prepared picture before matching
// (ColourBox): 0 full colour, 1 colour dithered (error diffusion towards the
// ticked table colours, mixed over the undithered picture by DithMix),
// 2 grey, 3 black and white by Otsu's threshold, 4 black and white by the
// triangle threshold, 5 dithered black and white, 6 dithered grey. Modes
// 1..6 end with a round trip through "tmp~.png" in the temporary folder, so
// the picture continues as plain 32-bit RGB read from that file; a failure
// there is logged as "Error E024" and the mode's result is used as it is.
#include <QImage>
#include <QString>
#include <array>

namespace tegulor {

class BrickLibrary;
class Progress;

enum ColourMode {
    FullColour = 0,
    ColourDithered = 1,
    Grayscale = 2,
    BlackWhiteAuto = 3,
    BlackWhiteMax = 4,
    BlackWhiteDithered = 5,
    GrayscaleDithered = 6,
};

// Applies the mode in place. tempFolder is the folder of "tmp~.png".
void ApplyColourMode(QImage &picture, int colourBox, int ditherMix, const BrickLibrary &library,
                     const QString &tempFolder, Progress &progress);

// Floyd-Steinberg towards NearestEnabledColour, on a copy: rows 1..H-2,
// columns 1..W-2; each term of the error rounded (halves to even) and the
// neighbour clamped to 0..255, red, green, blue in turn. The one-pixel frame
// keeps the picture's own colours. Progress per row; a cancel stops it.
QImage ErrorDiffuse(const QImage &picture, const BrickLibrary &library, Progress &progress);

// The dithered picture laid over the undithered one with opacity
// Round(ditherMix x 2.55) of 255 and merged: Round((top a + bottom (255 - a)) / 255).
QImage MixDithered(const QImage &dithered, const QImage &undithered, int ditherMix);

// Grey Round(0.299 R + 0.587 G + 0.114 B) (halves to even), as RGB.
int GreyLevel(QRgb pixel);
QImage ToGrey(const QImage &picture);
// Histogram of the grey levels.
std::array<long long, 256> GreyHistogram(const QImage &picture);
// Automatic thresholds; levels <= threshold turn black, the others white.
int OtsuThreshold(const std::array<long long, 256> &histogram);
int TriangleThreshold(const std::array<long long, 256> &histogram);
QImage ToBlackWhite(const QImage &picture, int threshold);
// Floyd-Steinberg over the whole picture to black and white, or to `levels`
// evenly spaced greys.
QImage ToDitheredBlackWhite(const QImage &picture);
QImage ToDitheredGrey(const QImage &picture, int levels = 16);

// The name of the work file of the colour modes.
inline QString ColourModeTempName() { return QStringLiteral("tmp~.png"); }

} // namespace tegulor
