#pragma once
// The work pictures of one layout in index form. Instead of a 32-bit copy
// of the stud picture and a per-colour occupancy mask, every stud holds the
// table colour its pixel shows (or none), and a stud taken by a brick is
// marked in place. A colour's bricks only ever cover studs of that colour, so
// the marks of one colour never meet another colour's tests: nothing has to be
// cleared between colours.
//
// For each colour the studs are also kept as runs, once along the rows and
// once along the rows of the picture turned a quarter clockwise, so a sweep
// visits only the rows and columns where its colour occurs.
#include "core/progress.h"
#include "library/bricklibrary.h"

#include <QImage>
#include <QRgb>
#include <vector>

namespace tegulor {

// Studs [start, end) of one row.
struct StudRun {
    int row = 0;
    int start = 0;
    int end = 0;
};

class StudIndex {
public:
    static constexpr int NoColour = -1;
    static constexpr int Taken = -2;

    // Reads the picture (taken as opaque colours). A stud belongs to the first
    // colour in table order whose Colour32 equals its pixel. Returns false when
    // the run was cancelled while reading; the index is then unusable.
    bool build(const QImage &picture, const BrickLibrary &library, Progress &progress);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Opaque ARGB of stud (x, y).
    QRgb pixel(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    // Colour of stud (x, y), NoColour, or Taken once a brick covers it.
    int owner(int x, int y) const { return m_owner[static_cast<size_t>(y) * m_width + x]; }
    int *ownerRow(int y) { return m_owner.data() + static_cast<size_t>(y) * m_width; }

    // Runs of a colour in row order; turned runs describe the picture turned a
    // quarter clockwise (H wide, W high): turned stud (x', y') is stud
    // (y', H - 1 - x') of the grid.
    const std::vector<StudRun> &rowRuns(int colour) const { return m_rowRuns[colour]; }
    const std::vector<StudRun> &turnedRuns(int colour) const { return m_turnedRuns[colour]; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<QRgb> m_pixels;
    std::vector<int> m_owner;
    std::vector<std::vector<StudRun>> m_rowRuns;
    std::vector<std::vector<StudRun>> m_turnedRuns;
};

// StudColourCounts: per table colour, the number of pixels of the picture
// equal to that colour's Colour32 (taken as opaque). Stops early, with the
// counts so far, when the run is cancelled (one check per row).
std::vector<int> StudColourCounts(const QImage &picture, const BrickLibrary &library, Progress &progress);

// The picture as 32-bit ARGB, every pixel made opaque.
QImage OpaqueStudPicture(const QImage &picture);

} // namespace tegulor
