#pragma once
// The table colours in the five colour spaces the analysis compares in: one
// row of three singles per table colour, computed from the colours' Red,
// Green and Blue by the conversions of colourspaces.h for one working space.
// Rebuilt as a whole from the current table for every analysis, so a table
// load or a sort never leaves stale rows.
#include "analysis/colourspaces.h"

#include <array>
#include <vector>

namespace tegulor {

class BrickLibrary;

using Triple = std::array<float, 3>;

struct ColourSpaceTables {
    WorkingSpace Space = WorkingSpace::SRgb;
    std::vector<Triple> XyzTable;
    std::vector<Triple> LabTable;
    std::vector<Triple> HunterLabTable;
    std::vector<Triple> HslTable;
    std::vector<Triple> HsvTable;
};

// Fills every table for every colour of the library in the given space.
void CalculateLabColours(ColourSpaceTables &tables, const BrickLibrary &library, WorkingSpace space);

// The tables in "sRGB", sized to the library's colour count.
ColourSpaceTables CreateCIEMatrices(const BrickLibrary &library);

} // namespace tegulor
