#pragma once
// The amount and cost overview of a finished brick mosaic: a window drawn
// from the core's CostOverviewModel (the model fixes every text, colour and
// position; this class only places widgets). A header strip with the shape
// names reading upwards, a vertically scrolling table of colour rows, and
// optional guideline bands. Each opening builds a new window; it stays on
// top of the main window without blocking it and frees itself when closed.
#include "app/costoverview.h"

#include <QWidget>

class QScrollArea;

namespace tegulor::ui {

class CostOverviewWindow : public QWidget {
    Q_OBJECT
public:
    CostOverviewWindow(const CostOverviewModel &model, QWidget *mainWindow);

    // The 84 x 15 header picture turned to read upwards (15 x 84).
    static QImage columnHeaderPicture(const QString &text, const QColor &face);

    QScrollArea *tableArea() const { return m_area; }

private:
    QScrollArea *m_area = nullptr;
};

} // namespace tegulor::ui
