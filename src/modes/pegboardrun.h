#pragma once
// The create-mosaic run in pegboard mode (PegboardRun): the mosaic is the
// pegs of the chosen pegboard instead of a rectangle of studs.
//
//  1. The chosen pegboard picture is read and padded with white to the
//     source picture's proportions (PadPegboardToSource); its code must be
//     "1", "5" or "2" and at least one colour must be ticked.
//  2. The source is prepared as for a normal run, resampled to the padded
//     board's size by `ResizeBox`, with the colour mode and, with CBLimit
//     (and no iteration), the reduction to ColLimit colours.
//  3. The grid becomes the board (one cell per pixel) and the Pegboard row of
//     the kind table lays it out (MatchPegs, engine/layout/pegboardlayout.h).
//  4. DrawPegboardBeads draws the beads into RenderedMosaic.
//
// Every refusal in step 1 (no pegboard chosen, a missing, damaged or too
// large picture, an unknown code, no ticked colour) happens before the
// mosaic state is touched, so the last mosaic stays. A cancel stops at the
// next column (matching) or row (drawing).
#include "core/options.h"
#include "engine/mosaicstate.h"
#include "engine/render/rendersettings.h"
#include "modes/pegboardmode.h"

#include <QImage>
#include <QString>

namespace tegulor {

class BrickLibrary;
class Progress;
struct SourcePicture;

struct PegboardRunContext {
    SourcePicture &source;
    const Options &options; // ResizeBox, ColourBox, DithMix, CBLimit, ColLimit, CB3D, CBAsBead, PegEdit
    BrickLibrary &library;
    MosaicState &state;
    const ColourShades &shades;
    PegboardSelection &selection;
    QString tempFolder;
    Progress &progress;
};

enum class PegboardRunStatus { Done, Cancelled, Refused };

struct PegboardRunOutcome {
    PegboardRunStatus status = PegboardRunStatus::Refused;
    QString message;  // why a run was refused
    QImage Pegboard;  // the padded board the placement was laid on
    QString Code;     // its code
    QString Name;     // its file name without folder and extension
    int Pitch = 0;    // bead pitch in drawing pixels
};

PegboardRunOutcome PegboardRun(PegboardRunContext &ctx);

// Draws the beads of the placement: a white picture Round(e x W) wide and
// Round(H / W x that) high (e = PegboardDrawScale, W x H the board), and for
// every peg cell holding a colour, columns left to right, the bead (the
// table's bead drawing) pitch x pitch pixels at left Round(e x x - pitch / 2)
// and top Round(e x y - pitch / 2). With settings.CB3D the peg picture,
// resampled to pitch x pitch, is laid at the same places on a white layer
// that is multiplied over the beads. Null when cancelled.
QImage DrawPegboardBeads(const Grid<PlacementCell> &placement, const RenderSettings &settings, int pitch,
                         const QImage &pegPicture, Progress &progress);

// The shipped peg picture of the 3-D bead drawing (grey shading on white);
// a plain white tile when the file is missing.
QImage LoadPegPicture();

} // namespace tegulor
