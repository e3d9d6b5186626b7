#pragma once
// The window side of "Create mosaic": the button that turns into a cancel
// button while a run goes on, the result view (the stud picture, then the
// rendered mosaic, fitted), the cost line, the colour list's ticks and count
// after the run, the buttons the run enables, the follow-me text under the
// mouse and the amount and cost overview windows. The run itself is the
// core's CreateMosaic; this class passes it the window's progress and hooks.
#include "app/mosaicrun.h"

#include <QObject>
#include <QPointer>

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class CostOverviewWindow;
class MainWindow;

class MosaicCommands : public QObject {
    Q_OBJECT
public:
    explicit MosaicCommands(MainWindow &window);

    // "Create mosaic", or, while a run goes on, its cancel: the run stops at
    // the next row.
    void createOrCancel();
    bool running() const;

    // AmountBtn / CostBtn: a new overview window (Lego tables); cost mode
    // for the cost button.
    // The amount or cost window; a Ministeck table gets its sets window
    // (MinisteckOverview) and nullptr is returned.
    CostOverviewWindow *showCostForm(bool cost);

    // Buttons that only a finished run enables (AmountBtn, CostBtn,
    // BuilderBtn): what the last run allowed.
    bool enabledByRun(const QString &button) const;

    const MosaicRunResult &lastResult() const { return m_last; }

    // The cost line and the used-colour count drawn again from the last
    // finished run in the current language (after a run and after a
    // language switch); zero when no run stands.
    void showFigures();
    // The table's kind has an amount and cost window (Lego kinds, Ministeck).
    bool hasOverview() const;
    // The builder changed the mosaic (a brick replaced) or a table load
    // made its layers stale.
    void setLastMosaic(const MosaicResult &mosaic)
    {
        m_last.mosaic = mosaic;
        m_last.costLabel = mosaic.CostLabel;
    }
    void disableBuilder() { m_builder = false; }

    // The window's part of a run (button text, cursor, pictures shown), for
    // runs started elsewhere, such as opening a project.
    MosaicRunHooks runHooks();
    // What a finished run changes on the window.
    void afterRun(const MosaicRunResult &result);

private:
    void runStarted();
    void runFinished();
    void showPicture(const QImage &picture);
    void followMe(const QPoint &viewPoint);
    template <typename T = QObject>
    T *find(const char *name) const;

    MainWindow &m_window;
    AppState &m_state;
    Dialogs &m_dialogs;
    MosaicRunResult m_last;
    MosaicResult m_figures; // the result whose figures are on screen
    bool m_amountCost = false;
    bool m_builder = false;
};

} // namespace tegulor::ui
