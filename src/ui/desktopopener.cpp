/*
 * One process-wide opener, held in a function-local static, takes the desktop's place while it is
 * set; otherwise files go to QDesktopServices as local-file URLs.
 */
#include "ui/desktopopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace tegulor::ui {

namespace {

FileOpener &opener()
{
    static FileOpener current;
    return current;
}

} // namespace

bool OpenWithDesktop(const QString &file)
{
    if (opener())
        return opener()(file);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

FileOpener SetFileOpener(FileOpener next)
{
    return std::exchange(opener(), std::move(next));
}

} // namespace tegulor::ui
