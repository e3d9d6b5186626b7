#pragma once
// Poppler's command-line tools as the judges of our PDF files: pdfinfo,
// pdftotext, pdffonts and pdftoppm.
#include <QImage>
#include <QString>

namespace tegulor::test {

// pdfinfo's report; empty when it failed.
QString PdfInfo(const QString &pdf);
// One field of pdfinfo's report ("Pages", "Page size", "Title", ...),
// trimmed; empty when missing.
QString PdfInfoField(const QString &pdf, const QString &field);
// The text of pages first..last (from 1; 0 for the whole document).
QString PdfText(const QString &pdf, int first = 0, int last = 0);
// pdffonts' table.
QString PdfFonts(const QString &pdf);
// Page `page` (from 1) rendered at `dpi`; a null image when it failed.
QImage RenderPdfPage(const QString &pdf, int page, int dpi);

} // namespace tegulor::test
