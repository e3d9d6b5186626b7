#pragma once
// Encodes a Workbook as a legacy .xls file: a BIFF8 workbook stream inside a
// compound document. Colours go through the format's 56-entry palette: the
// workbook's preferred colours take the first entries, every other colour
// uses the exact entry when there is one, else the nearest.
//
// Limits of the format: 256 columns and 65536 rows per sheet (cells past
// them are left out), sheet names of at most 31 characters.
#include "output/spreadsheet/workbook.h"

#include <QByteArray>

namespace tegulor {

QByteArray EncodeXls(const Workbook &workbook);

// The palette the file will carry (56 colours), for tests and for the
// message about colours that share an entry.
std::vector<QRgb> XlsPalette(const Workbook &workbook);

} // namespace tegulor
