/*
 * Builds the colour-standard panel: a combo box of palette files, an apply button, a strip showing
 * the palette, a clickable label, a list with one line per colour and a context menu that saves
 * the palette as a data set. Choosing a palette reads its file into m_palette and refills the list
 * and the strip. The apply button, the label and the strip ask the core to replace the library by
 * the palette, and libraryReplaced is emitted when it is. The panel lives on its home page, can
 * move into its own floating PaintWindow, and goes home when that window closes.
 */
#include "ui/paintpanel.h"

#include "app/appstate.h"
#include "core/dialogs.h"
#include "ui/colourlistdelegate.h"
#include "ui/floatingwindow.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace tegulor::ui
{

namespace
{

// The role that holds each item's QColor for the delegate.
constexpr int ColourRole = Qt::UserRole + 1;
// The strip's fixed widget size, and also the size of the image drawn for it.
constexpr int StripWidth = 240;
constexpr int StripHeight = 24;

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

class StandardListDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        // The line is drawn as usual; when selected it gets a dotted frame one pixel inside, black
        // on light colours and white on dark ones, so it shows on any colour.
        StandardListDrawItem(painter, option.rect, index.data(ColourRole).value<QColor>(),
            index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_Selected) {
            painter->save();
            const QColor colour = index.data(ColourRole).value<QColor>();
            painter->setPen(
                QPen(ColourListDelegate::isLight(colour) ? Qt::black : Qt::white, 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }
};

} // namespace

void StandardListDrawItem(
    QPainter *painter, const QRect &line, const QColor &colour, const QString &text)
{
    painter->save();
    painter->fillRect(line, colour);
    painter->setPen(ColourListDelegate::isLight(colour) ? Qt::black : Qt::white);
    // The text has a leading blank and is drawn on a single line at the top left of the filled
    // line.
    painter->drawText(
        line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QLatin1Char(' ') + text);
    painter->restore();
}

PaintPanel::PaintPanel(AppState &state, Dialogs &dialogs, QWidget *mainWindow, QWidget *home)
    : QWidget(home)
    , m_state(state)
    , m_dialogs(dialogs)
    , m_mainWindow(mainWindow)
    , m_home(home)
{
    setObjectName(QStringLiteral("PaintPanel"));
    // ShowStandardPalette later sizes the floating window from this size.
    resize(PanelWidth, PanelHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(named(new QLabel(QStringLiteral("Colour Standard:"), this), "PaintLbl"));

    auto *row = new QHBoxLayout;
    m_paintBox = named(new QComboBox(this), "PaintBox");
    m_apply = named(new QPushButton(QStringLiteral("Apply"), this), "StandardBtn");
    row->addWidget(m_paintBox, 1);
    row->addWidget(m_apply);
    layout->addLayout(row);

    m_strip = named(new QLabel(this), "StdCols");
    m_strip->setFixedSize(StripWidth, StripHeight);
    m_strip->setCursor(Qt::PointingHandCursor);
    // The filter catches left-button releases on the strip and on the label (see eventFilter).
    m_strip->installEventFilter(this);
    layout->addWidget(m_strip);
    m_label39 = named(
        new QLabel(QStringLiteral("Click here to activate Standard Colours"), this), "Label39");
    m_label39->setCursor(Qt::PointingHandCursor);
    m_label39->installEventFilter(this);
    layout->addWidget(m_label39);

    m_list = named(new QListWidget(this), "StandardList");
    m_list->setItemDelegate(new StandardListDelegate(m_list));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_list, 1);
    auto *note = named(
        new QLabel(QStringLiteral("The colours shown are approximations of the standards."), this),
        "PaintNote");
    note->setWordWrap(true);
    layout->addWidget(note);

    m_menu = named(new QMenu(this), "StandardPopMenu");
    const struct {
        const char *name;
        const char *caption;
        PaletteDatasetKind kind;
    } entries[] = {
        { "SaveAsLego", "Save as data set for LEGO", PaletteDatasetKind::Lego },
        { "SaveAsDuplo", "Save as data set for DUPLO", PaletteDatasetKind::Duplo },
        { "SaveAsMinisteck", "Save as data set for Ministeck", PaletteDatasetKind::Ministeck },
        { "SaveAsBeads", "Save as data set for Beads", PaletteDatasetKind::Beads },
    };
    for (const auto &entry : entries) {
        QAction *action = named(m_menu->addAction(QString::fromLatin1(entry.caption)), entry.name);
        const PaletteDatasetKind kind = entry.kind;
        // kind is copied into each action's handler, so each action saves its own data set kind.
        connect(action, &QAction::triggered, this, [this, kind] { SaveAsDataset(kind); });
    }
    connect(m_list, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
    connect(m_paintBox, &QComboBox::currentIndexChanged, this, &PaintPanel::PaintBoxChange);
    connect(m_apply, &QPushButton::clicked, this, &PaintPanel::StandardBtnClick);
}

void PaintPanel::listPalettes(QComboBox *matcherBox)
{
    const QStringList names = ListPalettes(m_state.folders.StandardsFolder);
    {
        // Blocking signals while refilling keeps PaintBoxChange from running for each intermediate
        // index; it runs once at the end instead.
        const QSignalBlocker blocker(m_paintBox);
        m_paintBox->clear();
        m_paintBox->addItems(names);
        m_paintBox->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    if (matcherBox) {
        const QSignalBlocker blocker(matcherBox);
        matcherBox->clear();
        // The matcher box gets text 551 first and then the names; index 0 is selected and
        // options.PaletteBox is reset to match.
        matcherBox->addItem(m_state.texts.it(551));
        matcherBox->addItems(names);
        matcherBox->setCurrentIndex(0);
        m_state.options.PaletteBox = 0;
    }
    PaintBoxChange();
}

bool PaintPanel::palettesAvailable() const
{
    return m_paintBox->count() > 0;
}

void PaintPanel::PaintBoxChange()
{
    // The palette is cleared first, so an empty name or a failed read leaves an empty list and a
    // blank strip, a failed read with a warning too.
    m_palette.clear();
    m_name = m_paintBox->currentText();
    if (!m_name.isEmpty()) {
        PaletteReadResult read
            = ReadPaletteFile(PaletteFilePath(m_state.folders.StandardsFolder, m_name));
        if (read.ok)
            m_palette = std::move(read.colours);
        else
            m_dialogs.warn(read.error);
    }
    fillList();
}

void PaintPanel::showPalette(const StandardPalette &palette, const QString &name)
{
    m_palette = palette;
    m_name = name;
    fillList();
}

void PaintPanel::fillList()
{
    m_list->clear();
    for (const StandardColour &colour : m_palette) {
        auto *item = new QListWidgetItem(StandardListLine(colour), m_list);
        item->setData(ColourRole, QColor(colour.Red, colour.Green, colour.Blue));
    }
    drawStrip();
}

void PaintPanel::drawStrip()
{
    // The palette at a glance: one band per colour across the strip.
    QImage strip(StripWidth, StripHeight, QImage::Format_RGB32);
    strip.fill(qRgb(240, 240, 240));
    const int n = static_cast<int>(m_palette.size());
    if (n > 0) {
        QPainter painter(&strip);
        for (int i = 0; i < n; ++i) {
            const StandardColour &c = m_palette[static_cast<size_t>(i)];
            // Band edges use integer division. Example: 240 pixels and 7 colours give colour 0 the
            // span 0..34 and colour 1 the span 34..68; each band is at least 1 pixel wide.
            const int left = i * StripWidth / n;
            const int right = (i + 1) * StripWidth / n;
            painter.fillRect(QRect(left, 0, std::max(1, right - left), StripHeight),
                QColor(c.Red, c.Green, c.Blue));
        }
    }
    m_strip->setPixmap(QPixmap::fromImage(strip));
}

bool PaintPanel::replaceLibrary(PaletteTrigger trigger)
{
    const PaletteReplaceResult result
        = ReplaceLibraryByPalette(m_state, m_dialogs, m_palette, m_name, trigger);
    // A declined replacement closes an open paint window even though nothing was replaced.
    if (result.declined && m_window && m_window->isOpen())
        m_window->close();
    if (!result.replaced)
        return false;
    Q_EMIT libraryReplaced(result.statusText, result.editorCaption);
    return true;
}

void PaintPanel::tableLoaded()
{
    // The label is shown only while there is no palette mark.
    m_label39->setVisible(m_state.PaletteMark.isEmpty());
}

void PaintPanel::StandardBtnClick()
{
    replaceLibrary(PaletteTrigger::ApplyButton);
}

void PaintPanel::Label39Click()
{
    // Without palettes, texts 299 and 302 are shown as one warning, separated by '\r'.
    if (!palettesAvailable()) {
        m_dialogs.warn(m_state.texts.it(299) + QLatin1Char('\r') + m_state.texts.it(302));
        return;
    }
    // Clicks on the label or the strip only act while the paint window is open.
    if (!windowOpen())
        return;
    replaceLibrary(PaletteTrigger::Label);
}

void PaintPanel::SaveAsDataset(PaletteDatasetKind kind)
{
    tegulor::SaveAsDataset(m_state, m_dialogs, kind, m_name);
}

FloatingWindow *PaintPanel::paintWindow() const
{
    return m_window;
}

bool PaintPanel::windowOpen() const
{
    return m_window && m_window->isOpen();
}

void PaintPanel::ShowStandardPalette()
{
    if (windowOpen()) {
        m_window->raise();
        return;
    }
    // A closed earlier window is scheduled for deletion, and a new window is created each time the
    // panel is shown again.
    if (m_window)
        m_window->deleteLater();
    m_window = new FloatingWindow(QStringLiteral("PaintWindow"), m_mainWindow);
    m_window->setWindowTitle(m_state.texts.it(329));
    // The window is the panel's size plus 8 wide and 6 high, with the panel placed at (4,4) as a
    // margin.
    m_window->setClientSize(QSize(width() + 8, height() + 6));
    setParent(m_window);
    move(4, 4);
    show();
    // When this window closes, the panel moves back to its home page; each new window makes its
    // own connection.
    connect(m_window, &FloatingWindow::closed, this, &PaintPanel::moveHome);
    m_window->showCentred();
}

void PaintPanel::moveHome()
{
    setParent(m_home);
    move(0, 0);
    show();
}

bool PaintPanel::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_label39 || watched == m_strip) && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label39Click();
        // The release is consumed, so the watched widgets do not get it; all other events pass on.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tegulor::ui
