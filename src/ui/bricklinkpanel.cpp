/*
 * Builds the four BrickLink pages as tabs of one page control, each a read-only table view over
 * its own grid model of the shared BrickLink data, and lets that page control move between this
 * panel and a floating window. The models are kept in m_models so that reload refreshes all four
 * together. showFloating reparents the page control into a FloatingWindow whose closed signal
 * calls moveHome, which puts it back into this panel's layout. At most one window is live: an open
 * one is only raised, and a closed one is deleted before a new one is made.
 */
#include "ui/bricklinkpanel.h"

#include "app/appstate.h"
#include "app/bricklinkgridmodels.h"
#include "ui/floatingwindow.h"
#include "ui/webupdatepanel.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tegulor::ui {

BrickLinkPanel::BrickLinkPanel(AppState &state, DatabaseUpdatePanel *database, QWidget *home)
    : QWidget(home)
    , m_state(state)
{
    setObjectName(QStringLiteral("BricklinkPanel"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("BrickPageControl"));
    m_pages->resize(PageWidth, PageHeight);
    resize(PageWidth, PageHeight);

    using Grid = BrickLinkGridModel::Grid;
    struct PageRow {
        Grid grid;
        const char *page;
        const char *caption;
        const char *view;
    };
    const PageRow rows[] = {{Grid::Parts, "BricksPage", "Bricks", "PartsGrid"},
                            {Grid::Colours, "ColoursPage", "Colours", "ColorGrid"},
                            {Grid::Used, "UsedPage", "Used", "UsedGrid"},
                            {Grid::New, "NewPage", "New", "NewGrid"}};
    // One pass per row makes the page, its model, its view and its tab, so the tabs appear in the
    // order of the table: Bricks, Colours, Used, New.
    for (const PageRow &row : rows) {
        auto *page = new QWidget;
        page->setObjectName(QLatin1String(row.page));
        auto *layout = new QVBoxLayout(page);
        // The model is parented to the panel rather than to the page and is also recorded in
        // m_models, which reload walks.
        auto *model = new BrickLinkGridModel(row.grid, m_state.bricklink, this);
        m_models.push_back(model);
        auto *view = new QTableView(page);
        view->setObjectName(QLatin1String(row.view));
        view->setModel(model);
        // Rows have no header and a fixed height of 20 pixels, and no cell can be edited.
        view->verticalHeader()->hide();
        view->verticalHeader()->setDefaultSectionSize(20);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        layout->addWidget(view, 1);
        // Only the "Bricks" page takes the database update panel, and only when one was passed;
        // with null the page holds its grid alone.
        if (row.grid == Grid::Parts && database) {
            database->setParent(page);
            database->show();
            layout->addWidget(database);
        }
        m_pages->addTab(page, QLatin1String(row.caption));
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
}

void BrickLinkPanel::reload()
{
    for (BrickLinkGridModel *model : m_models)
        model->reload();
}

void BrickLinkPanel::showFloating(QWidget *mainWindow)
{
    // m_window is a QPointer, so it is null once the window has been destroyed; a window still
    // open already holds the pages and is just brought forward.
    if (m_window && m_window->isOpen()) {
        m_window->raise();
        return;
    }
    // A closed window that still exists is deleted after the current event and replaced by a new
    // one.
    if (m_window)
        m_window->deleteLater();
    m_window = new FloatingWindow(QStringLiteral("BricklinkDataWindow"), mainWindow);
    m_window->setWindowTitle(QStringLiteral("Bricklink databases"));
    const QSize size(PageWidth, PageHeight);
    // The client area is 8 x 6 pixels larger than the pages, which sit at 4, 3, leaving a 4 pixel
    // border left and right and 3 top and bottom: 560 x 420 pages give a 568 x 426 area.
    m_window->setClientSize(size + QSize(8, 6));
    connect(m_window, &FloatingWindow::closed, this, &BrickLinkPanel::moveHome);
    m_pages->setParent(m_window);
    m_pages->resize(size);
    m_pages->move(4, 3);
    // Reparenting hides a widget, so the page control must be shown again here and in moveHome.
    m_pages->show();
    m_window->move(4, 4);
    m_window->show();
    m_window->raise();
}

void BrickLinkPanel::moveHome()
{
    // Giving the page control another parent took it out of this layout, so it is added again
    // after it comes back.
    m_pages->setParent(this);
    layout()->addWidget(m_pages);
    m_pages->show();
}

} // namespace tegulor::ui
