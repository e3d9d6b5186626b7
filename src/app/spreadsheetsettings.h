#pragma once
// The spreadsheet save options of the window, as the spreadsheet writers take
// them, and the edge colour swatch's stored form (a colour with blue in the
// high byte, as the settings file keeps it).
#include "output/spreadsheet/spreadsheetblueprint.h"

#include <QRgb>

namespace tegulor {

struct Options;

QRgb XboxToRgb(unsigned xbox);
unsigned RgbToXbox(QRgb rgb);

SpreadsheetOptions SpreadsheetOptionsFrom(const Options &options);

} // namespace tegulor
