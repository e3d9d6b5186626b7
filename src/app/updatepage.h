#pragma once
// The information page of an update server: plain text, one `key=value` per
// line (see docs/update-page.md):
//
//   version=7.10.0.0
//   file=TegulorSetup.run
//   url=files/TegulorSetup.run      (relative to the page, or absolute https)
//   size=123456                     (bytes)
//   sha256=<64 hexadecimal digits>
//   info=Free update for all users
//
// A page is only offered when every field is present and sound; otherwise
// nothing is offered and the reason says which field is wrong.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tegulor {

// Pages larger than this are refused.
inline constexpr qint64 MaxUpdatePageBytes = 64 * 1024;
// Downloads announced larger than this are refused.
inline constexpr qint64 MaxUpdateFileBytes = qint64(2) * 1024 * 1024 * 1024;

struct UpdateInfo {
    QString version;  // dot-separated whole numbers
    QString file;     // a plain file name, no folder
    QUrl url;         // absolute https address of the file
    qint64 size = 0;  // bytes, 1..MaxUpdateFileBytes
    QByteArray sha256; // 64 lower-case hexadecimal digits
    QString info;     // free text shown beside "Information"
};

// Parses `body` fetched from `pageUrl`. On failure returns false and sets
// `reason` to a short English text naming the fault.
bool ParseUpdatePage(const QByteArray &body, const QUrl &pageUrl, UpdateInfo *info, QString *reason);

// True for a name that can only mean a file in the folder it is put in: not
// empty, at most 255 bytes, no '/', '\', ':' or control character, not
// starting with '.', no trailing blank or dot.
bool IsPlainFileName(const QString &name);

} // namespace tegulor
