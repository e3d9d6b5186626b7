#pragma once
// The one picture view of the program: a zoomable, pannable view of a QImage
// used by every picture view (source, result, builder, analysis, palette,
// transparency). Contract:
// - zoom is in percent of the picture's pixel size (100 = one picture pixel
//   per screen pixel); setZoom() clamps to [minZoom, maxZoom];
// - fitZoom() is the largest zoom at which the whole picture fits the
//   viewport; zoomToFit() applies it and keeps the picture fitted when the
//   view is resized, until the zoom is set otherwise;
// - a picture smaller than the viewport is centred (imageOffset());
// - dragging with the left button pans (scroll position at the press plus
//   the press point minus the current point) unless selection mode is on;
// - in selection mode a left drag draws a selection rectangle in picture
//   coordinates, kept inside the picture and, when an aspect ratio
//   (height / width) is set, of exactly that shape.
#include <QAbstractScrollArea>
#include <QBrush>
#include <QImage>
#include <QRect>

namespace tegulor::ui {

class ImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    void clear();
    bool hasImage() const { return !m_image.isNull(); }

    // Zoom in percent.
    double zoom() const { return m_zoom; }
    void setZoom(double percent);
    double fitZoom() const;
    void zoomToFit();
    static constexpr double minZoom = 1.0;
    static constexpr double maxZoom = 3200.0;

    // What shows behind and around the picture (a chessboard for views of
    // transparent pictures, a grey level for previews).
    void setBackground(const QBrush &brush);
    static QBrush chessboardBrush(int square = 8);

    // Selection rectangle in picture coordinates.
    void setSelectionEnabled(bool enabled);
    bool selectionEnabled() const { return m_selectionEnabled; }
    // Height / width of the selection; 0 leaves it free.
    void setSelectionAspect(double heightOverWidth);
    double selectionAspect() const { return m_aspect; }
    QRect selection() const { return m_selection; }
    void setSelection(const QRect &rect);
    void clearSelection();

    // Scroll position and picture placement in view pixels.
    QPoint scrollPosition() const;
    void setScrollPosition(const QPoint &position);
    QPointF imageOffset() const;
    // View (viewport) pixels <-> picture pixels.
    QPointF viewToImage(const QPointF &viewPoint) const;
    QPointF imageToView(const QPointF &imagePoint) const;

Q_SIGNALS:
    void zoomChanged(double percent);
    void selectionChanged(const QRect &selection);
    // The mouse moved over the view (viewport pixels and picture pixels).
    void mouseMoved(const QPoint &viewPoint, const QPointF &imagePoint);
    void mousePressed(const QPoint &viewPoint, const QPointF &imagePoint, Qt::MouseButton button);
    void mouseReleased(const QPoint &viewPoint, const QPointF &imagePoint, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    QSize sizeHint() const override;

private:
    QSizeF scaledSize() const;
    void updateScrollBars();
    QRect constrained(QRect rect) const;
    QRect selectionFromDrag(const QPointF &from, const QPointF &to) const;

    QImage m_image;
    double m_zoom = 100.0;
    bool m_fitting = false; // zoomToFit holds until another zoom is set
    QBrush m_background;
    bool m_selectionEnabled = false;
    double m_aspect = 0.0;
    QRect m_selection;

    enum class Drag { None, Pan, Select };
    Drag m_drag = Drag::None;
    QPoint m_pressPoint;
    QPoint m_pressScroll;
    QPointF m_pressImagePoint;
};

} // namespace tegulor::ui
