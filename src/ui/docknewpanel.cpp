/*
 * Builds a panel for making a new colour table. A QTableWidget mirrors a NewTableGrid, two spin
 * boxes set its brick and colour counts, and a floating spin box edits the red, green and blue
 * cells. Table edits are written back to the grid cell by cell. A delegate reading the same grid
 * paints column 0 of colour rows in the row's colour. The grid is rebuilt from the language texts
 * on the first show, and saving checks the grid before writing it as an XML table.
 */
#include "ui/docknewpanel.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "library/tableeditcommands.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>

namespace tegulor::ui {

namespace {

// Column 0 of a colour row is drawn in the row's colour when its red, green
// and blue cells are whole numbers 0..255, the name in black or white.
class SwatchDelegate : public QStyledItemDelegate {
public:
    SwatchDelegate(const NewTableGrid &grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only column 0 asks the grid for a colour. Other columns, and rows without a valid
        // colour, get the default painting.
        const std::optional<QRgb> colour = index.column() == 0 ? m_grid.rowColour(index.row()) : std::nullopt;
        if (!colour) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The text colour follows lightness, (max + min) / 2 / 255. For example, (200, 200, 100)
        // gives 300 / 2 / 255 = 0.59, so black text; pure red gives exactly 0.5, which is not
        // above 0.5, so white text.
        const int hi = std::max({qRed(*colour), qGreen(*colour), qBlue(*colour)});
        const int lo = std::min({qRed(*colour), qGreen(*colour), qBlue(*colour)});
        painter->fillRect(option.rect, QColor::fromRgb(*colour));
        painter->setPen((hi + lo) / 2.0 / 255.0 > 0.5 ? Qt::black : Qt::white);
        painter->drawText(option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          index.data().toString());
    }

private:
    // This refers to the panel's m_grid. prepare assigns into that same object, so the reference
    // stays valid.
    const NewTableGrid &m_grid;
};

} // namespace

DockNewPanel::DockNewPanel(AppState &state, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_grid(NewTableGrid::Initial(state.texts))
{
    setObjectName(QStringLiteral("DockNew"));
    resize(500, 350);

    m_leftRight = new QSpinBox(this);
    m_leftRight->setObjectName(QStringLiteral("LeftRight"));
    m_leftRight->setRange(1, NewTableGrid::MaxBricks);
    // The counts are set before the connects below, so SetNewTabelSize does not run here, and 2 /
    // 2 matches the summary label.
    m_leftRight->setValue(2);
    m_leftRight->setGeometry(4, 8, 60, 24);
    m_upDown = new QSpinBox(this);
    m_upDown->setObjectName(QStringLiteral("UpDown"));
    m_upDown->setRange(1, NewTableGrid::MaxColours);
    m_upDown->setValue(2);
    m_upDown->setGeometry(70, 8, 60, 24);
    m_summary = new QLabel(QStringLiteral("2 Bricks / 2 Colours"), this);
    m_summary->setObjectName(QStringLiteral("Label8"));
    m_summary->setGeometry(140, 10, 350, 20);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("NewTableGrid"));
    m_table->setGeometry(4, 38, 492, 272);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setDefaultSectionSize(45);
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    m_table->setItemDelegate(new SwatchDelegate(m_grid, m_table));
    // Tracking on the viewport delivers MouseMove without a pressed button, which the tooltip
    // hints in eventFilter need.
    m_table->setMouseTracking(true);
    m_table->viewport()->setMouseTracking(true);
    m_table->viewport()->installEventFilter(this);

    // As a child of the viewport, the spin box can be placed directly at a cell's visualRect,
    // which is in viewport coordinates.
    m_rgbSpin = new QSpinBox(m_table->viewport());
    m_rgbSpin->setObjectName(QStringLiteral("RGBSpin"));
    m_rgbSpin->setRange(0, 255);
    m_rgbSpin->setValue(128);
    m_rgbSpin->hide();

    m_lego = new QRadioButton(QStringLiteral(" LEGO"), this);
    m_lego->setObjectName(QStringLiteral("RBNewLego"));
    m_lego->setChecked(true);
    m_lego->setGeometry(4, 318, 80, 24);
    m_beads = new QRadioButton(QStringLiteral(" Beads"), this);
    m_beads->setObjectName(QStringLiteral("RBNewBeads"));
    m_beads->setGeometry(90, 318, 80, 24);
    m_save = new QPushButton(QStringLiteral("Save table as"), this);
    m_save->setObjectName(QStringLiteral("SaveTableBtn"));
    m_save->setGeometry(376, 316, 120, 28);

    connect(m_leftRight, &QSpinBox::valueChanged, this, &DockNewPanel::SetNewTabelSize);
    connect(m_upDown, &QSpinBox::valueChanged, this, &DockNewPanel::SetNewTabelSize);
    connect(m_table, &QTableWidget::cellChanged, this, &DockNewPanel::cellEdited);
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { NewGridSelectCell(row, column); });
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int column) { NewGridSelectCell(row, column); });
    connect(m_rgbSpin, &QSpinBox::valueChanged, this, &DockNewPanel::RGBSpinChange);
    connect(m_save, &QPushButton::clicked, this, &DockNewPanel::SaveTheNewTable);
    fillTable();
}

void DockNewPanel::prepare()
{
    // This runs on the first show, so the grid is built from the texts as they are then. The spin
    // boxes are blocked, so setting them does not resize the grid again through SetNewTabelSize.
    m_prepared = true;
    m_grid = NewTableGrid::Initial(m_state.texts);
    {
        const QSignalBlocker a(m_leftRight), b(m_upDown);
        m_leftRight->setValue(m_grid.bricks());
        m_upDown->setValue(m_grid.colours());
    }
    m_summary->setText(m_grid.summary(m_state.texts));
    fillTable();
}

void DockNewPanel::showEvent(QShowEvent *event)
{
    if (!m_prepared)
        prepare();
    QWidget::showEvent(event);
}

void DockNewPanel::fillTable()
{
    // m_filling stops cellEdited from writing each new item back into the grid. Note that cell
    // takes the column first.
    m_filling = true;
    m_table->setColumnCount(m_grid.columnCount());
    m_table->setRowCount(m_grid.rowCount());
    // Column 0 is widened to 150 pixels for the names.
    m_table->setColumnWidth(0, 150);
    for (int r = 0; r < m_grid.rowCount(); ++r)
        for (int c = 0; c < m_grid.columnCount(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(m_grid.cell(c, r)));
    m_filling = false;
    updateBeadChoice();
}

void DockNewPanel::SetNewTabelSize()
{
    m_grid.setSize(m_leftRight->value(), m_upDown->value());
    m_summary->setText(m_grid.summary(m_state.texts));
    // The RGB spin box is hidden because its cell may no longer exist after resizing.
    m_rgbSpin->hide();
    fillTable();
}

void DockNewPanel::updateBeadChoice()
{
    m_beads->setEnabled(m_grid.beadsPossible());
}

void DockNewPanel::cellEdited(int row, int column)
{
    if (m_filling)
        return;
    const QTableWidgetItem *item = m_table->item(row, column);
    // A missing item is stored as an empty cell.
    m_grid.setCell(column, row, item ? item->text() : QString());
    // Only row 0 affects whether beads can be chosen.
    if (row == 0)
        updateBeadChoice();
    // Columns 1 to 3 hold red, green and blue, so the swatch in column 0 of that row is repainted.
    if (column >= 1 && column <= 3)
        m_table->viewport()->update(m_table->visualRect(m_table->model()->index(row, 0)));
}

void DockNewPanel::NewGridSelectCell(int row, int column)
{
    // The spin box covers only columns 1 to 3 in rows from 1 on. Any other cell hides it and
    // clears the target to -1.
    if (column < 1 || column > 3 || row < 1) {
        m_rgbSpin->hide();
        m_spinColumn = m_spinRow = -1;
        return;
    }
    m_spinColumn = column;
    m_spinRow = row;
    bool ok = false;
    // A cell that is not a whole number shows as 0.
    const int value = m_grid.cell(column, row).trimmed().toInt(&ok);
    {
        // Blocked so that showing the value does not write it back into the cell.
        const QSignalBlocker blocker(m_rgbSpin);
        m_rgbSpin->setValue(ok ? value : 0);
    }
    m_rgbSpin->setGeometry(m_table->visualRect(m_table->model()->index(row, column)));
    m_rgbSpin->show();
    m_rgbSpin->setFocus();
}

void DockNewPanel::RGBSpinChange(int value)
{
    if (m_spinColumn < 0)
        return;
    // Setting the text fires cellChanged, so cellEdited updates the grid and repaints the swatch.
    m_table->item(m_spinRow, m_spinColumn)->setText(QString::number(value));
}

bool DockNewPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
        const int hint = NewTableHint(p.x(), p.y());
        // Hint 0 means no hint and clears the tooltip.
        m_table->setToolTip(hint ? m_state.texts.hint(hint) : QString());
    }
    return QWidget::eventFilter(watched, event);
}

void DockNewPanel::SaveTheNewTable()
{
    // The bead button's enabled state is refreshed before it is read.
    updateBeadChoice();
    const bool beads = m_beads->isChecked();
    QString detail;
    const NewTableCheck check = CheckNewTable(m_grid, beads, &detail);
    // A failed check informs the user and saves nothing. BadCells adds the detail after '\r'.
    if (check != NewTableCheck::Ok) {
        QString message = NewTableCheckMessage(check, m_state.texts);
        if (check == NewTableCheck::BadCells)
            message += QLatin1Char('\r') + detail;
        m_dialogs.inform(message);
        return;
    }
    const QString chosen = m_dialogs.chooseSaveFile(QStringLiteral("Save file"), m_state.folders.ColourTablesFolder,
                                                    QStringLiteral("Colour tables (*.xml)|*.xml"));
    if (chosen.isEmpty())
        return;
    // WithXmlExtension is applied to the chosen name before writing.
    WriteNewTable(m_grid, WithXmlExtension(chosen), m_state.library.Unity, beads, m_state.options.DatabaseVersion);
}

} // namespace tegulor::ui
