/*
 * Shows each message as a non-modal box titled with the application name, with an icon chosen by
 * kind, and returns at once; the box deletes itself when closed.
 */
#include "ui/unattendeddialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace tegulor::ui {

void UnattendedDialogs::message(MessageKind kind, const QString &text)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == MessageKind::Warning)
        icon = QMessageBox::Warning;
    else if (kind == MessageKind::Error)
        icon = QMessageBox::Critical;
    auto *box = new QMessageBox(icon, QApplication::applicationName(), text, QMessageBox::Ok, m_parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace tegulor::ui
