#pragma once
// `PreparePicture`: the picture preparation that colour matching starts
// from. In this order:
//   1. the work copy (MakeWorkPicture: Working, or with CBFilter the photo
//      filter burnt in; colour adjustments are already part of Working);
//   2. unless "Bricked like a wall" (CBSideways) is checked, the automatic
//      crop (AutoCropSelection; with CBAutoCrop off it keeps everything);
//   3. resampling to gridWidth x gridHeight by `ResizeBox`;
//   4. every alpha set to 255 (the 24-bit picture).
//
// Usage (a create-mosaic run, the CLI):
//     QImage studs = PreparePicture(state.source, state.options,
//                                   state.mosaic.GridWidth, state.mosaic.GridHeight,
//                                   progress, state.library.IsBeads);
//     if (studs.isNull()) ... cancelled or no picture
//
// Result: gridWidth x gridHeight, Format_ARGB32, every pixel opaque; a null
// image when no picture is loaded, the grid is empty, or progress turned
// inactive. Progress: one step() per target row of the resampling
// (gridHeight steps); the caller starts and finishes the stage. The source
// is changed only where the crop records itself: Selection (a centred
// rectangle replaces a selection of another stud ratio), LastCrop and, for
// bead tables, CroppedOriginal.
#include <QImage>

namespace tegulor {

class Progress;
struct Options;
struct SourcePicture;

QImage PreparePicture(SourcePicture &source, const Options &options, int gridWidth, int gridHeight,
                      Progress &progress, bool beadTable = false);

// The transparency mask for the layout: WithAlpha's alpha channel as an
// opaque grey picture (0 = transparent), cut to the rectangle of the last
// automatic crop (the whole picture when the last preparation did not cut)
// and resampled to gridWidth x gridHeight by the same `ResizeBox` method.
// Null when there is no WithAlpha or when cancelled.
QImage PrepareTransparencyMask(const SourcePicture &source, const Options &options, int gridWidth,
                               int gridHeight, Progress &progress);

} // namespace tegulor
