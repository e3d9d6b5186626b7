#pragma once
// The one way the program loads its BrickLink data: the four files of the
// catalogue folder (the same folder new data are installed into), read at
// start and again after an install. Unlike the plain reader, the load tells
// the user when a file that exists could not be used: every damaged,
// unreadable or oversized file is named in one warning, so a broken download
// never shows up as a silently empty grid. A missing file is not an error
// (the program works without BrickLink data); it only leaves its list empty.
#include "bricklink/bricklinkdata.h"
#include "bricklink/bricklinkreader.h"

#include <QString>
#include <QStringList>

namespace tegulor {

class Dialogs;

struct BrickLinkLoadResult {
    QString folder;
    BrickLinkData data;
    BrickLinkReadReport report;
    // One line per file that exists but could not be used: its file name
    // and why. Empty when every present file was read.
    QStringList problems;

    bool damaged() const { return !problems.isEmpty(); }
    // The single warning text (the lines joined by carriage returns); empty
    // when nothing was wrong.
    QString warningText() const;
};

// A word for a file status ("read", "missing", "unreadable", "too large",
// "damaged", "no root element").
QString BrickLinkFileStatusText(BrickLinkFileStatus status);

// Reads the four files of `folder`.
BrickLinkLoadResult LoadBrickLinkCatalogue(const QString &folder);
// The same, then shows the warning through `dialogs` when a file was damaged.
BrickLinkLoadResult LoadBrickLinkCatalogue(const QString &folder, Dialogs &dialogs);

} // namespace tegulor
