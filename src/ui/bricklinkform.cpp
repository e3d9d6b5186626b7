/*
 * Implements the BrickLink data window: a board of parts against colours, shown as six table views
 * arranged around the matrix. BrickLinkPickBoard holds the data and supplies every model; the form
 * only lays out the views, keeps their scroll bars in step and forwards presses. A press in the
 * part pick row or the colour pick column toggles that pick, and a press in either matrix shows
 * the picture of that column's part. The menu and buttons hand the board's matrix and picks to
 * CreateBrickLinkTable or CreateCombos, and tableLoaded is emitted only when something was
 * created. buildData must run after the BrickLink data change so the board rebuilds with the
 * chosen price kind.
 */
#include "ui/bricklinkform.h"

#include "app/combolibrary.h"
#include "ui/dialogprogress.h"

#include "app/appstate.h"
#include "app/bricklinkpickboard.h"
#include "app/bricklinktablecommands.h"
#include "ui/partpicture.h"
#include "ui_bricklinkform.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace tegulor::ui {

namespace {

// Cell size shared by every grid made by makeGrid; the part header and pick row heights below are
// multiples of CellHeight, so their rows line up with the matrix.
constexpr int CellWidth = 44;
constexpr int CellHeight = 18;

using View = BrickLinkPickBoard::View;

// All six views get the same setup: no headers, fixed sections so cells of neighbouring grids stay
// aligned, pixel scrolling so a scroll value is the same pixel offset in each grid, and no
// editing.
QTableView *makeGrid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // Lowered so the small sizes set here and below, such as 18-pixel rows and the 24-pixel pick
    // column, are not raised to a larger minimum.
    grid->horizontalHeader()->setMinimumSectionSize(10);
    grid->verticalHeader()->setMinimumSectionSize(10);
    grid->horizontalHeader()->setDefaultSectionSize(CellWidth);
    grid->verticalHeader()->setDefaultSectionSize(CellHeight);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setWordWrap(false);
    return grid;
}

// Two scroll bars that follow each other.
void couple(QScrollBar *a, QScrollBar *b)
{
    // The two-way connection does not loop, because QScrollBar::setValue emits valueChanged only
    // when the value actually changes.
    QObject::connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    QObject::connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
}

} // namespace

BricklinkForm::BricklinkForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm4>())
{
    m_ui->setupUi(this);
    m_board = new BrickLinkPickBoard(m_state.bricklink, this);
    buildControls();
}

BricklinkForm::~BricklinkForm() = default;

void BricklinkForm::buildControls()
{
    auto *menuBar = new QMenuBar(this);
    auto *table = menuBar->addMenu(QStringLiteral("Table"));
    table->setObjectName(QStringLiteral("Database1"));
    table->setToolTipsVisible(true);
    // handler may be null for an action whose triggered signal is connected separately, as with
    // Open table.
    auto addItem = [this, table](const char *name, const QString &text, void (BricklinkForm::*handler)()) {
        QAction *a = table->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    addItem("Save1", QStringLiteral("Save"), &BricklinkForm::SaveClick);
    addItem("Saveas1", QStringLiteral("Save as ..."), &BricklinkForm::SaveAsClick);
    QAction *open = addItem("Opentable1", QStringLiteral("Open table"), nullptr);
    // Open table is not handled by the form; it is passed on as openTableRequested.
    connect(open, &QAction::triggered, this, &BricklinkForm::openTableRequested);
    table->addSeparator();
    addItem("CreateCombos1", QStringLiteral("Create Combo's"), &BricklinkForm::CreateCombosClick);

    // Controls above the grids.
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("BrickImg"));
    image->setFixedSize(120, 90);
    image->setAlignment(Qt::AlignCenter);
    image->setFrameShape(QFrame::StyledPanel);
    auto *label1 = new QLabel(QStringLiteral("Picked parts and colours"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label2 = new QLabel(QStringLiteral("Number of parts-color combinations: "), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label3 = new QLabel(this);
    label3->setObjectName(QStringLiteral("Label3"));
    auto *kind = new QComboBox(this);
    kind->setObjectName(QStringLiteral("PriceKind"));
    kind->addItems(PriceKindNames());
    // The combo's index is used directly as the board's price kind in PriceKindChange and
    // buildData, so the item order must match the kinds setPriceKind expects.
    kind->setCurrentIndex(DefaultPriceKind);
    auto *amount = new QRadioButton(QStringLiteral(" Amount"), this);
    amount->setObjectName(QStringLiteral("RBAmount"));
    amount->setChecked(true);
    auto *cost = new QRadioButton(QStringLiteral(" Prices"), this);
    cost->setObjectName(QStringLiteral("RBCost"));
    auto button = [this](const char *name, const QString &text, void (BricklinkForm::*handler)()) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    QPushButton *create = button("CreateBtn", QStringLiteral("Create colour table"), &BricklinkForm::CreateBtnClick);
    QPushButton *sync = button("SyncBtn", QStringLiteral("Copy from current"), &BricklinkForm::SyncBtnClick);
    QPushButton *copy = button("CopyToCurrent", QStringLiteral("Copy to current"), &BricklinkForm::CopyToCurrentClick);
    QPushButton *exit = button("ExitBtn", QStringLiteral("Exit"), &BricklinkForm::ExitBtnClick);

    auto *controls = new QGridLayout;
    controls->addWidget(label1, 0, 0, 1, 2);
    controls->addWidget(label2, 1, 0);
    controls->addWidget(label3, 1, 1);
    controls->addWidget(kind, 2, 0);
    auto *radios = new QHBoxLayout;
    radios->addWidget(amount);
    radios->addWidget(cost);
    controls->addLayout(radios, 2, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {create, sync, copy, exit})
        buttons->addWidget(b);
    controls->addLayout(buttons, 3, 0, 1, 2);
    auto *top = new QHBoxLayout;
    top->addWidget(image);
    top->addLayout(controls, 1);

    // The grids: colour list and pick column left of the matrix, part header
    // and pick row above it.
    m_amountGrid = makeGrid(this, "AmountGrid", m_board->model(View::Amounts));
    m_costGrid = makeGrid(this, "CostGrid", m_board->model(View::Prices));
    m_partsGrid = makeGrid(this, "PartsGrid", m_board->model(View::PartHeader));
    m_colorGrid = makeGrid(this, "ColorGrid", m_board->model(View::ColourHeader));
    m_topCheck = makeGrid(this, "TopCheck", m_board->model(View::PartPicks));
    m_leftCheck = makeGrid(this, "LeftCheck", m_board->model(View::ColourPicks));
    // Both matrices share one layout cell and only one is visible at a time; the amounts are shown
    // first.
    m_costGrid->hide();
    // Column widths are fixed one by one and the view is held to their sum, 36 + 44 + 130 + 60 =
    // 270 pixels, so all four columns fit even though this grid has no scroll bars.
    m_colorGrid->horizontalHeader()->resizeSection(0, 36);
    m_colorGrid->horizontalHeader()->resizeSection(1, 44);
    m_colorGrid->horizontalHeader()->resizeSection(2, 130);
    m_colorGrid->horizontalHeader()->resizeSection(3, 60);
    m_colorGrid->setFixedWidth(36 + 44 + 130 + 60);
    m_leftCheck->setFixedWidth(24);
    m_leftCheck->horizontalHeader()->setDefaultSectionSize(24);
    // Three 18-pixel rows, 54 pixels, for the part header; the pick row below it is a single row
    // high.
    m_partsGrid->setFixedHeight(3 * CellHeight);
    m_topCheck->setFixedHeight(CellHeight);
    // The side grids have no scroll bars of their own; they move only through the bars coupled in
    // syncScrolling.
    for (QTableView *side : {m_partsGrid, m_topCheck, m_colorGrid, m_leftCheck}) {
        side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        side->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The pick views take no selection; a press toggles a pick instead.
    for (QTableView *pick : {m_topCheck, m_leftCheck})
        pick->setSelectionMode(QAbstractItemView::NoSelection);

    auto *grids = new QGridLayout;
    grids->setSpacing(0);
    grids->addWidget(m_partsGrid, 0, 2);
    grids->addWidget(m_topCheck, 1, 2);
    grids->addWidget(m_colorGrid, 2, 0);
    grids->addWidget(m_leftCheck, 2, 1);
    grids->addWidget(m_amountGrid, 2, 2);
    grids->addWidget(m_costGrid, 2, 2);
    grids->setRowStretch(2, 1);
    grids->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(top);
    layout->addLayout(grids, 1);
    // Must run after all six views exist, since it couples their scroll bars.
    syncScrolling();

    connect(kind, &QComboBox::currentIndexChanged, this, &BricklinkForm::PriceKindChange);
    // Only RBCost is connected: both radio buttons share this parent and are auto-exclusive, so
    // choosing RBAmount toggles RBCost off and calls showPrices(false).
    connect(cost, &QRadioButton::toggled, this, &BricklinkForm::showPrices);
    connect(m_topCheck, &QTableView::pressed, this, [this](const QModelIndex &index) {
        // The pick row's column is the part's column in the matrix, so the same index toggles the
        // part and finds its picture.
        m_board->togglePart(index.column());
        showPartPicture(m_board->partIdAt(index.column()));
    });
    connect(m_leftCheck, &QTableView::pressed, this,
            [this](const QModelIndex &index) { m_board->toggleColour(index.row()); });
    for (QTableView *matrix : {m_amountGrid, m_costGrid})
        connect(matrix, &QTableView::pressed, this,
                [this](const QModelIndex &index) { showPartPicture(m_board->partIdAt(index.column())); });
    connect(m_board, &BrickLinkPickBoard::picksChanged, this, &BricklinkForm::showCount);
    showCount();
}

void BricklinkForm::syncScrolling()
{
    // Each matrix drives the side grids: horizontally the part header and pick row, vertically the
    // colour list and pick column.
    for (QTableView *matrix : {m_amountGrid, m_costGrid}) {
        couple(matrix->horizontalScrollBar(), m_partsGrid->horizontalScrollBar());
        couple(matrix->horizontalScrollBar(), m_topCheck->horizontalScrollBar());
        couple(matrix->verticalScrollBar(), m_colorGrid->verticalScrollBar());
        couple(matrix->verticalScrollBar(), m_leftCheck->verticalScrollBar());
    }
}

void BricklinkForm::buildData()
{
    m_board->rebuild();
    // The combo's kind is applied again after the rebuild so the new data are priced with the
    // selected kind.
    if (auto *kind = findChild<QComboBox *>(QStringLiteral("PriceKind")))
        m_board->setPriceKind(kind->currentIndex());
    showCount();
}

void BricklinkForm::showEvent(QShowEvent *event)
{
    // The count is refreshed each time the window is shown, before the base class handles the
    // event.
    showCount();
    QWidget::showEvent(event);
}

void BricklinkForm::showCount()
{
    if (auto *label = findChild<QLabel *>(QStringLiteral("Label3")))
        label->setText(m_board->countText(m_state.texts));
}

void BricklinkForm::showPrices(bool prices)
{
    QTableView *shown = prices ? m_costGrid : m_amountGrid;
    QTableView *hidden = prices ? m_amountGrid : m_costGrid;
    // The incoming matrix first takes the outgoing one's scroll position, so the view stays on the
    // same cells and the coupled side grids follow.
    shown->horizontalScrollBar()->setValue(hidden->horizontalScrollBar()->value());
    shown->verticalScrollBar()->setValue(hidden->verticalScrollBar()->value());
    hidden->hide();
    shown->show();
}

void BricklinkForm::PriceKindChange(int kind)
{
    m_board->setPriceKind(kind);
    // Tables of plate combinations are priced again on load with this kind.
    m_state.BrickLinkPriceKind = kind;
    showCount();
}

void BricklinkForm::showPartPicture(const QString &partId)
{
    ShowPartPicture(findChild<QLabel *>(QStringLiteral("BrickImg")), m_state.folders.CatalogueFolder, partId);
}

void BricklinkForm::SyncBtnClick()
{
    m_board->pickFromLibrary(m_state.library);
}

void BricklinkForm::createTable(BrickLinkTableTarget target)
{
    // Nothing is written until m_dialogs has been set.
    if (!m_dialogs)
        return;
    const QString written = CreateBrickLinkTable(m_state, *m_dialogs, m_board->matrix(), m_board->picks(),
                                                 target);
    // An empty path means nothing was written, so tableLoaded is emitted only for a written table.
    if (!written.isEmpty())
        Q_EMIT tableLoaded();
}

void BricklinkForm::CreateBtnClick()
{
    createTable(BrickLinkTableTarget::NamedTable);
}

// Save as and Create both write a named table; Save writes the current file and Copy to current
// writes the temporary set.
void BricklinkForm::SaveAsClick()
{
    createTable(BrickLinkTableTarget::NamedTable);
}

void BricklinkForm::SaveClick()
{
    createTable(BrickLinkTableTarget::CurrentFile);
}

void BricklinkForm::CopyToCurrentClick()
{
    createTable(BrickLinkTableTarget::TempSet);
}

void BricklinkForm::CreateCombosClick()
{
    if (!m_dialogs)
        return;
    // A range of 0 to 1 and a minimum duration of 0 make the window-modal dialog appear at once;
    // DialogProgress passes it to CreateCombos.
    QProgressDialog dialog(QStringLiteral("Progress of table creation"), QStringLiteral("Cancel"), 0, 1, this);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    DialogProgress progress(dialog);
    const ComboLibraryResult result =
        CreateCombos(m_state, m_board->matrix(), m_board->picks(), m_board->priceKind(), *m_dialogs, progress);
    // Only the Created outcome emits tableLoaded; any other outcome leaves the loaded table as it
    // was.
    if (result.outcome == ComboLibraryOutcome::Created)
        Q_EMIT tableLoaded();
}

void BricklinkForm::ExitBtnClick()
{
    // Exit only hides the window, so the form and its board remain for the next Show Bricklink
    // color table.
    hide();
}

} // namespace tegulor::ui
