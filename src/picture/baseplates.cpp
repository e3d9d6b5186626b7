/*
 * Holds one table of baseplate sizes shared by three groups, LEGO, Ministeck and beads, each a run
 * of consecutive rows found by an offset and a count. A library's kind picks the group. Lookups
 * clamp both the group index and the row, so any index yields a size from the table.
 * BaseplateItems turns each row of a group into the list text in metric or inch units.
 */
#include "picture/baseplates.h"

#include "core/interfacetexts.h"
#include "core/textformat.h"
#include "library/bricklibrary.h"

#include <algorithm>
#include <array>

namespace tegulor {

namespace {

// Row order matters: the offsets 0, 3 and 7 and the counts 3, 4 and 6 index straight into this
// array.
constexpr std::array<BaseplateSize, 13> baseplateRows = {{
    {16, 16}, {32, 32}, {48, 48},                       // LEGO and DUPLO
    {16, 16}, {16, 32}, {32, 32}, {32, 64},             // Ministeck
    {29, 29}, {30, 30}, {50, 50}, {57, 57}, {49, 69}, {69, 49}, // beads
}};

} // namespace

BaseplateGroup BaseplateGroupOf(const BrickLibrary &library)
{
    const LibraryKind kind = library.kind();
    if (kind == LibraryKind::Ministeck)
        return BaseplateGroup::Ministeck;
    if (kind == LibraryKind::Beads)
        return BaseplateGroup::Beads;
    return BaseplateGroup::Lego;
}

int BaseplateOffset(BaseplateGroup group)
{
    switch (group) {
    case BaseplateGroup::Ministeck:
        return 3;
    case BaseplateGroup::Beads:
        return 7;
    case BaseplateGroup::Lego:
        break;
    }
    return 0;
}

int BaseplateCount(BaseplateGroup group)
{
    switch (group) {
    case BaseplateGroup::Ministeck:
        return 4;
    case BaseplateGroup::Beads:
        return 6;
    case BaseplateGroup::Lego:
        break;
    }
    return 3;
}

BaseplateSize BaseplateRow(int row)
{
    // Out-of-range rows clamp to 0 or 12 rather than reading past the array.
    return baseplateRows[static_cast<size_t>(std::clamp(row, 0, int(baseplateRows.size()) - 1))];
}

BaseplateSize ChosenBaseplate(BaseplateGroup group, int index)
{
    // The index is clamped inside the group before the offset is added. Example: beads index 9
    // clamps to 5, row 7 + 5 = 12, giving 69 x 49.
    return BaseplateRow(BaseplateOffset(group) + std::clamp(index, 0, BaseplateCount(group) - 1));
}

QStringList BaseplateItems(BaseplateGroup group, bool metric, const InterfaceTexts &texts)
{
    QStringList items;
    const int first = BaseplateOffset(group);
    for (int row = first; row < first + BaseplateCount(group); ++row) {
        const BaseplateSize s = BaseplateRow(row);
        switch (group) {
        case BaseplateGroup::Ministeck:
            // A Ministeck 16 x 16 plate shows as 16 x 6.667 / 16 = 6.667, printed "6.7" cm.
            items << (metric ? Format("%d x %d (%3.1f x %3.1f cm)",
                                      {s.width, s.height, s.width * 6.667 / 16, s.height * 6.667 / 16})
                             : Format("%d x %d (%3.1f x %3.1f inch)",
                                      {s.width, s.height, s.width * 2.624803 / 16,
                                       s.height * 2.624803 / 16}));
            break;
        case BaseplateGroup::Beads:
            items << Format("%d x %d %s", {s.width, s.height, texts.it(368)});
            break;
        case BaseplateGroup::Lego:
            // Whole numbers only: 32 studs are 32 x 25.4 / 32 = 25.4, printed "25" cm, or 10.0
            // inch.
            items << (metric ? Format("%d x %d (%2.0f x %2.0f cm)",
                                      {s.width, s.height, s.width * 25.4 / 32, s.height * 25.4 / 32})
                             : Format("%d x %d (%2.0f x %2.0f inch)",
                                      {s.width, s.height, s.width * 10.0 / 32, s.height * 10.0 / 32}));
            break;
        }
    }
    return items;
}

} // namespace tegulor
