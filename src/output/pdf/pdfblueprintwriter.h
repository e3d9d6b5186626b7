#pragma once
// The PDF blueprint writer of the registry ("pdf"): the building plan of a
// finished mosaic. The table's kind picks the blueprint here and nowhere
// else: Ministeck tables get the Ministeck blueprint, every other kind the
// brick blueprint. It takes the language texts (labels) and the blueprint
// options (studs per page, save type, paper, size text) before writing.
#include "core/interfacetexts.h"
#include "output/mosaicwriter.h"
#include "output/pdf/pdfblueprintoptions.h"

namespace tegulor {

class PdfBlueprintWriter final : public MosaicWriter {
public:
    QString name() const override { return QStringLiteral("pdf"); }
    QString nameFilter() const override { return QStringLiteral("PDF document (*.pdf)"); }
    QString defaultExtension() const override { return QStringLiteral("pdf"); }

    void setTexts(const InterfaceTexts &texts) { m_texts = texts; }
    void setBlueprintOptions(const PdfBlueprintOptions &options) { m_options = options; }
    const PdfBlueprintOptions &blueprintOptions() const { return m_options; }

    // Fails without writing for a result with no placement, studs per page
    // outside 8..69, a save type other than 1 and 2, or a cancel.
    bool write(const MosaicResult &result, QIODevice *device) override;

private:
    InterfaceTexts m_texts;
    PdfBlueprintOptions m_options;
};

// Pages of the blueprint the writer makes for `result`.
int PdfBlueprintPageCount(const MosaicResult &result, const PdfBlueprintOptions &options);

// Writes the blueprint of `result` to `path` through QSaveFile (a failure
// leaves the file that stood there whole). A failure logs the blueprint's
// error code ("Error E032" for the Ministeck blueprint, "Error E025" for the
// brick blueprint) and gives the reason in *error.
bool WritePdfBlueprint(const MosaicResult &result, const QString &path, const InterfaceTexts &texts,
                       const PdfBlueprintOptions &options, QString *error = nullptr);

} // namespace tegulor
