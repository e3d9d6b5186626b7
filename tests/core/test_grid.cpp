/*
 * Checks that Grid(columns, rows, fill) is indexed column first in both g[x][y] and at(x, y), that
 * row(y) runs across the columns, and that resize refills.
 */
#include "core/grid.h"

#include <gtest/gtest.h>

using namespace tegulor;

TEST(Grid, IndexedByColumnThenRow)
{
    Grid<int> g(3, 2, -1);
    g[2][1] = 7;
    g[0][1] = 5;
    EXPECT_EQ(g.at(2, 1), 7);
    EXPECT_EQ(g.row(1)[0], 5);
    EXPECT_EQ(g.row(1)[2], 7);
    EXPECT_EQ(g[1][0], -1);
    EXPECT_TRUE(g.contains(2, 1));
    EXPECT_FALSE(g.contains(3, 0));
    EXPECT_FALSE(g.contains(0, -1));
    g.resize(1, 1, 4);
    EXPECT_EQ(g[0][0], 4);
    EXPECT_EQ(g.cells().size(), 1u);
}
