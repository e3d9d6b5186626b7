#pragma once
// Encodes a Workbook as an .xlsx file with libxlsxwriter. Colours are exact
// RGB values; formulas are stored with their computed value.
#include "output/spreadsheet/workbook.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tegulor {

// The file's bytes, or nothing with the reason in *error.
std::optional<QByteArray> EncodeXlsx(const Workbook &workbook, QString *error = nullptr);

} // namespace tegulor
