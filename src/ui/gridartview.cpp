/*
 * Turns left-button presses and releases on the painting view into canvas-pixel signals, and
 * passes every other button to ImageView. Because a left press never reaches the base class, it
 * starts neither a pan nor a selection drag. createBeside builds the hidden panel that holds the
 * view and its two zoom buttons, and places it in the result view's layout. GridartCutCursor
 * paints the cut cursor on a pixmap.
 */
#include "ui/gridartview.h"

#include "core/rounding.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTransform>

namespace tegulor::ui {

GridartView::GridartView(QWidget *parent) : ImageView(parent)
{
    setObjectName(QStringLiteral("GridartView"));
}

QPoint GridartView::canvasPoint(const QPointF &viewPoint) const
{
    const QPointF offset = imageOffset();
    const double scale = zoom() / 100.0;
    // The same sum as viewToImage, then rounded to a whole pixel. Example: with offset (10, 20) at
    // zoom 300, view point (41, 50) gives (31 / 3 ≈ 10.33, 30 / 3 = 10), which is reported as (10,
    // 10).
    return QPoint(Round((viewPoint.x() - offset.x()) / scale), Round((viewPoint.y() - offset.y()) / scale));
}

void GridartView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons keep the base behaviour. A left press is consumed here, so the base
    // mousePressed signal is not emitted for it and m_drag stays None.
    if (event->button() != Qt::LeftButton) {
        ImageView::mousePressEvent(event);
        return;
    }
    Q_EMIT canvasPressed(canvasPoint(event->position()), event->modifiers());
}

void GridartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        ImageView::mouseReleaseEvent(event);
        return;
    }
    // The base release handler is skipped for the left button. No pan or selection drag was
    // started for it, so there is nothing to end.
    Q_EMIT canvasReleased(canvasPoint(event->position()), event->modifiers());
}

GridartView *GridartView::createBeside(QWidget *resultView)
{
    // The panel becomes a sibling of the result view under the same parent. It copies the result
    // view's size policy so the layout gives it a comparable share.
    QWidget *parent = resultView->parentWidget();
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("GridartPanel"));
    panel->setSizePolicy(resultView->sizePolicy());
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new GridartView(panel);
    // Stretch 1 lets the view take the height above the button row.
    layout->addWidget(view, 1);
    auto *buttons = new QHBoxLayout;
    auto *fit = new QPushButton(QStringLiteral("Fit"), panel);
    fit->setObjectName(QStringLiteral("GridartFitBtn"));
    auto *actual = new QPushButton(QStringLiteral("100%"), panel);
    actual->setObjectName(QStringLiteral("Gridart100Btn"));
    buttons->addWidget(fit);
    buttons->addWidget(actual);
    // The stretch keeps both buttons at the left end of the row.
    buttons->addStretch(1);
    layout->addLayout(buttons);
    QObject::connect(fit, &QPushButton::clicked, view, &ImageView::zoomToFit);
    // A lambda is needed here because clicked carries a bool while setZoom wants a percent.
    QObject::connect(actual, &QPushButton::clicked, view, [view]() { view->setZoom(100); });
    // If the parent's layout is not a box layout, the panel stays an unlaid-out child. If the
    // result view is not in the box, indexOf gives -1 and the panel goes in at position 0.
    if (auto *box = qobject_cast<QBoxLayout *>(parent->layout())) {
        const int index = box->indexOf(resultView);
        box->insertWidget(index + 1, panel, 1);
    }
    // The panel stays hidden until the panelShown handler shows it for the Gridart panel.
    panel->setVisible(false);
    return view;
}

QCursor GridartCutCursor(bool vertical)
{
    // A vertical split line with arrows pointing away from it; the cursor of
    // a horizontal cut is the same picture turned a quarter.
    QPixmap pixmap(32, 32);
    // Filling with transparency first means only the drawn lines show over the picture.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(16, 2, 16, 29);
    p.drawLine(6, 16, 13, 16);
    p.drawLine(19, 16, 26, 16);
    p.drawLine(6, 16, 9, 13);
    p.drawLine(6, 16, 9, 19);
    p.drawLine(26, 16, 23, 13);
    p.drawLine(26, 16, 23, 19);
    p.end();
    // Rotating a 32 by 32 pixmap by a quarter keeps it 32 by 32, so the hotspot at (16, 16) stays
    // on the centre of the split line.
    if (!vertical)
        pixmap = pixmap.transformed(QTransform().rotate(90));
    return QCursor(pixmap, 16, 16);
}

} // namespace tegulor::ui
