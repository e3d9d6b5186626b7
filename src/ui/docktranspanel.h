#pragma once
// The "Transparency" panel (DockTrans): the picture as loaded in Trans_L
// (over a chessboard; a click there picks the key colour), the keyed
// preview in Trans_R over a grey of round(BackBar x 255 / 25), tolerance,
// feather and background bars, and "Done" back to the "Prepare" panel.
//
// The key point is kept in SourcePicture::KeyPoint across loads; while it
// lies outside the picture nothing is keyed. With "Apply transparency"
// (CBTrans) ticked every change also rebuilds WithAlpha and refreshes the
// source view of `host`. A rectangle drawn in Trans_R (KeyArea) is cut away
// instead of the key colour; a click in Trans_R drops it at the next
// preview.
#include "ui/optionbindings.h"

#include <QWidget>
#include <memory>

namespace Ui {
class DockTrans;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class DockTransPanel : public QWidget {
    Q_OBJECT
public:
    DockTransPanel(AppState &state, QWidget *parent, QWidget *host = nullptr);
    ~DockTransPanel() override;

    OptionBindings &bindings() { return m_bindings; }

    // Handlers (also run by the controls).
    void TransImgMouseDown(const QPointF &imagePoint);
    void TransRMouseDown();
    void ChromaKeyChange();
    void DoneWithChroma();
    // The preview of Trans_R for the key point.
    void ChromaPreview();
    // Takes a new copy of the loaded picture into Trans_L (after a load,
    // and whenever the panel is shown).
    void refreshPicture();

Q_SIGNALS:
    // "Done": back to the "Prepare" panel.
    void done();
    // The key changed while "Apply transparency" is ticked.
    void keyChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // With "Apply transparency" ticked: rebuilds WithAlpha and the source view.
    void applyKey();

    AppState &m_state;
    QWidget *m_host;
    std::unique_ptr<Ui::DockTrans> m_ui;
    OptionBindings m_bindings;
    bool m_clickedPreview = false;
};

} // namespace tegulor::ui
