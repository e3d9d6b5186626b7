/*
 * Adds to a finished PDF one incremental update: font objects rewritten with subset tags, a new
 * document information dictionary, a cross-reference section listing only those objects, and a
 * trailer whose /Prev points at the previous cross-reference. AppendPdfUpdate reads /Size, /Root
 * and the old startxref offset from the last trailer. It gives the information dictionary the
 * number /Size, so the dictionary is a new object, and it computes every offset against the file
 * as it will be after the append. Nothing already in the buffer is edited; bytes are only appended
 * at the end, and only once every lookup has succeeded.
 */
#include "output/pdf/pdfupdate.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <map>

namespace tegulor {

namespace {

// Six capital letters made from the font's name, the same for the Type0
// font, its descendant and its descriptor.
QByteArray subsetTag(const QByteArray &name)
{
    // The tag depends only on the name, so each object that names the same font gets the same six
    // letters.
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha1);
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag += char('A' + quint8(hash[i]) % 26);
    return tag;
}

// The font objects (fonts and descriptors, never streams) that name an
// embedded font without a subset tag, rewritten with one.
std::map<qint64, QByteArray> taggedFontObjects(const QByteArray &pdf)
{
    std::map<qint64, QByteArray> objects;
    // Without an embedded TrueType font file there is nothing to tag, so no objects are returned.
    if (!pdf.contains("/FontFile2"))
        return objects;
    // The lazy match runs from "N 0 obj" to the first "endobj" after it, so only generation-0
    // objects are found.
    static const QRegularExpression objectRx(QStringLiteral("(\\d+) 0 obj(.*?)endobj"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression nameRx(QStringLiteral("/(BaseFont|FontName) /([A-Za-z0-9_.-]+)"));
    // Latin-1 maps each byte to one character and back, so the rewritten body keeps the original
    // bytes outside the names.
    const QString text = QString::fromLatin1(pdf);
    for (auto it = objectRx.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch object = it.next();
        QString body = object.captured(2);
        // Objects that hold a stream are skipped, as are bodies without a font name entry.
        if (body.contains(QLatin1String("stream")) || !nameRx.match(body).hasMatch())
            continue;
        // Names are first marked with "@@" so the second pass can find them and insert the tag:
        // "/BaseFont /Foo" becomes "/BaseFont /@@Foo" and then "/BaseFont /XXXXXX+Foo", where
        // XXXXXX is the tag of "Foo".
        body.replace(nameRx, QStringLiteral("/\\1 /@@\\2"));
        const QRegularExpression marked(QStringLiteral("@@([A-Za-z0-9_.-]+)"));
        QString tagged;
        qsizetype from = 0;
        for (auto m = marked.globalMatch(body); m.hasNext();) {
            const QRegularExpressionMatch name = m.next();
            tagged += body.mid(from, name.capturedStart() - from);
            tagged += QString::fromLatin1(subsetTag(name.captured(1).toLatin1())) + QLatin1Char('+') + name.captured(1);
            from = name.capturedEnd();
        }
        tagged += body.mid(from);
        // The map is keyed by object number, so the rewritten objects are appended in ascending
        // order.
        objects[object.captured(1).toLongLong()] = tagged.toLatin1();
    }
    return objects;
}

} // namespace

QByteArray PdfTextString(const QString &text)
{
    // The FE FF byte-order mark marks the string as UTF-16BE.
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : text) {
        // Each UTF-16 code unit is written high byte first; a character outside the basic plane
        // arrives as two surrogate units, so it becomes four bytes.
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    // "A" becomes "<FEFF0041>".
    return '<' + bytes.toHex().toUpper() + '>';
}

QByteArray PdfDate(const QDateTime &when)
{
    // An invalid time stands for now.
    const QDateTime local = when.isValid() ? when : QDateTime::currentDateTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    // The offset is in seconds: 3600 gives "+01'00'", -5400 gives 90 minutes and so "-01'30'", and
    // 0 gives "Z".
    const QByteArray zone = offset == 0 ? QByteArray("Z")
                                        : QByteArray(offset > 0 ? "+" : "-")
                                              + QByteArray::number(minutes / 60).rightJustified(2, '0') + '\''
                                              + QByteArray::number(minutes % 60).rightJustified(2, '0') + '\'';
    return "(D:" + local.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone + ')';
}

bool AppendPdfUpdate(QByteArray &pdf, const PdfDocumentInfo &info)
{
    // The last trailer and the cross-reference offset after it.
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const qsizetype startAt = pdf.lastIndexOf("startxref");
    // A startxref that comes before the last trailer means the trailer cannot be read; the buffer
    // is left as it was.
    if (trailerAt < 0 || startAt < trailerAt)
        return false;
    const QString trailer = QString::fromLatin1(pdf.mid(trailerAt, startAt - trailerAt));
    // /Size is the count of object numbers in use, so its value is the first free number and
    // becomes the information dictionary's number.
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const QRegularExpressionMatch root =
        QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    const QRegularExpressionMatch start =
        QRegularExpression(QStringLiteral("startxref\\s+(\\d+)")).match(QString::fromLatin1(pdf.mid(startAt, 40)));
    if (!size.hasMatch() || !root.hasMatch() || !start.hasMatch())
        return false;
    const qint64 infoObject = size.captured(1).toLongLong();

    QByteArray update;
    // The newline makes sure the first new "obj" starts on a line of its own; its byte is counted
    // in the offsets because update already holds it.
    if (!pdf.endsWith('\n'))
        update += '\n';
    std::map<qint64, qint64> offsets; // object -> where its new version starts
    const auto addObject = [&](qint64 number, const QByteArray &body) {
        // The offset is taken before the object's bytes are added, counted from the start of the
        // whole file after the append.
        offsets[number] = pdf.size() + update.size();
        update += QByteArray::number(number) + " 0 obj" + body + "endobj\n";
    };
    for (const auto &[number, body] : taggedFontObjects(pdf))
        addObject(number, body);

    QByteArray dictionary = "\n<<\n";
    const auto entry = [&](const char *key, const QString &value) {
        // Empty fields are left out of the dictionary entirely.
        if (!value.isEmpty())
            dictionary += QByteArray("/") + key + ' ' + PdfTextString(value) + '\n';
    };
    entry("Title", info.Title);
    entry("Subject", info.Subject);
    entry("Keywords", info.Keywords);
    entry("Author", info.Author);
    entry("Creator", info.Creator);
    dictionary += "/CreationDate " + PdfDate(info.CreationDate) + "\n>>\n";
    addObject(infoObject, dictionary);

    // startxref must point at the "xref" keyword, which begins where the update stands at this
    // moment.
    const qint64 xrefAt = pdf.size() + update.size();
    update += "xref\n";
    for (const auto &[number, offset] : offsets)
        update += QByteArray::number(number) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0')
                  + " 00000 n \n";
    // /Size grows by one for the information dictionary, /Root is carried over as written, and
    // /Prev chains to the old table so readers still find every object that was not rewritten.
    update += "trailer\n<<\n/Size " + QByteArray::number(infoObject + 1) + "\n/Root " + root.captured(1).toLatin1()
              + "\n/Info " + QByteArray::number(infoObject) + " 0 R\n/Prev " + start.captured(1).toLatin1()
              + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    pdf += update;
    return true;
}

} // namespace tegulor
