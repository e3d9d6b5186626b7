// The picture view: zoom in percent, fit, panning by dragging, and the
// selection rectangle with a fixed shape.
#include "ui/imageview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tegulor::ui;

namespace {

// Builds a w x h picture filled with one colour; the tests only use its size.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(qRgb(10, 200, 30));
    return image;
}

} // namespace

TEST(UiImageView, ZoomAndFit)
{
    ImageView view;
    view.resize(420, 320);
    view.show();
    view.setImage(picture(800, 400));
    EXPECT_EQ(view.zoom(), 100.0);
    view.setZoom(50);
    EXPECT_EQ(view.zoom(), 50.0);
    // A zoom of 0 is clamped up to ImageView::minZoom.
    view.setZoom(0);
    EXPECT_EQ(view.zoom(), ImageView::minZoom);

    const QSize area = view.maximumViewportSize();
    // Fit takes the smaller of the two ratios; for a 400 x 300 area and an 800 x 400 picture that
    // is min(50, 75) = 50.
    const double expected = std::min(100.0 * area.width() / 800, 100.0 * area.height() / 400);
    EXPECT_DOUBLE_EQ(view.fitZoom(), expected);
    view.zoomToFit();
    EXPECT_DOUBLE_EQ(view.zoom(), expected);
    // After fitting, the whole width is shown, so there is no horizontal scroll range.
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
}

TEST(UiImageView, PicturePixelsAndViewPixels)
{
    ImageView view;
    view.resize(300, 300);
    view.show();
    view.setImage(picture(100, 50));
    // At 200% the 100 x 50 picture is 200 x 100 view pixels, smaller than the 300 x 300 view.
    view.setZoom(200);
    // Smaller than the viewport: centred.
    const QPointF offset = view.imageOffset();
    EXPECT_GT(offset.x(), 0);
    // 20 view pixels at 200% are 10 picture pixels.
    EXPECT_EQ(view.viewToImage(offset + QPointF(20, 20)), QPointF(10, 10));
    EXPECT_EQ(view.imageToView(QPointF(10, 10)), offset + QPointF(20, 20));
}

TEST(UiImageView, DragPans)
{
    ImageView view;
    view.resize(200, 200);
    view.show();
    view.setImage(picture(1000, 1000));
    view.setScrollPosition(QPoint(100, 100));
    QWidget *vp = view.viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The move event is built by hand so that it carries the held left button.
    QMouseEvent move(QEvent::MouseMove, QPointF(70, 60), vp->mapToGlobal(QPointF(70, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // The pan follows the press: 100 + (100 - 70) = 130 and 100 + (100 - 60) = 140.
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(70, 60));
    // Scroll position at the press plus the press point minus the current point.
    EXPECT_EQ(view.scrollPosition(), QPoint(130, 140));
}

TEST(UiImageView, SelectionKeepsItsShapeInsideThePicture)
{
    ImageView view;
    view.resize(500, 500);
    view.show();
    view.setImage(picture(400, 300));
    view.setSelectionEnabled(true);
    // Height is width times the aspect, so 200 wide gives 150, whatever height was asked for.
    view.setSelectionAspect(0.75);
    view.setSelection(QRect(0, 0, 200, 10));
    EXPECT_EQ(view.selection().size(), QSize(200, 150));

    // A selection too large for the picture shrinks, keeping its shape.
    view.setSelection(QRect(0, 0, 1000, 750));
    // 1000 x 750 has the same 0.75 shape and shrinks to the picture's full 400 x 300.
    EXPECT_EQ(view.selection(), QRect(0, 0, 400, 300));
    // At (300, 250) an 80 x 60 box would reach y = 310, past the 300-pixel height; it is moved
    // inside and its size kept.
    view.setSelection(QRect(300, 250, 80, 60));
    EXPECT_TRUE(QRect(0, 0, 400, 300).contains(view.selection()));
    EXPECT_EQ(view.selection().size(), QSize(80, 60));

    // Dragging draws it in picture pixels.
    view.clearSelection();
    view.setZoom(100);
    QWidget *vp = view.viewport();
    const QPoint from = view.imageToView(QPointF(10, 10)).toPoint();
    const QPoint to = view.imageToView(QPointF(110, 30)).toPoint();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), vp->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
    // The drag is 100 wide and only 20 high, but the height follows the width: 100 x 0.75 = 75.
    EXPECT_EQ(view.selection(), QRect(10, 10, 100, 75));

    // A new shape: the height follows the width.
    view.setSelectionAspect(0.5);
    // With aspect 0.5 the 100-wide selection becomes 50 high, and its top-left corner stays put.
    EXPECT_EQ(view.selection(), QRect(10, 10, 100, 50));
}
