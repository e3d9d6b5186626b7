/*
 * Lists the library's colours as checkable items, each carrying its colour under
 * ColourListDelegate::ColourRole. refill rebuilds the items and refreshTicks copies the library's
 * ticks onto them. A tick the user changes is written back to the library in onItemChanged and
 * announced through tickChanged. While the code itself fills or re-ticks items, the signals are
 * blocked and m_filling is set, so those changes are never written back. The library pointer is
 * not owned, and setLibrary does not refill the list.
 */
#include "ui/colourlist.h"

#include "library/bricklibrary.h"
#include "ui/colourlistdelegate.h"

#include <QSignalBlocker>
#include <algorithm>

namespace tegulor::ui {

ColourList::ColourList(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("ColorsList"));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new ColourListDelegate(lineHeight(), this));
    connect(this, &QListWidget::itemChanged, this, &ColourList::onItemChanged);
}

int ColourList::lineHeight() const
{
    // A line is at least 16 pixels tall, or the font height plus 2 if that is larger.
    return std::max(16, fontMetrics().height() + 2);
}

int ColourList::designedHeight(int lines, int lineHeight, int clientHeight, int reserve)
{
    // For example, 30 lines of 18 pixels want 540, but a client height of 600 with a reserve of
    // 100 limits the list to 500.
    return std::min(lines * lineHeight, clientHeight - reserve);
}

void ColourList::setLibrary(BrickLibrary *library)
{
    m_library = library;
}

void ColourList::refill()
{
    m_filling = true;
    const QSignalBlocker blocker(this);
    clear();
    if (m_library) {
        for (const LibraryColour &colour : m_library->colours) {
            auto *item = new QListWidgetItem(colour.Name, this);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setData(ColourListDelegate::ColourRole,
                          QColor(colour.Red, colour.Green, colour.Blue));
            item->setCheckState(colour.Ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    // Signals were blocked, so the viewport is repainted here. Without a library the list is
    // simply left empty.
    m_filling = false;
    viewport()->update();
}

void ColourList::refreshTicks()
{
    if (!m_library)
        return;
    m_filling = true;
    const QSignalBlocker blocker(this);
    // Only rows present in both the list and the library are updated, so a count mismatch leaves
    // the extra items untouched.
    const int n = std::min<int>(count(), static_cast<int>(m_library->colours.size()));
    for (int row = 0; row < n; ++row)
        item(row)->setCheckState(m_library->colours[static_cast<size_t>(row)].Ticked ? Qt::Checked
                                                                                     : Qt::Unchecked);
    m_filling = false;
    viewport()->update();
}

void ColourList::onItemChanged(QListWidgetItem *changed)
{
    if (m_filling || !m_library || !changed)
        return;
    const int row = QListWidget::row(changed);
    if (row < 0 || row >= static_cast<int>(m_library->colours.size()))
        return;
    const bool ticked = changed->checkState() == Qt::Checked;
    LibraryColour &colour = m_library->colours[static_cast<size_t>(row)];
    // itemChanged fires for any change to an item, so a call that leaves the tick as it was is
    // ignored.
    if (colour.Ticked == ticked)
        return;
    colour.Ticked = ticked;
    Q_EMIT tickChanged(row, ticked);
}

} // namespace tegulor::ui
