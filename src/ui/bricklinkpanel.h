#pragma once
// The BrickLink pages of the main window (`BrickPageControl`): "Bricks"
// (the part-colour records in `PartsGrid` and the database update buttons),
// "Colours" (`ColorGrid`), "Used" (`UsedGrid`) and "New" (`NewGrid`). The
// pages live on a home page of the hidden page control; "Show Bricklink
// data" (`ShowBricklinkdata1`) floats them in the window "Bricklink
// databases" and closing that window brings them home.
#include <QPointer>
#include <QWidget>

class QTabWidget;

namespace tegulor {
struct AppState;
class BrickLinkGridModel;
} // namespace tegulor

namespace tegulor::ui {

class DatabaseUpdatePanel;
class FloatingWindow;

class BrickLinkPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int PageWidth = 560;
    static constexpr int PageHeight = 420;

    // `database` is moved onto the "Bricks" page.
    BrickLinkPanel(AppState &state, DatabaseUpdatePanel *database, QWidget *home);

    QTabWidget *pageControl() const { return m_pages; }
    // The grids again from the BrickLink data (after a load or an install).
    void reload();

    // ShowBricklinkdata1: the pages in "Bricklink databases", as large as
    // the page control plus 8 x 6 pixels, at 4, 4 of the screen.
    void showFloating(QWidget *mainWindow);
    FloatingWindow *window() const { return m_window; }

private:
    void moveHome();

    AppState &m_state;
    QTabWidget *m_pages = nullptr;
    QPointer<FloatingWindow> m_window;
    std::vector<BrickLinkGridModel *> m_models;
};

} // namespace tegulor::ui
