/*
 * Builds the floating web-update window and gives its driver setters for its labels, progress bar
 * and download button. The constructor lays out a group box of four caption/value rows, two status
 * lines, the gauge and the button. Every caption and the button take their text from the
 * language's run-time dialog texts. Clicks on the button are relayed as downloadClicked(). Closing
 * emits closed() first. Because the window deletes itself on close, holders must drop their
 * pointer when closed() arrives.
 */
#include "ui/webupdatewindow.h"

#include "core/interfacetexts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tegulor::ui {

namespace {
// Run-time dialog text n (130..154) of the language.
QString dialogText(const InterfaceTexts &texts, int n)
{
    // Text n is stored at index n - 130, so text 147 is entry 17 of dialogTexts.
    const int i = n - 130;
    // An index outside the vector yields an empty string rather than an out-of-range access, so a
    // short language table gives blank captions.
    return i >= 0 && i < int(texts.dialogTexts.size()) ? texts.dialogTexts[size_t(i)] : QString();
}
} // namespace

WebUpdateWindow::WebUpdateWindow(const InterfaceTexts &texts, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WebUpdateForm"));
    // Qt deletes the widget once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Tegulor web-update "));
    setFixedSize(520, 250);

    // The group title gets one space of padding on each side.
    auto *group = new QGroupBox(QLatin1Char(' ') + dialogText(texts, 147) + QLatin1Char(' '), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(group);
    // These names follow the parameter order of setValues, which fills m_values by the same index.
    static const char *const kValueNames[4] = {"InfoLbl", "FileLbl", "InstalledLbl", "WebLbl"};
    for (int i = 0; i < 4; ++i) {
        // Captions use texts 140 to 143 in row order, each followed by a colon.
        auto *caption = new QLabel(dialogText(texts, 140 + i) + QLatin1Char(':'), group);
        caption->setObjectName(QStringLiteral("Caption%1").arg(140 + i));
        m_values[i] = new QLabel(group);
        m_values[i]->setObjectName(QLatin1String(kValueNames[i]));
        m_values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(caption, i, 0);
        grid->addWidget(m_values[i], i, 1);
    }
    // Only the value column stretches, so long values take the spare width and the captions stay
    // narrow.
    grid->setColumnStretch(1, 1);

    m_status1 = new QLabel(this);
    m_status1->setObjectName(QStringLiteral("StatusLbl1"));
    QFont bold = m_status1->font();
    bold.setBold(true);
    bold.setPointSize(10);
    m_status1->setFont(bold);
    QPalette darkGrey = m_status1->palette();
    darkGrey.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    m_status1->setPalette(darkGrey);
    m_status2 = new QLabel(this);
    m_status2->setObjectName(QStringLiteral("StatusLbl2"));
    m_status2->setWordWrap(true);

    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);

    m_download = new QPushButton(dialogText(texts, 146), this);
    m_download->setObjectName(QStringLiteral("DownloadBtn"));
    // The button starts disabled and stays so until the driver calls setDownloadEnabled(true).
    m_download->setEnabled(false);
    connect(m_download, &QPushButton::clicked, this, &WebUpdateWindow::downloadClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_status1);
    layout->addWidget(m_status2);
    layout->addWidget(m_gauge);
    layout->addWidget(m_download, 0, Qt::AlignRight);
}

void WebUpdateWindow::setStatus(const QString &first, const QString &second)
{
    m_status1->setText(first);
    m_status2->setText(second);
}

void WebUpdateWindow::setValues(const QString &information, const QString &file, const QString &installed,
                                const QString &web)
{
    const QString values[4] = {information, file, installed, web};
    for (int i = 0; i < 4; ++i)
        m_values[i]->setText(values[i]);
}

void WebUpdateWindow::setDownloadEnabled(bool enabled)
{
    m_download->setEnabled(enabled);
}

void WebUpdateWindow::setProgress(qint64 received, qint64 total)
{
    // The gauge counts in per mille of the total so that files over 2 GB fit.
    m_gauge->setRange(0, total > 0 ? 1000 : 100);
    // The product is taken in qint64 before the division. For example, received 1 500 000 000 of 3
    // 000 000 000 gives 500 of 1000. An unknown or zero total leaves an empty 0..100 bar.
    m_gauge->setValue(total > 0 ? int(received * 1000 / total) : 0);
}

QString WebUpdateWindow::firstStatus() const
{
    return m_status1->text();
}

QString WebUpdateWindow::secondStatus() const
{
    return m_status2->text();
}

void WebUpdateWindow::closeEvent(QCloseEvent *event)
{
    // The signal goes out before the event is accepted, so receivers still see a live window.
    Q_EMIT closed();
    event->accept();
}

} // namespace tegulor::ui
