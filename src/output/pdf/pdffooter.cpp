/*
 * Builds the footer strings and draws one of them at a given spot.
 */
#include "output/pdf/pdffooter.h"

#include "core/textformat.h"
#include "output/pdf/pdfcanvas.h"

namespace tegulor {

QString PageFooter(int page, const QString &project)
{
    // The page number and project name fill the two placeholders in that order.
    return Format("Page %d  |  Project \"%s\"", {page, project});
}

QString ProgramCredit()
{
    return QStringLiteral("Made with Tegulor " TEGULOR_VERSION);
}

QString CreditFooter(int page, const QString &project)
{
    return ProgramCredit() + QStringLiteral("  |  ") + PageFooter(page, project);
}

void DrawFooter(PdfCanvas &canvas, double x, double y, double pointSize, const QString &text)
{
    // Changes the canvas's current font and text colour without restoring them, so callers set
    // their own font again after a footer.
    canvas.setFont(QStringLiteral("Calibri"), pointSize);
    canvas.setTextColour(Qt::black);
    canvas.text(x, y, text);
}

} // namespace tegulor
