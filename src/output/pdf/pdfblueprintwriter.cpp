#include "output/pdf/pdfblueprintwriter.h"

#include "engine/mosaicresult.h"
#include "core/errorlog.h"
#include "output/comboplates.h"
#include "output/pdf/brickblueprint.h"
#include "output/pdf/comboblueprint.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdffooter.h"

#include <QIODevice>

namespace tegulor {

bool PdfBlueprintWriter::write(const MosaicResult &result, QIODevice *device)
{
    if (!result.valid || result.GridWidth < 1 || result.GridHeight < 1
        || result.Placement.width() != result.GridWidth || result.Placement.height() != result.GridHeight)
        return fail(QStringLiteral("no finished mosaic to write"));
    const PdfBlueprintOptions &o = m_options;
    if (o.StudsPerPage < PdfBlueprintOptions::MinStudsPerPage || o.StudsPerPage > PdfBlueprintOptions::MaxStudsPerPage)
        return fail(QStringLiteral("studs per page must be 8 to 69, not %1").arg(o.StudsPerPage));
    if (o.Type != 1 && o.Type != 2)
        return fail(QStringLiteral("the PDF type must be 1 or 2, not %1").arg(o.Type));

    PdfDocumentInfo info;
    info.Title = QStringLiteral("Tegulor document");
    info.Subject = QStringLiteral("Tegulor PDF print");
    info.Keywords = QStringLiteral("Tegulor, Brick Build Blueprint");
    info.Author = ProgramCredit();
    info.Creator = QStringLiteral("Tegulor");
    info.CreationDate = o.Now.isValid() ? o.Now : QDateTime::currentDateTime();

    // A table of round-plate combinations gets the pages of its plates; a
    // failure there is logged as the combination pages' error.
    const bool combos = result.HasCombos;
    const auto failed = [&](const QString &error) {
        if (combos)
            WriteLog(LogCode::E014);
        return fail(error);
    };
    if (combos && !HasComboPlates(result))
        return failed(QStringLiteral("not every colour of the table can be made from two stacked plates"));
    PdfCanvas canvas(o.Paper, BrickBlueprintResolution, info);
    if (!canvas.isValid())
        return failed(QStringLiteral("cannot start the PDF document"));
    const bool drawn = combos ? DrawComboBlueprint(canvas, result, m_texts, o, LoadComboPartPictures(o.CatalogueFolder))
                              : DrawBrickBlueprint(canvas, result, m_texts, o);
    if (!drawn)
        return failed(QStringLiteral("cancelled"));
    const QByteArray pdf = canvas.finish();
    if (pdf.isEmpty())
        return failed(QStringLiteral("the PDF document could not be made"));
    if (device->write(pdf) != pdf.size())
        return failed(device->errorString());
    return true;
}

} // namespace tegulor
