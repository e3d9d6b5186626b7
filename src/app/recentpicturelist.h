#pragma once
// The recent-picture list: up to ten picture paths, newest
// first, shown under File > "Open picture" as "%d.  %s". The list is held in
// AppState::RecentPictures; these helpers keep its rules in one place.
#include <QString>
#include <QStringList>

namespace tegulor {

class RecentPictureList {
public:
    static constexpr int MaxEntries = 10;

    // The stored paths (Source_01..Source_10, empty entries included) that
    // name existing files, in stored order.
    static QStringList existing(const QStringList &stored);

    // A new picture: it becomes entry 1, the others move down one place and
    // the former tenth drops out. A path already in the list is not removed
    // from its old place, so it can appear twice.
    static void add(QStringList &list, const QString &file);

    // Entry k (from 1) chosen: entries 1..k-1 move to 2..k and entry 1 :=
    // the chosen one; the count stays. Out-of-range k changes nothing.
    static void choose(QStringList &list, int k);

    // Menu caption of entry k (from 1): "%d.  %s" with the file name without
    // its folder (two blanks after the point). Both "/" and "\" separate
    // folders, so paths written on other systems show their names too.
    static QString caption(int k, const QString &path);
};

} // namespace tegulor
