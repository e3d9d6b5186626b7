#pragma once
// The program state of one tegulor-cli command: folders under TEGULOR_HOME
// (or the user's places), shipped data installed, English texts, the
// BrickLink data, and a colour table loaded. The CLI starts from the
// program's defaults, not from the desktop program's saved settings, so a
// command line gives the same mosaic on every machine.
#include "app/appstate.h"
#include "core/recordingdialogs.h"
#include "picture/studgridsizing.h"

namespace tegulor::cli {

class HeadlessSession {
public:
    HeadlessSession();

    // Loads `tableFile` (empty: the built-in emergency table). False with the
    // reason in *error when the table cannot be used.
    bool openTable(const QString &tableFile, QString *error);
    // Loads the source picture; false with the reason in *error.
    bool loadPicture(const QString &file, QString *error);
    // Sizes the grid with SizeStudGrid from the options record (wall,
    // baseplates) and `studs` across, `vertical` down (0: the height follows
    // the picture), and sets the grid, the row height and the size options
    // from it. Call after the table and the picture are loaded.
    StudGrid setGridSize(int studs, int vertical);

    AppState state;
    RecordingDialogs dialogs;

    // Messages recorded since `from`, one per line, for stderr.
    QStringList messagesSince(size_t from) const;
};

} // namespace tegulor::cli
