#pragma once
// A Gridart painting: a canvas of W x H pixels divided into rectangles
// (areas) that are filled with the quota colours and separated by lines of
// the pen width. Widget-free: the painting is a QImage the window shows and
// the command line writes.
//
// The area table grows as needed (a type 2 painting of pen 1 and grid size 2
// on 1296 x 1296 lays about 26000 cells; every cut adds one). After every
// colouring pass the used areas stand first, sorted from largest to smallest.
// Edits change the table in place and redraw only the areas they touch; the
// undo stack holds at most UndoLimit edits and is cleared whenever the table
// is rebuilt or sorted again (generation, colouring, loading), because its
// entries name slots.
#include "modes/gridartarea.h"
#include "modes/gridartrandom.h"
#include "modes/gridartsettings.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <deque>
#include <vector>

namespace tegulor {

class GridartPainting {
public:
    static constexpr int UndoLimit = 20;

    explicit GridartPainting(std::uint64_t seed = 1);

    void seed(std::uint64_t seed) { m_random.seed(seed); }

    // The controls; changes take effect at the next generation or colouring.
    const GridartSettings &settings() const { return m_settings; }
    void setSettings(const GridartSettings &settings);

    // The canvas size for the next generation (clamped to 8..1296).
    void setCanvasSize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    // A new random painting of the chosen type.
    void generate();
    // Colours the current areas again with the painting's own type (after a
    // quota or colour change): the type 1 pre-merge and quota walk, or the
    // type 2 candidates and random painting order.
    void colourAgain();
    // Replaces the painting by one read from a project: its settings, canvas
    // size, type and areas; drawn from the areas as they stand.
    void load(const GridartSettings &settings, int width, int height,
              const std::vector<GridartArea> &areas);
    // Draws the whole painting from the area table.
    void redraw();

    // The type the current areas were made with (1 or 2).
    int paintingType() const { return m_paintingType; }
    const QImage &image() const { return m_image; }
    // The table: used areas and emptied slots.
    const std::vector<GridartArea> &areas() const { return m_areas; }
    // Used areas only.
    int usedAreaCount() const;
    // The used areas from largest to smallest (stable), as a project lists them.
    std::vector<GridartArea> sortedAreas() const;

    // --- Edits (each pushes one undo entry when it changes something) ---
    // The first slot whose area strictly contains the point; -1 when none.
    int areaAt(int x, int y) const;
    // The area under the point takes colour 1..5 (the recolour colour).
    bool recolourAt(int x, int y, int colour);
    // Splits the area under the point: with `vertical` (Ctrl held) at x,
    // otherwise at y; with `toGrid` the point snaps down to the grid step
    // first. The second part goes to a new slot with the same colour.
    bool cutAt(int x, int y, bool vertical, bool toGrid);
    // Joins the area under the release point into the one under the press
    // point when they share a whole side.
    bool mergeAt(int pressX, int pressY, int releaseX, int releaseY);
    // Undoes the newest edit.
    bool undo();
    int undoDepth() const { return static_cast<int>(m_undo.size()); }
    // The canvas rectangle the last edit or undo redrew (for the view).
    QRect lastChangedRect() const { return m_changed; }

private:
    void resetImage();
    void clearUndo() { m_undo.clear(); }
    void pushUndo(const GridartUndoEntry &entry);

    // Type 1.
    void generateType1();
    int splitOffset(int length, bool far) const;
    void divideSlot(int slot, int firstChild);
    void colourType1();
    void preMerge();
    // Type 2.
    void generateType2();
    std::vector<int> borders(int length);
    void colourType2();
    // Shared.
    void sortBySize();
    std::vector<int> quotaWalk(bool blackUntilQuota) const;

    // Drawing.
    void fillArea(const GridartArea &a);
    void fillInside(const GridartArea &a);
    void outlineArea(const GridartArea &a);
    void drawFrame();
    void drawLines();
    void applyEdgeRule();
    void fillRect(int left, int top, int right, int bottom, QRgb colour);
    void outline(int left, int top, int right, int bottom, QRgb colour);
    // Refills the insides and outlines of the given areas, then the frame
    // and the edge rule: the redraw of an edit or an undo.
    void redrawAreas(const GridartArea &a, const GridartArea *b);

    GridartSettings m_settings;
    GridartRandom m_random;
    int m_width = 96;
    int m_height = 96;
    int m_paintingType = 1;
    QImage m_image;
    std::vector<GridartArea> m_areas;
    std::deque<GridartUndoEntry> m_undo;
    QRect m_changed;
};

} // namespace tegulor
