#pragma once
// Progress shown in a modal progress dialog: its bar follows the steps and
// its Cancel button cancels the work at the next step.
#include "core/progress.h"

#include <QProgressDialog>
#include <algorithm>

namespace tegulor::ui {

class DialogProgress : public Progress {
public:
    explicit DialogProgress(QProgressDialog &dialog) : m_dialog(dialog) {}
    void start(int total, const QString &label) override
    {
        Progress::start(total, label);
        m_dialog.setMaximum(std::max(1, total));
        m_dialog.setValue(0);
    }
    void step(int count) override
    {
        Progress::step(count);
        m_dialog.setValue(std::min(done(), m_dialog.maximum()));
        if (m_dialog.wasCanceled())
            cancel();
    }

private:
    QProgressDialog &m_dialog;
};

} // namespace tegulor::ui
