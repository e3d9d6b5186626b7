// The fast winner search gives exactly the element ShellSortPairs leaves at
// position 1: checked on every small array over a few values (all tie
// patterns) and on many random arrays of table sizes full of ties.
#include "core/shellsortpairs.h"
#include "engine/matching/shellsortwinner.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tegulor;

namespace {

// The literal way: positions 1..n hold the values and indices c + 1, sort,
// take position 1.
int sortedWinner(const std::vector<int> &values)
{
    const int n = static_cast<int>(values.size());
    std::vector<int> v(static_cast<size_t>(n) + 1, -7);
    std::vector<int> ix(static_cast<size_t>(n) + 1, -7);
    for (int c = 0; c < n; ++c) {
        v[static_cast<size_t>(c) + 1] = values[static_cast<size_t>(c)];
        ix[static_cast<size_t>(c) + 1] = c + 1;
    }
    ShellSortPairs(v, ix, n);
    return ix[1] - 1;
}

} // namespace

TEST(ShellSortWinner, EveryArrayUpToNineElementsOverThreeValues)
{
    ShellSortWinner finder;
    long long checked = 0;
    for (int n = 1; n <= 9; ++n) {
        int combinations = 1;
        for (int i = 0; i < n; ++i)
            combinations *= 3;
        std::vector<int> values(static_cast<size_t>(n));
        for (int code = 0; code < combinations; ++code) {
            int rest = code;
            for (int i = 0; i < n; ++i) {
                values[static_cast<size_t>(i)] = rest % 3;
                rest /= 3;
            }
            ASSERT_EQ(finder.winner(values.data(), n), sortedWinner(values)) << "n=" << n << " code=" << code;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3 + 9 + 27 + 81 + 243 + 729 + 2187 + 6561 + 19683);
}

TEST(ShellSortWinner, EveryTiePatternOfTheMinimumUpToSixteenElements)
{
    // Only where the smallest values stand matters; every subset of positions
    // holding the minimum (0), the others 1, for n up to 16.
    ShellSortWinner finder;
    for (int n = 1; n <= 16; ++n) {
        std::vector<int> values(static_cast<size_t>(n));
        for (int mask = 1; mask < (1 << n); ++mask) {
            for (int i = 0; i < n; ++i)
                values[static_cast<size_t>(i)] = (mask >> i) & 1 ? 0 : 1;
            ASSERT_EQ(finder.winner(values.data(), n), sortedWinner(values)) << "n=" << n << " mask=" << mask;
        }
    }
}

TEST(ShellSortWinner, RandomArraysOfTableSizesWithManyTies)
{
    ShellSortWinner finder;
    std::mt19937 rng(20240611);
    int tied = 0;
    for (int round = 0; round < 40000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 400);
        const int spread = 1 + static_cast<int>(rng() % 6); // few distinct values: many ties
        std::vector<int> values(static_cast<size_t>(n));
        for (int &v : values)
            v = static_cast<int>(rng() % static_cast<unsigned>(spread)) * 3;
        // Some unticked colours at the fixed distance.
        if (rng() % 2)
            for (int &v : values)
                if (rng() % 4 == 0)
                    v = 100000;
        const int expected = sortedWinner(values);
        ASSERT_EQ(finder.winner(values.data(), n), expected) << "round " << round;
        int mins = 0;
        const int m = *std::min_element(values.begin(), values.end());
        for (int v : values)
            mins += v == m ? 1 : 0;
        tied += mins > 1 ? 1 : 0;
    }
    EXPECT_GT(tied, 30000); // the test really exercised ties
}

TEST(ShellSortWinner, AllEqualAndKnownTiePatterns)
{
    ShellSortWinner finder;
    // All distances 100000 (every colour unticked): the sort's own choice.
    for (int n = 1; n <= 300; ++n) {
        std::vector<int> values(static_cast<size_t>(n), 100000);
        ASSERT_EQ(finder.winner(values.data(), n), sortedWinner(values)) << n;
    }
    // Equal values never move: all equal leaves the first in front.
    std::vector<int> five(5, 100000);
    EXPECT_EQ(finder.winner(five.data(), 5), 0);
    // The gap-4 pass moves element 5 in front of element 1.
    std::vector<int> moved{2, 1, 1, 1, 1};
    EXPECT_EQ(finder.winner(moved.data(), 5), 4);
}

TEST(ShellSortWinner, EmptyArrayHasNoWinner)
{
    ShellSortWinner finder;
    EXPECT_EQ(finder.winner(nullptr, 0), -1);
}
