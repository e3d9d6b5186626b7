#pragma once
// The element ShellSortPairs leaves at position 1, found without sorting.
//
// Why this gives the same index: one pass of ShellSortPairs with gap h is, for
// every chain of positions r, r + h, r + 2h, ... (r = 1..h), a straight
// insertion sort that moves an element only past strictly greater ones, that
// is a stable sort of that chain; chains never mix within a pass. In a stable
// sort every element of the smallest value m comes before all others, in the
// order it held. So the positions the m-elements take after a pass depend only
// on the positions they held before it: in each chain, the k m-elements take
// the chain's first k positions, in their old order. Following only the
// m-elements through the passes h = ..., 13, 4, 1 therefore ends with exactly
// the element the full sort leaves at position 1. A single smallest value
// needs no following at all. The tests check this against ShellSortPairs on
// every small array and on many random ones full of ties.
#include <vector>

namespace tegulor {

class ShellSortWinner {
public:
    // The 0-based index i (position i + 1) of values[0..n-1] that
    // ShellSortPairs over positions 1..n puts first; -1 when n < 1.
    int winner(const int *values, int n);

    // The same when the smallest value and the indices holding it are
    // already known: ties[] ascending 0-based indices of the smallest value.
    int winnerOfTies(const int *ties, int tieCount, int n);

private:
    struct Tie {
        int position; // 1-based position in the array
        int index;    // the element's own index (0-based)
    };
    std::vector<int> m_ties;
    std::vector<Tie> m_order;
    std::vector<Tie> m_next;
    std::vector<int> m_chainFill;
    std::vector<int> m_gaps;
    int m_gapsFor = -1;
};

} // namespace tegulor
