/*
 * Builds a fixed-size top-level window from its own copy of the overview model and paints the
 * whole window from that model on each paint event. The constructor loads one picture per piece,
 * so m_pictures runs in step with Pieces and painting pairs picture i with piece i. Painting goes
 * in layers: the background, the piece pictures with their labels, the coloured row headers, then
 * the cells, the colour and shape totals and the totals label.
 */
#include "ui/ministeckoverviewwindow.h"

#include "core/shippeddata.h"

#include <QPainter>

namespace tegulor::ui {

MinisteckOverviewWindow::MinisteckOverviewWindow(const MinisteckOverviewModel &model, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_model(model)
{
    setObjectName(QStringLiteral("MinisteckOverview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(model.Title);
    setFixedSize(model.ClientWidth, model.ClientHeight);
    // An image is pushed for every piece, even one whose file cannot be read, so m_pictures keeps
    // the same length and order as Pieces.
    for (const MinisteckPiecePicture &piece : model.Pieces)
        m_pictures.push_back(QImage(ShippedFile(piece.File)));
    // Without a main window the window keeps its default position. Example: a main window centred
    // at (800,450) and a 300×200 window give a move to (650,350).
    if (mainWindow) {
        const QPoint centre = mainWindow->geometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
}

void MinisteckOverviewWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const QPen text(palette().color(QPalette::WindowText));
    const int line = fontMetrics().height();
    const auto write = [&](QPoint at, const QString &s) {
        // The text box starts at the given point, is one font line high and is as wide as the
        // string's advance plus 2 pixels.
        p.drawText(QRect(at, QSize(fontMetrics().horizontalAdvance(s) + 2, line)), Qt::AlignLeft | Qt::AlignTop, s);
    };
    p.setPen(text);
    for (size_t i = 0; i < m_model.Pieces.size(); ++i) {
        const MinisteckPiecePicture &piece = m_model.Pieces[i];
        if (!m_pictures[i].isNull())
            p.drawImage(piece.Rect, m_pictures[i]);
        write(piece.LabelPosition, piece.Label);
    }
    for (const OverviewRowHeader &row : m_model.RowHeaders) {
        p.fillRect(row.Rect, QColor(row.Background));
        // Each header sets its own text colour, so the pen has to be set back to the window text
        // colour before the cells are written.
        p.setPen(QColor(row.TextColour));
        p.drawText(row.Rect, Qt::AlignLeft | Qt::AlignVCenter, row.Text);
    }
    p.setPen(text);
    for (const auto *cells : {&m_model.Cells, &m_model.ColourTotals, &m_model.ShapeTotals})
        for (const OverviewCell &cell : *cells)
            write(cell.Position, cell.Text);
    write(m_model.TotalsLabelPosition, m_model.TotalsLabel);
}

} // namespace tegulor::ui
