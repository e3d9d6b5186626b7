#include "engine/matching/shellsortwinner.h"

#include "core/shellsortpairs.h"

#include <algorithm>

namespace tegulor {

int ShellSortWinner::winner(const int *values, int n)
{
    if (n < 1)
        return -1;
    int best = values[0];
    int first = 0;
    int count = 1;
    for (int i = 1; i < n; ++i) {
        const int v = values[i];
        if (v < best) {
            best = v;
            first = i;
            count = 1;
        } else if (v == best) {
            ++count;
        }
    }
    if (count == 1)
        return first;
    m_ties.clear();
    for (int i = first; i < n; ++i) {
        if (values[i] == best)
            m_ties.push_back(i);
    }
    return winnerOfTies(m_ties.data(), static_cast<int>(m_ties.size()), n);
}

int ShellSortWinner::winnerOfTies(const int *ties, int tieCount, int n)
{
    if (tieCount < 1)
        return -1;
    if (tieCount == 1)
        return ties[0];
    if (m_gapsFor != n) {
        const ShellSortGapList gaps = ShellSortGaps(n);
        m_gaps.assign(gaps.begin(), gaps.end());
        m_gapsFor = n;
    }
    m_order.resize(static_cast<size_t>(tieCount));
    for (int t = 0; t < tieCount; ++t)
        m_order[static_cast<size_t>(t)] = Tie{ties[t] + 1, ties[t]};

    // Every pass but the last (h = 1): in each chain the ties move to the
    // chain's first positions, keeping their order. m_order stays sorted by
    // position, so each chain's ties are met in their old order.
    for (size_t g = 0; g + 1 < m_gaps.size(); ++g) {
        const int h = m_gaps[g];
        if (h >= n)
            continue; // no position i = h + 1 .. n: the pass moves nothing
        m_chainFill.assign(static_cast<size_t>(h), 0);
        m_next.clear();
        for (const Tie &t : m_order) {
            const int chain = (t.position - 1) % h;
            const int slot = m_chainFill[static_cast<size_t>(chain)]++;
            m_next.push_back(Tie{chain + 1 + slot * h, t.index});
        }
        std::sort(m_next.begin(), m_next.end(),
                  [](const Tie &a, const Tie &b) { return a.position < b.position; });
        m_order.swap(m_next);
    }
    // The last pass is a stable sort of the whole array: the first tie wins.
    return m_order.front().index;
}

} // namespace tegulor
