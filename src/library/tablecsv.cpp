/*
 * Converts a colour table to CSV and reads such a file back into it. Writing goes through
 * CsvField, which quotes a value when needed, and CsvLine, which joins the fields; BuildTableCsv
 * lays out the four header lines, the three shape lines, the heading and one line per colour.
 * Reading runs ParseCsv, a quote-aware character loop that returns rows of fields. ImportTableCsv
 * then strips padding and checks the file's whole layout before touching the library. Only after
 * that does a ValueReader write each acceptable value into the library and note each rejected one
 * in the result's kept list.
 */
#include "library/tablecsv.h"

#include "library/wholenumber.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <climits>

namespace tegulor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// For example, " Red" is quoted so that its leading blank survives, while "Light Gray" is not,
// because its blank is inside. An empty value is never quoted.
bool needsQuotes(const QString &value)
{
    for (const QChar c : value)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
}

// The fields a line needs: everything up to the last amount (or, without
// shapes, up to blue). Lines 6 and 7 hold nothing without shapes.
int requiredFields(int shapes, bool sizeLine)
{
    if (shapes > 0)
        return 7 + 2 * shapes;
    return sizeLine ? 0 : 5;
}

// Applies one CSV value to a field of the table, or notes why it was kept.
class ValueReader {
public:
    explicit ValueReader(QStringList &kept) : m_kept(kept) {}

    // Only a whole number within low..high replaces the target. A rejected text equal to the
    // current value is not noted: a unity of 0 read back as "0" keeps 0 without an entry in the
    // list.
    void number(int line, const QString &what, const QString &text, int low, int high, int &target)
    {
        const std::optional<int> v = WholeNumber(text);
        if (v && *v >= low && *v <= high) {
            target = *v;
            return;
        }
        if (text.trimmed() != QString::number(target))
            keep(line, what, text);
    }
    // Non-blank text replaces the target untrimmed. Blank text keeps the old value and is noted,
    // unless the text is exactly the current value, as when both are empty.
    void name(int line, const QString &what, const QString &text, QString &target)
    {
        if (!text.trimmed().isEmpty())
            target = text;
        else if (text != target)
            keep(line, what, text);
    }

private:
    void keep(int line, const QString &what, const QString &text)
    {
        m_kept << QStringLiteral("line %1, %2: \"%3\"").arg(line).arg(what, text);
    }
    QStringList &m_kept;
};

CsvImport refused(const QString &reason)
{
    CsvImport r;
    r.status = CsvImportStatus::Refused;
    r.reason = reason;
    return r;
}

} // namespace

QString CsvField(const QString &value)
{
    if (!needsQuotes(value))
        return value;
    QString quoted = value;
    // Doubling the quotes turns He said "hi" into "He said ""hi""".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const QStringList &fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QString &f : fields)
        out << CsvField(f);
    return out.join(QLatin1Char(','));
}

std::optional<std::vector<QStringList>> ParseCsv(const QByteArray &contents, QString *error)
{
    // A leading UTF-8 byte-order mark is cut off before decoding. The stateless decoder reports
    // bad bytes through hasError, and any invalid UTF-8 refuses the whole file.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(contents.startsWith("\xEF\xBB\xBF") ? contents.mid(3) : contents);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("the file is not UTF-8 text");
        return std::nullopt;
    }
    std::vector<QStringList> lines;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool quoted = false; // the current field began with a quote
    bool closed = false; // its closing quote has been read
    // Counts physical lines, including breaks inside quoted fields, so that errors point into the
    // file. quoteLine keeps the line where an open quote began, so an unclosed field is reported
    // there.
    int line = 1;
    int quoteLine = 1;
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return std::nullopt;
    };
    auto endField = [&] {
        fields << field;
        field.clear();
        quoted = closed = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted field stands for one literal quote; both
                // characters are consumed.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                    closed = true;
                }
            } else {
                // A line break inside quotes stays part of the value, which is how a name broken
                // over two lines survives.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            continue; // the line ends at the LF
        } else if (c == QLatin1Char('\n')) {
            endField();
            lines.push_back(fields);
            fields.clear();
            ++line;
        } else if (c == QLatin1Char('"')) {
            // A quote opens a field only while nothing has been read into it: ab"c fails, and so
            // does a second opening quote after the field was closed.
            if (quoted || !field.isEmpty())
                return fail(QStringLiteral("a double quote inside a field that is not quoted"));
            inQuotes = quoted = true;
            quoteLine = line;
        } else {
            // After a closing quote only a comma or a line end may follow, so "a"b is refused.
            if (closed)
                return fail(QStringLiteral("text after the closing quote of a field"));
            field += c;
        }
    }
    if (inQuotes) {
        line = quoteLine;
        return fail(QStringLiteral("a quoted field is not closed"));
    }
    // Keeps a last line that has no line end. Text ending in LF adds no empty row, but a final
    // lone "" still counts as a row with one empty field.
    if (!fields.isEmpty() || !field.isEmpty() || quoted) {
        endField();
        lines.push_back(fields);
    }
    return lines;
}

QByteArray BuildTableCsv(const BrickLibrary &library, const QString &tableFileName)
{
    const int n = library.ShapeCount;
    QString out;
    auto add = [&out](const QStringList &fields) { out += CsvLine(fields) + kCrLf; };
    add({QStringLiteral("Dataset"), tableFileName});
    add({QStringLiteral("Multiplier"), QString::number(library.Unity)});
    add({QStringLiteral("Colours"), QString::number(library.ColourCount)});
    add({QStringLiteral("Bricks"), QString::number(n)});

    QStringList ids, widths, heights;
    for (const BrickShape &s : library.shapes) {
        ids << s.Id;
        widths << QString::number(s.Width);
        heights << QString::number(s.Height);
    }
    const QStringList four(4, QString());
    // Each header column lines up with the data: the first copy of the IDs sits above the costs
    // (index 6 on), the second above the amounts (index 7 + n on).
    add(four + QStringList{QStringLiteral("BrickID"), QString()} + ids + QStringList{QString()} + ids);
    add(four + QStringList{QString(), QString()} + widths + QStringList{QString()} + widths);
    add(four + QStringList{QString(), QString()} + heights + QStringList{QString()} + heights);
    // Cost is at index 6 and Amount at index 7 + n, the first column of each group.
    add(QStringList{QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("R"), QStringLiteral("G"),
                    QStringLiteral("B"), QString(), QStringLiteral("Cost")}
        + QStringList(n, QString()) + QStringList{QStringLiteral("Amount")});
    for (int c = 0; c < library.ColourCount; ++c) {
        const LibraryColour &colour = library.colours[c];
        QStringList fields{QString::number(colour.Number), colour.Name, QString::number(colour.Red),
                           QString::number(colour.Green), QString::number(colour.Blue), QString()};
        for (int s = 0; s < n; ++s)
            fields << QString::number(library.entry(s, c).Cost);
        fields << QString();
        for (int s = 0; s < n; ++s)
            fields << QString::number(library.entry(s, c).Amount);
        add(fields);
    }
    // Lines end in CR LF and no byte-order mark is written.
    return out.toUtf8();
}

QString CsvPathFor(const QString &tableFile)
{
    const QFileInfo info(tableFile);
    // completeBaseName drops only the last suffix, so dir/colors.v2.xml becomes dir/colors.v2.csv.
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
}

CsvImport ImportTableCsv(const QByteArray &contents, BrickLibrary &library, const QString &tableFileName,
                         const InterfaceTexts &texts, Dialogs &dialogs)
{
    QString parseError;
    std::optional<std::vector<QStringList>> parsed = ParseCsv(contents, &parseError);
    if (!parsed)
        return refused(parseError);
    std::vector<QStringList> &rows = *parsed;
    // Spreadsheet padding is dropped first, trailing empty fields and then trailing empty lines,
    // so the counts below see only real content.
    for (QStringList &row : rows)
        while (!row.isEmpty() && row.back().isEmpty())
            row.removeLast();
    while (!rows.empty() && rows.back().isEmpty())
        rows.pop_back();

    // A missing index reads as an empty string, so short rows compare as blanks; the row itself
    // must exist, which the checks ensure before each use.
    auto field = [&rows](size_t row, int index) {
        return index < rows[row].size() ? rows[row].at(index) : QString();
    };
    if (rows.empty() || field(0, 0) != QLatin1String("Dataset") || rows[0].size() < 2)
        return refused(QStringLiteral("line 1 is not \"Dataset\" followed by the table's file name"));
    // The name is compared exactly, case included. On a mismatch the warning is shown and
    // OtherTable returned before anything is read.
    if (field(0, 1) != tableFileName) {
        CsvImport r;
        r.status = CsvImportStatus::OtherTable;
        r.foundName = field(0, 1);
        r.reason = QStringLiteral("the file was made from the table \"%1\", not \"%2\"").arg(r.foundName, tableFileName);
        dialogs.warn(texts.it(165) + QLatin1Char('\r') + texts.it(166) + QStringLiteral(" (\"") + r.foundName
                     + QStringLiteral("\") ") + texts.it(167));
        return r;
    }

    const int n = library.ShapeCount;
    const int colours = library.ColourCount;
    const char *labels[] = {"Multiplier", "Colours", "Bricks"};
    for (int i = 0; i < 3; ++i)
        if (rows.size() <= size_t(i + 1) || field(i + 1, 0) != QLatin1String(labels[i]))
            return refused(QStringLiteral("line %1 does not begin with \"%2\"").arg(i + 2).arg(QLatin1String(labels[i])));
    // WholeNumber gives no value for non-numbers, and no value never equals the count, so such
    // text is refused here.
    if (WholeNumber(field(2, 1)) != colours)
        return refused(QStringLiteral("the file holds \"%1\" colours, the table %2").arg(field(2, 1)).arg(colours));
    if (WholeNumber(field(3, 1)) != n)
        return refused(QStringLiteral("the file holds \"%1\" shapes, the table %2").arg(field(3, 1)).arg(n));
    // With 3 colours exactly 11 lines are needed. Any content left after the colours refuses the
    // file, since trailing empty lines are already gone.
    if (rows.size() != size_t(8 + colours))
        return refused(QStringLiteral("the file has %1 lines; a table of %2 colours needs %3")
                           .arg(rows.size()).arg(colours).arg(8 + colours));
    if (field(4, 4) != QLatin1String("BrickID") || field(7, 0) != QLatin1String("ID"))
        return refused(QStringLiteral("lines 5 and 8 are not the shape and column headings"));
    const int widest = 7 + 2 * n;
    for (size_t r = 4; r < rows.size(); ++r) {
        // The heading line is skipped: its Amount at index 7 + n gives it another length, and with
        // no shapes its 8 fields would exceed the widest of 7.
        if (r == 7)
            continue;
        const int size = static_cast<int>(rows[r].size());
        const int needed = requiredFields(n, r == 5 || r == 6);
        if (size < needed)
            return refused(QStringLiteral("line %1 has %2 fields; %3 are needed").arg(r + 1).arg(size).arg(needed));
        // With 2 shapes the widest line is 11 fields, so a line with 12 is refused. Without
        // shapes, lines may still carry up to 7 fields.
        if (size > std::max(needed, widest))
            return refused(QStringLiteral("line %1 has %2 fields, more than the table's %3 shapes take")
                               .arg(r + 1).arg(size).arg(n));
    }

    // The file fits: read the values. Each one that the table check would
    // reject keeps the value the table had.
    CsvImport result;
    result.status = CsvImportStatus::Imported;
    ValueReader read(result.kept);
    read.number(2, QStringLiteral("unity"), field(1, 1), 1, INT_MAX, library.Unity);
    for (int s = 0; s < n; ++s) {
        BrickShape &shape = library.shapes[s];
        // Only the first copy of the IDs, widths and heights (index 6 + s) is read; the copy above
        // the amounts is ignored. The line numbers passed are 1-based for the kept list.
        read.name(5, QStringLiteral("shape %1 ID").arg(s + 1), field(4, 6 + s), shape.Id);
        read.number(6, QStringLiteral("shape %1 width").arg(s + 1), field(5, 6 + s), 1, BrickLibrary::MaxSide, shape.Width);
        read.number(7, QStringLiteral("shape %1 height").arg(s + 1), field(6, 6 + s), 1, BrickLibrary::MaxSide, shape.Height);
    }
    for (int c = 0; c < colours; ++c) {
        const size_t row = size_t(8 + c);
        const int line = 9 + c;
        LibraryColour &colour = library.colours[c];
        read.number(line, QStringLiteral("ID"), field(row, 0), 0, INT_MAX, colour.Number);
        read.name(line, QStringLiteral("name"), field(row, 1), colour.Name);
        // The components go through a local copy and are set together, so a rejected component
        // keeps its old value alongside the accepted ones.
        int rgb[3] = {colour.Red, colour.Green, colour.Blue};
        const char *parts[] = {"R", "G", "B"};
        for (int k = 0; k < 3; ++k)
            read.number(line, QLatin1String(parts[k]), field(row, 2 + k), 0, 255, rgb[k]);
        colour.setRgb(rgb[0], rgb[1], rgb[2]);
        for (int s = 0; s < n; ++s) {
            BrickColourEntry &e = library.entry(s, c);
            // Cost of shape s is at index 6 + s and its amount at 7 + n + s, matching the layout
            // BuildTableCsv writes.
            read.number(line, QStringLiteral("cost of shape %1").arg(s + 1), field(row, 6 + s), 0, INT_MAX, e.Cost);
            read.number(line, QStringLiteral("amount of shape %1").arg(s + 1), field(row, 7 + n + s), 0, INT_MAX, e.Amount);
        }
    }
    // Widths and heights may have changed, so the size lookup is rebuilt; the entry texts are left
    // to the caller.
    library.buildShapeBySize();
    return result;
}

} // namespace tegulor
