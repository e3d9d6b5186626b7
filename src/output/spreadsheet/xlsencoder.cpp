/*
 * Builds a legacy spreadsheet byte stream. Encoder first turns the workbook's styles into font
 * records, cell-format records and custom number formats. run() then writes the global records,
 * including one record per sheet with an offset placeholder, and appends each sheet's own stream,
 * patching each placeholder with that sheet's offset. Stream frames each record as a 16-bit type,
 * a 16-bit body length and the body, all little-endian. Colours become palette indices by nearest
 * RGB distance, and WriteCompoundFile wraps the result under the stream name "Workbook".
 */
#include "output/spreadsheet/xlsencoder.h"

#include "output/spreadsheet/compoundfile.h"
#include "output/spreadsheet/formulatokens.h"

#include <QHash>
#include <QMap>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace tegulor {

namespace {

// Cells, column widths and row heights at or past these limits are skipped, never clamped.
constexpr int MaxColumns = 256;
constexpr int MaxRows = 65536;
constexpr int PaletteSize = 56;
// Palette entry i is referenced in font, border and fill fields as i + 8, so the 56 entries use
// indices 8 to 63.
constexpr int FirstPaletteIndex = 8;
// Workbook style i is written as cell-format record 16 + i, and encodeSheet adds this base to
// every cell's style.
constexpr int FirstCellXf = 16; // 15 style records and the default cell record come first

// The format's own default palette.
constexpr QRgb DefaultPalette[PaletteSize] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Accumulates records in one buffer; the static put helpers append little-endian values to a body
// under construction, which record() then frames.
class Stream {
public:
    // Adds 4 header bytes before the body; example: a 2-byte body under type 0x0042 adds six
    // bytes: the type, the length 2, then the body.
    void record(quint16 type, const QByteArray &body)
    {
        put16(m_data, type);
        put16(m_data, quint16(body.size()));
        m_data += body;
    }
    QByteArray &data() { return m_data; }
    qsizetype size() const { return m_data.size(); }

    static void put16(QByteArray &b, quint16 v)
    {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    }
    static void put32(QByteArray &b, quint32 v)
    {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    }
    static void putDouble(QByteArray &b, double v)
    {
        char c[8];
        qToLittleEndian(v, c);
        b.append(c, 8);
    }
    // A string with an 8-bit length, stored as UTF-16.
    static void putShortString(QByteArray &b, const QString &s)
    {
        // Cut to 255 UTF-16 code units so the count fits one byte; each unit then takes two bytes
        // after the flag byte, so "Ab" is written as 02 01 41 00 62 00.
        const QString t = s.left(255);
        b.append(char(t.size()));
        b.append(char(1));
        for (QChar c : t)
            put16(b, c.unicode());
    }
    // A string with a 16-bit length, stored as UTF-16.
    static void putLongString(QByteArray &b, const QString &s, int maxChars)
    {
        // Callers pass 255 for number formats and 4000 for cell text.
        const QString t = s.left(maxChars);
        put16(b, quint16(t.size()));
        b.append(char(1));
        for (QChar c : t)
            put16(b, c.unicode());
    }

private:
    QByteArray m_data;
};

using S = Stream;

// Body of the record that opens each substream; only kind varies: 0x0005 for the globals, 0x0010
// for each sheet.
QByteArray bof(quint16 kind)
{
    QByteArray b;
    S::put16(b, 0x0600);
    S::put16(b, kind);
    S::put16(b, 0x0DBB);
    S::put16(b, 0x07CC);
    S::put32(b, 0);
    S::put32(b, 0x06);
    return b;
}

// Sum of absolute red, green and blue differences; example: 0xFE0000 against 0xFF0000 gives 1, and
// against black gives 254.
int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Key used to reuse font records: twips is the size in twentieths of a point, and colour is a
// palette index from colourIndex, not an RGB value.
struct FontKey {
    QString name;
    int twips;
    int colour;
    bool bold;
    bool operator==(const FontKey &o) const = default;
};

class Encoder {
public:
    explicit Encoder(const Workbook &wb) : m_wb(wb), m_palette(XlsPalette(wb)) {}

    QByteArray run()
    {
        // Must come before any global record: the font, format and cell-format tables written
        // below are filled here.
        buildFontsAndXfs();
        Stream globals;
        globals.record(0x0809, bof(0x0005));
        { QByteArray b; S::put16(b, 1200); globals.record(0x0042, b); } // CODEPAGE: UTF-16
        {
            QByteArray b; // WINDOW1
            S::put16(b, 0); S::put16(b, 0); S::put16(b, 0x4000); S::put16(b, 0x2000);
            S::put16(b, 0x0038); S::put16(b, 0); S::put16(b, 0); S::put16(b, 1); S::put16(b, 0x0258);
            globals.record(0x003D, b);
        }
        // Written in m_fonts order, so the record at position p is the one fontIndex reported as
        // p, or p + 1 from position 4 on.
        for (const QByteArray &f : m_fontRecords)
            globals.record(0x0031, f);
        // The map iterates in key order rather than id order; each record carries its own id from
        // formatIndex.
        for (auto it = m_customFormats.cbegin(); it != m_customFormats.cend(); ++it) {
            QByteArray b;
            S::put16(b, quint16(it.value()));
            S::putLongString(b, it.key(), 255);
            globals.record(0x041E, b);
        }
        for (const QByteArray &xf : m_xfRecords)
            globals.record(0x00E0, xf);
        { QByteArray b; S::put16(b, 0x8000); b.append(char(0)); b.append(char(-1)); globals.record(0x0293, b); }
        {
            QByteArray b;
            // 56 colours, four bytes each: red, green, blue and a zero byte.
            S::put16(b, PaletteSize);
            for (QRgb c : m_palette) {
                b.append(char(qRed(c))); b.append(char(qGreen(c))); b.append(char(qBlue(c))); b.append(char(0));
            }
            globals.record(0x0092, b);
        }
        std::vector<qsizetype> sheetOffsetAt;
        for (const Worksheet &sheet : m_wb.sheets()) {
            QByteArray b;
            // Where this record's body, and so its 32-bit placeholder, will start: the current
            // size plus the 4-byte record header.
            sheetOffsetAt.push_back(globals.size() + 4);
            S::put32(b, 0); // patched once the sheet streams are placed
            b.append(char(0));
            b.append(char(0));
            S::putShortString(b, safeSheetName(sheet.name()));
            globals.record(0x0085, b);
        }
        globals.record(0x000A, QByteArray());

        // Offsets are positions in this combined stream, with the globals first: if they take 1000
        // bytes and the first sheet 300, the placeholders get 1000 and 1300.
        QByteArray stream = globals.data();
        bool first = true;
        size_t index = 0;
        for (const Worksheet &sheet : m_wb.sheets()) {
            // Patched before the sheet is appended, so the value is where that sheet's stream
            // starts.
            qToLittleEndian(quint32(stream.size()), stream.data() + sheetOffsetAt[index++]);
            stream += encodeSheet(sheet, first);
            first = false;
        }
        return WriteCompoundFile(QStringLiteral("Workbook"), stream);
    }

private:
    // Replacement keeps the length, so only an originally empty name falls back to "Sheet".
    static QString safeSheetName(const QString &name)
    {
        QString n = name;
        for (QChar &c : n)
            if (QStringLiteral("[]:*?/\\").contains(c))
                c = u'_';
        n = n.left(31);
        return n.isEmpty() ? QStringLiteral("Sheet") : n;
    }

    // Linear nearest-colour search over m_palette, ignoring alpha. The strict < keeps the first of
    // equally close entries, and an exact match stops early. Example: with the default palette,
    // 0xFE0000 picks entry 2 at distance 1 and returns 10.
    int colourIndex(QRgb colour) const
    {
        const QRgb c = colour & 0xFFFFFF;
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < PaletteSize; ++i) {
            const int d = colourDistance(m_palette[size_t(i)], c);
            if (d < bestDistance) {
                best = i;
                bestDistance = d;
                if (d == 0)
                    break;
            }
        }
        return FirstPaletteIndex + best;
    }

    int fontIndex(const CellStyle &style)
    {
        // Points times 20, rounded: 10 pt gives 200, 10.5 pt gives 210.
        const FontKey key{style.fontName, int(std::lround(style.fontSize * 20)), colourIndex(style.fontColour), style.bold};
        // An equal key reuses the existing record, so styles that differ only in fill, border or
        // alignment share one font.
        for (size_t i = 0; i < m_fonts.size(); ++i)
            if (m_fonts[i] == key)
                return i < 4 ? int(i) : int(i) + 1; // index 4 does not exist in the format
        m_fonts.push_back(key);
        QByteArray b;
        S::put16(b, quint16(key.twips));
        S::put16(b, 0);
        S::put16(b, quint16(key.colour));
        S::put16(b, key.bold ? 700 : 400);
        S::put16(b, 0);
        b.append(char(0)); b.append(char(0)); b.append(char(0)); b.append(char(0));
        S::putShortString(b, key.name);
        m_fontRecords.push_back(b);
        const size_t i = m_fonts.size() - 1;
        // The four defaults hold colour 0x7FFF, and colourIndex only yields 8 to 63, so a style
        // font never matches them; the first style font gets index 5.
        return i < 4 ? int(i) : int(i) + 1;
    }

    // Empty, "0" and "0.00" map to the fixed ids 0, 1 and 2 and create no record. Any other string
    // gets 164 plus the number of custom formats seen so far, once: "0.0%" then "#,##0" get 164
    // and 165, and a repeated "0.0%" returns 164.
    int formatIndex(const QString &format)
    {
        if (format.isEmpty())
            return 0;
        if (format == QLatin1String("0"))
            return 1;
        if (format == QLatin1String("0.00"))
            return 2;
        auto it = m_customFormats.find(format);
        if (it == m_customFormats.end())
            it = m_customFormats.insert(format, 164 + int(m_customFormats.size()));
        return it.value();
    }

    // Always 20 bytes: 2 + 2 + 2 for the words, four single bytes, two 4-byte border words and the
    // 2-byte pattern.
    static QByteArray xfRecord(int font, int format, quint16 typeProtection, quint8 alignment, quint8 used,
                               quint32 border1, quint32 border2, quint16 pattern)
    {
        QByteArray b;
        S::put16(b, quint16(font));
        S::put16(b, quint16(format));
        S::put16(b, typeProtection);
        b.append(char(alignment));
        b.append(char(0));
        b.append(char(0));
        b.append(char(used));
        S::put32(b, border1);
        S::put32(b, border2);
        S::put16(b, pattern);
        return b;
    }

    void buildFontsAndXfs()
    {
        const CellStyle plain;
        for (int i = 0; i < 4; ++i) {
            // The first four fonts are the defaults of the workbook.
            m_fonts.push_back({plain.fontName, 200, 0x7FFF, false});
            QByteArray b;
            S::put16(b, 200); S::put16(b, 0); S::put16(b, 0x7FFF); S::put16(b, 400); S::put16(b, 0);
            b.append(char(0)); b.append(char(0)); b.append(char(0)); b.append(char(0));
            S::putShortString(b, plain.fontName);
            m_fontRecords.push_back(b);
        }
        // The count must match FirstCellXf together with the default cell record pushed next; only
        // the first style record has used byte 0.
        for (int i = 0; i < 15; ++i)
            m_xfRecords.push_back(xfRecord(0, 0, 0xFFF5, 0x20, i == 0 ? 0 : 0xF4, 0, 0, 0x20C0));
        m_xfRecords.push_back(xfRecord(0, 0, 0x0001, 0x20, 0, 0, 0, 0x20C0));
        // Styles are processed in workbook order, so style i becomes record FirstCellXf + i, the
        // number encodeSheet writes for its cells.
        for (const CellStyle &style : m_wb.styles()) {
            const int font = fontIndex(style);
            const int format = formatIndex(style.numberFormat);
            // Horizontal alignment takes the low bits and vertical is shifted in from bit 4, with
            // Top left as 0. Example: Right with vertical Centre gives 3 | 16 = 19.
            quint8 alignment = 0;
            switch (style.hAlign) {
            case CellHAlign::General: alignment = 0; break;
            case CellHAlign::Left: alignment = 1; break;
            case CellHAlign::Centre: alignment = 2; break;
            case CellHAlign::Right: alignment = 3; break;
            }
            switch (style.vAlign) {
            case CellVAlign::Top: break;
            case CellVAlign::Centre: alignment |= 1 << 4; break;
            case CellVAlign::Bottom: alignment |= 2 << 4; break;
            }
            // All enabled sides share one colour index. Each side sets 1 in its own 4-bit field of
            // border1 (left 0-3, right 4-7, top 8-11, bottom 12-15). Its 7-bit colour goes at bit
            // 16 (left) or 23 (right) of border1, or at bit 0 (top) or 7 (bottom) of border2.
            const quint32 edge = quint32(colourIndex(style.borderColour));
            quint32 border1 = 0, border2 = 0;
            if (style.borderLeft) border1 |= 1u | (edge << 16);
            if (style.borderRight) border1 |= (1u << 4) | (edge << 23);
            if (style.borderTop) { border1 |= 1u << 8; border2 |= edge; }
            if (style.borderBottom) { border1 |= 1u << 12; border2 |= edge << 7; }
            quint16 pattern = 0x20C0;
            // A fill sets bit 26 of border2 and puts its palette index in the low 7 bits of
            // pattern; without a fill, pattern keeps the value used by the sixteen leading
            // records.
            if (style.fill) {
                border2 |= 1u << 26; // solid
                pattern = quint16(colourIndex(*style.fill) | (64 << 7));
            }
            m_xfRecords.push_back(xfRecord(font, format, 0x0001, alignment, 0xFC, border1, border2, pattern));
        }
    }

    // Writes the records in a fixed order: opening record, widths, dimensions, row heights, one
    // record per cell, window record and an empty-bodied closing record.
    QByteArray encodeSheet(const Worksheet &sheet, bool first)
    {
        Stream s;
        s.record(0x0809, bof(0x0010));
        { QByteArray b; S::put16(b, 8); s.record(0x0055, b); } // DEFCOLWIDTH
        for (const auto &[col, width] : sheet.columnWidths()) {
            if (col >= MaxColumns)
                continue;
            // Pixels become characters as (px - 5) / 7, floored at 0, and are stored in 1/256
            // character units clamped to 16 bits; example: 75 px gives 10 characters and 2560.
            const double chars = width.pixels ? std::max(0.0, (width.value - 5) / 7.0) : width.value;
            QByteArray b;
            S::put16(b, quint16(col));
            S::put16(b, quint16(col));
            S::put16(b, quint16(std::clamp(std::lround(chars * 256), 0L, 65535L)));
            S::put16(b, 15);
            S::put16(b, 0);
            S::put16(b, 0);
            s.record(0x007D, b);
        }
        // Only in-range cells count; a sheet with none keeps -1, so the dimensions record stores 0
        // rows and 0 columns.
        int lastRow = -1, lastCol = -1;
        for (const auto &entry : sheet.cells()) {
            if (entry.first.first < MaxRows && entry.first.second < MaxColumns) {
                lastRow = std::max(lastRow, entry.first.first);
                lastCol = std::max(lastCol, entry.first.second);
            }
        }
        {
            QByteArray b; // DIMENSIONS
            S::put32(b, 0);
            // Counts are one past the last used index: a last cell at row 9 and column 2 gives 10
            // and 3.
            S::put32(b, quint32(lastRow + 1));
            S::put16(b, 0);
            S::put16(b, quint16(lastCol + 1));
            S::put16(b, 0);
            s.record(0x0200, b);
        }
        for (const auto &[row, height] : sheet.rowHeights()) {
            if (row >= MaxRows)
                continue;
            // Each pixel counts as 0.75 pt, stored in twentieths of a point clamped to 1..8191;
            // example: 20 px gives 15 pt, stored as 300.
            const double points = height.pixels ? height.value * 0.75 : height.value;
            QByteArray b;
            S::put16(b, quint16(row));
            S::put16(b, 0);
            S::put16(b, quint16(std::max(lastCol + 1, 1)));
            S::put16(b, quint16(std::clamp(std::lround(points * 20), 1L, 8191L)));
            S::put16(b, 0);
            S::put16(b, 0);
            S::put16(b, 0x0140); // custom height
            S::put16(b, 15);
            s.record(0x0208, b);
        }
        for (const auto &[where, cell] : sheet.cells()) {
            const auto [row, col] = where;
            if (row >= MaxRows || col >= MaxColumns)
                continue;
            QByteArray b;
            S::put16(b, quint16(row));
            S::put16(b, quint16(col));
            S::put16(b, quint16(FirstCellXf + cell.style));
            switch (cell.kind) {
            case Cell::Kind::Blank:
                s.record(0x0201, b);
                break;
            case Cell::Kind::Number:
                S::putDouble(b, cell.number);
                s.record(0x0203, b);
                break;
            case Cell::Kind::Text:
                S::putLongString(b, cell.text, 4000);
                s.record(0x0204, b);
                break;
            case Cell::Kind::Formula: {
                const std::optional<QByteArray> tokens = TokeniseFormula(cell.text);
                // The record then becomes a plain number record with the same 6-byte prefix, so
                // the formula text is not stored.
                if (!tokens) {
                    // Not a formula this writer can store: keep its value.
                    S::putDouble(b, cell.number);
                    s.record(0x0203, b);
                    break;
                }
                // After the prefix: cached result, flags word, four zero bytes, token length, then
                // the tokens.
                S::putDouble(b, cell.number);
                S::put16(b, 0x0001); // recalculate on open
                S::put32(b, 0);
                S::put16(b, quint16(tokens->size()));
                b += *tokens;
                s.record(0x0006, b);
                break;
            }
            }
        }
        {
            QByteArray b; // WINDOW2
            S::put16(b, quint16(0x00B6 | (first ? 0x0600 : 0)));
            S::put16(b, 0);
            S::put16(b, 0);
            S::put32(b, 64);
            S::put16(b, 0);
            S::put16(b, 0);
            S::put32(b, 0);
            s.record(0x023E, b);
        }
        s.record(0x000A, QByteArray());
        return s.data();
    }

    const Workbook &m_wb;
    // Filled once by XlsPalette; colourIndex searches it and run() writes it unchanged.
    std::vector<QRgb> m_palette;
    std::vector<FontKey> m_fonts;
    std::vector<QByteArray> m_fontRecords;
    std::vector<QByteArray> m_xfRecords;
    // Maps each custom number-format string to its id, 164 and up; the map's size sets the next
    // id.
    QMap<QString, int> m_customFormats;
};

} // namespace

// Overwrites the first default entries with the preferred colours, alpha removed, ignoring any
// past 56; example: three preferred colours replace entries 0 to 2, referenced as 8 to 10.
std::vector<QRgb> XlsPalette(const Workbook &workbook)
{
    std::vector<QRgb> palette(DefaultPalette, DefaultPalette + PaletteSize);
    const std::vector<QRgb> &preferred = workbook.preferredPalette();
    for (size_t i = 0; i < preferred.size() && i < size_t(PaletteSize); ++i)
        palette[i] = preferred[i] & 0xFFFFFF;
    return palette;
}

QByteArray EncodeXls(const Workbook &workbook)
{
    return Encoder(workbook).run();
}

} // namespace tegulor
