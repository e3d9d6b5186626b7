#pragma once
// Prices of round-plate combinations: the price of the square plate ("3024")
// in its colour plus the price of the round plate ("4073") in its colour,
// times the table's unity, rounded to whole units. The prices are BrickLink
// texts of the chosen price kind, added as exact decimals (0.0190 + 0.0245
// is 0.0435, not a binary neighbour of it) and rounded halves to even. A
// price that is missing or not a decimal number counts 0, at creation and
// when a table is priced again on load alike, so reopening a table never
// changes its costs by itself.
#include "bricklink/bricklinkdata.h"
#include "bricklink/combonames.h"
#include "modes/photolibrary.h"

#include <QString>
#include <optional>

namespace tegulor {

// A decimal text ("0.0190", "0,5", "12") as an exact count of billionths;
// no value when it is not a plain decimal number. Texts with an exponent or
// more than nine decimals go through the general parser and are rounded to
// the nearest billionth.
std::optional<qint64> DecimalBillionths(const QString &text);

// Round((square + round) x unity) with the texts added exactly; a text that
// is not a decimal number counts 0.
int ComboCost(const QString &squarePrice, const QString &roundPrice, int unity);

// The price text of part `partId` in BrickLink colour `colourNumber` for
// price kind `priceKind`: the first price row of that part and colour.
// Empty when there is none.
QString PlatePriceText(const BrickLinkData &data, const QString &partId, int colourNumber, int priceKind);

// The cost of a split combination.
int ComboCostOf(const BrickLinkData &data, const ComboSplit &split, int priceKind, int unity);

// The hook that prices combination pictures while a picture table is rebuilt
// from its folder: a picture whose name splits (SplitCombo) gets the cost of
// its plates for the entry it is filed under and counts as priced; the table
// has combinations only when every picture splits and uses BrickLink prices
// only when every picture was priced. `data` must outlive the hooks.
PictureRebuildHooks ComboPricingHooks(const BrickLinkData &data, int priceKind);

} // namespace tegulor
