#pragma once
// Dialogs of the desktop program: message boxes, input boxes, file, folder
// and colour choosers, and the system clipboard. Every box is modal on the
// window given (the main window), or on the active window when none is.
#include "core/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace tegulor::ui {

class GuiDialogs : public Dialogs {
public:
    explicit GuiDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void message(MessageKind kind, const QString &text) override;
    bool askYesNo(const QString &text) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt,
                                   const QString &initial) override;
    QString chooseOpenFile(const QString &caption, const QString &folder,
                           const QString &filter) override;
    QString chooseSaveFile(const QString &caption, const QString &folder,
                           const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &folder) override;
    std::optional<QRgb> chooseColour(QRgb initial, const QString &caption = QString()) override;
    void setClipboardText(const QString &text) override;

    // "Project files (*.xml)|*.xml" (description|pattern pairs) becomes
    // "Project files (*.xml)"; filters already in Qt form pass unchanged.
    static QString qtFilter(const QString &filter);

private:
    QWidget *parentWidget() const;
    QPointer<QWidget> m_parent;
};

} // namespace tegulor::ui
