/*
 * Implements the IniFile codec. load() checks and reads the bytes, parse() decodes them and splits
 * them into the preamble and the sections, and toData() and save() write the model back. Each
 * section keeps its lines in a vector plus a case-folded hash from key to the first line with that
 * key. m_sectionIndex does the same for sections, so look-ups and setValue() never scan. Every key
 * line is added through addLine(), and every new section is indexed as it is appended, which keeps
 * the vectors and the hashes in step. Readers return values as they stand and leave number
 * conversion to parseInt() and parseFloat().
 */
#include "app/inifile.h"

#include "core/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace tegulor {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Drops blanks and tabs at both ends (the platform's INI routines trimmed
// exactly these; other characters are part of the value).
QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    // An all-blank text gives an empty string: begin reaches end in the first loop, and the second
    // loop then does nothing.
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

// Replaces unpaired UTF-16 surrogates (a damaged UTF-16 file) by U+FFFD, so
// that the text can be written as UTF-8 and read back unchanged.
void replaceLoneSurrogates(QString &text)
{
    // Walks the UTF-16 code units. A high surrogate followed by a low one is a valid pair, and
    // both are skipped together. Any other surrogate, such as a low one first or a high one at the
    // very end, is replaced; for example D800 0041 becomes FFFD 0041.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

QString decode(const QByteArray &data)
{
    // A byte-order mark decides; otherwise UTF-8 when the bytes are valid
    // UTF-8, else Latin-1 (files written by older, 8-bit programs).
    QString text;
    // encodingForData() looks only at a leading byte-order mark (UTF-8, UTF-16 or UTF-32) and
    // returns nothing when there is none.
    if (const auto bom = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*bom);
        text = decoder.decode(data);
    } else {
        // Stateless: the data is decoded in a single call, so a truncated sequence at its end also
        // counts as an error. Any error sends the whole file to Latin-1, which maps every byte to
        // a character.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = utf8.decode(data);
        if (utf8.hasError())
            text = QString::fromLatin1(data);
    }
    replaceLoneSurrogates(text);
    // Every mark at the start goes: a second one would otherwise be taken for
    // the mark of the file when what we write is read again.
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == QChar(0xFEFF))
        ++marks;
    text.remove(0, marks);
    return text;
}

// A value written into the file must stay on its line.
QString oneLine(QString value)
{
    // CR and LF each become one blank, so "a\r\nb" is stored as "a  b"; otherwise parse() would
    // read the rest as a new line.
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

// Clears the model first, so a failed load leaves an empty model with the reason in m_error; only
// a successful read reaches parse().
bool IniFile::load(const QString &path)
{
    m_preamble.clear();
    m_sections.clear();
    m_sectionIndex.clear();
    m_error.clear();

    const QFileInfo info(path);
    if (!info.exists()) {
        m_error = QStringLiteral("file does not exist");
        return false;
    }
    if (!info.isFile()) {
        m_error = QStringLiteral("not a regular file");
        return false;
    }
    if (info.size() > MaxFileSize) {
        m_error = QStringLiteral("file too large");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    // Read at most one byte past the limit: the size may have changed since
    // it was looked at.
    const QByteArray data = file.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize) {
        m_error = QStringLiteral("file too large");
        return false;
    }
    // A read error after a partial read also refuses the data, instead of parsing a truncated
    // file.
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return false;
    }
    parse(data);
    return true;
}

// Lines before the first header go to m_preamble as raw lines, even when they hold "=". Each
// header switches `current` to the lines of a new section.
void IniFile::parse(const QByteArray &data)
{
    m_preamble.clear();
    m_sections.clear();
    m_sectionIndex.clear();

    const QString text = decode(data);
    std::vector<Line> *current = &m_preamble;
    Section *section = nullptr;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView raw = QStringView(text).mid(pos, end - pos);
        // Next line: CRLF, LF or a lone CR ends a line.
        pos = end;
        if (pos < size) {
            // Example: "a\r\nb\rc\n" gives the lines a, b and c. A CR directly followed by LF is
            // one line end and not an empty line, and a final line end adds no extra line.
            const bool crlf = text[pos] == QLatin1Char('\r') && pos + 1 < size
                && text[pos + 1] == QLatin1Char('\n');
            pos += crlf ? 2 : 1;
        }

        const QString line = trimBlanks(raw);
        if (line.isEmpty())
            continue; // blank lines are layout, rewritten by toData()
        // Text after the first ']' is dropped, so "[Gridart] ; x" names the section Gridart. A '['
        // line with no ']' falls through and becomes a raw line, or a key when it holds '=' and
        // follows a header.
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close > 0) {
                const QString name = trimBlanks(QStringView(line).mid(1, close - 1));
                const QString folded = name.toCaseFolded();
                // A repeated name, in any case, adds a second section whose lines are kept and
                // written back. The index keeps pointing at the first section, so look-ups never
                // see the later one.
                if (!m_sectionIndex.contains(folded))
                    m_sectionIndex.insert(folded, qsizetype(m_sections.size()));
                m_sections.push_back(Section{name, {}, {}});
                // Taken after push_back: growing m_sections can move the earlier sections, so no
                // pointer from before the push is reused.
                section = &m_sections.back();
                current = &section->lines;
                continue;
            }
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line starting with ';' or '#' is a comment even when it contains '='. The test eq > 0
        // also keeps a line that begins with '=' raw.
        const bool comment = line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'));
        if (!comment && eq > 0 && current != &m_preamble) {
            const QString key = trimBlanks(QStringView(line).left(eq));
            if (!key.isEmpty()) {
                // The value as it stands: everything after the first "=" up
                // to the line end, blanks included (a message part such as
                // "The size " keeps its blank).
                const qsizetype rawEq = raw.indexOf(QLatin1Char('='));
                addLine(*section, Line{true, key, raw.mid(rawEq + 1).toString()});
                continue;
            }
        }
        // Raw lines are stored trimmed, so toData() writes them without their leading and trailing
        // blanks.
        current->push_back(Line{false, QString(), line});
    }
}

// Every line is appended, but only the first key of a given case-folded name enters the index.
// Later duplicates stay in the file and are neither read nor set.
void IniFile::addLine(Section &section, Line line)
{
    if (line.isKey) {
        const QString folded = line.key.toCaseFolded();
        if (!section.index.contains(folded))
            section.index.insert(folded, qsizetype(section.lines.size()));
    }
    section.lines.push_back(std::move(line));
}

QByteArray IniFile::toData() const
{
    QString out;
    for (const Line &line : m_preamble)
        out += line.value + QStringLiteral("\r\n");
    // `first` puts one blank line before every section except the first when there is no preamble.
    // With a preamble, a blank line also separates it from the first section.
    bool first = m_preamble.empty();
    for (const Section &section : m_sections) {
        if (!first)
            out += QStringLiteral("\r\n");
        first = false;
        out += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        for (const Line &line : section.lines) {
            if (line.isKey)
                out += line.key + QLatin1Char('=') + line.value + QStringLiteral("\r\n");
            else
                out += line.value + QStringLiteral("\r\n");
        }
    }
    // toUtf8() adds no byte-order mark.
    return out.toUtf8();
}

bool IniFile::save(const QString &path)
{
    m_error.clear();
    // Cleared first, so m_error holds only the failure reason of this save.
    return WriteFileAtomically(path, toData(), &m_error);
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names << section.name;
    return names;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section) != nullptr;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section)) {
        for (qsizetype i = 0; i < qsizetype(s->lines.size()); ++i) {
            // Names come back spelled as at their first occurrence.
            const Line &line = s->lines[size_t(i)];
            // Only the first of duplicate keys is a key of the section.
            if (line.isKey && s->index.value(line.key.toCaseFolded(), -1) == i)
                names << line.key;
        }
    }
    return names;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return find(section, key).has_value();
}

std::optional<QString> IniFile::find(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return std::nullopt;
    const Line *line = findKey(*s, key);
    if (!line)
        return std::nullopt;
    return line->value;
}

QString IniFile::value(const QString &section, const QString &key,
                       const QString &defaultValue) const
{
    return find(section, key).value_or(defaultValue);
}

int IniFile::intValue(const QString &section, const QString &key, int defaultValue) const
{
    // A key that is present but is not a number gives the default, just as an absent key does.
    if (const auto text = find(section, key))
        return parseInt(*text).value_or(defaultValue);
    return defaultValue;
}

bool IniFile::boolValue(const QString &section, const QString &key, bool defaultValue) const
{
    if (const auto text = find(section, key)) {
        // Example: "0x10" is true, "0" is false, and "yes" is not an integer, so it gives the
        // default.
        if (const auto number = parseInt(*text))
            return *number != 0;
    }
    return defaultValue;
}

double IniFile::floatValue(const QString &section, const QString &key, double defaultValue) const
{
    if (const auto text = find(section, key))
        return parseFloat(*text).value_or(defaultValue);
    return defaultValue;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        // The new section is indexed under its case-folded name at the position it is about to
        // take.
        m_sectionIndex.insert(section.toCaseFolded(), qsizetype(m_sections.size()));
        m_sections.push_back(Section{section, {}, {}});
        s = &m_sections.back();
    }
    // Replacing in place keeps the key's spelling and its position in the file; only the first of
    // duplicate keys changes.
    const qsizetype at = s->index.value(key.toCaseFolded(), -1);
    if (at >= 0) {
        s->lines[size_t(at)].value = oneLine(value);
        return;
    }
    addLine(*s, Line{true, key, oneLine(value)});
}

void IniFile::setInt(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::setBool(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::setFloat(const QString &section, const QString &key, double value)
{
    setValue(section, key, formatFloat(value));
}

// Accepts an optional sign, then "$", "0x" or "0X" for hexadecimal, then at least one digit and
// nothing else; inner blanks or any other character fail. Examples: "-$1F" gives -31, " 42 " gives
// 42, and "0x" or "+" give nothing.
std::optional<int> IniFile::parseInt(const QString &text)
{
    const QString t = trimBlanks(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < t.size() && t[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == QLatin1Char('0')
               && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= t.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Stops once the magnitude passes INT_MAX + 1, so qint64 never overflows on long inputs
        // while "-2147483648" still gets through. "2147483648" and "$80000000" pass this test but
        // fail the range check below.
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    const qint64 result = negative ? -magnitude : magnitude;
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(result);
}

std::optional<double> IniFile::parseFloat(const QString &text)
{
    QString t = trimBlanks(text);
    if (t.isEmpty())
        return std::nullopt;
    // A file written where the decimal separator is a comma reads the same.
    if (!t.contains(QLatin1Char('.')))
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString IniFile::formatFloat(double value)
{
    // 'g' with FloatingPointShortest gives the fewest digits that convert back to the same double.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    const qsizetype at = m_sectionIndex.value(name.toCaseFolded(), -1);
    return at >= 0 ? &m_sections[size_t(at)] : nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // The non-const overload shares the const look-up. The const_cast applies to an object this
    // call already holds as non-const.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const IniFile::Line *IniFile::findKey(const Section &section, const QString &key)
{
    const qsizetype at = section.index.value(key.toCaseFolded(), -1);
    return at >= 0 ? &section.lines[size_t(at)] : nullptr;
}

} // namespace tegulor
