#pragma once
// The Gridart panel (DockGridart): the generator's controls, the colour
// swatches and the edit mode, driving one GridartPainting shown in
// GridartView. The controls write AppState::gridart; the painting reads it.
// No painting is generated before the main window's first activation.
#include "modes/gridartpainting.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class GridartView;

class DockGridartPanel : public QWidget {
    Q_OBJECT
public:
    DockGridartPanel(AppState &state, Dialogs &dialogs, GridartView *view, QWidget *parent);

    GridartPainting &painting() { return m_painting; }
    // The recolour colour (1..5).
    int recolourColour() const { return m_recolour; }

    // Set by the window.
    std::function<bool()> activated;
    // A saved painting opened as a new picture (recent list, colour reset).
    std::function<bool(const QString &)> openAsNewPicture;
    // The transferred painting loaded as the source.
    std::function<bool(const QString &)> loadAsSource;
    // The size panel shows new sizes after a project was opened.
    std::function<void()> sizesChanged;

    // Captions and labels from the language texts.
    void retranslate();
    // Every control again from the settings record (no generation).
    void loadControls();

public Q_SLOTS:
    void GridartBarChange();
    void GridartColourChange();
    void GridartSetType();
    void GridartPaintColours(int number);
    void GridartResetColours();
    void GridartShapeMouseDown(int number);
    void GridartSetCursor();
    void UndoGridart();
    void GridartSavePainting();
    void GridartSaveProject();
    void GridartOpenProject();
    void TransferPainting();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void updateLabels();
    void updateSwatches();
    void showPainting();
    void showView();
    bool isActivated() const { return activated ? activated() : false; }
    void canvasPressed(const QPoint &point, Qt::KeyboardModifiers modifiers);
    void canvasReleased(const QPoint &point);
    QString resultFolder() const;

    AppState &m_state;
    Dialogs &m_dialogs;
    QPointer<GridartView> m_view;
    GridartPainting m_painting;
    int m_recolour = 1;
    bool m_loading = false;
    bool m_ctrl = false;
    QPoint m_press{-1, -1};

    QSlider *m_gridSize = nullptr;
    QSlider *m_widthBar = nullptr;
    QSlider *m_ratioBar = nullptr;
    QSlider *m_minBar = nullptr;
    QSlider *m_iterBar = nullptr;
    QSlider *m_maxCellBar = nullptr;
    QLabel *m_gridLbl = nullptr;
    QLabel *m_widthLbl = nullptr;
    QLabel *m_ratioLbl = nullptr;
    QLabel *m_minLbl = nullptr;
    QLabel *m_iterLbl = nullptr;
    QLabel *m_maxCellLbl = nullptr;
    QLabel *m_sumLbl = nullptr;
    QRadioButton *m_type1 = nullptr;
    QRadioButton *m_type2 = nullptr;
    QSpinBox *m_quotas[5] = {};
    QCheckBox *m_merge = nullptr;
    QCheckBox *m_edge = nullptr;
    QCheckBox *m_grid = nullptr;
    QRadioButton *m_cut = nullptr;
    QRadioButton *m_recolourMode = nullptr;
    QRadioButton *m_mergeMode = nullptr;
    QLabel *m_shapes[13] = {};
    QAbstractButton *m_create = nullptr;
    QAbstractButton *m_save = nullptr;
    QAbstractButton *m_undo = nullptr;
    QAbstractButton *m_transfer = nullptr;
    QAbstractButton *m_reset = nullptr;
};

} // namespace tegulor::ui
