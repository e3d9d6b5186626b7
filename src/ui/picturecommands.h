#pragma once
// The window side of the source picture and of the mosaic's size: opening a
// picture (new or from the recent list), showing it in the source view with
// a selection of the mosaic's shape, the picture-colour chart, the handlers
// of the "Mosaic size" panel and of the size-related controls of the
// "Color matching" panel, and saving or showing the result image. The core
// does the work (LoadPicture, the sizing handlers, SaveFinalMosaic); this
// class connects the controls to it and shows what it produced.
#include "picture/studgridsizing.h"

#include <QObject>
#include <QSet>

class QAbstractSpinBox;

namespace tegulor {
struct AppState;
class Dialogs;
} // namespace tegulor

namespace tegulor::ui {

class ImageView;
class MainWindow;

// What the save dialog returned: the file and the filter chosen (from 1).
struct ResultFileChoice {
    QString file;
    int filterIndex = 1;
};

// The filter of the result format a file name asks for (2 JPEG, 3 BMP,
// 4 PNG; 1 "All" when the name has no known extension): used when the
// dialog cannot tell which filter was chosen.
int FilterIndexForName(const QString &file);

class PictureCommands : public QObject {
    Q_OBJECT
public:
    explicit PictureCommands(MainWindow &window);

    // Connects the size and matching controls, the metric box and the source
    // view's selection (the panels exist from the window's construction).
    void connectControls();

    // LoadPicture and the window's part after it. A failure keeps the
    // previous picture; tellFailure shows why, else it is only logged.
    bool loadPicture(const QString &file, bool tellFailure);

    // File > "New picture" with a file already chosen (also the picture
    // named on the command line): reset colours, load, put first in the
    // recent list.
    bool openNewPicture(const QString &file);
    void openNewPicture();
    // Entry k (from 1) of the recent list.
    void openOldPicture(int k);

    // The size handler for a control, then the window's sizing state.
    void sizeChange(SizeSender sender);
    // A typed size taken when its field is left: the same handler as a step.
    void sizeEditExit(SizeSender field);

    // The picture-colour chart of the current picture and grid.
    void drawPictureChart();

    void saveFinalMosaic();
    // Opens the result image written last (`file`) with the desktop's
    // viewer; a missing file or no viewer is reported in a message.
    void showSavedMosaic(const QString &file);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void afterSizing();
    void updateSelectionShape();
    ResultFileChoice chooseResultFile();
    ImageView *sourceView() const;
    template <typename T = QObject>
    T *find(const char *name) const;

    MainWindow &m_window;
    AppState &m_state;
    Dialogs &m_dialogs;
    // Size spins whose text is being typed: their changes wait until the
    // field is left.
    QSet<QAbstractSpinBox *> m_typing;
};

} // namespace tegulor::ui
