/*
 * Implements the Dialogs interface with Qt's standard modal boxes. Every box is parented to
 * parentWidget(): the window given to the constructor or setParentWidget while it still exists,
 * which is the reason for the QPointer. Otherwise the active window is used, which may be null. A
 * cancelled text or colour box gives std::nullopt, and a cancelled file box gives an empty string.
 * Filters in description|pattern form are rewritten to Qt's ";;" form before any file box opens.
 */
#include "ui/guidialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace tegulor::ui {

QWidget *GuiDialogs::parentWidget() const
{
    if (m_parent)
        return m_parent;
    // With no parent window set and no active window, this returns null and the box opens
    // unparented.
    return QApplication::activeWindow();
}

void GuiDialogs::message(MessageKind kind, const QString &text)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == MessageKind::Warning)
        icon = QMessageBox::Warning;
    else if (kind == MessageKind::Error)
        icon = QMessageBox::Critical;
    // The application name is the caption of every message box. exec blocks until OK is pressed.
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, parentWidget());
    box.exec();
}

bool GuiDialogs::askYesNo(const QString &text)
{
    // No is the default button, so pressing Enter answers no.
    return QMessageBox::question(parentWidget(), QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

std::optional<QString> GuiDialogs::askText(const QString &caption, const QString &prompt,
                                           const QString &initial)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parentWidget(), caption, prompt, QLineEdit::Normal, initial, &ok);
    // A cancel gives std::nullopt even when text was typed. An accepted empty field gives an empty
    // string, not std::nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

QString GuiDialogs::qtFilter(const QString &filter)
{
    // Text with no bar is taken to be in Qt form already and is returned as it stands.
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are read in pairs. Example: "Project files|*.xml;*.prj|All|*.*" becomes "Project files
    // (*.xml *.prj);;All (*.*)". A description that already has parentheses keeps its own
    // patterns, with semicolons turned to blanks.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QString pattern = parts.at(i + 1).trimmed();
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns inside the parentheses, separated by blanks.
        if (description.contains(QLatin1Char('(')))
            out << QString(description).replace(QLatin1Char(';'), QLatin1Char(' '));
        else
            out << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    // With an odd number of parts, a non-empty last part has no pattern partner and is added as a
    // filter of its own.
    if (parts.size() % 2 == 1 && !parts.last().isEmpty())
        out << parts.last();
    return out.join(QStringLiteral(";;"));
}

QString GuiDialogs::chooseOpenFile(const QString &caption, const QString &folder,
                                   const QString &filter)
{
    return QFileDialog::getOpenFileName(parentWidget(), caption, folder, qtFilter(filter));
}

QString GuiDialogs::chooseSaveFile(const QString &caption, const QString &folder,
                                   const QString &filter)
{
    return QFileDialog::getSaveFileName(parentWidget(), caption, folder, qtFilter(filter));
}

QString GuiDialogs::chooseFolder(const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parentWidget(), caption, folder);
}

std::optional<QRgb> GuiDialogs::chooseColour(QRgb initial, const QString &caption)
{
    const QColor colour = QColorDialog::getColor(QColor::fromRgb(initial), parentWidget(), caption);
    // A cancelled colour box returns an invalid colour, which is reported as std::nullopt.
    if (!colour.isValid())
        return std::nullopt;
    // rgb() returns the colour with full alpha.
    return colour.rgb();
}

void GuiDialogs::setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

} // namespace tegulor::ui
