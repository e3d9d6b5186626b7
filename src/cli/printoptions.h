#pragma once
// The print flags of the commands that make a mosaic: the result picture
// printed into a PDF file through the same page layout as the desktop
// program's printing (one sheet, or n x n sheets of a poster).
#include <QString>

class QCommandLineParser;

namespace tegulor {
struct MosaicResult;
} // namespace tegulor

namespace tegulor::cli {

void AddPrintOptions(QCommandLineParser &parser);
// An error text for bad values, empty when fine.
QString CheckPrintOptions(const QCommandLineParser &parser);
// Prints when --print-pdf is given; appends the file to result.WrittenFiles.
// Returns an error text, empty when printed or not asked for.
QString WritePrintOption(const QCommandLineParser &parser, MosaicResult &result);

} // namespace tegulor::cli
