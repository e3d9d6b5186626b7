/*
 * Implements the picture view on a QAbstractScrollArea. The scroll bar values are the top-left
 * corner of the scaled picture in view pixels, and imageOffset turns them, or the centring of a
 * small picture, into the picture's place in the viewport. Zoom, offset and scroll ranges feed
 * every mapping between view and picture pixels, so setImage, clear, setZoom and resizes recompute
 * the ranges before they repaint. The mouse handlers keep a drag state set by the left press: a
 * pan moves the scroll bars, and a selection drag rebuilds the rectangle from the press point
 * through selectionFromDrag and constrained.
 */
#include "ui/imageview.h"

#include "core/rounding.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace tegulor::ui {

ImageView::ImageView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_background(QColor(128, 128, 128))
{
    // Mouse tracking lets mouseMoveEvent, and so mouseMoved, run when no button is held.
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

QSize ImageView::sizeHint() const
{
    return {250, 250};
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    // A kept selection is cut down to the size of the new picture rather than cleared. No
    // selectionChanged is emitted for this change.
    if (!m_selection.isNull())
        m_selection = constrained(m_selection);
    // The scroll ranges depend on the picture size, so they must be renewed before the repaint.
    updateScrollBars();
    viewport()->update();
}

void ImageView::clear()
{
    m_image = QImage();
    m_selection = QRect();
    updateScrollBars();
    viewport()->update();
}

void ImageView::setZoom(double percent)
{
    // Any explicit zoom ends fitting, even when the percent does not change. zoomToFit sets the
    // flag again after this call.
    m_fitting = false;
    percent = std::clamp(percent, minZoom, maxZoom);
    // An unchanged zoom returns before the scroll position moves and before zoomChanged is sent.
    if (percent == m_zoom)
        return;
    // Keep the picture point at the viewport centre where it was.
    const QPointF centre(viewport()->width() / 2.0, viewport()->height() / 2.0);
    // The anchor is taken with the old zoom and offset, before m_zoom changes.
    const QPointF anchor = viewToImage(centre);
    m_zoom = percent;
    updateScrollBars();
    const double z = m_zoom / 100.0;
    // The ranges were renewed just before, so the new position is not clipped to the old range.
    // Example: anchor (50, 40) at zoom 200 with the centre at (100, 75) gives scroll (0, 5).
    // Scroll bars clamp any value outside their range.
    setScrollPosition(QPoint(Round(anchor.x() * z - centre.x()), Round(anchor.y() * z - centre.y())));
    viewport()->update();
    Q_EMIT zoomChanged(m_zoom);
}

double ImageView::fitZoom() const
{
    // A null or empty picture reports 100 rather than dividing by zero.
    if (m_image.isNull() || m_image.width() == 0 || m_image.height() == 0)
        return 100.0;
    // maximumViewportSize is the viewport size with no room kept for scroll bars, so the fitted
    // picture needs none. Example: a 600 by 400 area and a 1200 by 400 picture give zx 50 and zy
    // 100, so the fit is 50.
    const QSize area = maximumViewportSize();
    const double zx = 100.0 * area.width() / m_image.width();
    const double zy = 100.0 * area.height() / m_image.height();
    return std::clamp(std::min(zx, zy), minZoom, maxZoom);
}

void ImageView::zoomToFit()
{
    setZoom(fitZoom());
    // Set after setZoom, because setZoom has just cleared the flag.
    m_fitting = true;
}

void ImageView::setBackground(const QBrush &brush)
{
    m_background = brush;
    viewport()->update();
}

QBrush ImageView::chessboardBrush(int square)
{
    // The tile is two squares on a side, grey at top-left and bottom-right and white elsewhere.
    // The brush repeats it across the view.
    QImage tile(2 * square, 2 * square, QImage::Format_RGB32);
    tile.fill(QColor(255, 255, 255));
    QPainter p(&tile);
    p.fillRect(0, 0, square, square, QColor(204, 204, 204));
    p.fillRect(square, square, square, square, QColor(204, 204, 204));
    p.end();
    return QBrush(tile);
}

void ImageView::setSelectionEnabled(bool enabled)
{
    m_selectionEnabled = enabled;
    viewport()->setCursor(enabled ? Qt::CrossCursor : Qt::ArrowCursor);
}

void ImageView::setSelectionAspect(double heightOverWidth)
{
    // Zero, negative or NaN values all turn the aspect off.
    m_aspect = heightOverWidth > 0 ? heightOverWidth : 0.0;
    if (!m_selection.isNull()) {
        QRect r = m_selection;
        if (m_aspect > 0)
            r.setHeight(std::max(1, Round(r.width() * m_aspect)));
        setSelection(r);
    }
}

void ImageView::setSelection(const QRect &rect)
{
    // A null rectangle clears the selection. Any other one is normalized first, so a rectangle
    // given with negative width or height is flipped before it is clipped.
    const QRect r = rect.isNull() ? QRect() : constrained(rect.normalized());
    // No signal and no repaint are sent when the constrained rectangle equals the current one.
    if (r == m_selection)
        return;
    m_selection = r;
    viewport()->update();
    Q_EMIT selectionChanged(m_selection);
}

void ImageView::clearSelection()
{
    setSelection(QRect());
}

QPoint ImageView::scrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void ImageView::setScrollPosition(const QPoint &position)
{
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

QSizeF ImageView::scaledSize() const
{
    const double z = m_zoom / 100.0;
    return {m_image.width() * z, m_image.height() * z};
}

QPointF ImageView::imageOffset() const
{
    const QSizeF s = scaledSize();
    const QSize vp = viewport()->size();
    // A picture narrower than the viewport is centred on a whole pixel. Example: a 300-pixel
    // viewport and a 101-pixel scaled width give floor(99.5) = 99. A wider picture is shifted left
    // by the scroll value.
    const double x = s.width() < vp.width() ? std::floor((vp.width() - s.width()) / 2.0)
                                            : -horizontalScrollBar()->value();
    const double y = s.height() < vp.height() ? std::floor((vp.height() - s.height()) / 2.0)
                                              : -verticalScrollBar()->value();
    return {x, y};
}

QPointF ImageView::viewToImage(const QPointF &viewPoint) const
{
    const double z = m_zoom / 100.0;
    return (viewPoint - imageOffset()) / z;
}

QPointF ImageView::imageToView(const QPointF &imagePoint) const
{
    const double z = m_zoom / 100.0;
    return imagePoint * z + imageOffset();
}

void ImageView::updateScrollBars()
{
    const QSizeF s = scaledSize();
    const QSize vp = viewport()->size();
    // A fitted picture may come out a hair wider than the viewport through
    // rounding of the zoom: that hair is no reason for a scroll bar.
    constexpr double hair = 1e-3;
    // Example: a fitted width of 600.0004 in a 600-pixel viewport gives ceil(599.9994) − 600 = 0,
    // so there is no range. Without the margin, ceil would give 601 and a one-pixel range.
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(s.width() - hair)) - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(s.height() - hair)) - vp.height()));
    // One page of scrolling moves by a full viewport.
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // A fitted picture stays fitted while the view takes its size (a picture
    // opened before the window was laid out, a resized window).
    if (m_fitting && hasImage())
        zoomToFit();
}

void ImageView::scrollContentsBy(int, int)
{
    // The deltas are not needed, because paintEvent recomputes the offset from the scroll bar
    // values.
    viewport()->update();
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), m_background);
    if (m_image.isNull())
        return;

    const QPointF offset = imageOffset();
    const QSizeF s = scaledSize();
    const QRectF target(offset, s);
    // Only the part of the scaled picture that lies inside the viewport is drawn.
    const QRectF visible = target.intersected(QRectF(viewport()->rect()));
    if (visible.isEmpty())
        return;
    // Draw only the visible part: big mosaics stay cheap to repaint.
    const double z = m_zoom / 100.0;
    // The visible rectangle mapped back to picture pixels. Example: at zoom 200 with offset (−100,
    // 0), view column 0 is picture column 50.
    const QRectF source((visible.left() - offset.x()) / z, (visible.top() - offset.y()) / z,
                        visible.width() / z, visible.height() / z);
    // Smoothing is used only when shrinking the picture. Enlarged pixels stay sharp blocks.
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 100.0);
    p.drawImage(visible, m_image, source);

    if (!m_selection.isNull()) {
        // right() is left + width − 1, so the + 1 makes the outline enclose the last selected
        // pixel.
        const QRectF sel(imageToView(m_selection.topLeft()),
                         imageToView(QPointF(m_selection.right() + 1, m_selection.bottom() + 1)));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::white, 1));
        // The −1 keeps the one-pixel pen inside the rectangle. The solid white line under the
        // black dashes keeps the outline visible on light and on dark pictures.
        p.drawRect(sel.adjusted(0, 0, -1, -1));
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.drawRect(sel.adjusted(0, 0, -1, -1));
    }
}

QRect ImageView::constrained(QRect rect) const
{
    // With no picture there are no bounds, and the rectangle is returned unchanged.
    if (m_image.isNull())
        return rect;
    const QRect bounds = m_image.rect();
    if (m_aspect > 0) {
        // Shrink the width until the fixed-shape rectangle fits the picture.
        int w = std::min(rect.width(), bounds.width());
        int h = std::max(1, Round(w * m_aspect));
        if (h > bounds.height()) {
            h = bounds.height();
            w = std::max(1, Round(h / m_aspect));
        }
        rect.setSize(QSize(w, h));
    } else {
        rect.setWidth(std::min(rect.width(), bounds.width()));
        rect.setHeight(std::min(rect.height(), bounds.height()));
    }
    // Once the size fits inside the bounds, these moves place the whole rectangle inside the
    // picture without changing its size.
    if (rect.left() < 0)
        rect.moveLeft(0);
    if (rect.top() < 0)
        rect.moveTop(0);
    if (rect.right() > bounds.right())
        rect.moveRight(bounds.right());
    if (rect.bottom() > bounds.bottom())
        rect.moveBottom(bounds.bottom());
    return rect;
}

QRect ImageView::selectionFromDrag(const QPointF &from, const QPointF &to) const
{
    // The press point is truncated to its anchor pixel. The drag distances are counted in whole
    // pixels from that pixel.
    const int x0 = Trunc(from.x());
    const int y0 = Trunc(from.y());
    int dx = Trunc(to.x()) - x0;
    int dy = Trunc(to.y()) - y0;
    int w = std::abs(dx);
    int h = std::abs(dy);
    if (m_aspect > 0) {
        // The longer drag direction decides the size; the shape is fixed.
        if (h > Round(w * m_aspect))
            w = Round(h / m_aspect);
        h = Round(w * m_aspect);
    }
    // A click without a drag still selects a single pixel.
    w = std::max(w, 1);
    h = std::max(h, 1);
    QRect r(x0, y0, w, h);
    // For a drag to the left or upward, the anchor pixel stays the last column or row of the
    // rectangle.
    if (dx < 0)
        r.moveRight(x0);
    if (dy < 0)
        r.moveBottom(y0);
    if (!m_image.isNull()) {
        // Clip toward the anchor corner, keeping the shape.
        const QRect bounds = m_image.rect();
        // A leftward drag can reach column 0, which allows x0 + 1 pixels. A rightward drag can
        // reach the picture's right edge.
        int maxW = dx < 0 ? x0 + 1 : bounds.width() - x0;
        int maxH = dy < 0 ? y0 + 1 : bounds.height() - y0;
        maxW = std::max(1, maxW);
        maxH = std::max(1, maxH);
        // When clipping is needed, the shape is rebuilt from the clipped width first, and the
        // height limit can shrink the width again.
        if (w > maxW || h > maxH) {
            if (m_aspect > 0) {
                w = std::min(w, maxW);
                h = Round(w * m_aspect);
                if (h > maxH) {
                    h = maxH;
                    w = std::max(1, Round(h / m_aspect));
                }
            } else {
                w = std::min(w, maxW);
                h = std::min(h, maxH);
            }
            r = QRect(x0, y0, std::max(w, 1), std::max(h, 1));
            if (dx < 0)
                r.moveRight(x0);
            if (dy < 0)
                r.moveBottom(y0);
        }
    }
    // The final pass moves the rectangle inside the picture when the anchor itself lay outside it.
    return constrained(r);
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QPointF imagePoint = viewToImage(event->position());
    if (event->button() == Qt::LeftButton) {
        // The press point, the scroll position and the picture point are the fixed ends that later
        // moves measure against.
        m_pressPoint = pos;
        m_pressScroll = scrollPosition();
        m_pressImagePoint = imagePoint;
        // Selection needs a picture. Without one, a left drag pans even in selection mode.
        if (m_selectionEnabled && hasImage()) {
            m_drag = Drag::Select;
        } else {
            m_drag = Drag::Pan;
            viewport()->setCursor(Qt::ClosedHandCursor);
        }
    }
    // The signal goes out for every button, not only the left one.
    Q_EMIT mousePressed(pos, imagePoint, event->button());
}

void ImageView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QPointF imagePoint = viewToImage(event->position());
    if (m_drag == Drag::Pan) {
        // Example: a press at (100, 100) with scroll (40, 0), then a move to (90, 110), asks for
        // scroll (50, −10). The vertical bar clamps −10 to 0.
        setScrollPosition(m_pressScroll + m_pressPoint - pos);
    } else if (m_drag == Drag::Select) {
        // Each move rebuilds the selection from the press point, so the rectangle follows the
        // mouse back and forth.
        setSelection(selectionFromDrag(m_pressImagePoint, imagePoint));
    }
    Q_EMIT mouseMoved(pos, imagePoint);
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QPointF imagePoint = viewToImage(event->position());
    if (event->button() == Qt::LeftButton) {
        if (m_drag == Drag::Pan)
            viewport()->setCursor(m_selectionEnabled ? Qt::CrossCursor : Qt::ArrowCursor);
        // Ending a selection drag keeps the rectangle. Only the drag state is reset.
        m_drag = Drag::None;
    }
    Q_EMIT mouseReleased(pos, imagePoint, event->button());
}

void ImageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One wheel notch is 120 units, and integer division drops smaller deltas. Example: two
        // notches zoom by 1.25² = 1.5625. A touchpad delta under 120 gives 0 steps, and the event
        // is still accepted, so nothing scrolls.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            setZoom(m_zoom * std::pow(1.25, steps));
        event->accept();
        return;
    }
    // Without Ctrl the wheel scrolls as the scroll area normally does.
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace tegulor::ui
