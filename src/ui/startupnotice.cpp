/*
 * Builds the start-up notice: an information icon beside two text lines, with a check box and a
 * close button below them, all placed by layouts so that the fixed size fits the texts. The check
 * box writes straight into the shared options flag through a captured pointer, so the flag changes
 * the moment the box is toggled. The window deletes itself when closed and is centred on its
 * parent's screen, or on the primary screen when it has no parent.
 */
#include "ui/startupnotice.h"

#include "app/appstate.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tegulor::ui {

StartupNotice::StartupNotice(AppState &state, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                              | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("StartupNotice"));
    setWindowTitle(QStringLiteral("Confirmation"));
    // Because of delete-on-close, the button's close() also frees the window, its children and the
    // lambda connection.
    setAttribute(Qt::WA_DeleteOnClose);
    const InterfaceTexts &t = state.texts;

    // The designed places (picture at 10, 10; texts from 70; the box and the
    // button below) as a layout, so that the window grows to its texts in
    // every language and font instead of clipping them; 420 x 100 is the
    // least it takes.
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("NoticeImage"));
    picture->setFixedSize(48, 48);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));

    auto *line1 = new QLabel(t.it(371), this);
    line1->setObjectName(QStringLiteral("NoticeLine1"));
    auto *line2 = new QLabel(t.it(372), this);
    line2->setObjectName(QStringLiteral("NoticeLine2"));

    auto *box = new QCheckBox(QStringLiteral(" ") + t.it(373), this);
    box->setObjectName(QStringLiteral("NoticeCheck"));
    box->setChecked(state.options.NoticeDismissed);
    // The pointer targets the options inside AppState, so that state must outlive this window; the
    // lambda captures only the pointer.
    bool *dismissed = &state.options.NoticeDismissed;
    connect(box, &QCheckBox::toggled, this, [dismissed](bool on) { *dismissed = on; });

    auto *button = new QPushButton(t.it(138), this);
    button->setObjectName(QStringLiteral("NoticeButton"));
    button->setMinimumSize(100, 25);
    connect(button, &QPushButton::clicked, this, &QWidget::close);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addSpacing(6);
    texts->addWidget(line1);
    texts->addWidget(line2);
    texts->addStretch(1);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(54, 0, 0, 0);
    bottom->addWidget(box);
    bottom->addStretch(1);
    bottom->addSpacing(16);
    bottom->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 12, 10);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addLayout(bottom);
    // The window is fixed at the layout's preferred size but never below 420 x 100; for example, a
    // hint of 380 x 130 gives 420 x 130.
    setFixedSize(layout->sizeHint().expandedTo(QSize(420, 100)));

    // Centring uses the screen's available area: a 420 x 100 window on an area centred at (960,
    // 520) moves to (750, 470).
    if (QScreen *screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

} // namespace tegulor::ui
