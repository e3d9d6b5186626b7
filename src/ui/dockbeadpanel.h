#pragma once
// The "Bead colours" panel (DockBead), shown by BeadsBtn while a bead table
// is loaded: the bead brands (CBBead1..CBBead4: Artkal, Hama, Perler, Nabbi)
// and UpdateBeadsBtn, which replaces the colour table by the ticked brands'
// colours joined in brand order (missing brand files skipped); and the
// "Pegboard" group (PegGroupBox): CBPeg turns pegboard mode on and off,
// MultiPeg shows the boards of the pegboards folder as thumbnails captioned
// with their codes, a click choosing one, and PegEdit corrects the bead size.
// "Create mosaic" then runs on the chosen board.
//
// Pegboard mode lives in AppState (pegboard); the panel only shows it.
// Loading a table that is not a bead table leaves pegboard mode: tableLoaded
// unticks CBPeg and the caller hides the panel.
#include "ui/optionbindings.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tegulor
{
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui
{

class PaintPanel;

class DockBeadPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PanelWidth = 340;
    static constexpr int PanelHeight = 360;
    static constexpr int ThumbnailSize = 64;

    DockBeadPanel(AppState &state, Dialogs &dialogs, PaintPanel &paint, QWidget *parent);

    OptionBindings &bindings() { return m_bindings; }

    // The boards of the pegboards folder into MultiPeg; the board chosen
    // before stays chosen when it is still there.
    void loadPegboards();
    // After every table load: CBPeg follows the pegboard mode, which a table
    // other than beads has ended.
    void tableLoaded();

public Q_SLOTS:
    void UpdateBeadsBtnClick();
    void SelectPegboard(bool checked);
    void MultiPegClick();

Q_SIGNALS:
    // Pegboard mode went on or off (the builder button follows).
    void pegboardModeChanged(bool on);

private:
    AppState &m_state;
    Dialogs &m_dialogs;
    PaintPanel &m_paint;
    OptionBindings m_bindings;
    QCheckBox *m_peg = nullptr;
    QListWidget *m_boards = nullptr;
    QSpinBox *m_pegEdit = nullptr;
};

} // namespace tegulor::ui
