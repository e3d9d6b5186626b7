#pragma once
// What Qt's PDF writer leaves out, added afterwards as one incremental
// update (new objects, a cross-reference section for them and a trailer
// that points back at Qt's own; the bytes Qt wrote stay as they
// are and every reader takes the newest version of an object):
// - the whole document information dictionary (Title, Subject, Keywords,
//   Author, Creator, CreationDate): Qt fills only Title and Creator;
// - the subset tag of every embedded font ("ABCDEF+Carlito"): Qt embeds
//   only the glyphs a document uses but names the font as if it were whole.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tegulor {

struct PdfDocumentInfo {
    QString Title;
    QString Subject;
    QString Keywords;
    QString Author;
    QString Creator;
    QDateTime CreationDate;
};

// Appends the update to a complete PDF written with a classic
// cross-reference table. Returns false (and leaves `pdf` unchanged) when the
// trailer cannot be found.
bool AppendPdfUpdate(QByteArray &pdf, const PdfDocumentInfo &info);

// A PDF text string: UTF-16BE with its byte-order mark, in hex.
QByteArray PdfTextString(const QString &text);
// "(D:YYYYMMDDHHmmSS+HH'mm')".
QByteArray PdfDate(const QDateTime &when);

} // namespace tegulor
