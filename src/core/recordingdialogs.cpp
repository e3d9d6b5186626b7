/*
 * Gives scripted dialog answers. Each ask or choose call logs its prompt or caption in questions
 * (colour dialogs log to colourCaptions), then pops the front of its own answer queue, or uses a
 * default when that queue is empty. Messages are kept in order; with echo on, messages and yes/no
 * questions also go to stderr.
 */
#include "core/recordingdialogs.h"

#include <cstdio>

namespace tegulor {


void RecordingDialogs::message(MessageKind kind, const QString &text)
{
    messages.push_back({kind, text});
    if (m_echo)
        std::fprintf(stderr, "%s: %s\n", MessageKindName(kind), qUtf8Printable(text));
}

bool RecordingDialogs::askYesNo(const QString &text)
{
    questions << text;
    // An empty queue yields defaultYesNo, which is false unless a caller sets it.
    bool answer = defaultYesNo;
    if (!yesNoAnswers.empty()) {
        answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
    }
    if (m_echo)
        std::fprintf(stderr, "Question: %s -> %s\n", qUtf8Printable(text), answer ? "Yes" : "No");
    return answer;
}

std::optional<QString> RecordingDialogs::askText(const QString &, const QString &prompt,
                                                 const QString &initial)
{
    questions << prompt;
    // An empty queue accepts the initial text. A nullopt entry stands for a cancelled dialog and
    // is returned as nullopt.
    if (textAnswers.empty())
        return initial;
    const bool given = textAnswers.front().has_value();
    const QString text = given ? *textAnswers.front() : QString();
    textAnswers.pop_front();
    if (!given)
        return std::nullopt;
    return text;
}

QString RecordingDialogs::chooseOpenFile(const QString &caption, const QString &, const QString &)
{
    questions << caption;
    // An empty queue gives an empty path.
    if (fileAnswers.empty())
        return {};
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString RecordingDialogs::chooseSaveFile(const QString &caption, const QString &folder,
                                         const QString &filter)
{
    // Save and folder choices draw from the same fileAnswers queue as open choices, so a script
    // lists all file answers in call order.
    return chooseOpenFile(caption, folder, filter);
}

QString RecordingDialogs::chooseFolder(const QString &caption, const QString &folder)
{
    return chooseOpenFile(caption, folder, QString());
}

std::optional<QRgb> RecordingDialogs::chooseColour(QRgb initial, const QString &caption)
{
    colourCaptions << caption;
    // An empty queue keeps the initial colour; a queued nullopt is passed back unchanged.
    if (colourAnswers.empty())
        return initial;
    auto answer = colourAnswers.front();
    colourAnswers.pop_front();
    return answer;
}

void RecordingDialogs::setClipboardText(const QString &text)
{
    clipboard = text;
    clipboardSet = true;
}

QStringList RecordingDialogs::texts() const
{
    QStringList out;
    for (const auto &m : messages)
        out << m.text;
    return out;
}

QStringList RecordingDialogs::textsOf(MessageKind kind) const
{
    QStringList out;
    for (const auto &m : messages)
        if (m.kind == kind)
            out << m.text;
    return out;
}

// Only the record is cleared. The answer queues, defaultYesNo and the echo setting stay as they
// are.
void RecordingDialogs::clear()
{
    messages.clear();
    questions.clear();
    colourCaptions.clear();
    clipboard.clear();
    clipboardSet = false;
}

} // namespace tegulor
