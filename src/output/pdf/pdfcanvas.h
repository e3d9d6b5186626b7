#pragma once
// A PDF document drawn page by page, as a canvas in page units: the paper,
// R units per inch, fonts by their usual family names, text placed by its
// top-left corner, rectangles with the pen on their edge, and the page
// numbers. Everything is drawn as vector shapes and text through QPdfWriter
// and QPainter; fonts are embedded (as subsets) by the writer.
//
// Contract:
// - The canvas starts on page 1; newPage() adds one and pageNumber() counts
//   them from 1.
// - Coordinates are page units from the top-left corner of the page;
//   rectangle(x1, y1, x2, y2) covers x1..x2-1 and y1..y2-1 with its pen
//   on the outermost unit, as a raster canvas draws it.
// - finish() ends the document and returns its bytes with the document
//   information added; empty when Qt could not write it.
// - Needs a QGuiApplication (fonts).
#include "output/pdf/pdfupdate.h"
#include "output/pdf/pdfpaper.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

#include <memory>
#include <optional>

namespace tegulor {

class PdfCanvas {
public:
    PdfCanvas(const PdfPaper &paper, int resolution, const PdfDocumentInfo &info);
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas &) = delete;
    PdfCanvas &operator=(const PdfCanvas &) = delete;

    bool isValid() const { return m_painter.isActive(); }
    int resolution() const { return m_resolution; }
    const PdfPaper &paper() const { return m_paper; }
    // Page width and height in units (793 x 1123 for A4 at 96).
    int width() const { return m_width; }
    int height() const { return m_height; }

    void newPage();
    int pageNumber() const { return m_page; }

    // "Calibri", "Calibri Light", "Tahoma", ... at a size in points.
    void setFont(const QString &family, double pointSize);
    void setTextColour(const QColor &colour) { m_textColour = colour; }
    // Text with its top-left corner at (x, y), no fill behind it.
    void text(double x, double y, const QString &text);
    // The width and height of `text` in the current font, in page units.
    QSizeF textSize(const QString &text) const;

    // A rectangle from (x1, y1) to (x2, y2); no fill when `fill` is empty.
    void rectangle(double x1, double y1, double x2, double y2, const QColor &pen,
                   const std::optional<QColor> &fill);
    // A filled rectangle without outline.
    void fillRect(double x1, double y1, double x2, double y2, const QColor &fill);
    // A one-unit line.
    void line(double x1, double y1, double x2, double y2, const QColor &pen);
    // `image` stretched into the box of `width` x `height` units at (x, y).
    void image(double x, double y, double width, double height, const QImage &image);

    QPainter &painter() { return m_painter; }

    QByteArray finish();

private:
    PdfPaper m_paper;
    int m_resolution;
    PdfDocumentInfo m_info;
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QColor m_textColour = Qt::black;
    int m_width = 0;
    int m_height = 0;
    int m_page = 1;
    double m_ascent = 0;
};

} // namespace tegulor
