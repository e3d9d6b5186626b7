#pragma once
// One rectangle of a Gridart painting and one entry of its undo stack.
//
// An area spans the pixels Left .. Right - 1 and Top .. Bottom - 1 of the
// canvas; neighbouring areas share a border value (one's Right is the next
// one's Left). A slot whose four values are -1 is empty.
#include <cstdint>

namespace tegulor {

struct GridartArea {
    int Left = -1;
    int Top = -1;
    int Right = -1;
    int Bottom = -1;
    int Colour = 0; // 1..7 (GridartColours numbering); 0 in an empty slot

    bool isEmpty() const { return Left == -1 && Top == -1 && Right == -1 && Bottom == -1; }
    void clear() { *this = GridartArea(); }
    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
    std::int64_t size() const { return isEmpty() ? 0 : std::int64_t(width()) * height(); }
    // Strictly inside: on neither border line.
    bool strictlyContains(int x, int y) const
    {
        return !isEmpty() && Left < x && x < Right && Top < y && y < Bottom;
    }
    bool operator==(const GridartArea &) const = default;
};

// What one edit changed: two slots (equal when one area changed) and both as
// they were before the edit. A cut records its new slot with an empty
// rectangle, so undoing it leaves the table as it was before the cut.
struct GridartUndoEntry {
    int First = -1;
    int Second = -1;
    GridartArea FirstBefore;
    GridartArea SecondBefore;
};

} // namespace tegulor
