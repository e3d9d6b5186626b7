#pragma once
// Dialogs for tests and the CLI: every message is recorded; questions are
// answered from queues filled beforehand, falling back to fixed defaults.
#include "core/dialogs.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace tegulor {

struct RecordedMessage {
    MessageKind kind;
    QString text;
};

class RecordingDialogs : public Dialogs {
public:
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

    // Script of answers, consumed front first.
    std::deque<bool> yesNoAnswers;
    bool defaultYesNo = false;
    std::deque<std::optional<QString>> textAnswers;
    std::deque<QString> fileAnswers;
    std::deque<std::optional<QRgb>> colourAnswers;

    // What happened.
    std::vector<RecordedMessage> messages;
    QStringList questions;
    QStringList colourCaptions; // one per colour dialog
    QString clipboard;
    bool clipboardSet = false;

    // Convenience for assertions.
    QStringList texts() const;
    QStringList textsOf(MessageKind kind) const;
    void clear();

    // When set, every message and question is also written to this stream
    // (the CLI prints them on stderr).
    void setEcho(bool echo) { m_echo = echo; }

private:
    bool m_echo = false;
};

} // namespace tegulor
