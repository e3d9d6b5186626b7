#pragma once
// The amount and cost window of a Ministeck mosaic (ShowMinisteckOverview),
// painted from the core's MinisteckOverviewModel: the piece pictures with
// their sizes, one coloured box per colour, the cells and the totals. Each
// opening builds a new window; it stays on top of the main window without
// blocking it and frees itself when closed.
#include "app/ministeckoverview.h"

#include <QImage>
#include <QWidget>
#include <vector>

namespace tegulor::ui {

class MinisteckOverviewWindow : public QWidget {
    Q_OBJECT
public:
    MinisteckOverviewWindow(const MinisteckOverviewModel &model, QWidget *mainWindow);

    const MinisteckOverviewModel &model() const { return m_model; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MinisteckOverviewModel m_model;
    std::vector<QImage> m_pictures; // per piece; null when the file is missing
};

} // namespace tegulor::ui
