#pragma once
// The stud pass: a work picture with a stud on every covered stud (and a
// checkerboard or empty pegs elsewhere) multiplied into RenderedMosaic for
// the three-dimensional look. It leaves four work pictures in the temporary
// folder for the builder window: "cstuds~.bmp" (the ground alone),
// "studs~.bmp" (with the studs), "bstuds~.bmp" (studs at the builder's size)
// and "sstuds~.bmp" (white, for wall mode). A failed save is logged (E021,
// E022, E023) and the pass goes on.
#include "engine/render/rendersettings.h"

#include <QString>

namespace tegulor {

struct MosaicState;
struct StudPictures;
class Progress;

// Pixel size of one stud and one row in the builder's pictures.
struct BuilderStudSize {
    int StudPixels = 12;
    int RowPixels = 12;

    // As set when the builder window is created: min(12, SP) and
    // Round(that x RowHeightFactor).
    static BuilderStudSize forWindow(int studPixels, float rowHeightFactor);
};

// The temporary files of the pass, in folder.
struct StudPassFiles {
    static QString checkerboard(const QString &folder); // cstuds~.bmp
    static QString studs(const QString &folder);        // studs~.bmp
    static QString builder(const QString &folder);      // bstuds~.bmp
    static QString wallBuilder(const QString &folder);  // sstuds~.bmp
};

// The checkerboard square size for a stud size: Round(SP / 2 + 1).
int CheckerSquarePixels(int studPixels);

// Runs the pass on state.RenderedMosaic. Returns false when cancelled (the
// drawing then stays flat) or when there is nothing to draw on.
bool DrawStuds(const RenderSettings &settings, MosaicState &state, const StudPictures &pictures,
               const QString &tempFolder, BuilderStudSize &builder, Progress &progress);

} // namespace tegulor
