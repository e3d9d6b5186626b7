#pragma once
// Runs the outside readers that judge our files: the Python spreadsheet
// readers (through tests/output/read_workbook.py) and LibreOffice.
#include <QJsonObject>
#include <QString>

namespace tegulor::test {

// What xlrd (.xls) or openpyxl (.xlsx) read from a workbook, as printed by
// read_workbook.py; an empty object with *error set when the reader failed.
QJsonObject ReadWorkbook(const QString &path, QString *error = nullptr);

// Converts a workbook with LibreOffice headless to `format` ("xlsx", "csv:...")
// in workDir/lo-out and returns the new file's path; empty on failure.
QString LibreOfficeConvert(const QString &path, const QString &format, const QString &workDir,
                           QString *error = nullptr);

// Converts the first sheet of a workbook to CSV with LibreOffice headless
// (recalculating its formulas) and returns the rows; empty when LibreOffice
// is missing or failed (*error tells which).
QList<QStringList> LibreOfficeCsv(const QString &path, const QString &workDir, QString *error = nullptr);

} // namespace tegulor::test
