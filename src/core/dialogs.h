#pragma once
// Everything the core wants to tell or ask the user goes through Dialogs.
// The texts are composed by the caller from InterfaceText entries; this
// interface only shows them. The GUI shows message boxes; the CLI and the
// tests use RecordingDialogs, which records and answers from a script.
#include <QRgb>
#include <QString>
#include <optional>

namespace tegulor {

enum class MessageKind { Information, Warning, Error };

// "Information", "Warning" or "Error", for text output.
const char *MessageKindName(MessageKind kind);

class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void message(MessageKind kind, const QString &text) = 0;
    void inform(const QString &text) { message(MessageKind::Information, text); }
    void warn(const QString &text) { message(MessageKind::Warning, text); }
    void error(const QString &text) { message(MessageKind::Error, text); }

    // A confirmation box with Yes and No.
    virtual bool askYesNo(const QString &text) = 0;
    // A one-line input box; no value when cancelled.
    virtual std::optional<QString> askText(const QString &caption, const QString &prompt,
                                           const QString &initial) = 0;
    // File and folder choosers; an empty text when cancelled.
    virtual QString chooseOpenFile(const QString &caption, const QString &folder,
                                   const QString &filter) = 0;
    virtual QString chooseSaveFile(const QString &caption, const QString &folder,
                                   const QString &filter) = 0;
    virtual QString chooseFolder(const QString &caption, const QString &folder) = 0;
    // The colour dialog preset to `initial`; the caption is the dialog's
    // title (the system's own when empty). No value when cancelled.
    virtual std::optional<QRgb> chooseColour(QRgb initial, const QString &caption = QString()) = 0;

    // The system clipboard (text).
    virtual void setClipboardText(const QString &text) = 0;
};

} // namespace tegulor
