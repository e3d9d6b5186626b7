#pragma once
// The goo panel (GooPanel): stands in place of the result view while the
// picture is reworked with the goo brush over a pegboard's outline. The
// editing itself is GooEditor (modes/); this panel binds the mouse, the
// 50 ms timer, the buttons and the colour choice to it, and hands the
// finished picture back to the main window as its source picture.
//
// GooPanel::attach builds the panel beside the result view "Img_R" and puts
// the start button GooStartBtn among the left-panel buttons, so the main
// window needs one call. The pegboard comes from `selectedPegboard`; while
// nothing sets it, GooStartBtn asks for a pegboard picture in the
// pegboards folder.
#include "modes/gooeditor.h"
#include "modes/goofiles.h"
#include "modes/goopegboard.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class MainWindow;

// GooImg32: the goo picture at full size with the peg overlay blended over
// it and the brush circle; no mouse cursor over it.
class GooView : public QWidget {
    Q_OBJECT
public:
    GooView(GooEditor &editor, QWidget *parent);
    void setLayer(const QImage &layer) { m_layer = layer; }
    void setCircle(QPoint centre, int radius);
    // Repaints what the editor changed since the last call.
    void refreshDirty();

Q_SIGNALS:
    void pressed(QPoint picturePoint);
    void moved(QPoint picturePoint);
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect circleRect() const;

    GooEditor &m_editor;
    QImage m_layer;
    QPoint m_circle{-1000, -1000};
    int m_radius = 50;
};

class GooPanel : public QWidget {
    Q_OBJECT
public:
    GooPanel(MainWindow &window, QWidget *parent);
    ~GooPanel() override;

    // Creates the panel beside Img_R and the start button; returns the panel.
    static GooPanel *attach(MainWindow &window);

    // The pegboard file the bead panel has selected (empty: ask for one).
    std::function<QString()> selectedPegboard;

    GooEditor &editor() { return m_editor; }
    GooView *view() const { return m_view; }
    bool editing() const { return m_editor.active(); }

    // CreatePegboardGoo with a pegboard file; false (with a message) when the
    // pegboard cannot be used.
    bool CreatePegboardGoo(const QString &pegboardFile);
    void CreatePegboardGoo();
    void GooSelectGooOrDraw(bool draw);
    void GooSetBrushSize(int size);
    void GooGaugeMouseUp();
    void GooUpdate();
    void GooReset();
    void HardResetGoo();
    void GooSaveImage();
    // Hands the picture back (GooReturnBtn) or leaves without it
    // (GooCancelBtn). False when the hand-back failed: the panel and its
    // work stay.
    bool GooTransferImage(bool handBack);
    // A colour of the main window's colour list clicked (row = table colour).
    void takeListColour(int row);
    void PaletteImgMouseDown(QPoint point);
    // The table was loaded: its first colour becomes the pen colour.
    void tableLoaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressAt(QPoint p);
    void showPreview(bool show);
    void showBesideResult(bool show);
    void appendSwatch(QRgb colour);
    QWidget *mainChild(const char *name) const;

    MainWindow &m_window;
    AppState &m_state;
    Dialogs &m_dialogs;
    GooEditor m_editor;
    std::optional<GooPegboard> m_pegboard;
    GooHandBack m_handBack;
    GooView *m_view = nullptr;
    QScrollBar *m_brushBar = nullptr;
    QLabel *m_gooLabel = nullptr;
    QLabel *m_palette = nullptr;
    QImage m_paletteImage;
    QTimer *m_timer = nullptr;
    QPointer<QWidget> m_preview;
};

} // namespace tegulor::ui
