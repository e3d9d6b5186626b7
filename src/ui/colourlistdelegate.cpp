/*
 * Paints one colour-list line: the style's own check box where the view hit-tests clicks, then the
 * rest of the line filled with the item's ColourRole colour and its display text in black or white
 * as isLight decides. Every line takes the fixed height given at construction.
 */
#include "ui/colourlistdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace tegulor::ui {

ColourListDelegate::ColourListDelegate(int lineHeight, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_lineHeight(lineHeight)
{
}

bool ColourListDelegate::isLight(const QColor &colour)
{
    const int r = colour.red();
    const int g = colour.green();
    const int b = colour.blue();
    // Example: pure yellow (255,255,0) gives 255 + 0 = 255, which is not above 255, so it counts
    // as dark and gets white text; (200,200,100) gives 300 and gets black.
    const int maxc = std::max({r, g, b});
    const int minc = std::min({r, g, b});
    // (max + min) / 2 on 0..1 above 0.5, kept in integers.
    return maxc + minc > 255;
}

QSize ColourListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is replaced, so every line has the height given at construction whatever the
    // font; the width stays as the base class computes it.
    size.setHeight(m_lineHeight);
    return size;
}

void ColourListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();

    painter->save();
    // The check box where the item view expects it, so clicks toggle it.
    const QRect checkRect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    // The whole line is cleared with the base colour first, so the strip behind the check box
    // shows neither the line's colour nor a selection highlight.
    painter->fillRect(option.rect, option.palette.base());
    QStyleOptionViewItem checkOpt = opt;
    checkOpt.rect = checkRect;
    // Focus is removed so no focus frame appears around the box, and On or Off is set from the
    // item's check state because the check primitive reads only the state flags.
    checkOpt.state &= ~QStyle::State_HasFocus;
    checkOpt.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &checkOpt, painter, widget);

    // The rest of the line: the colour and its name.
    QRect line = option.rect;
    // In right-to-left layouts the box is on the right, so the colour strip ends 2 pixels left of
    // the box; otherwise it starts 3 pixels past the box's right edge.
    if (opt.direction == Qt::RightToLeft)
        line.setRight(checkRect.left() - 2);
    else
        line.setLeft(checkRect.right() + 3);
    const QColor colour = index.data(ColourRole).value<QColor>();
    painter->fillRect(line, colour);
    painter->setPen(isLight(colour) ? Qt::black : Qt::white);
    painter->setFont(opt.font);
    const QRect textRect = line.adjusted(2, 0, -2, 0);
    const Qt::Alignment align =
        (opt.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const QString text = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideNone, textRect.width());
    painter->drawText(textRect, static_cast<int>(align) | Qt::TextSingleLine, text);
    if (opt.state & QStyle::State_Selected) {
        // The chosen line keeps its colour; a dotted frame marks it.
        painter->setPen(QPen(isLight(colour) ? Qt::black : Qt::white, 1, Qt::DotLine));
        painter->drawRect(line.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

} // namespace tegulor::ui
