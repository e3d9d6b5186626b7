/*
 * Writes XML as text and turns it into the bytes saved on disk. XmlTextBuilder starts with a UTF-8
 * declaration and appends tags: open() pushes each element name onto a stack, close() pops and
 * writes the matching end tag, and element() writes a whole element on one line, with attribute
 * values and texts escaped. FormatXmlText() parses such text again with pugixml, indents it with
 * two spaces, writes CR LF line ends and drops the blank before "/>". SaveXmlText() writes those
 * bytes to the file atomically and writes nothing when the formatting fails.
 */
#include "library/xmltextbuilder.h"

#include "core/atomicfile.h"
#include "library/xmlnodes.h"

#include <pugixml.hpp>
#include <string>

namespace tegulor {

XmlTextBuilder::XmlTextBuilder()
    : m_text(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"))
{
}

void XmlTextBuilder::appendStartTag(const char *name, std::initializer_list<Attribute> attributes)
{
    // Element and attribute names go in as Latin-1 without escaping; only attribute values are
    // escaped.
    m_text += QLatin1Char('<');
    m_text += QLatin1String(name);
    for (const Attribute &a : attributes) {
        m_text += QLatin1Char(' ');
        m_text += QLatin1String(a.first);
        m_text += QLatin1String("=\"");
        m_text += escape(a.second);
        m_text += QLatin1Char('"');
    }
    m_text += QLatin1Char('>');
}

void XmlTextBuilder::open(const char *name, std::initializer_list<Attribute> attributes)
{
    appendStartTag(name, attributes);
    m_text += QLatin1Char('\n');
    m_open.push_back(name);
}

void XmlTextBuilder::close()
{
    // A close() with no element open adds nothing, so extra calls leave the text as it is.
    if (m_open.empty())
        return;
    m_text += QLatin1String("</");
    m_text += QLatin1String(m_open.back());
    m_text += QLatin1String(">\n");
    m_open.pop_back();
}

void XmlTextBuilder::element(const char *name, const QString &text,
                             std::initializer_list<Attribute> attributes)
{
    appendStartTag(name, attributes);
    m_text += escape(text);
    m_text += QLatin1String("</");
    m_text += QLatin1String(name);
    m_text += QLatin1String(">\n");
}

void XmlTextBuilder::appendRaw(const QString &xml)
{
    m_text += xml;
    // A newline is added when missing so the next tag starts on its own line; empty text adds
    // nothing at all.
    if (!xml.isEmpty() && !xml.endsWith(QLatin1Char('\n')))
        m_text += QLatin1Char('\n');
}

QString XmlTextBuilder::escape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&apos;");
            break;
        default:
            // XML 1.0 carries tab, LF and CR of the control characters, and
            // never U+FFFE or U+FFFF.
            if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
                break;
            out += c;
        }
    }
    return out;
}

namespace {

// Collects pugixml's output in memory so it can be rewritten byte by byte afterwards.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void *data, size_t size) override
    {
        out.append(static_cast<const char *>(data), size);
    }
};

} // namespace

std::optional<QByteArray> FormatXmlText(const QString &text, QString *error)
{
    pugi::xml_document doc;
    const QByteArray utf8 = text.toUtf8();
    const pugi::xml_parse_result parsed =
        doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), XmlParseOptions,
                        pugi::encoding_utf8);
    // Text that parses but holds no element fails as well, with its own message; the message is
    // written only when `error` is given.
    if (!parsed || !doc.document_element()) {
        if (error)
            *error = QString::fromUtf8(parsed ? "no root element" : parsed.description());
        return std::nullopt;
    }
    StringWriter writer;
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);

    // The parser turned every line end inside values into LF, so every LF of
    // the output is a line end to be written as CR LF. Text content never
    // holds a bare '<' and attribute values stand in double quotes with '"'
    // escaped, so a tag and its quoted values are easy to follow: " />"
    // outside quotes ends an empty element and loses its blank.
    QByteArray out;
    // The extra sixteenth leaves room for the CR bytes added before line ends.
    out.reserve(static_cast<qsizetype>(writer.out.size() + writer.out.size() / 16));
    const std::string &s = writer.out;
    bool inTag = false;
    bool inQuotes = false;
    // Example: `<folder a="x />" />` becomes `<folder a="x />"/>`, since the " />" inside quotes
    // is kept and only the blank before the closing "/>" is dropped.
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\n') {
            out += "\r\n";
            continue;
        }
        if (inTag) {
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (!inQuotes) {
                if (c == '>')
                    inTag = false;
                else if (c == ' ' && i + 2 < s.size() && s[i + 1] == '/' && s[i + 2] == '>')
                    continue; // "<folder />" becomes "<folder/>"
            }
        } else if (c == '<') {
            inTag = true;
            inQuotes = false;
        }
        out += c;
    }
    return out;
}

bool SaveXmlText(const QString &text, const QString &path, QString *error)
{
    const std::optional<QByteArray> bytes = FormatXmlText(text, error);
    if (!bytes)
        return false;
    // Nothing is written when formatting fails; `error` already holds the parse message in that
    // case.
    return WriteFileAtomically(path, *bytes, error);
}

} // namespace tegulor
