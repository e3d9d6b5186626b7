/*
 * Registers, checks and carries out the PDF blueprint flags of the mosaic command. CheckPdfOptions
 * runs before any work: it refuses a blueprint flag given without --pdf and tests the values by
 * applying them to a throwaway PdfBlueprintOptions. WritePdfOption runs after the mosaic is made.
 * It builds options from the settings and the size panel text, lays the same flags over them, then
 * hands a pegboard result to WritePegboardPdf and any other to WritePdfBlueprint, recording the
 * written path in the result. Both paths share applyFlags, so a value accepted at check time is
 * applied unchanged at write time.
 */
#include "cli/pdfoptions.h"

#include "app/appstate.h"
#include "cli/paletteoptions.h"
#include "engine/mosaicresult.h"
#include "output/pdf/pdfblueprintsettings.h"
#include "output/pdf/pdfblueprintwriter.h"

#include <QCommandLineParser>

namespace tegulor::cli {

namespace {

// Applies the PDF flags to `o`; an error text for a bad value.
QString applyFlags(const QCommandLineParser &parser, PdfBlueprintOptions &o)
{
    // Each flag is looked at only when given, so unset flags keep whatever `o` already held. The
    // first bad value returns at once, and the flags after it are left unapplied.
    if (parser.isSet(QStringLiteral("studs-per-page"))) {
        bool ok = false;
        // trimmed() lets " 40 " pass. toInt leaves ok false for text such as "3x" or an empty
        // value, so those are refused along with out-of-range numbers.
        o.StudsPerPage = parser.value(QStringLiteral("studs-per-page")).trimmed().toInt(&ok);
        if (!ok || o.StudsPerPage < PdfBlueprintOptions::MinStudsPerPage
            || o.StudsPerPage > PdfBlueprintOptions::MaxStudsPerPage)
            return QStringLiteral("--studs-per-page takes a whole number from %1 to %2")
                .arg(PdfBlueprintOptions::MinStudsPerPage)
                .arg(PdfBlueprintOptions::MaxStudsPerPage);
    }
    if (parser.isSet(QStringLiteral("pdf-type"))) {
        const QString type = parser.value(QStringLiteral("pdf-type")).trimmed();
        // Only the exact texts "1" and "2" pass after trimming, so "02" or "+1" is refused even
        // though toInt would read them as numbers.
        if (type != QLatin1String("1") && type != QLatin1String("2"))
            return QStringLiteral("--pdf-type takes 1 or 2, not '%1'").arg(type);
        o.Type = type.toInt();
    }
    if (parser.isSet(QStringLiteral("paper"))) {
        // The value is lowered before the test, so "A4" and "Letter" are accepted; the error text
        // then quotes the lowered value.
        const QString paper = parser.value(QStringLiteral("paper")).trimmed().toLower();
        if (paper != QLatin1String("a4") && paper != QLatin1String("letter"))
            return QStringLiteral("--paper takes a4 or letter, not '%1'").arg(paper);
        o.Paper = paper == QLatin1String("a4") ? PdfPaper::a4() : PdfPaper::letter();
    }
    return {};
}

// The status bar's size text for the finished grid, as the window shows it.
QString sizePanelOf(const AppState &state, const MosaicResult &result)
{
    // The context is built from the options, sizing and source plus the result's grid width,
    // height and row height factor, so the text describes the finished grid and not the settings
    // alone.
    Options options = state.options;
    StudGridSizing sizing = state.sizing;
    SourcePicture source = state.source;
    int width = result.GridWidth;
    int height = result.GridHeight;
    float factor = result.RowHeightFactor;
    const SizingContext context{options, sizing, source, width, height, factor, state.library, state.texts,
                                state.Activated};
    return SizePanelText(context);
}

} // namespace

void AddPdfOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("pdf"),
                      QStringLiteral("Also write the PDF blueprint (<picture>.pdf beside the result image).")});
    parser.addOption({QStringLiteral("studs-per-page"),
                      QStringLiteral("Studs across and down one blueprint section, 8..69 (default 32)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("pdf-type"),
                      QStringLiteral("Blueprint type: 1, a section's parts list on a page of its own "
                                     "(default); 2, below the section drawing."),
                      QStringLiteral("TYPE")});
    parser.addOption({QStringLiteral("paper"),
                      QStringLiteral("Blueprint paper: a4 or letter (default: by the metric setting, a4)."),
                      QStringLiteral("PAPER")});
}

QString CheckPdfOptions(const QCommandLineParser &parser)
{
    // This runs first, so "--paper a4" without --pdf reports the missing --pdf instead of being
    // checked and then ignored.
    for (const char *flag : {"studs-per-page", "pdf-type", "paper"})
        if (parser.isSet(QString::fromLatin1(flag)) && !parser.isSet(QStringLiteral("pdf")))
            return QStringLiteral("--%1 needs --pdf").arg(QString::fromLatin1(flag));
    // A default-made options object serves only as a target for the value checks; what is written
    // into it is discarded.
    PdfBlueprintOptions o;
    return applyFlags(parser, o);
}

QString WritePdfOption(const QCommandLineParser &parser, const AppState &state, MosaicResult &result)
{
    if (!parser.isSet(QStringLiteral("pdf")))
        return {};
    // The settings give the starting values, and the flags applied next replace single fields,
    // e.g. --studs-per-page 40 replaces the settings' value with 40.
    PdfBlueprintOptions options = PdfBlueprintOptionsFrom(state.options, sizePanelOf(state, result));
    if (QString error = applyFlags(parser, options); !error.isEmpty())
        return error;
    // A pegboard result takes only the paper from these options; the studs per page and the type
    // are not passed on.
    if (result.isPegboard())
        return WritePegboardPdf(state, result, BlueprintPdfPath(state.results.ResultName, result.PicturePath),
                                options.Paper);
    const QString path = BlueprintPdfPath(state.results.ResultName, result.PicturePath);
    QString error;
    if (!WritePdfBlueprint(result, path, state.texts, options, &error))
        return QStringLiteral("cannot write %1: %2").arg(path, error);
    // The path is recorded only after WritePdfBlueprint reports success.
    result.WrittenFiles << path;
    return {};
}

} // namespace tegulor::cli
