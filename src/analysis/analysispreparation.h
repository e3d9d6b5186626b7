#pragma once
// The analysed picture: the picture prepared exactly as a create-mosaic run
// prepares it (photo filter, crop, resampling to the stud grid, the colour
// mode), then CreateDitheredImage (contrast, saturation, the dithering of
// the analysis window) and, when asked, the reduction to ColNums colours.
#include "analysis/analysissettings.h"

#include <QImage>
#include <QString>

namespace tegulor {

class BrickLibrary;
class Progress;
struct Options;
struct SourcePicture;

// Contrast by `amount` steps of 3 percent around the middle grey (-20..20):
// v' = 128 + (v - 128) (100 + 3 amount) / 100, clamped; the factor stops at 0.
QImage AdjustContrast(const QImage &picture, int amount);
// Saturation by `amount` percent: each channel moves away from (or towards)
// the pixel's grey, v' = grey + (v - grey) (100 + amount) / 100, clamped.
// The factor stops at 0, so a strong negative amount ends at grey and never
// turns the colour into its complement. The main window's saturation covers
// only -20..20 of its own steps; the analysis goes to twice its bar, -80..80.
QImage AdjustSaturation(const QImage &picture, int amount);

// Contrast by Contrast and saturation by twice Saturation (each only when
// not 0), then the dithering of PixelFormat ("Palette colour": error
// diffusion towards the ticked table colours; the last three: the palette
// conversion).
QImage CreateDitheredImage(const QImage &picture, const AnalysisSettings &settings, const BrickLibrary &library,
                           Progress &progress);

// The whole preparation; a null image when there is no picture, the grid is
// empty or progress turned inactive.
QImage PrepareAnalysedPicture(SourcePicture &source, const Options &options, int gridWidth, int gridHeight,
                              const BrickLibrary &library, const QString &tempFolder,
                              const AnalysisSettings &settings, Progress &progress);

} // namespace tegulor
