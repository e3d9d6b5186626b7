#pragma once
// The "Prepare" panel (DockPrep): channel weights, contrast and saturation,
// the photo filter (on/off, colour, strength, blend effect), the way to the
// transparency panel and its on/off box, and the colour charts of the group
// " Color requirements" (PictCols, LibCols).
//
// Every control writes its options field at once; the picture is then
// recomputed from the loaded colours once the event loop is free again, so
// dragging a bar recomputes for its newest position only. The recompute
// updates the source view and the picture chart of `host` (the main
// window) and clears PreparedPictureValid.
#include "ui/optionbindings.h"

#include <QTimer>
#include <QWidget>
#include <memory>

namespace Ui {
class DockPrep;
}

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class DockPrepPanel : public QWidget {
    Q_OBJECT
public:
    // dialogs: asked for the filter colour (none: the swatch does nothing);
    // host: where Img_L and PictCols live (none: this panel's window).
    DockPrepPanel(AppState &state, QWidget *parent, Dialogs *dialogs = nullptr, QWidget *host = nullptr);
    ~DockPrepPanel() override;

    OptionBindings &bindings() { return m_bindings; }

    // Handlers (also run by the controls).
    void ColorTweakChange();
    void ApplyFilter();
    void FilterShapeMouseUp();
    void FilterBarChange();
    void CreateChromaChannel();
    void TransShapeMouseUp();

    // Runs a pending recompute now (tests, and before a run reads the picture).
    void flush();
    // The captions that carry values, and the swatches, from the options.
    void refreshLabels();

Q_SIGNALS:
    // TransShape was clicked: show the "Transparency" panel.
    void transparencyRequested();

protected:
    // The language's captions replace the value labels' texts: put the
    // values back whenever the panel comes into view.
    void showEvent(QShowEvent *event) override;

private:
    void schedule();
    void recompute();
    QWidget *host();

    AppState &m_state;
    Dialogs *m_dialogs;
    QWidget *m_host;
    std::unique_ptr<Ui::DockPrep> m_ui;
    OptionBindings m_bindings;
    QTimer m_recompute;
};

// A flat swatch on a tool button.
void PaintSwatch(QWidget *swatch, unsigned rgb);

} // namespace tegulor::ui
