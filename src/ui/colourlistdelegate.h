#pragma once
// Draws one line of the colour list: the check box, then the rest of the
// line filled with the colour and the colour's name, single-line, vertically
// centred, without prefix processing, 2 pixels in from the left edge (from
// the right edge in right-to-left layouts), black on light colours (HSL
// lightness above 0.5) and white on dark ones.
#include <QStyledItemDelegate>

namespace tegulor::ui {

class ColourListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Item data role holding the line's colour (a QColor).
    static constexpr int ColourRole = Qt::UserRole + 1;

    explicit ColourListDelegate(int lineHeight, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // True when text on this colour is drawn black.
    static bool isLight(const QColor &colour);

private:
    int m_lineHeight;
};

} // namespace tegulor::ui
