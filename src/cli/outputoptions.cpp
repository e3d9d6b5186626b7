/*
 * Declares, checks and writes the extra output files of a finished mosaic: .xls and .xlsx
 * spreadsheets, plus the PDF and print outputs of their own modules. CheckOutputOptions is meant
 * to run before any work. WriteOutputs then adjusts a copy of the options from the flags and
 * writes each requested file in a fixed order. Every file written is appended to
 * result.WrittenFiles.
 */
#include "cli/outputoptions.h"

#include "app/appstate.h"
#include "app/spreadsheetsettings.h"
#include "cli/printoptions.h"
#include "cli/pdfoptions.h"
#include "engine/mosaicresult.h"
#include "output/spreadsheet/spreadsheetwriters.h"

#include <QCommandLineParser>

namespace tegulor::cli {

namespace {

QString writeSpreadsheet(SpreadsheetWriter &writer, const AppState &state, const Options &options,
                         MosaicResult &result, QStringList *warnings)
{
    // The texts and spreadsheet options are set before writeFile, so the writer works from the
    // flag-adjusted copy of the options.
    writer.setTexts(state.texts);
    writer.setSpreadsheetOptions(SpreadsheetOptionsFrom(options));
    // Example: a ResultName of "out/cat" and an extension of "xlsx" give "out/cat.xlsx".
    const QString path = state.results.ResultName + QLatin1Char('.') + writer.defaultExtension();
    if (!writer.writeFile(result, path))
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    // Warnings are collected, and the path is recorded, only after a successful write.
    if (warnings)
        *warnings << writer.warnings();
    result.WrittenFiles << path;
    return {};
}

} // namespace

void AddOutputOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("xls"),
                      QStringLiteral("Also write the spreadsheet blueprint as a legacy .xls workbook.")});
    parser.addOption({QStringLiteral("xlsx"), QStringLiteral("Also write the spreadsheet blueprint as .xlsx.")});
    parser.addOption({QStringLiteral("xls-rim"),
                      QStringLiteral("Keep the number rim on .xls grids of 1x1 bricks (default: rimless).")});
    parser.addOption({QStringLiteral("xls-edges"),
                      QStringLiteral("Edge colour of the bricks in the spreadsheet grids (default d0d7e5)."),
                      QStringLiteral("RRGGBB")});
    parser.addOption({QStringLiteral("xlsx-text"),
                      QStringLiteral("Text of the .xlsx grid cells: sequence (default), code or name."),
                      QStringLiteral("KIND")});
    // The PDF and print flags are declared on the same parser, so one parse serves all outputs.
    AddPdfOptions(parser);
    AddPrintOptions(parser);
}

QString CheckOutputOptions(const QCommandLineParser &parser)
{
    if (parser.isSet(QStringLiteral("xls-edges"))) {
        bool ok = false;
        const QString text = parser.value(QStringLiteral("xls-edges"));
        // Only the ok flag is used; the parsed number is dropped. Together with the length test,
        // "d0d7e5" passes and "fff" fails.
        text.toUInt(&ok, 16);
        if (!ok || text.size() != 6)
            return QStringLiteral("--xls-edges takes a colour RRGGBB, not '%1'").arg(text);
    }
    if (parser.isSet(QStringLiteral("xlsx-text"))) {
        const QString kind = parser.value(QStringLiteral("xlsx-text"));
        // The comparison is case-sensitive, so "Code" is refused.
        if (kind != QLatin1String("sequence") && kind != QLatin1String("code") && kind != QLatin1String("name"))
            return QStringLiteral("--xlsx-text takes sequence, code or name, not '%1'").arg(kind);
    }
    // The first error found is returned. The order is edges, text kind, PDF and then print.
    if (QString error = CheckPdfOptions(parser); !error.isEmpty())
        return error;
    return CheckPrintOptions(parser);
}

QString WriteOutputs(const QCommandLineParser &parser, const AppState &state, MosaicResult &result,
                     QStringList *warnings)
{
    // A copy is made so that the flags shape only these files and leave state.options as it was.
    Options o = state.options;
    if (parser.isSet(QStringLiteral("xls-rim")))
        o.CBXLSRim = false;
    if (parser.isSet(QStringLiteral("xls-edges")))
        o.Xbox = RgbToXbox(parser.value(QStringLiteral("xls-edges")).toUInt(nullptr, 16));
    if (parser.isSet(QStringLiteral("xlsx-text"))) {
        const QString kind = parser.value(QStringLiteral("xlsx-text"));
        // Exactly one of the three cell-text switches ends up true.
        o.CBUseSeq = kind == QLatin1String("sequence");
        o.CBUseCode = kind == QLatin1String("code");
        o.CBUseName = kind == QLatin1String("name");
    }
    // Writing stops at the first failure. Files already written stay listed in WrittenFiles, and
    // later outputs are not attempted.
    if (parser.isSet(QStringLiteral("xls"))) {
        XlsWriter writer;
        if (QString error = writeSpreadsheet(writer, state, o, result, warnings); !error.isEmpty())
            return error;
    }
    if (parser.isSet(QStringLiteral("xlsx"))) {
        XlsxWriter writer;
        if (QString error = writeSpreadsheet(writer, state, o, result, warnings); !error.isEmpty())
            return error;
    }
    if (QString error = WritePdfOption(parser, state, result); !error.isEmpty())
        return error;
    return WritePrintOption(parser, result);
}

} // namespace tegulor::cli
