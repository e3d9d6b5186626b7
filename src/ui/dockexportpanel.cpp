/*
 * Builds the wanted-list export panel in code: two table views over the copy and export models of
 * one WantedListTable, a part picture, an "open after" checkbox and a create button. Scrolling the
 * export grid drives the copy grid's scroll bar, so both show the same rows. Moving the current
 * cell in the export grid shows that row's part picture. The button only emits exportRequested;
 * whatever connects to that signal does the writing.
 */
#include "ui/dockexportpanel.h"

#include "app/appstate.h"
#include "app/wantedlisttable.h"
#include "ui/partpicture.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace tegulor::ui {

namespace {

// Gives each grid a hidden row header, fixed 20-pixel rows, per-pixel scrolling and single
// selection. widths sets section widths from column 0 on; any column beyond its size keeps the
// header's default width.
QTableView *makeGrid(QWidget *parent, const char *name, QAbstractItemModel *model, const std::vector<int> &widths)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (std::size_t c = 0; c < widths.size(); ++c)
        grid->horizontalHeader()->resizeSection(static_cast<int>(c), widths[c]);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

} // namespace

DockExportPanel::DockExportPanel(AppState &state, QWidget *home)
    : QWidget(home)
    , m_state(state)
    , m_table(new WantedListTable(state.bricklink, this))
{
    setObjectName(QStringLiteral("DockExport"));
    resize(900, 440);

    // The column heads are spelled out with spaces in one label, so they line up with the grid
    // only as far as the widths given to makeGrid match them.
    auto *copyLabel = new QLabel(
        QStringLiteral("No.    PartID    ColorID  Amount   Lots       Qty         Min       Avg    AvgQty   Max"), this);
    copyLabel->setObjectName(QStringLiteral("CopyLbl"));
    auto *exportLabel =
        new QLabel(QStringLiteral("MxPrice    MinQty    Cond'n  Remarks                                  Notify"), this);
    exportLabel->setObjectName(QStringLiteral("ExportLbl"));
    // Ten widths, one for each head in copyLabel and in the same order.
    m_copyGrid = makeGrid(this, "CopyGrid", m_table->copyModel(), {36, 56, 52, 52, 44, 52, 48, 48, 52, 48});
    m_copyGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With its scroll bar hidden, the copy grid moves only through the connection below, driven
    // from the export grid.
    m_copyGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_exportGrid = makeGrid(this, "ExportGrid", m_table->exportModel(), {60, 56, 48, 190, 48});
    // Only the export grid is editable, by double click, the edit key, any key or a click on a
    // selected cell.
    m_exportGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                  | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("ExportImg"));
    m_image->setFixedSize(120, 90);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFrameShape(QFrame::StyledPanel);
    auto *button = new QPushButton(QStringLiteral("Create Wanted List"), this);
    button->setObjectName(QStringLiteral("ExportBtn"));
    m_open = new QCheckBox(QStringLiteral(" Open list after creation"), this);
    m_open->setObjectName(QStringLiteral("CBOpenWanted"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(copyLabel, 0, 0);
    layout->addWidget(exportLabel, 0, 1);
    // Both grids span rows 1 to 3, so the picture, the checkbox and the button stack in column 2
    // beside them.
    layout->addWidget(m_copyGrid, 1, 0, 3, 1);
    layout->addWidget(m_exportGrid, 1, 1, 3, 1);
    layout->addWidget(m_image, 1, 2);
    layout->addWidget(m_open, 2, 2);
    layout->addWidget(button, 3, 2, Qt::AlignTop);
    // A 3:2 stretch gives most of the spare width to the wider copy grid.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    // ExportGridTopLeftChanged: the copy grid keeps the export grid's top row.
    connect(m_exportGrid->verticalScrollBar(), &QScrollBar::valueChanged, m_copyGrid->verticalScrollBar(),
            &QScrollBar::setValue);
    // Only the row of the new current index is passed on; an invalid index has row -1, which
    // ExportGridSelectCell ignores.
    connect(m_exportGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { ExportGridSelectCell(current.row()); });
    connect(button, &QPushButton::clicked, this, &DockExportPanel::exportRequested);
}

bool DockExportPanel::openAfterCreation() const
{
    return m_open->isChecked();
}

void DockExportPanel::ExportGridSelectCell(int row)
{
    // Rows outside the table's row list are ignored, and the previous picture stays.
    if (row < 0 || row >= static_cast<int>(m_table->rows().size()))
        return;
    // The picture is looked up by the row's PartId in the catalogue folder.
    ShowPartPicture(m_image, m_state.folders.CatalogueFolder, m_table->rows()[static_cast<std::size_t>(row)].PartId);
}

} // namespace tegulor::ui
