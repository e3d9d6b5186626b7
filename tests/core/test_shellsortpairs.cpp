#include "core/shellsortpairs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace tegulor;

namespace {

// The procedure as written in words: gaps 1, 4, 13, ..., insertion backwards
// while the earlier value is strictly greater, never past position h.
template <typename V>
void literalShellSort(std::vector<V> &a, std::vector<int> &ix, int n)
{
    int h = 1;
    while (h <= n)
        h = 3 * h + 1;
    while (h > 1) {
        h = h / 3;
        for (int i = h + 1; i <= n; ++i) {
            int j = i;
            while (j > h && a[j - h] > a[j]) {
                std::swap(a[j], a[j - h]);
                std::swap(ix[j], ix[j - h]);
                j -= h;
            }
        }
    }
}

} // namespace

TEST(ShellSortPairs, SortsPositionsOneToNAndLeavesZeroAlone)
{
    std::vector<int> v{-99, 5, 3, 9, 1, 7};
    std::vector<int> ix{-1, 1, 2, 3, 4, 5};
    ShellSortPairs(v, ix, 5);
    EXPECT_EQ(v, (std::vector<int>{-99, 1, 3, 5, 7, 9}));
    EXPECT_EQ(ix, (std::vector<int>{-1, 4, 2, 1, 5, 3}));
}

TEST(ShellSortPairs, TiesComeOutInTheProceduresOrderNotStableOrder)
{
    // With five elements the gap-4 pass moves element 5 before element 1;
    // the winner among equal minimal values is then not the first index.
    std::vector<int> v{0, 2, 1, 1, 1, 1};
    std::vector<int> ix{0, 1, 2, 3, 4, 5};
    ShellSortPairs(v, ix, 5);
    EXPECT_EQ(v[1], 1);
    EXPECT_EQ(ix[1], 5); // a stable sort would answer 2
}

TEST(ShellSortPairs, MatchesTheLiteralProcedureOnRandomData)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        const int n = static_cast<int>(rng() % 60);
        std::vector<int> a(n + 1), ix(n + 1);
        for (int i = 1; i <= n; ++i) {
            a[i] = static_cast<int>(rng() % 6); // many ties
            ix[i] = i;
        }
        auto b = a;
        auto jx = ix;
        ShellSortPairs(a, ix, n);
        literalShellSort(b, jx, n);
        ASSERT_EQ(a, b);
        ASSERT_EQ(ix, jx) << "n=" << n;
        ASSERT_TRUE(std::is_sorted(a.begin() + 1, a.end()));
    }
}

TEST(ShellSortPairs, EmptyAndSingle)
{
    std::vector<int> v{3}, ix{3};
    ShellSortPairs(v, ix, 0);
    EXPECT_EQ(v[0], 3);
    std::vector<double> w{0, 4.5};
    std::vector<int> jx{0, 1};
    ShellSortPairs(w, jx, 1);
    EXPECT_EQ(w[1], 4.5);
}
