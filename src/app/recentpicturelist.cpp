/*
 * Static helpers over a recent-picture list held by the caller: add and choose reorder that list
 * in place, while existing and caption only build new values from what they are given.
 */
#include "app/recentpicturelist.h"

#include <QFileInfo>

namespace tegulor {

QStringList RecentPictureList::existing(const QStringList &stored)
{
    QStringList kept;
    for (const QString &path : stored) {
        if (!path.isEmpty() && QFileInfo(path).isFile())
            kept << path;
        if (kept.size() >= MaxEntries)
            break;
    }
    return kept;
}

void RecentPictureList::add(QStringList &list, const QString &file)
{
    list.prepend(file);
    while (list.size() > MaxEntries)
        list.removeLast();
}

void RecentPictureList::choose(QStringList &list, int k)
{
    if (k < 1 || k > list.size())
        return;
    list.move(k - 1, 0);
}

QString RecentPictureList::caption(int k, const QString &path)
{
    // lastIndexOf gives -1 when neither separator occurs, so mid(0) keeps the whole path;
    // "C:\pics\a.png" with k 2 gives "2.  a.png".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')),
                                   path.lastIndexOf(QLatin1Char('\\')));
    return QString::asprintf("%d.  ", k) + path.mid(cut + 1);
}

} // namespace tegulor
