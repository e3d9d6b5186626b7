/*
 * Drives the print options window: a page preview with the picture on it, orientation, centring,
 * page fill, a scale bar and the sheets per side, which choice() gathers for the core's
 * PrintPicture. FormInitiate must run for each new picture before use: it stores the picture,
 * derives the base scale s0, the page ratio and margin, draws both outlines and picks the
 * orientation. Each slot updates the state it touches and redraws the outline or the preview; OK
 * prints through PrintBmp and both buttons hide the window.
 */
#include "ui/printoptionsform.h"

#include "app/appstate.h"
#include "core/rounding.h"
#include "ui_printoptionsform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <algorithm>

namespace tegulor::ui {

namespace {

// Gives a widget built in code its object name, an owning parent and a fixed place, and returns it
// with its own type so the caller can keep it in a member.
template <typename T>
T *named(T *widget, const char *name, QWidget *parent, QRect geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setParent(parent);
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

PrintOptionsForm::PrintOptionsForm(AppState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_ui(std::make_unique<Ui::TForm5>())
{
    m_ui->setupUi(this);
    setFixedSize(481, PrintPanelWidth);

    // The outline and the preview are inset 5 and 12 pixels in the square panel; the preview,
    // created later, lies above the outline.
    auto *panel = named(new QWidget, "PreviewPanel", this, QRect(0, 0, PrintPanelWidth, PrintPanelWidth));
    m_pageOutline = named(new QLabel, "PageOutline", panel, QRect(5, 5, PrintOutlineSide, PrintOutlineSide));
    m_preview = named(new QLabel, "Preview", panel, QRect(12, 12, PrintPreviewSide, PrintPreviewSide));

    auto *orientation = named(new QGroupBox(QStringLiteral("Orientation")), "OrientationBox", this,
                              QRect(295, 8, 176, 70));
    m_orient1 = named(new QRadioButton(QStringLiteral("Landscape")), "Orient1", orientation, QRect(10, 20, 150, 20));
    m_orient2 = named(new QRadioButton(QStringLiteral("Portrait")), "Orient2", orientation, QRect(10, 42, 150, 20));
    m_orient1->setChecked(true);

    auto *position = named(new QGroupBox(QString()), "PositionBox", this, QRect(295, 82, 176, 56));
    m_centerBox = named(new QCheckBox(QStringLiteral("Center the picture")), "CenterBox", position,
                        QRect(10, 8, 160, 20));
    m_fillBox = named(new QCheckBox(QStringLiteral("Page fill")), "FillBox", position, QRect(10, 30, 160, 20));
    m_centerBox->setChecked(true);
    m_fillBox->setChecked(true);

    m_label2 = named(new QLabel(QStringLiteral("Scale")), "Label2", this, QRect(295, 144, 60, 18));
    m_scaleBar = named(new QScrollBar(Qt::Horizontal), "ScaleBar", this, QRect(295, 164, 130, 18));
    m_label3 = named(new QLabel(QStringLiteral("100%")), "Label3", this, QRect(430, 164, 45, 18));
    named(new QLabel(QStringLiteral("Nr. of pages")), "Label4", this, QRect(295, 192, 90, 18));
    m_divs = named(new QSpinBox, "DivsUD", this, QRect(385, 190, 50, 22));
    // n sheets per side, printed as n x n sheets; Label5 shows that total.
    m_divs->setRange(1, MaxPrintSheets);
    m_label5 = named(new QLabel(QStringLiteral("1")), "Label5", this, QRect(440, 192, 35, 18));
    m_ok = named(new QPushButton(QStringLiteral("OK")), "OKBtn", this, QRect(295, 240, 80, 28));
    m_cancel = named(new QPushButton(QStringLiteral("Cancel")), "CancelBtn", this, QRect(390, 240, 80, 28));

    // The two radio buttons share a group box and exclude each other, so every orientation change
    // toggles Orient1 and one connection covers both.
    connect(m_orient1, &QRadioButton::toggled, this, &PrintOptionsForm::ChangeOrientation);
    connect(m_centerBox, &QCheckBox::toggled, this, &PrintOptionsForm::CenterImage);
    connect(m_fillBox, &QCheckBox::toggled, this, &PrintOptionsForm::SetPageFill);
    connect(m_scaleBar, &QScrollBar::valueChanged, this, &PrintOptionsForm::ScaleChange);
    connect(m_divs, &QSpinBox::valueChanged, this, &PrintOptionsForm::SetNrOfPages);
    connect(m_ok, &QPushButton::clicked, this, &PrintOptionsForm::MakeChoice);
    // OK and Cancel share one slot, which tells them apart by sender().
    connect(m_cancel, &QPushButton::clicked, this, &PrintOptionsForm::MakeChoice);
}

PrintOptionsForm::~PrintOptionsForm() = default;

void PrintOptionsForm::FormInitiate(const QImage &picture)
{
    m_picture = picture.convertToFormat(QImage::Format_RGB888);
    m_s0 = PrintPreviewScale(m_picture.width());
    {
        // Signals are blocked so that resetting the sheet count and the scale bar does not draw
        // outlines or the preview before the ratio and margin below are set.
        const QSignalBlocker blockDivs(m_divs);
        m_divs->setValue(1);
        m_label5->setText(QStringLiteral("1"));
        const QSignalBlocker blockBar(m_scaleBar);
        m_scaleBar->setRange(PrintScaleBarMinimum(m_s0), PrintScaleBarMaximum(m_s0));
        // The bar starts at its maximum, the page-filling scale; its value in percent gives
        // m_scale, e.g. 250 gives 2.5.
        m_scaleBar->setValue(m_scaleBar->maximum());
    }
    m_scale = m_scaleBar->value() / 100.0;
    setFixedHeight(PrintPanelWidth);
    // Setting a window flag hides a visible window, so it is shown again; PrintBmp clears the
    // flag, and the next FormInitiate sets it back.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown)
            show();
    }
    m_ratio = PrintPageRatio(m_state.options.CBMetric == 1);
    m_margin = PrintPreviewMargin(m_ratio);
    drawOutlines();
    {
        // Blocked so that ChangeOrientation runs once, below; e.g. a 300 x 400 picture ticks
        // Portrait.
        const QSignalBlocker blockOrient(m_orient1);
        const bool portrait = m_picture.width() < m_picture.height();
        m_orient2->setChecked(portrait);
        m_orient1->setChecked(!portrait);
    }
    ChangeOrientation();
}

PrintChoice PrintOptionsForm::choice() const
{
    PrintChoice c;
    c.landscape = m_orient1->isChecked();
    c.centre = m_centerBox->isChecked();
    c.previewScale = m_scale;
    c.s0 = m_s0;
    c.sheets = m_divs->value();
    return c;
}

void PrintOptionsForm::drawOutlines()
{
    const QColor face = palette().color(QPalette::Button);
    const QColor marks = palette().color(QPalette::HighlightedText);
    // Both orientations are drawn (0 landscape, 1 portrait), so switching orientation only swaps
    // pixmaps; the division marks depend on the sheet count, so SetNrOfPages redraws both.
    for (int o = 0; o < 2; ++o) {
        const PrintOutline outline = PrintPageOutline(o == 0, m_margin, m_divs->value());
        QPixmap layer(PrintOutlineSide, PrintOutlineSide);
        layer.fill(face);
        QPainter painter(&layer);
        painter.setPen(Qt::black);
        painter.drawRect(QRect(outline.frameFrom, outline.frameTo));
        painter.setPen(marks);
        painter.drawLines(outline.marks);
        m_outline[o] = layer;
    }
    m_pageOutline->setPixmap(m_outline[m_orient1->isChecked() ? 0 : 1]);
}

void PrintOptionsForm::drawPreview()
{
    const QRect area = m_preview->geometry();
    QImage page(area.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    if (!m_picture.isNull()) {
        // The picture is scaled and rounded with at least 1 pixel per side, e.g. 400 x 300 at 0.25
        // gives 100 x 75.
        const QSize size(std::max(1, Round(m_picture.width() * m_scale)), std::max(1, Round(m_picture.height() * m_scale)));
        QPoint at(0, 0);
        // Half the leftover space on each side, e.g. area 200 wide and picture 100 gives x = 50; a
        // picture larger than the area gets a negative offset and is cut at the edges.
        if (m_centerBox->isChecked())
            at = QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
        QPainter painter(&page);
        painter.drawImage(QRect(at, size), m_picture);
    }
    m_preview->setPixmap(QPixmap::fromImage(page));
}

void PrintOptionsForm::ChangeOrientation()
{
    const bool landscape = m_orient1->isChecked();
    // The preview geometry is set first because drawPreview sizes its page image from it.
    m_preview->setGeometry(PrintPreviewRect(landscape, m_ratio, m_margin));
    m_pageOutline->setPixmap(m_outline[landscape ? 0 : 1]);
    SetPageFill();
    CenterImage();
}

void PrintOptionsForm::CenterImage()
{
    drawPreview();
}

void PrintOptionsForm::ScaleChange()
{
    m_scale = m_scaleBar->value() / 100.0;
    m_label3->setText(PrintScaleLabel(m_scaleBar->value(), m_s0));
    drawPreview();
}

void PrintOptionsForm::SetPageFill()
{
    const bool fill = m_fillBox->isChecked();
    if (fill) {
        const QSignalBlocker blocker(m_scaleBar);
        // With page fill the bar jumps to its maximum without its own signal, and ScaleChange
        // below takes the new value; the bar and its label are greyed while fill is on.
        m_scaleBar->setValue(m_scaleBar->maximum());
    }
    ScaleChange();
    m_scaleBar->setEnabled(!fill);
    m_label2->setEnabled(!fill);
}

void PrintOptionsForm::SetNrOfPages()
{
    const int n = m_divs->value();
    m_label5->setText(QString::number(n * n));
    drawOutlines();
}

void PrintOptionsForm::MakeChoice()
{
    if (sender() == m_ok)
        PrintBmp(m_picture);
    // The outlines are dropped on closing; FormInitiate draws them again.
    m_outline[0] = QPixmap();
    m_outline[1] = QPixmap();
    hide();
}

bool PrintOptionsForm::PrintBmp(const QImage &picture)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Tegulor Print"));
    // A test's printDialog replaces the modal system dialog; false or a rejected dialog returns
    // without printing.
    const bool accepted = printDialog ? printDialog(printer)
                                      : QPrintDialog(&printer, this).exec() == QDialog::Accepted;
    if (!accepted)
        return false;
    // Set after the dialog, so the window's orientation overrides the one chosen there.
    printer.setPageOrientation(m_orient1->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    const bool printed = PrintPicture(picture, choice(), printer);
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    return printed;
}

} // namespace tegulor::ui
