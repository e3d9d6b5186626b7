/*
 * Draws the grey ruler numbers of a section drawing: for each n from 1 to count, the same "%2d"
 * label goes at the point the top callback returns and at the point the left callback returns.
 */
#include "output/pdf/pdfrulers.h"

#include "core/textformat.h"
#include "output/pdf/pdfcanvas.h"

namespace tegulor {

void DrawRulerNumbers(PdfCanvas &canvas, int count, double fontSize, const std::function<QPointF(int)> &top,
                      const std::function<QPointF(int)> &left)
{
    canvas.setFont(QStringLiteral("Calibri"), fontSize);
    canvas.setTextColour(QColor(128, 128, 128));
    for (int n = 1; n <= count; ++n) {
        const QString label = Format("%2d", {n});
        const QPointF t = top(n);
        const QPointF l = left(n);
        canvas.text(t.x(), t.y(), label);
        canvas.text(l.x(), l.y(), label);
    }
    // Black is restored so that text drawn after the rulers is not grey.
    canvas.setTextColour(Qt::black);
}

} // namespace tegulor
