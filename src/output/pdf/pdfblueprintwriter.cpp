/*
 * Checks a mosaic result and the blueprint options, picks the blueprint kind from the result's
 * table kind, and draws that blueprint onto one PdfCanvas. The canvas's finished bytes go to the
 * device in a single write. BlueprintFor is the one lookup that both write and
 * PdfBlueprintPageCount use, so the drawn document and the counted pages come from the same pair
 * of functions. WritePdfBlueprint wraps the writer for a file path and logs the kind's code when
 * writing fails.
 */
#include "output/pdf/pdfblueprintwriter.h"

#include "core/errorlog.h"
#include "engine/mosaicresult.h"
#include "output/pdf/brickblueprint.h"
#include "output/pdf/ministeckblueprint.h"
#include "output/pdf/pdfcanvas.h"
#include "output/pdf/pdffooter.h"

#include <QIODevice>

namespace tegulor {

namespace {

// One kind of blueprint: its keywords, the code logged when it cannot be
// written, and how it is drawn and paged.
struct BlueprintEntry {
    const char *keywords;
    const char *logCode;
    bool (*draw)(PdfCanvas &, const MosaicResult &, const InterfaceTexts &, const PdfBlueprintOptions &);
    int (*pages)(const MosaicResult &, const PdfBlueprintOptions &);
};

// Entries are function-local statics, built once; any kind other than LibraryKind::Ministeck gets
// the brick entry.
const BlueprintEntry &BlueprintFor(LibraryKind kind)
{
    static const BlueprintEntry brick{"Tegulor, Brick Build Blueprint", LogCode::E025, DrawBrickBlueprint,
                                      BrickBlueprintPageCount};
    static const BlueprintEntry ministeck{"Tegulor, LEGO Build Blueprint", LogCode::E032, DrawMinisteckBlueprint,
                                          MinisteckBlueprintPageCount};
    return kind == LibraryKind::Ministeck ? ministeck : brick;
}

} // namespace

bool PdfBlueprintWriter::write(const MosaicResult &result, QIODevice *device)
{
    // The placement must have exactly GridWidth x GridHeight cells, so a result flagged valid with
    // a mismatched placement is refused as well.
    if (!result.valid || result.GridWidth < 1 || result.GridHeight < 1
        || result.Placement.width() != result.GridWidth || result.Placement.height() != result.GridHeight)
        return fail(QStringLiteral("no finished mosaic to write"));
    const PdfBlueprintOptions &o = m_options;
    if (o.StudsPerPage < PdfBlueprintOptions::MinStudsPerPage || o.StudsPerPage > PdfBlueprintOptions::MaxStudsPerPage)
        return fail(QStringLiteral("studs per page must be 8 to 69, not %1").arg(o.StudsPerPage));
    if (o.Type != 1 && o.Type != 2)
        return fail(QStringLiteral("the PDF type must be 1 or 2, not %1").arg(o.Type));

    const BlueprintEntry &blueprint = BlueprintFor(result.Kind);
    PdfDocumentInfo info;
    info.Title = QStringLiteral("Tegulor document");
    info.Subject = QStringLiteral("Tegulor PDF print");
    info.Keywords = QString::fromLatin1(blueprint.keywords);
    info.Author = ProgramCredit();
    info.Creator = QStringLiteral("Tegulor");
    // An invalid Now falls back to the clock, so an unset date still dates the document.
    info.CreationDate = o.Now.isValid() ? o.Now : QDateTime::currentDateTime();

    // Both kinds draw at BrickBlueprintResolution. A canvas whose painter failed to start is
    // reported before any drawing.
    PdfCanvas canvas(o.Paper, BrickBlueprintResolution, info);
    if (!canvas.isValid())
        return fail(QStringLiteral("cannot start the PDF document"));
    // A false return from the drawing function is reported as a cancel, and nothing reaches the
    // device.
    if (!blueprint.draw(canvas, result, m_texts, o))
        return fail(QStringLiteral("cancelled"));
    const QByteArray pdf = canvas.finish();
    if (pdf.isEmpty())
        return fail(QStringLiteral("the PDF document could not be made"));
    // A short write counts as a failure, and the device's own error text becomes the reason.
    if (device->write(pdf) != pdf.size())
        return fail(device->errorString());
    return true;
}

int PdfBlueprintPageCount(const MosaicResult &result, const PdfBlueprintOptions &options)
{
    return BlueprintFor(result.Kind).pages(result, options);
}

bool WritePdfBlueprint(const MosaicResult &result, const QString &path, const InterfaceTexts &texts,
                       const PdfBlueprintOptions &options, QString *error)
{
    PdfBlueprintWriter writer;
    writer.setTexts(texts);
    writer.setBlueprintOptions(options);
    if (writer.writeFile(result, path))
        return true;
    // The log code follows the result's kind, matching the entry chosen in write.
    WriteLog(BlueprintFor(result.Kind).logCode);
    if (error)
        *error = writer.errorString();
    return false;
}

} // namespace tegulor
