#pragma once
// The matching end of the picture preparation, in its fixed order: the colour
// mode, the reduction to ColLimit colours (when CBLimit is checked and
// CBIterate is not), MatchColours, and the cartoon reduction (CBCartoon).
// The result becomes state.StudPicture. A photo-mosaic run, which replaces
// the matching, calls the steps itself.
#include "engine/matching/colourmatching.h"

#include <QString>

namespace tegulor {

struct Options;

MatchOutcome MatchPreparedPicture(QImage &picture, const Options &options, const BrickLibrary &library,
                                  MosaicState &state, const QString &tempFolder, Progress &progress,
                                  ComparisonPictures *comparison = nullptr);

} // namespace tegulor
