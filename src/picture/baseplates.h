#pragma once
// The baseplate sizes offered in `BaseBox`, one group per kind of table, and
// the texts of the list. Rows are numbered from 0 over all three groups:
//   0..2   LEGO and DUPLO: 16 x 16, 32 x 32, 48 x 48
//   3..6   Ministeck:      16 x 16, 16 x 32, 32 x 32, 32 x 64
//   7..12  beads:          29 x 29, 30 x 30, 50 x 50, 57 x 57, 49 x 69, 69 x 49
#include <QStringList>

namespace tegulor {

class BrickLibrary;
struct InterfaceTexts;

struct BaseplateSize {
    int width = 0;
    int height = 0;
};

enum class BaseplateGroup { Lego, Ministeck, Beads };

// The group a table uses: Ministeck for KindName "Ministeck", beads for a
// bead table, LEGO otherwise (DUPLO included).
BaseplateGroup BaseplateGroupOf(const BrickLibrary &library);

// First row of the group in the combined table: 0, 3 or 7.
int BaseplateOffset(BaseplateGroup group);
// Number of rows of the group: 3, 4 or 6.
int BaseplateCount(BaseplateGroup group);

// Row `row` of the combined table (0..12); clamped into range.
BaseplateSize BaseplateRow(int row);

// The size chosen by `BaseBox` item `index` of the group (clamped into the
// group).
BaseplateSize ChosenBaseplate(BaseplateGroup group, int index);

// The `BaseBox` items for the group, metric (CBMetric 1) or inches:
//   LEGO      "%d x %d (%2.0f x %2.0f cm)"  w, h, w x 25.4 / 32, h x 25.4 / 32
//             "%d x %d (%2.0f x %2.0f inch)" w, h, w x 10 / 32, h x 10 / 32
//   Ministeck "%d x %d (%3.1f x %3.1f cm)"  w, h, w x 6.667 / 16, h x 6.667 / 16
//             "%d x %d (%3.1f x %3.1f inch)" w, h, w x 2.624803 / 16, h x 2.624803 / 16
//   beads     "%d x %d %s"                  w, h, InterfaceText 368
QStringList BaseplateItems(BaseplateGroup group, bool metric, const InterfaceTexts &texts);

} // namespace tegulor
