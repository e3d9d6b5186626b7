/*
 * A fixed-size two-dimensional array of T kept in one flat vector, where cell (x, y) sits at index
 * y * width + x, so each row is a contiguous run. Cells are reached through at(), which asserts
 * bounds. The Column proxies returned by operator[] forward to at(), so grid[x][y] is checked the
 * same way. resize() throws away all old contents instead of keeping the cells that overlap.
 */
#pragma once
// A rectangular grid indexed [x][y] (column, row), stored flat in one vector
// (row-major, so a row is contiguous for per-row work).
#include <algorithm>
#include <cassert>
#include <vector>

namespace tegulor {

template <typename T>
class Grid {
public:
    Grid() = default;
    Grid(int width, int height, const T &fill = T())
        : m_width(width), m_height(height), m_cells(static_cast<size_t>(width) * height, fill) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool empty() const { return m_cells.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Every cell becomes fill; no old value survives, even where the old and new sizes overlap.
    void resize(int width, int height, const T &fill = T())
    {
        m_width = width;
        m_height = height;
        m_cells.assign(static_cast<size_t>(width) * height, fill);
    }
    void fill(const T &value) { std::fill(m_cells.begin(), m_cells.end(), value); }
    void clear() { resize(0, 0); }

    T &at(int x, int y)
    {
        assert(contains(x, y));
        // Example: with width 4, cell (x 1, y 2) is at index 2 * 4 + 1 = 9. The size_t cast keeps
        // the product from overflowing int on large grids.
        return m_cells[static_cast<size_t>(y) * m_width + x];
    }
    const T &at(int x, int y) const
    {
        assert(contains(x, y));
        return m_cells[static_cast<size_t>(y) * m_width + x];
    }

    // grid[x][y]
    class Column {
    public:
        Column(Grid *g, int x) : m_grid(g), m_x(x) {}
        T &operator[](int y) { return m_grid->at(m_x, y); }
    private:
        Grid *m_grid;
        int m_x;
    };
    class ConstColumn {
    public:
        ConstColumn(const Grid *g, int x) : m_grid(g), m_x(x) {}
        const T &operator[](int y) const { return m_grid->at(m_x, y); }
    private:
        const Grid *m_grid;
        int m_x;
    };
    // The proxy keeps a pointer to this grid, so it must not outlive the grid.
    Column operator[](int x) { return Column(this, x); }
    ConstColumn operator[](int x) const { return ConstColumn(this, x); }

    // Points at the first of width cells of row y. There is no bounds check, so y must be in
    // 0..height-1.
    T *row(int y) { return m_cells.data() + static_cast<size_t>(y) * m_width; }
    const T *row(int y) const { return m_cells.data() + static_cast<size_t>(y) * m_width; }
    std::vector<T> &cells() { return m_cells; }
    const std::vector<T> &cells() const { return m_cells; }

    // Two grids are equal only when width, height and every cell match.
    bool operator==(const Grid &other) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<T> m_cells;
};

} // namespace tegulor
