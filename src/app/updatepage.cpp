/*
 * Checks the key=value text of an update page and turns it into an UpdateInfo. ParseUpdatePage
 * first refuses an oversized or binary body and collects the known keys line by line. It then
 * checks the fields one after another, so the reason names the first fault found. *info is written
 * only after every check has passed. IsPlainFileName vets the name the download is saved under.
 */
#include "app/updatepage.h"

#include "app/updateversion.h"

#include <QSet>
#include <QStringList>

namespace tegulor {

bool IsPlainFileName(const QString &name)
{
    // The 255 limit counts UTF-8 bytes, not characters. A leading dot rules out ".", ".." and
    // hidden names.
    if (name.isEmpty() || name.toUtf8().size() > 255 || name.startsWith(QLatin1Char('.')))
        return false;
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return false;
    for (QChar c : name) {
        // Both slashes and ':' are refused, so the name cannot reach outside the folder it is put
        // in. Control characters below 0x20 and DEL are refused as well.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

namespace {

// Always false, so callers can write `return fail(...)`. `reason` may be null.
bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// Upper-case digits fail here; the caller lowers the text first. An empty text passes, so the
// caller checks the length.
bool isLowerHex(const QString &text)
{
    for (QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = c >= QLatin1Char('a') && c <= QLatin1Char('f');
        if (!digit && !letter)
            return false;
    }
    return true;
}

} // namespace

bool ParseUpdatePage(const QByteArray &body, const QUrl &pageUrl, UpdateInfo *info, QString *reason)
{
    if (body.size() > MaxUpdatePageBytes)
        return fail(reason, QStringLiteral("the page is larger than 64 KB"));
    if (body.contains('\0'))
        return fail(reason, QStringLiteral("the page is not text"));
    const QString text = QString::fromUtf8(body);
    static const QSet<QString> known{QStringLiteral("version"), QStringLiteral("file"), QStringLiteral("url"),
                                     QStringLiteral("size"), QStringLiteral("sha256"), QStringLiteral("info")};
    QHash<QString, QString> fields;
    int lineNumber = 0;
    // Splitting on '\n' and then chopping a trailing '\r' accepts both LF and CRLF pages.
    // lineNumber also counts blank and comment lines, so a reported number matches the page.
    for (QString line : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only a '#' in the first column marks a comment; an indented "# x" without '=' fails
        // below.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A result of -1 means no '=', and 0 means an empty key. Later '=' signs stay in the
        // value.
        if (eq <= 0)
            return fail(reason, QStringLiteral("line %1 is not key=value").arg(lineNumber));
        // "SHA256 = ABC" gives the key "sha256" and the value "ABC".
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (!known.contains(key))
            continue; // later servers may add fields
        // A known key given twice fails, even with the same value. An unknown key may repeat.
        if (fields.contains(key))
            return fail(reason, QStringLiteral("'%1' is given twice").arg(key));
        fields.insert(key, value);
    }
    for (const char *required : {"version", "file", "url", "size", "sha256"}) {
        // An empty value counts as missing; only "info" is optional.
        if (fields.value(QLatin1String(required)).isEmpty())
            return fail(reason, QStringLiteral("'%1' is missing").arg(QLatin1String(required)));
    }

    UpdateInfo result;
    result.version = fields.value(QStringLiteral("version"));
    if (!ParseVersion(result.version))
        return fail(reason, QStringLiteral("'version' is not a version number: %1").arg(result.version));

    result.file = fields.value(QStringLiteral("file"));
    if (!IsPlainFileName(result.file))
        return fail(reason, QStringLiteral("'file' is not a plain file name: %1").arg(result.file));

    const QString urlText = fields.value(QStringLiteral("url"));
    const QUrl relative(urlText, QUrl::StrictMode);
    if (!relative.isValid())
        return fail(reason, QStringLiteral("'url' is not an address: %1").arg(urlText));
    result.url = pageUrl.resolved(relative);
    if (result.url.scheme() != QLatin1String("https") || result.url.host().isEmpty())
        return fail(reason, QStringLiteral("'url' is not an https address: %1").arg(urlText));

    const QString sizeText = fields.value(QStringLiteral("size"));
    bool ok = false;
    result.size = sizeText.toLongLong(&ok);
    // toLongLong accepts a leading '+', so that is refused here. A '-' value fails the `<= 0`
    // test.
    if (!ok || sizeText.startsWith(QLatin1Char('+')) || result.size <= 0 || result.size > MaxUpdateFileBytes)
        return fail(reason, QStringLiteral("'size' is not a byte count from 1 to 2 GB: %1").arg(sizeText));

    // Lowered first, so "ABC..." is accepted and stored as "abc...".
    const QString hash = fields.value(QStringLiteral("sha256")).toLower();
    if (hash.size() != 64 || !isLowerHex(hash))
        return fail(reason, QStringLiteral("'sha256' is not 64 hexadecimal digits"));
    result.sha256 = hash.toLatin1();
    result.info = fields.value(QStringLiteral("info"));
    if (info)
        *info = result;
    return true;
}

} // namespace tegulor
