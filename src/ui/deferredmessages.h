#pragma once
// A Dialogs that holds back plain messages until flush() and passes every
// question straight through. The first activation uses it so that a warning
// raised while the table loads is shown after the window has finished its
// own steps (the last step of the start), with the colour list already drawn.
#include "core/dialogs.h"

#include <utility>
#include <vector>

namespace tegulor::ui {

class DeferredMessages : public Dialogs {
public:
    explicit DeferredMessages(Dialogs &target) : m_target(target) {}

    void message(MessageKind kind, const QString &text) override { m_held.emplace_back(kind, text); }
    bool askYesNo(const QString &text) override { return m_target.askYesNo(text); }
    std::optional<QString> askText(const QString &caption, const QString &prompt,
                                   const QString &initial) override
    {
        return m_target.askText(caption, prompt, initial);
    }
    QString chooseOpenFile(const QString &caption, const QString &folder,
                           const QString &filter) override
    {
        return m_target.chooseOpenFile(caption, folder, filter);
    }
    QString chooseSaveFile(const QString &caption, const QString &folder,
                           const QString &filter) override
    {
        return m_target.chooseSaveFile(caption, folder, filter);
    }
    QString chooseFolder(const QString &caption, const QString &folder) override
    {
        return m_target.chooseFolder(caption, folder);
    }
    std::optional<QRgb> chooseColour(QRgb initial, const QString &caption = QString()) override
    {
        return m_target.chooseColour(initial, caption);
    }
    void setClipboardText(const QString &text) override { m_target.setClipboardText(text); }

    // Shows the held messages in their order.
    void flush()
    {
        auto held = std::move(m_held);
        m_held.clear();
        for (const auto &[kind, text] : held)
            m_target.message(kind, text);
    }

private:
    Dialogs &m_target;
    std::vector<std::pair<MessageKind, QString>> m_held;
};

} // namespace tegulor::ui
