#pragma once
// Footer texts of the blueprints.
#include <QString>

namespace tegulor {

class PdfCanvas;

// "Page %d  |  Project \"%s\"".
QString PageFooter(int page, const QString &project);
// The credit naming the program and its version.
QString ProgramCredit();
// The section-page footer: the credit, then "  |  Page %d  |  Project \"%s\"".
QString CreditFooter(int page, const QString &project);

// Draws `text` in Calibri at `pointSize`, black, at (x, y).
void DrawFooter(PdfCanvas &canvas, double x, double y, double pointSize, const QString &text);

} // namespace tegulor
