#pragma once
// The state a create-mosaic run hands from step to step: the matched grid,
// the stud picture, the brick placement and the usage counts. Grids are
// indexed [x][y], x = 0..W-1 left to right, y = 0..H-1 top to bottom.
//
// BrickPlacement: a brick stands at its top-left stud (ExtentX > 0 and
// ExtentY > 0); the other studs it covers hold 0, 0, 0; ColourIndex -1 marks
// an empty (transparent) stud. Bricks never overlap and lie inside the grid.
#include "core/grid.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tegulor {

struct PlacementCell {
    int ColourIndex = 0;
    int ExtentX = 0;
    int ExtentY = 0;

    bool isAnchor() const { return ExtentX > 0 && ExtentY > 0; }
    bool operator==(const PlacementCell &) const = default;
};

// [shape][colour] counters, sized ShapeCount x ColourCount.
class EntryMatrix {
public:
    void resize(int shapes, int colours)
    {
        m_shapes = shapes;
        m_colours = colours;
        m_values.assign(static_cast<size_t>(shapes) * static_cast<size_t>(colours), 0);
    }
    void zero() { std::fill(m_values.begin(), m_values.end(), 0); }
    int shapes() const { return m_shapes; }
    int colours() const { return m_colours; }
    int &at(int shape, int colour) { return m_values[static_cast<size_t>(shape) * m_colours + colour]; }
    int at(int shape, int colour) const { return m_values[static_cast<size_t>(shape) * m_colours + colour]; }
    const std::vector<int> &values() const { return m_values; }

private:
    int m_shapes = 0;
    int m_colours = 0;
    std::vector<int> m_values;
};

// TotalCost: reads as a single-precision float, as the cost has always been
// shown, but keeps the sum of whole cost units exactly (64-bit), so that
// adding and removing bricks never drifts and the value read is always the
// float nearest to the exact sum (exact up to 2^24 units). Costs are whole
// units; a fractional amount given to it is rounded.
class CostSum {
public:
    CostSum() = default;
    CostSum(double value) : m_units(std::llround(value)) {}

    CostSum &operator=(double value) { m_units = std::llround(value); return *this; }
    CostSum &operator+=(int units) { m_units += units; return *this; }
    CostSum &operator+=(long long units) { m_units += units; return *this; }
    CostSum &operator+=(float value) { m_units += std::llround(value); return *this; }
    CostSum &operator+=(double value) { m_units += std::llround(value); return *this; }
    CostSum &operator-=(int units) { m_units -= units; return *this; }
    CostSum &operator-=(long long units) { m_units -= units; return *this; }
    CostSum &operator-=(float value) { m_units -= std::llround(value); return *this; }
    CostSum &operator-=(double value) { m_units -= std::llround(value); return *this; }

    operator float() const { return static_cast<float>(m_units); }
    float value() const { return static_cast<float>(m_units); }
    long long units() const { return m_units; }

private:
    long long m_units = 0;
};

struct MosaicState {
    int GridWidth = 0;  // W
    int GridHeight = 0; // H
    float RowHeightFactor = 1.0f;
    int StudPixels = 20; // Round(MultSpin), 8..60

    Grid<int> MosaicGrid;                 // matched table colour index per stud
    QImage StudPicture;                   // W x H, one pixel per stud, ARGB32
    Grid<PlacementCell> BrickPlacement;   // the layout
    Grid<PlacementCell> StoredPlacement;  // read from a project file
    EntryMatrix PlacedCount;              // bricks per shape and colour
    EntryMatrix ExcludedEntry;            // 1 = entry may not be used this run
    CostSum TotalCost;                    // cost units of every placed brick

    std::vector<int> ColourUsed;          // per colour, 1 when used
    std::vector<int> ShapeUsed;           // per shape, 1 when used
    int UsedColourCount = 0;

    bool ColourLimitIterating = false;
    bool ExportListEnabled = false;       // the menu entry Exportlist1; set by CheckCoverage
    QImage RenderedMosaic;                // drawn mosaic
    QImage CoverageMap;                   // W x H, white where a brick covers
};

} // namespace tegulor
