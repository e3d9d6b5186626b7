#pragma once
// A picture table built from analysed pictures: every group of pictures is
// a colour, every picture size a shape, and every entry names its picture.
//
// The rebuild replaces the library's colours, shapes, entries and picture
// files as a whole:
//  - colours in the order their group first appears in the picture list,
//    named after the group, in the group's colour, numbered 1, 2, 3, ...,
//    all active and ticked;
//  - shapes in the order their size first appears; the ID is the part
//    number of the first catalogue record of that size (either way round),
//    else "%d x %d";
//  - an entry is offered when a picture of the group has the shape's size;
//    a new picture library costs 10 everywhere; a reloaded one keeps the cost
//    the table file gave the entry (same colour name and size), and an entry
//    the file did not price costs 10 unless the table uses BrickLink prices;
//    amounts are 0;
//  - each picture is filed under its own group's colour (by name, so two
//    groups of one average colour keep their own pictures) for its size.
#include "bricklink/bricklinkdata.h"
#include "library/bricklibrary.h"
#include "modes/photopictures.h"

#include <functional>

namespace tegulor {

struct PictureRebuildHooks {
    // Round-plate combinations: called for every picture with the entry the
    // picture is filed under (after the table's first activation). Returns
    // whether the picture's name is a combination and, through `priced`,
    // whether its entry was priced from BrickLink prices. The table has
    // combinations when every picture is one, and uses BrickLink prices when
    // every picture was priced.
    // Unset: no picture is tried, and the table's HasCombos and
    // UsesBrickLink stay as they are.
    std::function<bool(BrickLibrary &library, const PictureRecord &picture, int shape, int colour,
                        bool &priced)>
        priceCombination;
};

// Rebuilds `library` from `analysis` and writes every picture's colour
// index into it. `newLibrary`: the table is being made from the folder (all
// costs 10). Returns false, leaving the library alone, when the analysis
// holds no picture.
bool RebuildLibraryFromPictures(BrickLibrary &library, PictureFolderAnalysis &analysis,
                                const BrickLinkData &catalogue, bool newLibrary,
                                const PictureRebuildHooks &hooks = {});

// Whether a table name can be used as a file name in the tables folder.
bool IsUsableTableName(const QString &name);

} // namespace tegulor
