#pragma once
// Bringing the prices of a colour table up to date from the installed
// BrickLink data (the "Yes" to the catalogue version question of a table
// load, and `tegulor-cli bricklink reprice`).
#include "bricklink/bricklinkdata.h"
#include "library/bricklibrary.h"

namespace tegulor {

class Dialogs;
struct InterfaceTexts;

struct RepriceResult {
    int repriced = 0;  // offered entries that got a new cost
    int unpriced = 0;  // offered entries without a usable used average
};

// For every price row: the shape whose Id is the row's part ID and the colour
// whose Number (as decimal text) is the row's colour (the last match of each
// wins); when both exist, the entry is offered and the row's used average is
// a decimal number, Cost := Round(Unity x average). Entries that are not
// offered stay as they are (a price does not put a part on offer). The entry
// texts are rebuilt, so a later save writes the new prices.
RepriceResult RepriceLibrary(BrickLibrary &library, const BrickLinkData &data);

// RepriceLibrary, then the information message InterfaceText 171, a carriage
// return and InterfaceText 172.
RepriceResult UpdateBrickLinkPrices(BrickLibrary &library, const BrickLinkData &data,
                                    const InterfaceTexts &texts, Dialogs &dialogs);

} // namespace tegulor
