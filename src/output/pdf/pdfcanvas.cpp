/*
 * Wraps a QPdfWriter that writes into an in-memory buffer, with a QPainter bound to it, so every
 * drawing call lands in m_bytes. finish ends the painter, drops the writer and hands back the
 * bytes after AppendPdfUpdate adds the document information. Font metrics are taken from the
 * writer itself, so text sizes and the ascent offset are in page units. The painter keeps its pen,
 * brush and font between calls, so each drawing method that strokes sets its pen first.
 */
#include "output/pdf/pdfcanvas.h"

#include "output/pdf/pdffonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>

namespace tegulor {

PdfCanvas::PdfCanvas(const PdfPaper &paper, int resolution, const PdfDocumentInfo &info)
    : m_paper(paper)
    , m_resolution(resolution)
    , m_info(info)
    , m_buffer(&m_bytes)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(resolution);
    m_writer->setTitle(info.Title);
    m_writer->setCreator(info.Creator);
    // ExactMatch keeps the paper's point size as given instead of snapping it to a named size.
    // Zero margins put unit (0, 0) at the page's corner.
    const QPageSize size(QSizeF(paper.WidthPt, paper.HeightPt), QPageSize::Point, QString(),
                         QPageSize::ExactMatch);
    m_writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    m_width = paper.widthUnits(resolution);
    m_height = paper.heightUnits(resolution);
    m_painter.begin(m_writer.get());
    // A default font is set so that m_ascent is valid before the first text call.
    setFont(QStringLiteral("Calibri"), 10);
}

PdfCanvas::~PdfCanvas()
{
    // Ends the painter only when finish was not called or failed to end it.
    if (m_painter.isActive())
        m_painter.end();
}

void PdfCanvas::newPage()
{
    m_writer->newPage();
    ++m_page;
}

void PdfCanvas::setFont(const QString &family, double pointSize)
{
    m_painter.setFont(PdfFont(family, pointSize));
    // The ascent is measured on the writer so that text() can shift from a top-left y to the
    // baseline y that QPainter draws from.
    m_ascent = QFontMetricsF(m_painter.font(), m_writer.get()).ascent();
}

void PdfCanvas::text(double x, double y, const QString &text)
{
    m_painter.setPen(m_textColour);
    m_painter.drawText(QPointF(x, y + m_ascent), text);
}

QSizeF PdfCanvas::textSize(const QString &text) const
{
    const QFontMetricsF metrics(m_painter.font(), m_writer.get());
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

void PdfCanvas::rectangle(double x1, double y1, double x2, double y2, const QColor &pen,
                          const std::optional<QColor> &fill)
{
    // The pen's one unit lies on the outermost row and column of the box.
    m_painter.setPen(QPen(pen, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    m_painter.setBrush(fill ? QBrush(*fill) : QBrush(Qt::NoBrush));
    // Example: (10, 10, 20, 20) draws a 9 x 9 path starting at 10.5. The one-unit pen then spans
    // 10..11 and 19..20, covering units 10 to 19.
    m_painter.drawRect(QRectF(x1 + 0.5, y1 + 0.5, x2 - x1 - 1, y2 - y1 - 1));
}

void PdfCanvas::fillRect(double x1, double y1, double x2, double y2, const QColor &fill)
{
    m_painter.fillRect(QRectF(x1, y1, x2 - x1, y2 - y1), fill);
}

void PdfCanvas::line(double x1, double y1, double x2, double y2, const QColor &pen)
{
    m_painter.setPen(QPen(pen, 1.0));
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PdfCanvas::image(double x, double y, double width, double height, const QImage &picture)
{
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.drawImage(QRectF(x, y, width, height), picture);
}

QByteArray PdfCanvas::finish()
{
    // A second call finds the painter inactive and returns empty.
    if (!m_painter.isActive() || !m_painter.end())
        return {};
    m_writer.reset();
    m_buffer.close();
    QByteArray pdf = m_bytes;
    // An empty buffer or a failed AppendPdfUpdate both give an empty result, which the blueprint
    // writer reports as a failure.
    if (pdf.isEmpty() || !AppendPdfUpdate(pdf, m_info))
        return {};
    return pdf;
}

} // namespace tegulor
