#pragma once
// Colour matching: every stud of the prepared picture (one pixel per stud)
// gets the nearest ticked table colour; the hue term, the nearest-colour
// helper of error diffusion and the poster ("cartoon colours") reduction.
//
// Only colours whose LibraryColour::Ticked is set take part. Work is done row
// by row with one Progress step per row; a cancelled Progress skips the rows
// left. Errors stop the work, are logged as "Error E035" and leave what was
// matched in place.
#include "engine/mosaicstate.h"

#include <QImage>
#include <QRgb>

namespace tegulor {

class BrickLibrary;
struct LibraryColour;
class Progress;

// Round(255 x HSL hue) of a colour, hue in [0, 1); greys have hue 0. Worked
// out in exact integer arithmetic (halves to even).
int HueByte(int r, int g, int b);

// The hue term of the distance, 0..127: the circular distance of the two
// colours' hue bytes on a 0..255 circle.
int HueFactor(QRgb pixel, const LibraryColour &colour);
int HueFactor(QRgb pixel, const BrickLibrary &library, int colourNumber);

// The ticked colour nearest by squared RGB distance, the lowest index winning
// ties, starting from a best of 196608 and from the colour at index 1 (which
// is returned when no colour is ticked; index 0 when the table has one
// colour, black when it has none). Opaque.
QRgb NearestEnabledColour(const BrickLibrary &library, int r, int g, int b);

// The second, third and fourth nearest colour of every stud, for the source
// analysis window. Filled by MatchColours only when asked for.
struct ComparisonPictures {
    QImage Second;
    QImage Third;
    QImage Fourth;
};

struct MatchOutcome {
    bool failed = false;    // an error stopped the work (logged as E035)
    bool cancelled = false; // rows were skipped because the run was cancelled
    int distinctColours = 0;
};

// Fills state.MosaicGrid (sized to the picture, 0 where nothing was matched)
// and sets every matched pixel of the picture to its winner's RGB (opaque).
// The picture is used as 32-bit RGB; other formats are converted first.
MatchOutcome MatchColours(QImage &picture, const BrickLibrary &library, bool useHue,
                          MosaicState &state, Progress &progress,
                          ComparisonPictures *comparison = nullptr);

// The cartoon reduction: keeps the posterEdit most used colours of
// MosaicGrid and moves the pixels of the other colours to the nearest kept
// one. MosaicGrid itself is not changed.
MatchOutcome ReduceToPosterColours(QImage &picture, const BrickLibrary &library, int posterEdit,
                                   const MosaicState &state, Progress &progress);

} // namespace tegulor
