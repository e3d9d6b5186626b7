#pragma once
// What a PDF blueprint takes beyond the mosaic result: the "Print special"
// panel's studs per page and save type, the paper, the size panel's text and
// the date it is made on.
#include "output/pdf/pdfpaper.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace tegulor {

struct PdfBlueprintOptions {
    static constexpr int MinStudsPerPage = 8;
    static constexpr int MaxStudsPerPage = 69;

    int StudsPerPage = 32; // PrintHor: each section is N x N studs
    int Type = 1;          // 1: a section's parts list on its own page; 2: below the drawing
    PdfPaper Paper = PdfPaper::a4();
    QString SizePanel;     // the status bar's size text, "<label>: 51.2 x 38.4 cm (2.03 MB)"
    QDateTime Now;         // the date printed; the current time when invalid
    QString CatalogueFolder; // part pictures ("3024.jpg", ...) of the combination pages; may be empty
    // Hears (sections done, sections in all) after every section; returning
    // false cancels the document.
    std::function<bool(int, int)> Progress;
};

// The document's date line: "d MMMM yyyy" with English month names.
QString BlueprintDate(const QDateTime &when);

} // namespace tegulor
