/*
 * Builds the cost overview window entirely in its constructor from a CostOverviewModel, with no
 * layout managers. Every widget goes to a rectangle or point taken from the model: the rotated
 * column captions in a header strip, then, inside a vertically scrolling area, the guide bands,
 * read-only row headers and text labels of a fixed-size table. The window is a top-level window
 * over the main window and is deleted when closed.
 */
#include "ui/costoverviewwindow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTransform>

namespace tegulor::ui {

QImage CostOverviewWindow::columnHeaderPicture(const QString &text, const QColor &face)
{
    QImage flat(84, 15, QImage::Format_ARGB32);
    flat.fill(face);
    {
        QPainter p(&flat);
        QFont font(QStringLiteral("Verdana"));
        font.setPointSize(7);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(6, 0, 84 - 6, 15), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    // A quarter turn counter-clockwise: the text reads from bottom to top.
    return flat.transformed(QTransform().rotate(-90));
}

CostOverviewWindow::CostOverviewWindow(const CostOverviewModel &model, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CostOverview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(model.Title);
    resize(model.ClientWidth, model.ClientHeight);

    const int strip = CostOverviewModel::HeaderStripHeight;
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("HeaderStrip"));
    header->setGeometry(0, 0, model.ClientWidth, strip);
    // The caption pictures are filled with the palette's button colour, so the header strip
    // matches the window face.
    const QColor face = palette().color(QPalette::Button);
    for (const OverviewColumnHeader &column : model.ColumnHeaders) {
        auto *label = new QLabel(header);
        label->setObjectName(QStringLiteral("ColumnHeader"));
        // The tooltip repeats the full caption, which may not fit in the 84-pixel picture.
        label->setToolTip(column.Text);
        label->setPixmap(QPixmap::fromImage(columnHeaderPicture(column.Text, face)));
        label->setGeometry(column.Rect);
    }

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("TableArea"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area is narrowed by RightMargin and shortened by both strips. std::max keeps the size at
    // zero rather than negative when the model's client size is smaller than these.
    m_area->setGeometry(0, strip, std::max(0, model.ClientWidth - CostOverviewModel::RightMargin),
                        std::max(0, model.ClientHeight - strip - CostOverviewModel::BottomStripHeight));
    m_area->verticalScrollBar()->setSingleStep(CostOverviewModel::ScrollSmallStep);

    // The table gets no parent here; setWidget at the end hands it to the scroll area. Its fixed
    // size sets the vertical scroll range.
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("Table"));
    table->setFixedSize(model.TableSize);
    // The bands first, so the texts stay readable over them.
    for (const QRect &band : model.GuideBands) {
        auto *bevel = new QFrame(table);
        bevel->setObjectName(QStringLiteral("GuideBand"));
        bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
        bevel->setGeometry(band);
    }
    for (const OverviewRowHeader &row : model.RowHeaders) {
        auto *edit = new QLineEdit(row.Text, table);
        edit->setObjectName(QStringLiteral("RowHeader"));
        edit->setReadOnly(true);
        edit->setFrame(false);
        edit->setTextMargins(0, 0, 0, 0);
        // Each row's own background and text colours are applied through a style sheet built from
        // the model's values, converted to #rrggbb names.
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: none; padding: 0; }")
                                .arg(QColor(row.Background).name(), QColor(row.TextColour).name()));
        edit->setGeometry(row.Rect);
    }
    auto addText = [table](const QPoint &at, const QString &text, const char *name) {
        auto *label = new QLabel(text, table);
        label->setObjectName(QString::fromLatin1(name));
        // Only a top-left point is given for each text, so adjustSize sizes the label to fit its
        // text before it is moved.
        label->adjustSize();
        label->move(at);
    };
    for (const OverviewCell &cell : model.Cells)
        addText(cell.Position, cell.Text, "Cell");
    for (const OverviewCell &cell : model.ColourTotals)
        addText(cell.Position, cell.Text, "ColourTotal");
    for (const OverviewCell &cell : model.ShapeTotals)
        addText(cell.Position, cell.Text, "ShapeTotal");
    addText(model.TotalsLabelPosition, model.TotalsLabel, "TotalsLabel");
    m_area->setWidget(table);

    // The window is centred over the main window when there is one; without one it keeps the
    // position the system gives it.
    if (mainWindow) {
        const QPoint centre = mainWindow->geometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
}

} // namespace tegulor::ui
