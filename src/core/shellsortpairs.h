#pragma once
// The one ascending sort of the program. Sorts values[1..n] and applies the
// same moves to indices[1..n]; position 0 of both arrays is never touched.
// Gaps run 1, 4, 13, 40, ...: h grows by 3h + 1 until it exceeds n, then each
// pass uses h div 3. A pair moves up only while the value h places before it is
// strictly greater, so ties come out in exactly the order this procedure leaves
// them; callers rely on that for their choice of the first element.
#include <cstddef>
#include <array>

namespace tegulor {

// The gaps of one sort of n values, in the order the passes use them (the
// last is always 1). The sort and every caller that mirrors its passes take
// them from here. No allocation: at most 20 gaps fit an int.
struct ShellSortGapList {
    std::array<int, 24> values{};
    int count = 0;
    const int *begin() const { return values.data(); }
    const int *end() const { return values.data() + count; }
};

inline ShellSortGapList ShellSortGaps(int n)
{
    ShellSortGapList gaps;
    long long h = 1;
    do {
        h = 3 * h + 1;
    } while (h <= n);
    do {
        h /= 3;
        gaps.values[static_cast<size_t>(gaps.count++)] = static_cast<int>(h);
    } while (h > 1);
    return gaps;
}

template <typename Value, typename Index>
void ShellSortPairs(Value *values, Index *indices, int n)
{
    for (const int h : ShellSortGaps(n)) {
        for (int i = h + 1; i <= n; ++i) {
            const Value v = values[i];
            const Index idx = indices[i];
            int j = i;
            while (values[j - h] > v) {
                values[j] = values[j - h];
                indices[j] = indices[j - h];
                j -= h;
                if (j <= h)
                    break;
            }
            values[j] = v;
            indices[j] = idx;
        }
    }
}

// Convenience for containers holding positions 0..n (size n + 1).
template <typename ValueVector, typename IndexVector>
void ShellSortPairs(ValueVector &values, IndexVector &indices, int n)
{
    ShellSortPairs(values.data(), indices.data(), n);
}

} // namespace tegulor
