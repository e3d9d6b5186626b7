#pragma once
// The mosaic builder (TForm3, "Tegulor - Mosaic Builder"): created at start
// after the main window and kept for the whole run of the program. It shows
// the finished mosaic as colour layers over a stud ground (one check box per
// colour), reports where the mouse is and which brick lies there, and, for
// brick tables, lets the user give a clicked brick another colour in the
// "Brick replacement" window. Its layers can be saved as a layered picture.
//
// The layers and every number the window shows come from the core
// (BuilderLayers, builderreadout.h, builderedit.h); the window only wires
// the controls to them.
#include "app/builderedit.h"
#include "app/builderreadout.h"
#include "engine/builder/builderlayers.h"
#include "engine/mosaicresult.h"

#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;

namespace Ui {
class TForm3;
}

namespace tegulor {
struct AppState;
class Dialogs;
class Progress;
} // namespace tegulor

namespace tegulor::ui {

class BuilderForm : public QWidget {
    Q_OBJECT
public:
    explicit BuilderForm(AppState &state, QWidget *parent = nullptr);
    ~BuilderForm() override;

    // PrepareBuilderWindow: a run is about to start; the window drops its
    // layers and boxes, hides both windows and is no longer up to date.
    void prepareForRun();
    // A table was loaded: the same (the layers belong to the old table).
    void tableLoaded();
    // ShowBuilder: builds the layers of `result` unless they are up to date
    // (texts 317 and 318 when that fails), then shows the window. Returns
    // whether the window is showing.
    bool showBuilder(const MosaicResult &result, Dialogs &dialogs);
    bool upToDate() const { return m_upToDate; }

    const BuilderLayers &layers() const { return m_layers; }
    const MosaicResult &result() const { return m_result; }
    QWidget *editWindow() const { return m_editForm; }
    bool keyHeld() const { return m_keyHeld; }
    int newColour() const { return m_newColour; }
    const std::optional<BrickSelection> &selection() const { return m_selection; }

Q_SIGNALS:
    // A replacement was applied: the result (placement, parts, cost label,
    // rendered picture) stands changed.
    void mosaicEdited(const tegulor::MosaicResult &result);

public Q_SLOTS:
    void SelectColor(bool checked);
    void SelectAllColors(bool checked);
    void SetZoom(int value);
    void ZoomTo100();
    void ZoomToNumber();
    void ShowEditPanel();
    void ShowFollowMeLabel();
    void ViewerMouseMove(const QPoint &viewPoint);
    void ShowEditBrick(const QPoint &viewPoint);
    void EditColsMouseMove(const QPoint &point);
    void SelectNewBrick(const QPoint &point);
    void ToggleBtnClick();
    void ApplyBtnClick();
    void SaveToPSD();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearLayers();
    void createColourBoxes();
    void addColourBox(int layer);
    void showPicker();
    void repaintView(const std::function<void()> &edit);
    BuilderViewGeometry geometry() const;
    QPixmap brickPreview(int colour) const;

    AppState &m_state;
    Dialogs *m_dialogs = nullptr;
    std::unique_ptr<Ui::TForm3> m_ui;
    QWidget *m_editForm = nullptr;
    MosaicResult m_result;
    BuilderLayers m_layers;
    std::vector<QCheckBox *> m_boxes;
    std::vector<QLabel *> m_swatches;
    bool m_upToDate = false;
    bool m_keyHeld = false;
    bool m_selecting = false; // SelectColor and SelectAllColors lock each other out
    bool m_ministeck = false;
    std::optional<BrickSelection> m_selection;
    int m_newColour = -1;
    bool m_plotView = true;
    std::vector<PickerSpot> m_plotSpots;
    std::vector<PickerSpot> m_gridSpots;
    QImage m_plotPicture;
    QImage m_gridPicture;
};

} // namespace tegulor::ui
