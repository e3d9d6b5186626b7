/*
 * Turns the window's option values into blueprint options, and derives the PDF file's path so that
 * it sits beside the result file.
 */
#include "output/pdf/pdfblueprintsettings.h"

#include "core/options.h"
#include "core/rounding.h"

#include <QFileInfo>

#include <algorithm>

namespace tegulor {

PdfBlueprintOptions PdfBlueprintOptionsFrom(const Options &options, const QString &sizePanel)
{
    PdfBlueprintOptions o;
    // PrintHor is rounded before clamping, so 7.6 becomes 8 and 80 becomes 69.
    o.StudsPerPage = std::clamp(Round(options.PrintHor), PdfBlueprintOptions::MinStudsPerPage,
                                PdfBlueprintOptions::MaxStudsPerPage);
    o.Type = options.RBTypeB ? 2 : 1;
    o.Paper = PdfPaper::fromMetric(options.CBMetric);
    o.SizePanel = sizePanel;
    return o;
}

QString BlueprintPdfPath(const QString &resultName, const QString &picturePath)
{
    // completeBaseName drops only the last suffix, so "a.b.png" gives "a.b". With no picture name,
    // the result file's own name is used, suffix and all, before ".pdf" is added.
    QString name = QFileInfo(picturePath).completeBaseName();
    if (name.isEmpty())
        name = QFileInfo(resultName).fileName();
    return QFileInfo(resultName).absolutePath() + QLatin1Char('/') + name + QStringLiteral(".pdf");
}

} // namespace tegulor
