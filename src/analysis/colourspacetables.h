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

// One table in columns (all first values, all second, all third), the form
// the matchers scan: the distance loops run over contiguous floats.
struct TableColumns {
    std::vector<float> A, B, C;
    int size() const { return static_cast<int>(A.size()); }
    void assign(const std::vector<Triple> &rows);
};

struct ColourSpaceTables {
    WorkingSpace Space = WorkingSpace::SRgb;
    std::vector<Triple> XyzTable;
    std::vector<Triple> LabTable;
    std::vector<Triple> HunterLabTable;
    std::vector<Triple> HslTable;
    std::vector<Triple> HsvTable;
    // The same five tables and the table colours' RGB, in columns.
    TableColumns Rgb, Xyz, Lab, HunterLab, Hsl, Hsv;
};

// Fills every table for every colour of the library in the given space.
void CalculateLabColours(ColourSpaceTables &tables, const BrickLibrary &library, WorkingSpace space);

// The tables in "sRGB", sized to the library's colour count.
ColourSpaceTables CreateCIEMatrices(const BrickLibrary &library);

} // namespace tegulor
