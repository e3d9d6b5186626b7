#pragma once
// The combination sheet of a mosaic of round-plate combinations, written in
// place of the blueprint by both workbook formats: the plates to buy (one
// row per plate colour, "3024 <colour>" rows first, then "4073 <colour>",
// each with its order text "<part> <colour> <count>"), the combinations
// with their counts and costs, and live totals ("=SUM(first:last)").
#include "output/spreadsheet/workbook.h"

namespace tegulor {

struct InterfaceTexts;
struct MosaicResult;

// The workbook; `result` must hold its combinations' plates
// (HasComboPlates).
Workbook BuildComboWorkbook(const MosaicResult &result, const InterfaceTexts &texts);

} // namespace tegulor
