/*
 * Parses a blueprint formula by recursive descent and emits its tokens in reverse Polish order,
 * operands before their operator, as the binary form stores them. expression handles + and -, term
 * handles * and /, and factor handles unary minus, parentheses, numbers, the four functions and
 * references, so * and / bind tighter and both levels group to the left. "B2+C3/2" gives B2, C3,
 * 2, tDiv, tAdd. Parser keeps the text, a cursor and the output, and run gives nothing on any
 * failure.
 */
#include "output/spreadsheet/formulatokens.h"

#include <QtEndian>

namespace tegulor {

namespace {

// Token and function numbers of the binary formula form.
constexpr char tAdd = 0x03, tSub = 0x04, tMul = 0x05, tDiv = 0x06, tUminus = 0x13, tParen = 0x15;
constexpr char tInt = 0x1E, tNum = 0x1F, tFuncVar = 0x22, tRef = 0x24, tArea = 0x25;

struct Function { const char *name; quint16 index; };
constexpr Function Functions[] = {{"SUM", 4}, {"AVERAGE", 5}, {"MIN", 6}, {"MAX", 7}};

class Parser {
public:
    // Trimming keeps leading and trailing spaces from counting as unparsed text.
    explicit Parser(const QString &text) : m_s(text.trimmed()) {}

    std::optional<QByteArray> run()
    {
        // The whole text must be used: "A1 B2" parses A1 and then fails on what is left.
        if (!expression() || m_pos != m_s.size())
            return std::nullopt;
        return m_out;
    }

private:
    // A null QChar past the end stops every scanning loop.
    QChar peek() const { return m_pos < m_s.size() ? m_s.at(m_pos) : QChar(); }
    // Only plain spaces are skipped; a tab makes the formula fail.
    void skipSpaces() { while (peek() == u' ') ++m_pos; }

    bool expression()
    {
        if (!term())
            return false;
        // "A1-B1+C1" emits A1, B1, tSub, C1, tAdd, grouping to the left.
        for (skipSpaces(); peek() == u'+' || peek() == u'-'; skipSpaces()) {
            const char op = peek() == u'+' ? tAdd : tSub;
            ++m_pos;
            if (!term())
                return false;
            m_out.append(op);
        }
        return true;
    }

    bool term()
    {
        if (!factor())
            return false;
        for (skipSpaces(); peek() == u'*' || peek() == u'/'; skipSpaces()) {
            const char op = peek() == u'*' ? tMul : tDiv;
            ++m_pos;
            if (!factor())
                return false;
            m_out.append(op);
        }
        return true;
    }

    // A cell reference at the cursor: letters then digits.
    bool reference(int &row, int &col)
    {
        // Up to three upper-case letters read in base 26 with A as 1 ("AB" gives 28, column index
        // 27), then up to six digits. Rows must be 1..65536 and columns at most 256; lower-case
        // letters are refused.
        int p = m_pos, c = 0, letters = 0;
        while (p < m_s.size() && m_s.at(p).isUpper() && letters < 3) {
            c = c * 26 + (m_s.at(p).unicode() - u'A' + 1);
            ++p;
            ++letters;
        }
        int r = 0, digits = 0;
        while (p < m_s.size() && m_s.at(p).isDigit() && digits < 6) {
            r = r * 10 + m_s.at(p).digitValue();
            ++p;
            ++digits;
        }
        if (letters == 0 || digits == 0 || r < 1 || r > 65536 || c > 256)
            return false;
        // A reference followed at once by a letter, digit or "(" is refused, so "A1B" or an
        // unknown function name such as "ABS(" is not read in part.
        if (p < m_s.size() && (m_s.at(p).isLetterOrNumber() || m_s.at(p) == u'('))
            return false;
        m_pos = p;
        // Stored 0-based.
        row = r - 1;
        col = c - 1;
        return true;
    }

    void put16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_out.append(b, 2);
    }

    // Both references relative, as a typed A1 formula is.
    static quint16 relativeColumn(int col) { return quint16(col) | 0xC000; }

    bool factor()
    {
        skipSpaces();
        const QChar c = peek();
        if (c == u'-') {
            ++m_pos;
            // Recursing into factor lets minus signs stack: "--A1" emits A1 and two tUminus.
            if (!factor())
                return false;
            m_out.append(tUminus);
            return true;
        }
        if (c == u'(') {
            ++m_pos;
            if (!expression())
                return false;
            skipSpaces();
            if (peek() != u')')
                return false;
            ++m_pos;
            // tParen only records the parentheses for display; the token order already carries the
            // grouping.
            m_out.append(tParen);
            return true;
        }
        if (c.isDigit() || c == u'.')
            return number();
        for (const Function &f : Functions) {
            const QString name = QString::fromLatin1(f.name);
            // A name matches only when "(" follows it directly, so "SUM (A1)" falls through to
            // reference, which finds no digits and fails.
            if (m_s.mid(m_pos, name.size() + 1) == name + QLatin1Char('('))
                return function(name.size() + 1, f.index);
        }
        int row = 0, col = 0;
        if (!reference(row, col))
            return false;
        if (peek() == u':') {
            ++m_pos;
            int row2 = 0, col2 = 0;
            if (!reference(row2, col2))
                return false;
            m_out.append(tArea);
            put16(quint16(row));
            put16(quint16(row2));
            put16(relativeColumn(col));
            put16(relativeColumn(col2));
            return true;
        }
        m_out.append(tRef);
        put16(quint16(row));
        put16(relativeColumn(col));
        return true;
    }

    bool number()
    {
        int p = m_pos;
        while (p < m_s.size() && (m_s.at(p).isDigit() || m_s.at(p) == u'.'))
            ++p;
        bool ok = false;
        const double v = m_s.mid(m_pos, p - m_pos).toDouble(&ok);
        if (!ok)
            return false;
        m_pos = p;
        // Whole numbers 0..65535 take the three-byte integer token; anything else, such as 2.5 or
        // 70000, takes an eight-byte little-endian double.
        if (v >= 0 && v <= 65535 && v == double(quint16(v))) {
            m_out.append(tInt);
            put16(quint16(v));
        } else {
            m_out.append(tNum);
            char b[8];
            qToLittleEndian(v, b);
            m_out.append(b, 8);
        }
        return true;
    }

    bool function(int nameLength, quint16 index)
    {
        m_pos += nameLength;
        int args = 0;
        skipSpaces();
        // Arguments are full expressions separated by commas, and "SUM()" gives zero; a trailing
        // comma as in "SUM(A1,)" fails because the empty expression fails.
        if (peek() != u')') {
            for (;;) {
                if (!expression())
                    return false;
                ++args;
                skipSpaces();
                if (peek() == u',') {
                    ++m_pos;
                    continue;
                }
                break;
            }
        }
        if (peek() != u')' || args > 30)
            return false;
        ++m_pos;
        // The call token comes after all its argument tokens, followed by the argument count byte
        // and then the function number.
        m_out.append(tFuncVar);
        m_out.append(char(args));
        put16(index);
        return true;
    }

    QString m_s;
    int m_pos = 0;
    QByteArray m_out;
};

} // namespace

std::optional<QByteArray> TokeniseFormula(const QString &formula)
{
    QString text = formula;
    // The "=" has to be the very first character; spaces before it survive into the parser, which
    // trims them and then fails on the "=".
    if (text.startsWith(QLatin1Char('=')))
        text.remove(0, 1);
    return Parser(text).run();
}

} // namespace tegulor
