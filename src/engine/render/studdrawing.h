#pragma once
// The stud pass: a stud layer with a stud on every covered stud (and a
// checkerboard or empty pegs elsewhere) multiplied into RenderedMosaic row by
// row for the three-dimensional look; no full-size work picture is made for
// it. The layer is kept for the builder window and printing
// (StudPassPictures), which make its pictures when they need them; they are
// written to the temporary folder only when a folder is given, for something
// outside the process: "cstuds~.bmp" (the ground alone), "studs~.bmp" (with the studs),
// "bstuds~.bmp" (studs at the builder's size) and "sstuds~.bmp" (white, for
// wall mode). A failed save is logged (E021, E022, E023) and the pass goes on.
#include "engine/render/rendersettings.h"
#include "engine/render/studlayer.h"

#include <QString>
#include <memory>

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

// The work pictures kept in memory, as the stud layer that makes them on
// demand: the whole layer ("studs~") and the builder's picture ("bstuds~",
// the layer itself or resampled to 12 pixels a stud). WallBuilder (white,
// builder-sized) is kept for wall mosaics only.
struct StudPassPictures {
    std::shared_ptr<const StudLayer> Layer;
    QImage WallBuilder;

    QImage studs() const { return Layer ? Layer->picture() : QImage(); }
    QImage builder() const { return Layer ? Layer->builderPicture() : QImage(); }
};

// The checkerboard square size for a stud size: Round(SP / 2 + 1).
int CheckerSquarePixels(int studPixels);

// Runs the pass on state.RenderedMosaic. Returns false when cancelled (the
// drawing then stays flat) or when there is nothing to draw on. The work
// pictures go to `keep` when given and to files in tempFolder when it is not
// empty.
bool DrawStuds(const RenderSettings &settings, MosaicState &state, const StudPictures &pictures,
               const QString &tempFolder, BuilderStudSize &builder, Progress &progress,
               StudPassPictures *keep = nullptr);

} // namespace tegulor
