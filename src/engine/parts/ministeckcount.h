#pragma once
// Ministeck pieces are bought in sets (of one shape and colour) and in strips
// of 1x1 pieces. The count turns the pieces laid per shape and colour into
// sets and strips per colour and prices them.
#include <QString>
#include <functional>
#include <vector>

namespace tegulor {

class BrickLibrary;
class EntryMatrix;
struct MosaicState;

struct MinisteckTally {
    std::vector<int> MinisteckSets;   // per colour
    std::vector<int> MinisteckStrips; // per colour
    int TotalSets = 0;
    int TotalStrips = 0;
    double SetPrice = 0.15;   // currency units per set
    double StripPrice = 0.15; // currency units per strip
    double MinisteckCost = 0; // SetPrice x TotalSets + StripPrice x TotalStrips
};

// Calls piece(shape, colour, studs) once for every piece of a Ministeck
// placement: each anchor under the last shape of its sides that is not the
// L-shape (a 2x2 square and the L-shape share their sides), each L-shaped
// piece once, at its corner, under the L-shape with 3 studs.
void CountMinisteckPieces(const MosaicState &state, const BrickLibrary &library,
                          const std::function<void(int shape, int colour, int studs)> &piece);

// Price of one set or strip as typed: a decimal number (point or comma),
// 0.15 when the text is not a finite number of 0 or more.
double PiecePrice(const QString &text);

// Pieces of a shape in one set: 16 for a 1x2, 12 for a 1x3, 8 otherwise.
int PiecesPerSet(int width, int height);

// CountSetsAndStrips: per colour, the sets are the most any shape other than
// 1x1 needs, Round(count / pieces per set + 0.5) for each; the strips are
// Round((1x1 count - 3 x sets) / 20 + 0.5), never below 0 (a set carries
// three 1x1 pieces). The 1x1 count is that of the table's last 1x1 shape. A
// colour laid in 1x1 pieces only still gets the strips it needs.
MinisteckTally CountSetsAndStrips(const BrickLibrary &library, const EntryMatrix &placedCount,
                                  const QString &setPrice, const QString &stripPrice);

} // namespace tegulor
