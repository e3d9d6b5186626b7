#pragma once
// Dialogs for an unattended run of the desktop program (the --screenshot
// mode): messages still appear, as boxes that do not wait; questions take
// their safe answer (No, cancel) at once, so start-up never stops on a box.
#include "core/dialogs.h"

#include <QPointer>
#include <QWidget>

namespace tegulor::ui {

class UnattendedDialogs : public Dialogs {
public:
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void message(MessageKind kind, const QString &text) override;
    bool askYesNo(const QString &) override { return false; }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<QRgb> chooseColour(QRgb, const QString & = QString()) override { return std::nullopt; }
    void setClipboardText(const QString &) override {}

private:
    QPointer<QWidget> m_parent;
};

} // namespace tegulor::ui
