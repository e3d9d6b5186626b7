#pragma once
// Stud grid sizing: keeps the horizontal and vertical stud counts (`HorSize`,
// `VerSize` of the options record) in their limits, snaps them to whole
// baseplates, switches the "wall" row height, and writes the real-world size
// text and the output size estimate. No widgets: the handlers change the
// options record, the grid size and the StudGridSizing state below, and the
// window shows them.
//
// Programmatic changes of check boxes in these handlers do not run other
// handlers, with one exception that keeps the state whole: when
// SetLibraryType switches "Bricked like a wall" off, the switch-off part of
// SetSidewaysMosaic runs (the row height returns to 1.0, the picture must be
// reloaded).
#include "library/bricklibrary.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <bit>

namespace tegulor {

struct InterfaceTexts;
struct Options;
struct SourcePicture;

// Row height factors (height of one row relative to the stud pitch).
inline constexpr float NormalRowHeight = 1.0f;
inline constexpr float WallRowHeight = 1.2f;                                 // LEGO bricks on their side
inline constexpr float EvenBrickWallRowHeight = std::bit_cast<float>(0x3f1b0dbbu); // 0.6056783, even-sized (DUPLO) bricks
inline constexpr float PlateWallRowHeight = 0.4f;                            // plates

// The factor for "Bricked like a wall" on or off with this table: 1.0 off;
// on: 1.2, then 0.6056783 for an even-sized table (IsTwoPlus), then 0.4 for
// a plate table (IsPlates), the last that applies winning.
float RowHeightFactorFor(bool sideways, const BrickLibrary &library);

// Stud pitch in centimetres for the size texts: 0.3 Ministeck (per square),
// the bead pitch 0.25 / 0.26 / 0.5 of `PegBox` for beads, 1.6 DUPLO
// (IsDuplo), 0.8 otherwise.
double StudPitchCm(const BrickLibrary &library, int pegBox);

// StudPixels x (W x H x StudPixels) / 1000 / 1024 x 3: the rendered
// picture's size in megabytes, 24 bits per pixel.
double OutputMegabytesFor(int studPixels, int gridWidth, int gridHeight);

// The largest `MultSpin` value for a grid whose larger side is n studs: 60 up
// to 256 studs, Round(6221 x 0.972^n) above (always below the minimum 8).
int MultSpinMaximumFor(int n);

struct SpinLimits {
    int Min = 8;
    int Max = 1296;
    int Step = 1;
};

// What the sizing handlers keep besides the option values. The window reads
// it to set its spin limits, labels and enabled states.
struct StudGridSizing {
    bool SizeUpdateLock = false;      // while true the size handlers do nothing

    SpinLimits HorSizeLimits{8, 1296, 1};
    SpinLimits VerSizeLimits{8, 1296, 1};
    SpinLimits MultSpinLimits{8, 60, 1};

    double OutputMegabytes = 0.0;     // estimate for the rendered mosaic
    QString SizePanel;                // status bar text: "<119>: 38.4 x 28.8 cm (2.03 MB)"
    QString Label7;                   // caption of the vertical size: InterfaceText 47, or 475 as warning
    bool Label7Warning = false;       // true: Label7 shows InterfaceText 475 in red

    // Filled by FillBaseplateList.
    QStringList BaseBoxItems;
    int BaseBoxWidth = 147;
    bool PegBoxVisible = false;
    bool StripPanelVisible = false;   // Ministeck strip prices
    bool CB3DEnabled = true;
    bool PictureBtnEnabled = true;
    bool TabCostVisible = false;      // the "Cost" page tab
    bool BuilderEditVisible = true;   // the builder window's edit button

    // Enabled states set by SetLibraryType and SetSidewaysMosaic.
    bool CBSidewaysEnabled = true;
    bool CBAutoSizeEnabled = true;
    bool CBAutoCropEnabled = true;
    bool VerSizeEnabled = true;
};

// Everything a sizing handler reads or writes. Built per call from AppState
// (GridWidth, GridHeight and RowHeightFactor are the mosaic state's).
struct SizingContext {
    Options &options;
    StudGridSizing &sizing;
    SourcePicture &source;
    int &GridWidth;
    int &GridHeight;
    float &RowHeightFactor;
    const BrickLibrary &library;
    const InterfaceTexts &texts;
    const bool &Activated;            // the main window has had its first activation (read live)
};

// ---------------------------------------------------------------------------
// The stud grid as a pure function. The window's size handlers and
// tegulor-cli both take the grid from SizeStudGrid, so the same settings give
// the same grid everywhere.

// What sizing needs to know of the table.
struct GridTable {
    LibraryKind Kind = LibraryKind::Lego;
    bool EvenSided = false; // IsTwoPlus: every shape has even sides (DUPLO, "Lego 2+")
    bool Duplo = false;     // IsDuplo: laid out on double studs
    bool Plates = false;    // IsPlates

    static GridTable of(const BrickLibrary &library);
};

// The settings of the sizing stage (the size panel's controls).
struct SizingSettings {
    int Across = 48;         // HorSize: studs across
    int Down = 36;           // VerSize: studs down when AutoSize is off
    bool AutoSize = true;    // CBAutoSize: the height follows the picture
    bool Wall = false;       // CBSideways: "Bricked like a wall"
    bool Baseplates = false; // CBBoard: whole baseplates
    int PlateWidth = 32;     // the chosen baseplate, when Baseplates
    int PlateHeight = 32;
    int MaxStuds = 1296;     // the spins' maximum

    // From the options record and the table (the chosen baseplate of BaseBox).
    static SizingSettings from(const Options &options, const BrickLibrary &library);
};

struct StudGrid {
    int Width = 0;            // the grid as sized (HorSize after the rules)
    int Height = 0;
    float RowHeightFactor = NormalRowHeight;
    // DUPLO tables are laid out on double studs: the halved grid the layout
    // works on (LayoutHeight raised to even), and the grid drawn after the
    // layout doubles it back. Other tables: the same as Width x Height.
    int LayoutWidth = 0;
    int LayoutHeight = 0;
    int DrawnWidth = 0;
    int DrawnHeight = 0;
    bool HeightLimited = false; // the picture's proportion needs more rows than MaxStuds
};

// The grid for a picture of `picture` pixels (empty: no picture, the height
// is Down). Rules, in order:
//  - a wall is only laid with LEGO brick tables (Lego, Duplo kinds) and
//    always sizes its height automatically; its rows are RowHeightFactorFor;
//  - Across is kept to 8..MaxStuds, floored to whole plates with
//    Baseplates, and raised to even for even-sided tables;
//  - the height: Round(picture height / width x Width / RowHeightFactor)
//    with AutoSize (kept to MaxStuds: HeightLimited), else Down (floored to
//    whole plates with Baseplates);
//  - DUPLO: LayoutWidth = Round(Width / 2), LayoutHeight = Round(picture
//    height / width x LayoutWidth / RowHeightFactor) (the grid's own
//    proportion without a picture) raised to even; drawn = twice the layout.
StudGrid SizeStudGrid(QSize picture, const GridTable &table, const SizingSettings &settings);

// The automatic height: Round(picture height / width x across / row height
// factor); 0 without a picture. The window's automatic size and
// SizeStudGrid share it.
int AutomaticRows(QSize picture, int across, float rowHeightFactor);

// The DUPLO rule above on its own: the halved grid for a grid of
// gridWidth x gridHeight studs (height raised to even; *raised tells
// whether it was odd).
QSize DuploLayoutSize(int gridWidth, int gridHeight, QSize picture, float rowHeightFactor,
                      bool *raised = nullptr);

// The control whose change ran SizeChange.
enum class SizeSender { None, HorSize, VerSize, CBMetric, DithMix, UsedLimit, UsedLimitPerc, MultSpin };

// The central size handler (nothing while locked or before the first
// activation): invalidates the prepared picture; clamps both sizes to their
// maxima; with baseplates applied floors HorSize to whole plates; takes
// GridWidth, GridHeight; sets the MultSpin limit; OutputMegabytes; for the
// sender HorSize with automatic vertical size runs SetAutomaticSize; writes
// SizePanel; keeps UsedLimit and UsedLimitPerc consistent for those senders;
// sets the Label7 warning when the picture's proportion needs more rows than
// VerSize allows.
void SizeChange(SizingContext &ctx, SizeSender sender = SizeSender::None);

// Leaving the edit field of HorSize or VerSize (`field`) after typing: the
// same as a step of that field's arrows, SizeChange with it as sender, so a
// typed width gets its automatic height and the size text.
void SizeEditExit(SizingContext &ctx, SizeSender field);

// OutputMegabytes, the SizePanel text and the Label7 caption for the grid
// as it stands (GridWidth x GridHeight, MultSpin), in the loaded language:
// after any change of the grid or of the language.
void UpdateSizeTexts(SizingContext &ctx);

// Automatic vertical size (after the first activation only): GridHeight
// follows the picture's proportion and the row height; VerSize shows it,
// and the size texts follow.
void SetAutomaticSize(SizingContext &ctx);

// Baseplates applied or not (nothing while locked): steps, minima and the
// sizes snap to the chosen plate; PrintHor follows; then SizeChange.
void SetBoardSize(SizingContext &ctx);

// Rebuilds the BaseBox items for the table kind and the controls that depend
// on the kind; the first item is chosen.
void FillBaseplateList(SizingContext &ctx);

// After a table load: FillBaseplateList (after the first activation),
// SizeChange, and "Bricked like a wall" switched off and disabled unless the
// table is a LEGO brick table. Returns true when the picture must be
// reloaded (the wall was switched off).
bool SetLibraryType(SizingContext &ctx);

// The options a wall takes: the rendered mosaic is shown (not the picture),
// no crop, and the height follows the picture.
void ApplyWallOptions(Options &options);

// "Bricked like a wall" clicked (options.CBSideways holds the new state).
// Returns true when the picture must be reloaded (switched off).
bool SetSidewaysMosaic(SizingContext &ctx);

// The size text of the status bar for the current grid (see SizeChange).
QString SizePanelText(const SizingContext &ctx);

} // namespace tegulor
