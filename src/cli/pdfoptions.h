#pragma once
// The PDF blueprint flags of `tegulor-cli mosaic`: --pdf writes the
// blueprint as <picture>.pdf beside the result image; --studs-per-page,
// --pdf-type and --paper override the settings' PrintHor, PDF save type and
// metric choice.
#include <QString>

class QCommandLineParser;

namespace tegulor {
struct AppState;
struct MosaicResult;
} // namespace tegulor

namespace tegulor::cli {

void AddPdfOptions(QCommandLineParser &parser);
// An error text for bad values (or a PDF flag without --pdf), empty when fine.
QString CheckPdfOptions(const QCommandLineParser &parser);
// Writes the blueprint when --pdf is given and appends its path to
// result.WrittenFiles. Returns an error text, empty when written or not asked for.
QString WritePdfOption(const QCommandLineParser &parser, const AppState &state, MosaicResult &result);

} // namespace tegulor::cli
