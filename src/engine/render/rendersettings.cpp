/*
 * Gathers the drawing inputs of one pass from the library, state, options and precomputed shades,
 * and derives the extra pixels a stretched row adds.
 */
#include "engine/render/rendersettings.h"

#include "core/options.h"
#include "core/rounding.h"
#include "engine/mosaicstate.h"
#include "library/bricklibrary.h"

namespace tegulor {

RenderSettings RenderSettings::from(const BrickLibrary &library, const MosaicState &state,
                                    const Options &options, const ColourShades &shades)
{
    RenderSettings s;
    s.StudPixels = state.StudPixels;
    s.RowHeightFactor = state.RowHeightFactor;
    s.Beads = library.IsBeads;
    s.Duplo = library.IsDuplo;
    s.Ministeck = library.kind() == LibraryKind::Ministeck;
    s.CB3D = options.CB3D;
    s.CBAsBead = options.CBAsBead;
    s.CBShowOrig = options.CBShowOrig;
    s.CBSideways = options.CBSideways;
    // No bricks are drawn while the colour limit is iterating or when RBUsePict is set.
    s.Suppressed = state.ColourLimitIterating || options.RBUsePict;
    s.colours.reserve(library.colours.size());
    for (const LibraryColour &c : library.colours)
        s.colours.push_back(qRgb(c.Red, c.Green, c.Blue));
    s.shades = shades;
    return s;
}

int RenderSettings::rowExtra() const
{
    // Example: SP 20 and factor 1.2 give Round(20 x 0.2) = 4 extra pixels, so a row is 24 pixels;
    // a factor of 1 gives 0.
    return Round(StudPixels * (static_cast<double>(RowHeightFactor) - 1));
}

} // namespace tegulor
