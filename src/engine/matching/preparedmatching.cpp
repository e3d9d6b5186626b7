/*
 * Runs the matching steps on a prepared picture in place and stores the matched picture as the
 * mosaic's stud picture.
 */
#include "engine/matching/preparedmatching.h"

#include "core/options.h"
#include "core/rounding.h"
#include "engine/matching/colourmodes.h"
#include "engine/matching/colourreduction.h"

namespace tegulor {

MatchOutcome MatchPreparedPicture(QImage &picture, const Options &options, const BrickLibrary &library,
                                  MosaicState &state, const QString &tempFolder, Progress &progress,
                                  ComparisonPictures *comparison)
{
    ApplyColourMode(picture, options.ColourBox, options.DithMix, library, tempFolder, progress);
    // The reduction's return value is not checked: when the quantiser fails, matching goes on with
    // the picture unreduced.
    if (options.CBLimit && !options.CBIterate)
        ReduceToColourCount(picture, Round(options.ColLimit));
    MatchOutcome outcome = MatchColours(picture, library, options.CBHue, state, progress, comparison);
    // The cartoon reduction runs only after a matching that did not fail; its failed and cancelled
    // flags are OR-ed into the outcome, so either step can mark the run.
    if (options.CBCartoon && !outcome.failed) {
        const MatchOutcome poster = ReduceToPosterColours(picture, library, options.PosterEdit, state, progress);
        outcome.failed = outcome.failed || poster.failed;
        outcome.cancelled = outcome.cancelled || poster.cancelled;
    }
    // StudPicture is stored as ARGB32 whether or not the matching failed or was cancelled.
    state.StudPicture = picture.convertToFormat(QImage::Format_ARGB32);
    return outcome;
}

} // namespace tegulor
