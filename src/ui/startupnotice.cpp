#include "ui/startupnotice.h"

#include "app/appstate.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace tegulor::ui {

StartupNotice::StartupNotice(AppState &state, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                              | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("StartupNotice"));
    setWindowTitle(QStringLiteral("Confirmation"));
    setFixedSize(420, 100);
    setAttribute(Qt::WA_DeleteOnClose);
    const InterfaceTexts &t = state.texts;

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("NoticeImage"));
    picture->setGeometry(10, 10, 48, 48);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));

    auto *line1 = new QLabel(t.it(371), this);
    line1->setObjectName(QStringLiteral("NoticeLine1"));
    line1->move(70, 16);
    line1->resize(340, line1->sizeHint().height());
    auto *line2 = new QLabel(t.it(372), this);
    line2->setObjectName(QStringLiteral("NoticeLine2"));
    line2->move(70, 36);
    line2->resize(340, line2->sizeHint().height());

    auto *box = new QCheckBox(QStringLiteral(" ") + t.it(373), this);
    box->setObjectName(QStringLiteral("NoticeCheck"));
    box->setGeometry(64, 62, 200, 25);
    box->setChecked(state.options.NoticeDismissed);
    bool *dismissed = &state.options.NoticeDismissed;
    connect(box, &QCheckBox::toggled, this, [dismissed](bool on) { *dismissed = on; });

    auto *button = new QPushButton(t.it(138), this);
    button->setObjectName(QStringLiteral("NoticeButton"));
    button->setGeometry(308, 64, 100, 25);
    connect(button, &QPushButton::clicked, this, &QWidget::close);

    if (QScreen *screen = mainWindow ? mainWindow->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

} // namespace tegulor::ui
