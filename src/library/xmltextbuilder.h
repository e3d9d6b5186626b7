#pragma once
// Writing the XML files of the program the one way they are written: the
// whole document is built as text, the XML parser reads that text back, and
// the parsed document is saved indented by two spaces per level, every line
// ending in CR LF, UTF-8 with the declaration version="1.0" encoding="UTF-8"
// and no byte-order mark. An element without content is saved in its empty
// form (<folder/>). Because the parser must accept the text, a document that
// is not well-formed is never written.
//
// XmlTextBuilder builds that text. Names of elements and attributes are the
// caller's (plain ASCII); every value passes through escape(), so markup
// characters in names (& < > " ') and characters XML 1.0 cannot carry
// (control characters other than tab, CR and LF) never break the document.
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace tegulor {

class XmlTextBuilder {
public:
    using Attribute = std::pair<const char *, QString>;

    // Starts with the declaration.
    XmlTextBuilder();

    // <name a="v" ...>
    void open(const char *name, std::initializer_list<Attribute> attributes = {});
    // Closes the element opened last.
    void close();
    // <name a="v">text</name>
    void element(const char *name, const QString &text, std::initializer_list<Attribute> attributes = {});
    // Appends text that is already XML (another builder's body, a project block).
    void appendRaw(const QString &xml);

    // The text so far; open elements stay open.
    const QString &text() const { return m_text; }
    // Elements still open.
    int depth() const { return static_cast<int>(m_open.size()); }

    // The value with & < > " ' as entities and the characters XML 1.0
    // forbids removed.
    static QString escape(const QString &value);

private:
    void appendStartTag(const char *name, std::initializer_list<Attribute> attributes);

    QString m_text;
    std::vector<const char *> m_open;
};

// Parses `text` and returns the file contents as they are saved (two-space
// indent, CR LF, UTF-8). No value when the text is not well-formed; `error`
// then says why.
std::optional<QByteArray> FormatXmlText(const QString &text, QString *error = nullptr);

// FormatXmlText, then writes the result atomically to `path`. On failure
// nothing is written (an old file stays whole) and `error` says why.
bool SaveXmlText(const QString &text, const QString &path, QString *error = nullptr);

} // namespace tegulor
