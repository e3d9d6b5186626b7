/*
 * Builds the bead panel's widgets and ties them to AppState. The four brand boxes and the peg size
 * box are bound to options fields through OptionBindings. The pegboard box and the board list call
 * the tegulor pegboard functions on state.pegboard directly. UpdateBeadsBtnClick loads the ticked
 * brands' colours from the standards folder and hands them to PaintPanel as the new table.
 * loadPegboards fills the board list from the pegboards folder, storing each file path under
 * FileRole. tableLoaded keeps the pegboard box in step with the mode.
 */
#include "ui/dockbeadpanel.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "modes/pegboardmode.h"
#include "ui/paintpanel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tegulor::ui
{

namespace
{

// Item role holding each board's full file path; MultiPegClick reads it back to tell the state
// which board was chosen.
constexpr int FileRole = Qt::UserRole + 1;

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A board's thumbnail: every peg as a dark dot on white, so that the pegs of
// a large board stay visible when it is shown small. Null when the board
// cannot be read.
QPixmap thumbnail(const QString &file, int size)
{
    const std::optional<QImage> board = ReadPegboardPicture(file);
    if (!board)
        return {};
    // Boards larger than size are scaled down to fit, and the scale is capped at 1 so small boards
    // are never enlarged. Example: a 128 x 64 board at size 64 gives scale 0.5 and a 64 x 32
    // thumbnail.
    const double scale = std::min(1.0, double(size) / std::max(board->width(), board->height()));
    const int w = std::max(1, int(board->width() * scale));
    const int h = std::max(1, int(board->height() * scale));
    QImage thumb(w, h, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    // Every source pixel is mapped down, so several pegs may land on one thumbnail pixel; std::min
    // keeps the rounded positions inside the thumbnail. Only pixels equal to opaque black become
    // dots.
    for (int y = 0; y < board->height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(board->constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(thumb.scanLine(std::min(h - 1, int(y * scale))));
        for (int x = 0; x < board->width(); ++x)
            if (line[x] == 0xFF000000u)
                out[std::min(w - 1, int(x * scale))] = qRgb(60, 60, 60);
    }
    return QPixmap::fromImage(thumb);
}

} // namespace

DockBeadPanel::DockBeadPanel(AppState &state, Dialogs &dialogs, PaintPanel &paint, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_paint(paint)
{
    setObjectName(QStringLiteral("DockBead"));
    setWindowTitle(QStringLiteral("Bead colours"));
    resize(PanelWidth, PanelHeight);
    auto *layout = new QVBoxLayout(this);

    // The brands sit in a 2 x 2 grid, brand i in row i/2 and column i%2, so brands 0 and 1 share
    // the first row.
    auto *brands = new QGridLayout;
    const char *boxes[] = { "CBBead1", "CBBead2", "CBBead3", "CBBead4" };
    bool *fields[] = { &m_state.options.CBBead1, &m_state.options.CBBead2, &m_state.options.CBBead3,
        &m_state.options.CBBead4 };
    // Index i ties together the box name, the options field and BeadBrands().at(i), so these three
    // lists must stay in the same order.
    for (int i = 0; i < 4; ++i) {
        auto *box
            = named(new QCheckBox(QStringLiteral(" Use ") + BeadBrands().at(i), this), boxes[i]);
        brands->addWidget(box, i / 2, i % 2);
        m_bindings.bind(box, *fields[i]);
    }
    layout->addLayout(brands);
    auto *update
        = named(new QPushButton(QStringLiteral("Update colour set"), this), "UpdateBeadsBtn");
    layout->addWidget(update);
    connect(update, &QPushButton::clicked, this, &DockBeadPanel::UpdateBeadsBtnClick);

    auto *group = named(new QGroupBox(QStringLiteral("Pegboard"), this), "PegGroupBox");
    auto *pegLayout = new QVBoxLayout(group);
    m_peg = named(new QCheckBox(QStringLiteral(" Apply pegboard"), group), "CBPeg");
    pegLayout->addWidget(m_peg);
    m_boards = named(new QListWidget(group), "MultiPeg");
    m_boards->setViewMode(QListView::IconMode);
    m_boards->setIconSize(QSize(ThumbnailSize, ThumbnailSize));
    m_boards->setGridSize(QSize(ThumbnailSize + 16, ThumbnailSize + 22));
    m_boards->setResizeMode(QListView::Adjust);
    m_boards->setMovement(QListView::Static);
    m_boards->setSelectionMode(QAbstractItemView::SingleSelection);
    pegLayout->addWidget(m_boards, 1);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(named(new QLabel(QStringLiteral("Peg size correction"), group), "PegLbl"));
    m_pegEdit = named(new QSpinBox(group), "PegEdit");
    // The peg size correction may range from -10 to 10.
    m_pegEdit->setRange(-10, 10);
    sizeRow->addWidget(m_pegEdit);
    sizeRow->addStretch(1);
    pegLayout->addLayout(sizeRow);
    layout->addWidget(group, 1);
    m_bindings.bind(m_pegEdit, m_state.options.PegEdit);

    connect(m_peg, &QCheckBox::clicked, this, &DockBeadPanel::SelectPegboard);
    connect(m_boards, &QListWidget::itemClicked, this, &DockBeadPanel::MultiPegClick);
    // Called at the end of construction so CBPeg shows the current mode from the start, and
    // pegboard mode ends if the loaded table is not a bead table.
    tableLoaded();
}

void DockBeadPanel::loadPegboards()
{
    // The chosen file is compared with each listed board; when it is no longer in the folder, no
    // item is current after the refill.
    const QString chosen = m_state.pegboard.SelectedFile;
    m_boards->clear();
    for (const QString &file : ListPegboards(m_state.folders.PegboardsFolder)) {
        auto *item = new QListWidgetItem(
            thumbnail(file, ThumbnailSize), PegboardCodeOfFile(file), m_boards);
        item->setData(FileRole, file);
        item->setToolTip(QFileInfo(file).completeBaseName());
        if (file == chosen)
            m_boards->setCurrentItem(item);
    }
}

void DockBeadPanel::tableLoaded()
{
    // Pegboards take beads: any other table ends pegboard mode.
    if (!m_state.library.IsBeads && m_state.pegboard.PegboardMode) {
        // The call is qualified because, inside a member, the unqualified name would find this
        // class's own SelectPegboard.
        tegulor::SelectPegboard(m_state.pegboard, false);
        Q_EMIT pegboardModeChanged(false);
    }
    // setChecked does not emit clicked, so bringing the box in step here does not call
    // SelectPegboard again.
    m_peg->setChecked(m_state.pegboard.PegboardMode);
}

void DockBeadPanel::UpdateBeadsBtnClick()
{
    const Options &o = m_state.options;
    const bool ticked[] = { o.CBBead1, o.CBBead2, o.CBBead3, o.CBBead4 };
    QStringList brands;
    for (int i = 0; i < 4; ++i)
        if (ticked[i])
            brands << BeadBrands().at(i);
    // With no brand ticked, a warning built from texts 363 and 364, joined by a carriage return,
    // is shown and the table stays as it was.
    if (brands.isEmpty()) {
        m_dialogs.warn(m_state.texts.it(363) + QLatin1Char('\r') + m_state.texts.it(364));
        return;
    }
    const BeadSetResult set = LoadBeadSet(m_state.folders.StandardsFolder, brands);
    if (!set.ok) {
        m_dialogs.warn(set.error);
        return;
    }
    // Brands without a file are skipped; with none left the list is empty
    // and the replacement says there is no palette.
    m_paint.showPalette(set.colours, set.used.join(QLatin1Char('+')));
    m_paint.replaceLibrary(PaletteTrigger::BeadSet);
}

void DockBeadPanel::SelectPegboard(bool checked)
{
    tegulor::SelectPegboard(m_state.pegboard, checked);
    Q_EMIT pegboardModeChanged(checked);
}

void DockBeadPanel::MultiPegClick()
{
    // The current item is read instead of the clicked one; a click that leaves no current item
    // does nothing.
    const QListWidgetItem *item = m_boards->currentItem();
    if (!item)
        return;
    tegulor::MultiPegClick(m_state.pegboard, item->data(FileRole).toString());
}

} // namespace tegulor::ui
