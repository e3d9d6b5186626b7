#pragma once
// A script of Gridart edits, one a line, as the command line applies them:
//   recolour X Y C        the area under (X, Y) takes colour C (1..5)
//   cut X Y [ctrl] [grid] split the area under (X, Y): at Y, or at X with
//                         ctrl; grid snaps the point to the grid step first
//   merge X1 Y1 X2 Y2     join the area under (X2, Y2) into the one under (X1, Y1)
//   undo                  undo the newest edit
//   quotas R B Y W K      new quotas; the areas are coloured again
// Blank lines and lines starting with '#' are skipped.
#include <QString>
#include <QStringList>

namespace tegulor {

class GridartPainting;

// Checks the whole script first (a wrong line changes nothing), then applies
// it. Returns false with `error` naming the line when the script is wrong.
// `notes` receives one line for every edit that changed nothing (a point on
// a line, areas that share no whole side, an empty undo stack).
bool ApplyGridartEdits(GridartPainting &painting, const QString &script, QStringList *notes,
                       QString *error);

} // namespace tegulor
