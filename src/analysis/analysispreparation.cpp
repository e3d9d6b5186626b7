/*
 * Turns a source picture into the analysed picture. PrepareAnalysedPicture runs the mosaic
 * preparation and the optional colour mode, then CreateDitheredImage applies contrast, saturation
 * and the chosen dithering, and finally, when asked, the reduction to a colour count.
 * AdjustContrast and AdjustSaturation share mapPixels, which rewrites every pixel of an opaque
 * copy. Progress is checked after the preparation and again after the dithering, and an inactive
 * progress yields a null image.
 */
#include "analysis/analysispreparation.h"

#include "analysis/paletteconversion.h"
#include "core/options.h"
#include "core/progress.h"
#include "core/rounding.h"
#include "engine/matching/colourmodes.h"
#include "engine/matching/colourreduction.h"
#include "library/bricklibrary.h"
#include "picture/imaging.h"
#include "picture/preparepicture.h"

#include <algorithm>

namespace tegulor {

namespace {

// Applies a per-pixel mapping to an opaque copy of the picture. Each scan line is read as an array
// of QRgb, so the copy must be 32 bits per pixel.
template <typename ChannelMap>
QImage mapPixels(const QImage &picture, ChannelMap map)
{
    QImage out = MakeOpaque(picture);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = map(line[x]);
    }
    return out;
}

// Rounds, then clamps to a channel value: 300.4 becomes 255 and a negative value becomes 0.
int clampByte(double v) { return std::clamp(Round(v), 0, 255); }

} // namespace

QImage AdjustContrast(const QImage &picture, int amount)
{
    // The factor grows by 3 percent per step. With amount 20 the factor is 1.6, so a channel of
    // 200 becomes 128 + 72 x 1.6 = 243.2, which rounds to 243. At about -34 the factor would turn
    // negative; it is held at 0 instead, so every channel collapses to 128.
    const double k = std::max(0.0, (100.0 + 3.0 * amount) / 100.0);
    return mapPixels(picture, [k](QRgb p) {
        return qRgb(clampByte(128.0 + (qRed(p) - 128.0) * k), clampByte(128.0 + (qGreen(p) - 128.0) * k),
                    clampByte(128.0 + (qBlue(p) - 128.0) * k));
    });
}

QImage AdjustSaturation(const QImage &picture, int amount)
{
    // With amount 80 the factor is 1.8. For the pixel (200,100,100) the grey is 59.8 + 58.7 + 11.4
    // = 129.9. Red becomes 129.9 + 70.1 x 1.8 = 256.08, clamped to 255. Green becomes 129.9 - 29.9
    // x 1.8 = 76.08, which rounds to 76.
    const double k = std::max(0.0, (100.0 + amount) / 100.0);
    return mapPixels(picture, [k](QRgb p) {
        const double grey = 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
        return qRgb(clampByte(grey + (qRed(p) - grey) * k), clampByte(grey + (qGreen(p) - grey) * k),
                    clampByte(grey + (qBlue(p) - grey) * k));
    });
}

QImage CreateDitheredImage(const QImage &picture, const AnalysisSettings &settings, const BrickLibrary &library,
                           Progress &progress)
{
    QImage out = MakeOpaque(picture);
    // Each adjustment is skipped at 0, so a neutral setting costs no extra pass.
    if (settings.Contrast != 0)
        out = AdjustContrast(out, settings.Contrast);
    if (settings.Saturation != 0)
        out = AdjustSaturation(out, 2 * settings.Saturation);
    // NoDithering keeps the adjusted picture. PaletteColour diffuses the error towards the library
    // colours. The remaining modes go through the palette conversion with the chosen palette and
    // pattern.
    switch (settings.PixelFormat) {
    case PixelFormatMode::NoDithering:
        break;
    case PixelFormatMode::PaletteColour:
        out = ErrorDiffuse(out, library, progress);
        break;
    case PixelFormatMode::OriginalColour:
    case PixelFormatMode::Grayscale:
    case PixelFormatMode::BlackWhite:
        out = ConvertToPalette(out, settings.PixelFormat, settings.Palette, settings.Dither);
        break;
    }
    // Made opaque again whichever branch ran, so the caller always gets an opaque picture.
    return MakeOpaque(out);
}

QImage PrepareAnalysedPicture(SourcePicture &source, const Options &options, int gridWidth, int gridHeight,
                              const BrickLibrary &library, const QString &tempFolder,
                              const AnalysisSettings &settings, Progress &progress)
{
    // IsBeads is passed on from the library to the shared preparation.
    QImage picture = PreparePicture(source, options, gridWidth, gridHeight, progress, library.IsBeads);
    // A missing picture or a cancelled progress stops the run here, before any colour work.
    if (picture.isNull() || !progress.active())
        return QImage();
    // Any colour mode other than full colour changes the picture in place before the dithering.
    if (options.ColourBox != FullColour)
        ApplyColourMode(picture, options.ColourBox, options.DithMix, library, tempFolder, progress);
    picture = CreateDitheredImage(picture, settings, library, progress);
    if (!progress.active())
        return QImage();
    // ColNums is clamped whatever the caller stored: 80 becomes 54 and 1 becomes 2.
    if (settings.SetMaxCols)
        ReduceToColourCount(picture, std::clamp(settings.ColNums, AnalysisSettings::MinColours,
                                                AnalysisSettings::MaxColours));
    return MakeOpaque(picture);
}

} // namespace tegulor
