#pragma once
// The controls of the Gridart panel as plain values, with their ranges. The
// panel, the settings section "Gridart", the project files and the command
// line all fill this record; GridartPainting reads only from it.
#include "modes/gridartcolours.h"

#include <array>

namespace tegulor {

struct GridartRange {
    int lo;
    int hi;
    int clamp(int v) const { return v < lo ? lo : (v > hi ? hi : v); }
    bool contains(int v) const { return v >= lo && v <= hi; }
};

struct GridartSettings {
    // Control ranges.
    static constexpr GridartRange GridSizeRange{2, 32};
    static constexpr GridartRange WidthBarRange{1, 40};
    static constexpr GridartRange RatioBarRange{25, 40};
    static constexpr GridartRange MinBarRange{1, 80};
    static constexpr GridartRange IterBarRange{1, 7};
    static constexpr GridartRange MaxCellBarRange{20, 80};
    static constexpr GridartRange QuotaRange{0, 100};
    // Canvas sizes a painting may have (the mosaic's size limits).
    static constexpr GridartRange CanvasRange{8, 1296};

    // Quota indices: red, blue, yellow, white, black.
    enum Quota { Red, Blue, Yellow, White, Black };

    // Defaults are the form's; the settings section has its own defaults
    // for keys it lacks.
    int Type = 1;         // RBType1 / RBType2
    int GridSize = 16;    // grid step G = 2 x GridSize pixels
    int WidthBar = 12;    // pen width P
    int RatioBar = 30;    // division factor F = RatioBar / 10 (type 1)
    int MinBar = 10;      // smallest divided area (type 1), painted share (type 2)
    int IterBar = 3;      // depth (type 1)
    int MaxCellBar = 40;  // largest aspect ratio x 10 (type 1), merged share in % (type 2)
    std::array<int, 5> Quotas{10, 10, 10, 60, 10}; // percent of the canvas
    bool CBMerge = false; // pre-merge neighbours of equal sides (type 1)
    bool CBEdge = true;   // keep the frame around the canvas
    bool CBGrid = false;  // snap cuts to the grid step
    GridartColours Colours;

    int gridStep() const { return 2 * GridSize; }          // G
    int penWidth() const { return WidthBar; }               // P
    int halfPen() const { return WidthBar / 2; }            // S
    double divisionFactor() const { return RatioBar / 10.0; } // F
    int quotaSum() const { return Quotas[0] + Quotas[1] + Quotas[2] + Quotas[3] + Quotas[4]; }

    // Every value into its range (a type other than 2 counts as 1).
    void clampToRanges();
    bool operator==(const GridartSettings &) const = default;
};

} // namespace tegulor
