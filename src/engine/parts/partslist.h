#pragma once
// PartsList: the parts a finished mosaic needs, colour x shape -> count, with
// the unit cost, the studs each part covers and the totals. It is built once
// from the placement at the end of a run; the CLI parts list, the JSON
// report, the cost overview, the cost label and every writer that lists parts
// (blueprints, spreadsheets, wanted lists) read it, so counts and cost are the
// same numbers everywhere.
//
// Contract:
// - lines() holds one line per (shape, colour) with a count above 0, ordered
//   by shape index, then colour index. Counts are never negative.
// - PartsCounting::ByExtents (every brick layout but walls): each anchor of the
//   placement counts once under the shape the table names for its extents
//   (BrickLibrary::shapeFor), in the anchor's colour. Two shapes of the same
//   size thus count as the later one, the shape the cost has always been
//   taken from.
// - PartsCounting::WallCourses (walls, where a course of n studs may be any
//   shape of length n, so the extents do not name the shape): the layout's
//   PlacedCount, negative entries dropped; a part covers its length (Height)
//   in each grid row of a course (two rows in an expanded DUPLO wall).
// - PartsCounting::MinisteckPieces (Ministeck tables, whose 2x2 square and
//   L-shape share their sides): each anchor counts under the last shape of
//   its sides that is not the L-shape; each L-shaped piece (its corner cell)
//   counts once under the L-shape and covers 3 cells.
// - StudsPerPart is the number of grid cells one part covers in this mosaic;
//   totalStuds() is the sum of count x StudsPerPart and equals the
//   placement's covered cells.
// - totalCostUnits() is the exact sum of count x unitCost in whole 1/Unity
//   currency units; amount() divides by unity() (a Unity below 1 counts as 1).
// - A PartsList is a value: it keeps the names it prints, so it stays valid
//   after the table changes.
#include <QRgb>
#include <QString>
#include <vector>

namespace tegulor {

class BrickLibrary;
class EntryMatrix;
struct MosaicState;

enum class PartsCounting {
    ByExtents,
    WallCourses,
    MinisteckPieces,
};

struct PartsLine {
    int ShapeIndex = -1;
    int ColourIndex = -1;
    int Count = 0;
    int UnitCost = 0;     // 1/Unity currency units per part
    int StudsPerPart = 0; // grid cells one part covers
    QString ShapeId;      // part number, "L-shape" or "w x h"
    int ShapeWidth = 0;   // the shape's sides as the table holds them
    int ShapeHeight = 0;
    int ColourNumber = 0;
    QString ColourName;
    QRgb Colour = 0;

    long long costUnits() const { return static_cast<long long>(Count) * UnitCost; }
    long long studs() const { return static_cast<long long>(Count) * StudsPerPart; }
};

class PartsList {
public:
    PartsList() = default;

    // The parts of the placement in `state` for the table as it stands now
    // (for a wall: while its bricks are still turned).
    static PartsList fromPlacement(const MosaicState &state, const BrickLibrary &library,
                                   PartsCounting counting);

    const std::vector<PartsLine> &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.empty(); }
    // The count of one entry; 0 when the list has no such line.
    int count(int shape, int colour) const;
    const PartsLine *line(int shape, int colour) const;

    long long totalParts() const { return m_totalParts; }
    long long totalStuds() const { return m_totalStuds; }
    long long totalCostUnits() const { return m_totalCost; }
    int unity() const { return m_unity; }
    double amount() const { return static_cast<double>(m_totalCost) / m_unity; }

    // Shape and colour indices with at least one part, ascending.
    std::vector<int> usedShapes() const;
    std::vector<int> usedColours() const;

    // Writes the counts into a [shape][colour] matrix sized to the table, so
    // the state that later steps read agrees with the list.
    void writeCounts(EntryMatrix &matrix, int shapeCount, int colourCount) const;

private:
    std::vector<PartsLine> m_lines;
    long long m_totalParts = 0;
    long long m_totalStuds = 0;
    long long m_totalCost = 0;
    int m_unity = 1;
};

} // namespace tegulor
