#pragma once
// The Ministeck layout. Pieces are not ordered by cost: for every colour,
// randomly chosen pieces are thrown along the rows in four passes (two of
// them on the picture turned a quarter clockwise), the studs left over get
// 1x1 pieces, and then, as the options ask, 1x1 pieces are joined into
// L-shaped pieces and into 1x2 bars. Each piece is drawn when it is placed.
// How the pieces are kept in BrickPlacement: engine/layout/ministeckpieces.h.
#include "engine/layout/layoutcontext.h"
#include "engine/layout/ministeckpieces.h"
#include "engine/layout/ministeckrandom.h"
#include "engine/layout/studindex.h"
#include "engine/parts/ministeckcount.h"
#include "engine/render/rendersettings.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tegulor {

// The "Ministeck options" and the prices of sets and strips.
struct MinisteckSettings {
    bool CBMini1x1 = false;  // a second random pass and the horizontal 1x2 join
    bool CBMiniOpt = false;  // a second random pass and both 1x2 joins
    bool CBMiniLshap = false; // the L-shape join
    QString SetPrice = QStringLiteral("0.15");
    QString StripPrice = QStringLiteral("0.15");
    // The random layout repeats exactly for one seed; none: seeded from the
    // clock, a new layout every run.
    std::optional<std::uint64_t> Seed;
    // How pieces are drawn into RenderedMosaic as they are placed; empty:
    // nothing is drawn (the colour-limit iteration, benchmarks).
    std::optional<RenderSettings> Drawing;
};

struct Options;

// The settings as the option controls and the CLI hold them (nothing drawn).
MinisteckSettings MinisteckSettingsFrom(const Options &options);

struct MinisteckOutcome {
    bool finished = false;      // false when the run was cancelled
    std::uint64_t seed = 0;     // the seed the layout used
    int uncoveredStuds = 0;     // studs no piece could cover (table without a 1x1)
    MinisteckTally tally;       // sets, strips and their cost
};

// One Ministeck layout of the stud picture. The passes work per colour; the
// colour's studs and free studs live in a StudIndex and a turned copy of its
// marks, so a turned pass reads its rows as contiguous memory too.
class MinisteckLayout {
public:
    MinisteckLayout(LayoutContext &ctx, const MinisteckSettings &settings, MinisteckRandom &random);

    // Zeroes the placement, the counts and TotalCost, reads the stud picture
    // and sizes RenderedMosaic (SP x W by SP x H, white) when drawing. A
    // transparent stud (TransparencyMask) gets no piece and reads -1, 0, 0.
    // Returns false when cancelled while reading.
    bool prepare();

    // One set of four random passes for `colour`.
    void RandomPieces(int colour);
    // Every free stud of `colour` becomes a 1x1 piece (the table's last 1x1
    // shape, the one the joins and the counts use). Returns the studs left
    // uncovered because the table has no 1x1 shape.
    int FillMinisteckSingles(int colour);
    // Joins three 1x1 pieces of `colour` into an L-shaped piece wherever the
    // L-shape is offered in the colour: corners x = 1 .. W-2 (outer loop),
    // y = 1 .. H-2, orientations 1 to 4 in turn.
    void JoinLShapes(int colour);
    // Joins two 1x1 pieces side by side (x = 1 .. W-2, y = 1 .. H-1) or one
    // above the other (x = 1 .. W-1, y = 1 .. H-2) into a 1x2 bar. The
    // joins go by the L-shape's availability in the colour; a table without
    // an L-shape goes by the 1x2's. Nothing is joined when the table has no
    // 1x2 shape.
    void JoinBarsAcross(int colour);
    void JoinBarsDown(int colour);

    int singleShape() const { return m_single; }

private:
    struct Candidate {
        int shape;
        int width;  // a: rows the piece covers along a pass
        int length; // c': studs along the row
    };

    void beginColour(int colour);
    void prepareRowEnds(int colour);
    int rowEndPiece(int remaining);
    int overshoot(int distance);
    void pass(int colour, int p, bool turned);
    bool fits(int colour, bool turned, int f, int d, int width, int length);
    void place(int colour, const Candidate &piece, bool turned, int f, int d);
    void take(int x, int y);
    void drawRect(int x, int y, int w, int h, int colour);
    void joinBars(int colour, bool across);
    bool joinAllowed(int colour) const;
    void sortSingles();

    LayoutContext &m_ctx;
    const MinisteckSettings &m_settings;
    MinisteckRandom &m_random;
    int m_width = 0;
    int m_height = 0;
    int m_single = -1; // the last 1x1 shape
    int m_bar = -1;    // the last 1x2 shape
    RenderSettings m_draw;
    bool m_drawing = false;
    StudIndex m_index;
    // Marks of the picture turned a quarter clockwise (H wide, W high):
    // turned stud (x', y') is stud (y', H - 1 - x'); the colour index, or a
    // negative value once taken or for no colour.
    std::vector<int> m_turned;
    // The 1x1 pieces of the colour being laid; the joins read them column by
    // column (x, then y), as they scan the grid.
    std::vector<QPoint> m_singles;
    int m_singlesColour = -1;
    bool m_singlesSorted = true;
    std::vector<Candidate> m_candidates;    // pieces the random passes may pick
    std::vector<Candidate> m_lastRowPieces; // of them, those one stud wide
    // Where each row's runs of the colour begin in the StudIndex's run lists
    // (rows and turned rows; one entry more than rows).
    std::vector<int> m_rowRunStart;
    std::vector<int> m_turnedRunStart;
    // Picks that start before the next stud of the colour cannot place a
    // piece; they are passed over at once. The chance of landing o studs
    // past that stud when it is r studs ahead, cumulative: [r * m_longest + o].
    std::vector<double> m_jump;
    int m_longest = 1; // the longest candidate
    // Once nothing more can be placed in a row, the picks left only decide
    // the row step, the width of the piece that runs past the row's end. Its
    // chances for r studs left, per candidate, cumulative: [r * n + k].
    std::vector<double> m_rowEnd;
};

// What a run hands the Ministeck layout through LayoutContext::Ministeck,
// and what it gets back.
struct MinisteckRun {
    MinisteckSettings settings;
    MinisteckOutcome outcome;
};

// The whole layout (called by the layout dispatcher for Ministeck tables):
// every colour with studs in table order, RandomPieces (twice with CBMiniOpt
// or CBMini1x1), FillMinisteckSingles, the joins the options ask for; then
// the stud pass hook (L cells get studs too) and CountSetsAndStrips.
MinisteckOutcome LayMinisteck(LayoutContext &ctx, const MinisteckSettings &settings,
                              const std::vector<int> &studColourCounts);

// The layout step for a Ministeck table: counts the studs per colour, lays
// the pieces with the settings of ctx.Ministeck and leaves the outcome there.
// Returns false when the run was cancelled.
bool LayMinisteck(LayoutContext &ctx);

} // namespace tegulor
