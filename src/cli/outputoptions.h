#pragma once
// The output flags of `tegulor-cli mosaic` beyond the result image and the
// JSON report: each writes one more file of the finished mosaic beside the
// result image (ResultName + its extension), through the writer registry.
#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace tegulor {
struct AppState;
struct MosaicResult;
} // namespace tegulor

namespace tegulor::cli {

void AddOutputOptions(QCommandLineParser &parser);

// Checks the values of the output flags; an error text, empty when fine.
QString CheckOutputOptions(const QCommandLineParser &parser);

// Writes every asked-for file and appends its path to result.WrittenFiles;
// warnings for the user go to *warnings. Returns an error text (empty when
// everything was written).
QString WriteOutputs(const QCommandLineParser &parser, const AppState &state, MosaicResult &result,
                     QStringList *warnings);

} // namespace tegulor::cli
