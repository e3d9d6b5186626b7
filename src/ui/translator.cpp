/*
 * Captions and hints come from tables whose entries name a window, a control and a text number.
 * ApplyCaptions and ApplyHints keep only the entries for the window's objectName, then give the
 * text to every object of that control name inside the window, the window itself included.
 * SetCaption and CaptionOf test the types in the same order, so CaptionOf reads back what
 * SetCaption wrote. FillListFromLanguage replaces a combo box's items with language texts or fixed
 * texts.
 */
#include "ui/translator.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace tegulor::ui {

namespace {

// The tab widget whose page this widget is, if any.
QTabWidget *tabWidgetOfPage(QWidget *page)
{
    // QTabWidget holds its pages in an internal QStackedWidget, so a page's grandparent is the tab
    // widget.
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    if (!stack)
        return nullptr;
    return qobject_cast<QTabWidget *>(stack->parentWidget());
}

QList<QObject *> controlsNamed(QWidget *window, const QString &name)
{
    // findChildren searches the whole subtree but never returns the window itself, hence the
    // prepend.
    QList<QObject *> found = window->findChildren<QObject *>(name);
    if (window->objectName() == name)
        found.prepend(window);
    return found;
}

} // namespace

void SetCaption(QObject *control, const QString &text)
{
    // The order matters: buttons, labels, group boxes and line edits are all QWidgets and would
    // otherwise fall through to the window-title branch at the end.
    if (auto *action = qobject_cast<QAction *>(control)) {
        action->setText(text);
    } else if (auto *menu = qobject_cast<QMenu *>(control)) {
        menu->setTitle(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
    } else if (auto *group = qobject_cast<QGroupBox *>(control)) {
        group->setTitle(text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setText(text);
    } else if (auto *widget = qobject_cast<QWidget *>(control)) {
        // A tab page gets its tab text here and its window title below.
        if (QTabWidget *tabs = tabWidgetOfPage(widget))
            tabs->setTabText(tabs->indexOf(widget), text);
        // A panel's caption is its window title: the floating window shows it.
        widget->setWindowTitle(text);
    }
}

QString CaptionOf(const QObject *control)
{
    if (auto *action = qobject_cast<const QAction *>(control))
        return action->text();
    if (auto *menu = qobject_cast<const QMenu *>(control))
        return menu->title();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    // A plain widget reads back its window title, which for a tab page SetCaption also keeps in
    // step with the tab text.
    if (auto *widget = qobject_cast<const QWidget *>(control))
        return widget->windowTitle();
    return {};
}

void ApplyCaptions(const InterfaceTexts &texts, QWidget *window)
{
    const QString windowName = window->objectName();
    for (const CaptionEntry &entry : CaptionTable()) {
        if (windowName != QLatin1String(entry.window))
            continue;
        // The suffix is appended unchanged: text "Open" with suffix "..." gives "Open...".
        const QString text = texts.it(entry.number) + QString::fromUtf8(entry.suffix);
        // A name that matches nothing sets nothing; several objects with the same name all get the
        // text.
        for (QObject *control : controlsNamed(window, QString::fromUtf8(entry.control)))
            SetCaption(control, text);
    }
}

void ApplyHints(const InterfaceTexts &texts, QWidget *window)
{
    const QString windowName = window->objectName();
    for (const HintEntry &entry : HintTable()) {
        if (windowName != QLatin1String(entry.window))
            continue;
        const QString hint = texts.hint(entry.number);
        for (QObject *control : controlsNamed(window, QString::fromUtf8(entry.control))) {
            // Only widgets and actions take a tooltip here; other objects with the name are passed
            // over.
            if (auto *widget = qobject_cast<QWidget *>(control))
                widget->setToolTip(hint);
            else if (auto *action = qobject_cast<QAction *>(control))
                action->setToolTip(hint);
        }
    }
}

void FillListFromLanguage(QComboBox *box, std::span<const ListEntry> entries,
                          const InterfaceTexts &texts)
{
    if (!box)
        return;
    QStringList items;
    for (const ListEntry &entry : entries)
        items << (entry.number > 0 ? texts.it(entry.number) : QString::fromUtf8(entry.fixedText));
    box->clear();
    box->addItems(items);
    // On an empty list, choosing index 0 leaves no current item (index -1).
    box->setCurrentIndex(0);
}

} // namespace tegulor::ui
