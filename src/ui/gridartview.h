#pragma once
// GridartView: the painting view shown in place of the result view while the
// Gridart panel is open. A left press and release are edits, not pans: the
// view reports them in canvas pixels (the mouse position minus the view's
// offset, divided by its zoom, rounded). The view sits in the widget
// "GridartPanel" with its "Fit" and "100%" buttons.
#include "ui/imageview.h"

#include <QCursor>

namespace tegulor::ui {

class GridartView : public ImageView {
    Q_OBJECT
public:
    explicit GridartView(QWidget *parent = nullptr);

    // The canvas pixel under a viewport point.
    QPoint canvasPoint(const QPointF &viewPoint) const;

    // Creates "GridartPanel" (view and zoom buttons) beside `resultView`, in
    // its layout, hidden; returns the view.
    static GridartView *createBeside(QWidget *resultView);

Q_SIGNALS:
    void canvasPressed(const QPoint &canvas, Qt::KeyboardModifiers modifiers);
    void canvasReleased(const QPoint &canvas, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The cut cursors, drawn here: a split line with arrows, horizontal (the
// cut runs across) or vertical (Ctrl held).
QCursor GridartCutCursor(bool vertical);

} // namespace tegulor::ui
