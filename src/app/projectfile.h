#pragma once
// Project files: a colour table file (root `dataset`) followed by two more
// children of the root, `settings` (the picture, its size and the
// preparation options, the colours enabled) and, when a mosaic exists,
// `data` (every brick of the placement), so that a mosaic can be reopened
// exactly: same table, same options, same placement, counts and cost.
//
// `settings` of the LEGO writer (LEGO, DUPLO and bead tables), in this order:
// sourcefile horsize versize autocrop applyfilter filteramount filtertype
// filtercolor _3Ddepth depth multiplier sharpedges colortype dithermix
// redweight greenweight blueweight sideways board base rotate autosize
// uselimit limitperc collimit iterqual climit citer usehue contrast
// saturation usemini1x1 uselshape optimmini useartkal usehama useperler
// usenabbi activecolors, then the chroma key: applytrans keyx keyy
// tolerance feather. The Ministeck writer leaves out sharpedges and
// everything from sideways to usenabbi. Booleans are "True" / "False",
// numbers decimal integers (rounded halves to even), `filtercolor` the
// colour with blue in the high byte, `activecolors` one `color` per table
// colour saying whether it is ticked. The depth switch is `_3Ddepth`: an
// XML name cannot start with a digit.
//
// `data`: one `ver` per grid row (attribute `column` = the row number),
// inside it one `hor` per piece anchored in that row (attribute `row` = the
// column number) with `color`, `studhor` and `studver`: the cell's
// ColourIndex, ExtentX and ExtentY. The attribute names are swapped on
// purpose; it is the format. Covered and empty studs are not written; the
// three cells of an L-shaped Ministeck piece are (they carry ExtentX -2), so
// that such a piece survives the round trip.
//
// Reading (inside the table load): the position p of `activecolors` among
// the children of `settings` tells the full set (p > 17) from the short one;
// `sharpedges` missing or unreadable gives ResizeBox 2; values out of range
// are clamped to their controls' ranges; the chroma key group, when present
// and readable, sets CBTrans, KeyPoint, TolBar and FeathBar; `board` and
// `autosize` are never read; a missing `sourcefile` picture shows 418/419.
// The `data` cells go into StoredPlacement, sized to the grid the sizes
// describe (twice the sizes for a DUPLO table, whose size boxes show the
// halved grid after a run while the placement is kept in studs). A cell
// outside that grid, a piece running out of it or over another one, a
// colour outside the table, or a value that is not a whole number marks
// the file as damaged (338 after the load) and ends the reading of `data`.
#include "app/mosaicrun.h"
#include "core/grid.h"
#include "engine/mosaicstate.h"
#include "library/datasetreader.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tegulor {

struct AppState;
class Dialogs;
class Progress;

// The `settings` element as XML text (no declaration); `full` chooses the
// LEGO writer's set, otherwise the Ministeck writer's.
QString ProjectSettingsText(const AppState &state, bool full);
// The `data` element for a placement.
QString ProjectDataText(const Grid<PlacementCell> &placement);
// What the project writer appends after `bricks`: `settings`, and `data`
// when a finished mosaic stands in the state (MosaicReady and a placement
// of the grid's size).
QString ProjectBlockText(const AppState &state);

// Writes the current table with the project blocks to `path` (the writer of
// the table's kind, atomically). A failure logs "Error E002" and leaves an
// older file whole.
bool WriteProjectFile(const AppState &state, const QString &path);

// A project name may not name another folder: no separators, not "." or
// "..", not empty. Returns the file ProjectsFolder/name.xml, or empty.
QString ProjectPathForName(const QString &projectsFolder, const QString &name);

enum class ProjectSaveOutcome { Saved, Cancelled, Declined, BadName, Failed };

// "Save project": asks for the name (120/121, proposed "MyProject"), asks
// before overwriting (247 "name" 248 CR 249), writes the file. `path`
// receives the file written.
ProjectSaveOutcome SaveAsProject(const AppState &state, Dialogs &dialogs, QString *path = nullptr);

// What a project file held, read during its table load.
struct ProjectContents {
    bool hasSettings = false;
    bool hasData = false;
    bool fullSettings = false;  // the LEGO writer's set (p > 17)
    bool damaged = false;
    bool pictureMissing = false;
    std::vector<bool> activeColours; // the `activecolors` ticks, in table order
};

// The table-load hooks that read `settings` and `data` into `state` (options,
// SourceFile, grid size, StoredPlacement) and put the colour ticks back at
// the end of the load. `contents` receives what was read.
TableLoadHooks ProjectLoadHooks(AppState &state, Dialogs &dialogs, ProjectContents &contents);

// Loads a project file as the current table (DataFile and OldDataFile stay
// as they are), applying its blocks, and recomputes the shades. Returns
// false when the file failed the table check or could not be read at all.
bool LoadProjectFile(AppState &state, const QString &path, Dialogs &dialogs, ProjectContents *contents,
                     TableLoadResult *result = nullptr);

// What opening a project needs from its caller beyond the state.
struct ProjectOpenHooks {
    // Loads the picture (the window's load shows it); empty: LoadPicture.
    std::function<bool(const QString &file)> loadPicture;
    // After the table load, still under the size lock (the window's option
    // controls, kind and colour list).
    std::function<void()> tableLoaded;
    // After SizeChange and SetBoardSize (the window shows the sizes).
    std::function<void()> sized;
    // The run hooks handed to CreateMosaic.
    MosaicRunHooks run;
};

struct ProjectOpenResult {
    bool loaded = false; // the file was read as a table
    ProjectContents contents;
    MosaicRunResult run; // the rebuilt mosaic
};

// "Open project" on a chosen file: SizeUpdateLock on; the table load with
// the blocks; the picture reloaded when it exists; lock off for SizeChange
// and SetBoardSize; the grid of the stored placement; lock on for
// CreateMosaic, whose layout restores the stored placement instead of
// fitting bricks; lock off. A project without `data` is laid out afresh.
// Without any picture in memory the stored placement itself stands in as
// the picture, so the mosaic can still be rebuilt.
ProjectOpenResult OpenProjectFile(AppState &state, const QString &path, Dialogs &dialogs,
                                  Progress &progress, const ProjectOpenHooks &hooks = {});

// One pixel per stud in the colour of the piece covering it (white where
// nothing does): a stand-in picture for a placement.
QImage PlacementPicture(const Grid<PlacementCell> &placement, const BrickLibrary &library);

} // namespace tegulor
