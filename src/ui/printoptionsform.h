#pragma once
// The print options window (TForm5, "Tegulor - Print options"): created at start after the main
// window and kept for the whole run of the program. It shows the page with the picture on it and
// the sheet divisions, and prints the result picture on one sheet or n x n sheets (PrintBmp).
// The page layout is the core's (output/print/printlayout.h); this window holds the choices.
#include "output/print/printlayout.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace Ui {
class TForm5;
}

namespace tegulor {
struct AppState;
}

namespace tegulor::ui {

class PrintOptionsForm : public QWidget {
    Q_OBJECT
public:
    explicit PrintOptionsForm(AppState &state, QWidget *parent = nullptr);
    ~PrintOptionsForm() override;

    // Sets the window up afresh for a result picture: n = 1, the preview at
    // the page-filling scale, portrait for a picture narrower than high.
    void FormInitiate(const QImage &picture);

    // The choices as they stand.
    PrintChoice choice() const;
    // The system print dialog; a test puts its own in (return false to cancel).
    std::function<bool(QPrinter &)> printDialog;
    // Prints the picture: the print dialog, then the sheets.
    bool PrintBmp(const QImage &picture);

public Q_SLOTS:
    void ChangeOrientation();
    void CenterImage();
    void ScaleChange();
    void SetPageFill();
    void SetNrOfPages();
    void MakeChoice();

private:
    void drawOutlines();
    void drawPreview();

    AppState &m_state;
    std::unique_ptr<Ui::TForm5> m_ui;
    QImage m_picture;        // the result picture, 24 bits
    double m_s0 = 1.0;
    double m_ratio = 1.41421;
    int m_margin = 50;
    double m_scale = 1.0;    // the preview scale
    QPixmap m_outline[2];    // landscape, portrait
    QLabel *m_pageOutline = nullptr;
    QLabel *m_preview = nullptr;
    QRadioButton *m_orient1 = nullptr;
    QRadioButton *m_orient2 = nullptr;
    QCheckBox *m_centerBox = nullptr;
    QCheckBox *m_fillBox = nullptr;
    QScrollBar *m_scaleBar = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QSpinBox *m_divs = nullptr;
    QLabel *m_label5 = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace tegulor::ui
